#pragma once

#include "app/settings.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

// A real OpenGL 4.3 core context on a window opened as the game opens its own (the same hints
// and samples per pixel, from `settings`), hidden unless `visible`, for tests and benchmarks
// that draw. Needs an X display (the test command provides a virtual one when there is none).
class GlContext {
public:
    explicit GlContext(int width = 800, int height = 600, bool visible = false,
                       const Settings& settings = Settings{});
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GLFWwindow* window() const { return window_; }

private:
    GLFWwindow* window_ = nullptr;
};
