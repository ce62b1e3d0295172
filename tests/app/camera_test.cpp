/*
 * Tests the process-wide camera and its GLFW callbacks, which share the globals `camera`,
 * `firstMouse`, `lastX` and `lastY`. The fixture builds a camera from settings before each test
 * and deletes it afterwards. Cursor tests feed positions to `mouseCallback` and read yaw and
 * pitch; matrix tests check single entries against the perspective and look-at formulas. The last
 * two tests open a real GL context to check cursor capture and framebuffer resizing.
 */
#include "app/camera.h"

#include "app/settings.h"
#include "support/gl_context.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <utility>

namespace {

// Compares component by component within 1e-6, so rounding from the trigonometry behind the
// direction vectors still passes.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// A fresh camera from default settings, installed as the process-wide one the callbacks use.
class CameraTest : public testing::Test {
protected:
    // `firstMouse` is a global that outlives each test, so it is reset here; otherwise the first
    // cursor event of a test would turn the camera.
    void SetUp() override {
        createCamera(Settings{});
        firstMouse = true;
    }
    void TearDown() override {
        delete camera;
        camera = nullptr;
    }
};

TEST_F(CameraTest, StartsLookingDownNegativeZ) {
    expectNear(camera->front, {0, 0, -1});
    expectNear(camera->right, {1, 0, 0});
    expectNear(camera->up, {0, 1, 0});
    EXPECT_EQ(camera->position, glm::vec3(-28, 3, 0));
    EXPECT_EQ(lastX, 400.0f);
    EXPECT_EQ(lastY, 300.0f);
}

TEST_F(CameraTest, FirstCursorEventTurnsNothing) {
    mouseCallback(nullptr, 1234.0, -56.0);
    EXPECT_EQ(camera->yaw, -90.0f);
    EXPECT_EQ(camera->pitch, 0.0f);
    EXPECT_FALSE(firstMouse);
}

// The first event only records (100, 100); the second moves 10 to the right, and at the default
// rate of 10 units per degree yaw goes from -90 to -89.
TEST_F(CameraTest, TenUnitsOfCursorTurnOneDegree) {
    mouseCallback(nullptr, 100.0, 100.0);
    mouseCallback(nullptr, 110.0, 100.0);
    EXPECT_NEAR(camera->yaw, -89.0f, 1e-5f);
    mouseCallback(nullptr, 110.0, 90.0);  // up the screen
    EXPECT_NEAR(camera->pitch, 1.0f, 1e-5f);
    EXPECT_GT(camera->front.y, 0.0f);
}

// The fixture's camera is deleted before a new one is built in the same global; `TearDown` then
// deletes that replacement. A 10-unit move at 0.25 gives 2.5 degrees.
TEST_F(CameraTest, SensitivityFromTheSettings) {
    Settings chosen;
    chosen.mouseSensitivity = 0.25f;
    delete camera;
    createCamera(chosen);
    mouseCallback(nullptr, 100.0, 100.0);
    mouseCallback(nullptr, 110.0, 100.0);
    EXPECT_NEAR(camera->yaw, -90.0f + 2.5f, 1e-5f);
    mouseCallback(nullptr, 110.0, 90.0);
    EXPECT_NEAR(camera->pitch, 2.5f, 1e-5f);
}

TEST_F(CameraTest, InvertYFlipsOnlyThePitch) {
    Settings chosen;
    chosen.invertY = true;
    delete camera;
    createCamera(chosen);
    mouseCallback(nullptr, 100.0, 100.0);
    mouseCallback(nullptr, 110.0, 90.0);  // right and up the screen
    EXPECT_NEAR(camera->pitch, -1.0f, 1e-5f);
    EXPECT_LT(camera->front.y, 0.0f);
    EXPECT_NEAR(camera->yaw, -89.0f, 1e-5f);
}

// Yaw trace: the x offsets are 0, 0 and then 5000, so 5000 × 0.1 = 500 degrees, and -90 + 500 =
// 410, left unwrapped.
TEST_F(CameraTest, PitchStopsAtLimitsAndYawIsNotWrapped) {
    mouseCallback(nullptr, 0.0, 0.0);
    mouseCallback(nullptr, 0.0, -5000.0);
    EXPECT_EQ(camera->pitch, 89.0f);
    mouseCallback(nullptr, 0.0, 5000.0);
    EXPECT_EQ(camera->pitch, -89.0f);
    mouseCallback(nullptr, 5000.0, 5000.0);
    EXPECT_NEAR(camera->yaw, 410.0f, 1e-3f);
}

// The entries follow the perspective layout for a 45-degree field of view, near 0.1 and far 60.
TEST_F(CameraTest, ProjectionFromDefaults) {
    EXPECT_FLOAT_EQ(camera->aspectRatio, 800.0f / 600.0f);
    glm::mat4 p = camera->getProjectionMatrix();
    const float t = std::tan(glm::radians(45.0f) / 2.0f);
    EXPECT_FLOAT_EQ(p[0][0], 1.0f / (800.0f / 600.0f * t));
    EXPECT_FLOAT_EQ(p[1][1], 1.0f / t);
    EXPECT_FLOAT_EQ(p[2][2], -(60.0f + 0.1f) / (60.0f - 0.1f));
    EXPECT_FLOAT_EQ(p[2][3], -1.0f);
    EXPECT_FLOAT_EQ(p[3][2], -(2.0f * 60.0f * 0.1f) / (60.0f - 0.1f));
    EXPECT_EQ(p[3][3], 0.0f);
}

// A point one unit along `front` from the eye must land straight ahead, at view-space (0, 0, -1).
TEST_F(CameraTest, ViewLooksAlongFront) {
    glm::mat4 v = camera->getViewMatrix();
    glm::vec4 ahead = v * glm::vec4(camera->position + camera->front, 1.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, -1.0f, 1e-5f);
}

TEST_F(CameraTest, CaptureTurnsMouseLookOnWithoutAJumpAndReleaseTurnsItOff) {
    GlContext gl;
    struct Step {
        const char* name;
        bool captured;
        int cursorMode;
        GLFWcursorposfun look;
    };
    const Step steps[] = {
        {"capture", true, GLFW_CURSOR_DISABLED, mouseCallback},
        {"release", false, GLFW_CURSOR_NORMAL, nullptr},
        {"capture again", true, GLFW_CURSOR_DISABLED, mouseCallback},
        {"release again", false, GLFW_CURSOR_NORMAL, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The flag is cleared first so that the later check proves capturing sets it, keeping the
        // next cursor event from jumping.
        firstMouse = false;
        captureCursor(gl.window(), step.captured);
        EXPECT_EQ(glfwGetInputMode(gl.window(), GLFW_CURSOR), step.cursorMode);
        // Setting a callback hands back the one it replaces: read it, then put it back.
        const GLFWcursorposfun installed = glfwSetCursorPosCallback(gl.window(), nullptr);
        glfwSetCursorPosCallback(gl.window(), installed);
        EXPECT_EQ(installed, step.look);
        if (step.captured) {
            EXPECT_TRUE(firstMouse);
        }
    }
}

TEST_F(CameraTest, FramebufferSizeFollowsWindowButIgnoresZeroSize) {
    GlContext gl;
    framebufferSizeCallback(gl.window(), 1000, 500);
    EXPECT_EQ(camera->aspectRatio, 2.0f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1000);
    EXPECT_EQ(viewport[3], 500);

    // A minimised window reports zero sizes; the projection must stay finite.
    for (auto [w, h] : {std::pair{0, 600}, std::pair{800, 0}, std::pair{0, 0}}) {
        framebufferSizeCallback(gl.window(), w, h);
        // Both a zero width and a zero height leave the earlier ratio of 2 in place.
        EXPECT_EQ(camera->aspectRatio, 2.0f) << w << " x " << h;
    }
}

}  // namespace
