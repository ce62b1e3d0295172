// The physics view over the real game's frame: the lines land where the game draws what they
// outline, turning the view off gives back the very same picture, and while it is off the debug
// drawing does not run at all.

#include "app/physics_view.h"

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "physics/controller.h"
#include "render/model.h"
#include "support/game_folder.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The whole game's frame composition on a hidden 800 x 600 window, from a build-like folder
// beside a link to the repository's assets.
class PhysicsViewTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<GameFolder>();
        settings = Settings{};
        createCamera(settings);
        keyframePairing = true;
        glEnable(GL_DEPTH_TEST);
        frame.startUp(gl.window());
    }

    void TearDown() override {
        frame.releaseGraphics();
        frame.releaseWorld();
        delete camera;
        camera = nullptr;
        folder.reset();
    }

    void look(glm::vec3 eye, float yaw, float pitch) {
        camera->position = eye;
        camera->yaw = yaw;
        camera->pitch = pitch;
        camera->updateCameraVectors();
    }

    // One frame in which the world stands still, and the window's pixels (RGB, bottom row first).
    std::vector<unsigned char> stillFrame() {
        glfwSetTime(10.0);
        frame.beginFrame();
        frame.drawStreet();
        frame.drawWorld();
        frame.drawSky();
        frame.finishFrame(gl.window());
        frame.drawHud();
        glFinish();
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    GlContext gl{kWidth, kHeight};
    std::unique_ptr<GameFolder> folder;
    FrameComposition frame;
};

struct PixelRect {
    int left = kWidth;
    int bottom = kHeight;
    int right = -1;
    int top = -1;
};

// Where the raccoon's model lands on the window: the box around the corners of its meshes.
PixelRect screenBounds(const Raccoon& raccoon, const glm::mat4& viewProjection) {
    PixelRect rect;
    const glm::mat4 toClip = viewProjection * raccoon.modelMatrix();
    for (const Mesh& mesh : raccoon.model.meshes) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                              (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                              (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
            const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
            const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
            rect.left = std::min(rect.left, x);
            rect.right = std::max(rect.right, x);
            rect.bottom = std::min(rect.bottom, y);
            rect.top = std::max(rect.top, y);
        }
    }
    rect.left = std::max(rect.left, 0);
    rect.bottom = std::max(rect.bottom, 0);
    rect.right = std::min(rect.right, kWidth - 1);
    rect.top = std::min(rect.top, kHeight - 1);
    return rect;
}

int pixelsOfColor(const std::vector<unsigned char>& pixels, const PixelRect& rect,
                  glm::vec3 color) {
    const unsigned char r = static_cast<unsigned char>(color.r * 255.0f);
    const unsigned char g = static_cast<unsigned char>(color.g * 255.0f);
    const unsigned char b = static_cast<unsigned char>(color.b * 255.0f);
    int count = 0;
    for (int y = rect.bottom; y <= rect.top; ++y) {
        for (int x = rect.left; x <= rect.right; ++x) {
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 3];
            count += (p[0] == r && p[1] == g && p[2] == b) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(PhysicsViewTest, RaccoonBoxIsDrawnWhereTheRaccoonIs) {
    // Ten units from the second pack, looking down the street at it.
    look({44.0f, 3.0f, 10.5f}, 0.0f, -10.0f);
    const Raccoon& raccoon = *frame.gameWorld->raccoons[10];
    const PixelRect rect =
        screenBounds(raccoon, camera->getProjectionMatrix() * camera->getViewMatrix());
    ASSERT_LT(rect.left, rect.right);
    ASSERT_LT(rect.bottom, rect.top);
    const glm::vec3 color = frame.physicsView.drawer.settings.raccoonColor;

    const std::vector<unsigned char> off = stillFrame();
    EXPECT_EQ(pixelsOfColor(off, rect, color), 0);
    frame.session->setPhysicsView(true);
    const std::vector<unsigned char> on = stillFrame();
    EXPECT_GT(pixelsOfColor(on, rect, color), 20);
}

TEST_F(PhysicsViewTest, TurningItOffRestoresThePictureExactly) {
    // From the start, toward the crate and the can: lines of the crate, the player's own
    // shapes around the eye and the ground.
    look({-28.0f, 3.0f, 0.0f}, 120.0f, -20.0f);
    const std::vector<unsigned char> before = stillFrame();
    frame.session->setPhysicsView(true);
    const std::vector<unsigned char> with = stillFrame();
    frame.session->setPhysicsView(false);
    const std::vector<unsigned char> after = stillFrame();
    EXPECT_NE(with, before);
    EXPECT_TRUE(after == before);
}

bool sameLines(const std::vector<DebugLine>& a, const std::vector<DebugLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DebugLine& x, const DebugLine& y) {
                          return x.from == y.from && x.to == y.to && x.color == y.color;
                      });
}

TEST_F(PhysicsViewTest, FramesWithTheViewOffNeverCallTheDebugDrawer) {
    deltaTime = 1.0f / 60.0f;
    const DebugDrawer& drawer = frame.physicsView.drawer;
    for (int i = 0; i < 3; ++i) frame.renderFrame(gl.window());
    EXPECT_TRUE(drawer.lines().empty());

    frame.session->setPhysicsView(true);
    frame.renderFrame(gl.window());
    ASSERT_FALSE(drawer.lines().empty());
    const std::vector<DebugLine> shown = drawer.lines();

    // The player steps ten units aside: any pass after this draws its capsule and the grid
    // somewhere else, so the lines of the last pass show that none ran.
    frame.session->setPhysicsView(false);
    frame.gameWorld->player->controller->move({0.0f, 0.0f, -10.0f}, 0.0001f, deltaTime);
    for (int i = 0; i < 3; ++i) frame.renderFrame(gl.window());
    EXPECT_TRUE(sameLines(drawer.lines(), shown));

    frame.session->setPhysicsView(true);
    frame.renderFrame(gl.window());
    EXPECT_FALSE(sameLines(drawer.lines(), shown));
}

}  // namespace
