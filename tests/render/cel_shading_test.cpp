#include "render/render_test_util.h"
#include "render/shader.h"
#include "support/gl_context.h"

#include <glad/gl.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program with vertex stage `vertexShader` (and the shared cel fragment stage) draws a white
// wall across the view at `distance`, its normal `normal` in model space, placed by `model`, seen
// through a projection whose far plane is `farPlane`; returns the colour in the middle of the
// picture. The animation program shows pose A at tweenFactor 1, so both programs take the same
// vertices.
glm::vec3 wallColour(const char* vertexShader, float farPlane, float distance,
                     glm::vec3 normal = glm::vec3(0.0f, 1.0f, 0.0f),
                     const glm::mat4& model = glm::mat4(1.0f)) {
    const std::string dir = std::string(KELVARN_SOURCE_DIR) + "/assets/shaders/";
    Shader cel((dir + vertexShader).c_str(), (dir + "celShader.frag").c_str());
    OffscreenTarget target(16, 16);
    glEnable(GL_DEPTH_TEST);

    // Two triangles across the view, every corner with the same normal.
    const float half = distance;
    const float positions[] = {-half, -half, -distance, half,  -half, -distance,
                               half,  half,  -distance, -half, -half, -distance,
                               half,  half,  -distance, -half, half,  -distance};
    float normals[18];
    for (int corner = 0; corner < 6; ++corner) {
        for (int axis = 0; axis < 3; ++axis) normals[corner * 3 + axis] = normal[axis];
    }
    const float texCoords[12] = {};
    unsigned int vao = 0;
    unsigned int buffers[3] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(3, buffers);
    const std::pair<const float*, size_t> streams[] = {
        {positions, sizeof(positions)}, {normals, sizeof(normals)}, {texCoords, sizeof(texCoords)}};
    for (unsigned int i = 0; i < 3; ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streams[i].second), streams[i].first,
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, i == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    const unsigned char white[3] = {255, 255, 255};
    unsigned int texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    cel.use();
    cel.setMat4("projectionMatrix", glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, farPlane));
    cel.setMat4("viewMatrix", glm::mat4(1.0f));
    cel.setMat4("modelMatrix", model);
    cel.setFloat("tweenFactor", 1.0f);
    cel.setInt("textureDiffuse1", 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);

    const std::vector<unsigned char> pixels = target.pixels();
    const size_t centre = (static_cast<size_t>(8) * 16 + 8) * 4;
    glDeleteTextures(1, &texture);
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(cel.id);
    return glm::vec3(pixels[centre], pixels[centre + 1], pixels[centre + 2]) / 255.0f;
}

const glm::vec3 kWhite{1.0f};
const glm::vec3 kHaze{0.78f, 0.89f, 0.96f};

struct HazeCase {
    const char* name;
    float farPlane;
    float distance;
    glm::vec3 expected;
};

void PrintTo(const HazeCase& c, std::ostream* os) {
    *os << c.name;
}

class CelHazeTest : public testing::TestWithParam<HazeCase> {
protected:
    GlContext gl{64, 64};
};

// The fade runs from half the far plane to just short of it, so the far plane never cuts the
// street off with a hard line and nothing nearer than half of it is hazed. The raccoons' program
// fades exactly as the street around them does.
TEST_P(CelHazeTest, FadeFollowsTheFarPlane) {
    const HazeCase& c = GetParam();
    for (const char* vertexShader : {"celShader.vert", "animationShader.vert"}) {
        const glm::vec3 colour = wallColour(vertexShader, c.farPlane, c.distance);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(colour[i], c.expected[i], 0.02f) << vertexShader << ", channel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FarPlanes, CelHazeTest,
    testing::Values(HazeCase{"DefaultNearIsClear", 60.0f, 20.0f, kWhite},
                    HazeCase{"DefaultFarEndIsHaze", 60.0f, 59.5f, kHaze},
                    // At 70 of a 100-unit far plane, the fade has barely begun: 14 % haze.
                    HazeCase{"DistantFarPlaneKeepsTheMiddleDistance", 100.0f, 70.0f,
                             glm::mix(kWhite, kHaze, 0.138f)},
                    HazeCase{"CloseFarPlaneStillFadesBeforeTheCut", 20.0f, 19.8f, kHaze}),
    [](const testing::TestParamInfo<HazeCase>& info) { return info.param.name; });

struct LightCase {
    const char* name;
    glm::vec3 scale;  ///< the model matrix's, along x, y and z
    float band;       ///< the light band the white wall shows in
};

void PrintTo(const LightCase& c, std::ostream* os) {
    *os << c.name;
}

class CelLightTest : public testing::TestWithParam<LightCase> {
protected:
    GlContext gl{64, 64};
};

// A normal between +x and +y faces the sun (the brightest band). Stretched 8 times upward, the
// surface it belongs to turns almost to face +x, into the middle band: normals follow the model's
// inverse transpose, not the model itself, or a raccoon scaled unevenly is lit as if it were not.
TEST_P(CelLightTest, NormalsFollowTheShapeOfTheScaledModel) {
    const LightCase& c = GetParam();
    const glm::vec3 normal = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
    const glm::mat4 model = glm::scale(glm::mat4(1.0f), c.scale);
    for (const char* vertexShader : {"celShader.vert", "animationShader.vert"}) {
        const glm::vec3 colour = wallColour(vertexShader, 60.0f, 5.0f, normal, model);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(colour[i], c.band, 0.02f) << vertexShader << ", channel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, CelLightTest,
    testing::Values(LightCase{"Unscaled", glm::vec3(1.0f), 1.0f},
                    LightCase{"EvenlyScaled", glm::vec3(0.05f), 1.0f},
                    LightCase{"StretchedUpward", glm::vec3(1.0f, 8.0f, 1.0f), 0.84f}),
    [](const testing::TestParamInfo<LightCase>& info) { return info.param.name; });

}  // namespace
