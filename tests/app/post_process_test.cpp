/*
 * Exercises the off-screen picture pipeline in its order of use: setup makes a framebuffer with a
 * colour texture and a 24-bit depth, 8-bit stencil attachment at the given size. beginFirstPass
 * binds it with depth testing on so the scene can be drawn into it. finalPass runs the outline and
 * upscale shaders into the window with depth testing off, stretching the image to the window's
 * size. resize changes the image's size, and release must give back every GL object the earlier
 * calls made, and do nothing more when called a second time.
 */
#include "app/post_process.h"

#include "render/shader.h"
#include "support/gl_context.h"

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

// The shader paths are built from KELVARN_SOURCE_DIR, so the test reads them from the source tree
// whatever the working directory is.
constexpr const char* kEdgeVertex = KELVARN_SOURCE_DIR "/assets/shaders/edgeDetectionShader.vert";
constexpr const char* kEdgeFragment = KELVARN_SOURCE_DIR "/assets/shaders/edgeDetectionShader.frag";
constexpr const char* kUpscaleFragment = KELVARN_SOURCE_DIR "/assets/shaders/upscaleShader.frag";

// Reads one pixel from the window's back buffer, where finalPass draws, before any swap.
std::array<GLubyte, 4> windowPixel(int x, int y) {
    std::array<GLubyte, 4> pixel{};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST(PostProcess, OffscreenTargetIsCompleteAtTheSettingsSize) {
    GlContext gl;
    PostProcess pipeline;
    pipeline.setup(800, 600);
    glBindFramebuffer(GL_FRAMEBUFFER, pipeline.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, pipeline.colorTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    GLint depthBits = 0, stencilBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
    // The offscreen target must carry a 24-bit depth and an 8-bit stencil attachment as well as
    // its colour texture.
    EXPECT_EQ(depthBits, 24);
    EXPECT_EQ(stencilBits, 8);
    pipeline.release();
    // After release, the old name must no longer be a framebuffer.
    EXPECT_FALSE(glIsFramebuffer(pipeline.framebuffer));
}

// What the first pass leaves in the off-screen image comes through the outline pass unmarked
// (flat colour has no edges) and fills the whole window, also one larger than the image.
TEST(PostProcess, FirstPassColourFillsTheWindow) {
    GlContext gl(1000, 700);
    Shader edge(kEdgeVertex, kEdgeFragment);
    Shader upscale(kEdgeVertex, kUpscaleFragment);
    PostProcess pipeline;
    pipeline.setup(800, 600);

    // With nothing drawn, the first pass leaves its own clear colour. Red, cleared after
    // beginFirstPass, differs from the window's clear colour, so seeing it proves the image
    // reached the window.
    const std::array<GLubyte, 3> sky = {76, 203, 255};  // the first pass's own clear colour
    const std::array<GLubyte, 3> red = {255, 0, 0};     // differs from the window's clear colour
    for (const auto& colour : {sky, red}) {
        pipeline.beginFirstPass();
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        if (colour == red) {
            glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        pipeline.finalPass(edge, upscale, 1000, 700);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        glFinish();
        // The corners and the centre of the 1000 x 700 window show that the 800 x 600 image covers
        // all of it, with a tolerance of 2 for filtering.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{999, 699}, std::pair{500, 350},
                            std::pair{999, 0}, std::pair{0, 699}}) {
            std::array<GLubyte, 4> pixel = windowPixel(x, y);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(pixel[c], colour[c], 2) << "channel " << c << " at " << x << ", " << y;
            }
        }
    }
    pipeline.release();
}

// Names the driver hands out are small integers; a test context's never come near this.
constexpr GLuint kHighestName = 4096;

// How many objects of each kind exist, counted by probing each name from 1 to kHighestName.
struct LiveNames {
    int framebuffers = 0;
    int textures = 0;
    int renderbuffers = 0;
    int vertexArrays = 0;
    int buffers = 0;
    bool operator==(const LiveNames& o) const {
        return framebuffers == o.framebuffers && textures == o.textures &&
               renderbuffers == o.renderbuffers && vertexArrays == o.vertexArrays &&
               buffers == o.buffers;
    }
};

LiveNames liveNames() {
    LiveNames live;
    for (GLuint name = 1; name <= kHighestName; ++name) {
        live.framebuffers += glIsFramebuffer(name) ? 1 : 0;
        live.textures += glIsTexture(name) ? 1 : 0;
        live.renderbuffers += glIsRenderbuffer(name) ? 1 : 0;
        live.vertexArrays += glIsVertexArray(name) ? 1 : 0;
        live.buffers += glIsBuffer(name) ? 1 : 0;
    }
    return live;
}

TEST(PostProcess, ReleaseFreesEveryObjectSetupMadeAfterItWasUsed) {
    GlContext gl;
    Shader edge(kEdgeVertex, kEdgeFragment);
    Shader upscale(kEdgeVertex, kUpscaleFragment);
    // The count is taken after the shaders are built, so only objects the pipeline makes are
    // counted.
    const LiveNames before = liveNames();
    PostProcess pipeline;
    pipeline.setup(800, 600);
    pipeline.beginFirstPass();
    pipeline.finalPass(edge, upscale, 800, 600);
    // At half the window's size, the outlined picture is made too.
    pipeline.resize(400, 300);
    pipeline.beginFirstPass();
    pipeline.finalPass(edge, upscale, 800, 600);
    glFinish();
    const LiveNames made = liveNames();
    // After a resize to half the window's size and a second draw, the pipeline holds two
    // framebuffers, two textures, one renderbuffer and one vertex array.
    EXPECT_EQ(made.framebuffers, before.framebuffers + 2);
    EXPECT_EQ(made.textures, before.textures + 2);
    EXPECT_EQ(made.renderbuffers, before.renderbuffers + 1);
    EXPECT_EQ(made.vertexArrays, before.vertexArrays + 1);
    pipeline.release();
    const LiveNames after = liveNames();
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.renderbuffers, before.renderbuffers);
    EXPECT_EQ(after.vertexArrays, before.vertexArrays);
    EXPECT_EQ(after.buffers, before.buffers);
    // A second release must free nothing else, so the counts stay as they were after the first.
    pipeline.release();
    EXPECT_TRUE(liveNames() == after);
}

}  // namespace
