/*
 * Owns the off-screen target each frame is drawn into, and the last pass that puts it on the
 * window. beginFirstPass binds and clears that target for the scene. finalPass then either
 * outlines it straight into the window, or outlines it into a second texture of its own size and
 * stretches that over the window. The size fields let resize and prepareOutlined skip work when
 * nothing changed, and release zeroes every name so the objects can be made again.
 */
#include "app/post_process.h"

#include "common/console.h"
#include "render/shader.h"

#include <glad/gl.h>

namespace {

// The sky colour clears both the off-screen image and the window before the quad covers it, so the
// two passes agree.
constexpr float kClearColor[4] = {0.298f, 0.796f, 1.0f, 1.0f};

// Two triangles over clip space: x, y, u, v.
constexpr float kQuadVertices[] = {
    -1.0f, 1.0f,  0.0f, 1.0f,  //
    -1.0f, -1.0f, 0.0f, 0.0f,  //
    1.0f,  -1.0f, 1.0f, 0.0f,  //
    -1.0f, 1.0f,  0.0f, 1.0f,  //
    1.0f,  -1.0f, 1.0f, 0.0f,  //
    1.0f,  1.0f,  1.0f, 1.0f,  //
};

}  // namespace

void PostProcess::setup(unsigned int width, unsigned int height) {
    width_ = width;
    height_ = height;
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // A null pointer gives storage only; its contents are undefined until beginFirstPass clears
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);

    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil);

    // An incomplete framebuffer is only reported; setup goes on and the target is still used.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        reportLine("ERROR::FRAMEBUFFER:: Framebuffer is not complete!");
    }
    // Binds the window's framebuffer again, so later drawing does not go off-screen by accident.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &quadVAO);
    glGenBuffers(1, &quadVBO);
    glBindVertexArray(quadVAO);
    glBindBuffer(GL_ARRAY_BUFFER, quadVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadVertices), kQuadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attribute 0 is the quad's clip-space x, y and attribute 1 its u, v, each vertex four floats
    // wide, with u, v starting after the first two.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
}

// New storage for the same texture and renderbuffer names keeps them attached to the framebuffer,
// so nothing is attached again.
void PostProcess::resize(unsigned int width, unsigned int height) {
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
}

void PostProcess::beginFirstPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    glEnable(GL_DEPTH_TEST);
    glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
    // Depth and stencil share one buffer: clearing both at once is a plain fill, where clearing
    // the depth alone must keep every stencil byte (a read and a write of each pixel).
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void PostProcess::finalPass(const Shader& edgeShader, const Shader& scaleShader, int windowWidth,
                            int windowHeight) {
    glDisable(GL_DEPTH_TEST);
    glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
    glActiveTexture(GL_TEXTURE0);
    // At a render scale of 0.5 on a 1920 x 1080 window, the image is 960 x 540, so it is scaled,
    // and inkShare is 960 / 1920 = 0.5.
    const bool scaled =
        static_cast<int>(width_) != windowWidth || static_cast<int>(height_) != windowHeight;
    if (scaled) {
        // Outlined at the picture's own size, so the pass costs what the picture does.
        prepareOutlined();
        glBindFramebuffer(GL_FRAMEBUFFER, outlinedFramebuffer);
        glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
        edgeShader.use();
        edgeShader.setFloat("inkShare",
                            static_cast<float>(width_) / static_cast<float>(windowWidth));
        glBindTexture(GL_TEXTURE_2D, colorTexture);
        drawQuad();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window may have been resized (or be on a high-density display): fill all of it.
    glViewport(0, 0, windowWidth, windowHeight);
    // Clears with the sky colour set above before the quad covers the window.
    glClear(GL_COLOR_BUFFER_BIT);
    if (scaled) {
        scaleShader.use();
        glBindTexture(GL_TEXTURE_2D, outlinedTexture);
    } else {
        edgeShader.use();
        edgeShader.setFloat("inkShare", 1.0f);
        glBindTexture(GL_TEXTURE_2D, colorTexture);
    }
    drawQuad();
}

void PostProcess::drawQuad() const {
    glBindVertexArray(quadVAO);
    // One quad over the whole target gives every sample of a pixel the same colour: shading it
    // per sample would cost the samples' work for the same picture.
    glDisable(GL_MULTISAMPLE);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Multisampling is turned back on for whatever is drawn after this pass.
    glEnable(GL_MULTISAMPLE);
    glBindVertexArray(0);
}

void PostProcess::prepareOutlined() {
    // Does nothing when the outlined target exists and already has the image's size; otherwise it
    // is made once and gets new storage on each size change.
    if (outlinedFramebuffer != 0 && outlinedWidth_ == width_ && outlinedHeight_ == height_) {
        return;
    }
    if (outlinedFramebuffer == 0) {
        glGenFramebuffers(1, &outlinedFramebuffer);
        glGenTextures(1, &outlinedTexture);
        glBindTexture(GL_TEXTURE_2D, outlinedTexture);
        // Filtering and wrapping are set only when the texture is made, since new storage keeps a
        // texture's parameters.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped, so the window's edge pixels do not blend in the picture's other edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    outlinedWidth_ = width_;
    outlinedHeight_ = height_;
    glBindTexture(GL_TEXTURE_2D, outlinedTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(width_),
                 static_cast<GLsizei>(height_), 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Leaves the outlined framebuffer bound; finalPass binds it right after anyway.
    glBindFramebuffer(GL_FRAMEBUFFER, outlinedFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outlinedTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        reportLine("ERROR::FRAMEBUFFER:: Framebuffer is not complete!");
    }
}

void PostProcess::release() {
    // GL ignores a zero name, so this works even if finalPass never made the outlined target. The
    // fields are zeroed so a second call deletes nothing and prepareOutlined makes the target
    // again.
    glDeleteFramebuffers(1, &outlinedFramebuffer);
    glDeleteTextures(1, &outlinedTexture);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &colorTexture);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteVertexArrays(1, &quadVAO);
    glDeleteBuffers(1, &quadVBO);
    framebuffer = 0;
    colorTexture = 0;
    depthStencil = 0;
    quadVAO = 0;
    quadVBO = 0;
    outlinedFramebuffer = 0;
    outlinedTexture = 0;
    outlinedWidth_ = 0;
    outlinedHeight_ = 0;
}
