/*
 * Helpers for render tests: makeShader writes GLSL into a temporary folder and builds it with the
 * game's Shader, and OffscreenTarget owns a framebuffer that draws go into and pixels are read
 * back from. The target stays bound after construction, so any draw in between lands in it.
 */
#pragma once

#include "render/shader.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <string>
#include <vector>

// Builds a program from GLSL written into `dir`, so a test does not depend on the game's assets.
inline Shader makeShader(const TempDir& dir, const std::string& name, const std::string& vertex,
                         const std::string& fragment) {
    std::string vertexPath = dir.write(name + ".vert", vertex);
    std::string fragmentPath = dir.write(name + ".frag", fragment);
    return Shader(vertexPath.c_str(), fragmentPath.c_str());
}

// An RGBA8 colour target with a depth buffer, bound and cleared to transparent black on creation.
class OffscreenTarget {
public:
    // Leaves the framebuffer bound and the viewport matching its size, so later draws go here
    // without further setup. The depth-stencil renderbuffer lets depth-tested draws such as the
    // skybox work.
    OffscreenTarget(int width, int height) : width_(width), height_(height) {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
        // Only the texture binding is reset; the framebuffer binding is kept on purpose.
        glBindTexture(GL_TEXTURE_2D, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ~OffscreenTarget() {
        // Bind the default framebuffer before deleting, so the context is not left drawing into a
        // deleted object.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteTextures(1, &colour_);
        glDeleteFramebuffers(1, &fbo_);
    }
    // Copying would let two objects delete the same GL names.
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Checks whichever framebuffer is currently bound, which is this one only until something else
    // binds another.
    bool complete() const {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // RGBA bytes, bottom row first.
    std::vector<unsigned char> pixels() const {
        // size_t keeps width × height × 4 from overflowing int for large targets.
        std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4);
        // Rebind in case a draw switched framebuffers since construction.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        // Rows are packed with no padding, so pixel (x, y) starts at byte (y × width + x) × 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    unsigned int fbo_ = 0;
    unsigned int colour_ = 0;
    unsigned int depth_ = 0;
};
