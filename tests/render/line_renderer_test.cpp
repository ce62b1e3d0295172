// The physics view's line program and renderer: lines come out in exactly their colour over what
// was there, and the renderer leaves the GL state it found.

#include "render/line_renderer.h"

#include "render/render_test_util.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string shaderPath(const char* file) {
    return std::string(KELVARN_SOURCE_DIR) + "/assets/shaders/" + file;
}

TEST(LineRenderer, DrawsExactColoursOverThePictureAndRestoresTheState) {
    GlContext context;
    OffscreenTarget target(64, 64);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    LineRenderer renderer(
        Shader(shaderPath("lineShader.vert").c_str(), shaderPath("lineShader.frag").c_str()));
    // A horizontal magenta line across the middle, behind the cleared depth: it shows anyway.
    const std::vector<LineVertex> vertices = {{{-1.0f, 0.01f, 0.5f}, {1.0f, 0.0f, 1.0f}},
                                              {{1.0f, 0.01f, 0.5f}, {1.0f, 0.0f, 1.0f}}};
    renderer.draw(vertices, glm::mat4(1.0f));

    const std::vector<unsigned char> image = target.pixels();
    int magenta = 0;
    for (size_t i = 0; i < image.size(); i += 4) {
        magenta += (image[i] == 255 && image[i + 1] == 0 && image[i + 2] == 255) ? 1 : 0;
    }
    EXPECT_GE(magenta, 60);
    EXPECT_LE(magenta, 2 * 64);
    EXPECT_EQ(image[0], 51);  // the clear colour beside the line, untouched

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
