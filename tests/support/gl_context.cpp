/*
 * Opens a real GL context for tests: GLFW is initialised with up to five tries, the game's window
 * hints are applied with the test's visibility on top, and a window is created and its GL
 * functions loaded. Any failure prints a message to stderr and aborts the process rather than
 * leaving a half-made context. The destructor closes the window and then shuts GLFW down as a
 * whole.
 */
#include "support/gl_context.h"

#include "app/glfw_start.h"
#include "app/settings.h"
#include "app/window_hints.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

GlContext::GlContext(int width, int height, bool visible, const Settings& settings) {
    // A busy virtual X server now and then refuses a connection; try a few times.
    bool initialised = false;
    // At most five tries, with a 200 ms pause after each failure: about one second in all before
    // giving up.
    for (int attempt = 0; attempt < 5 && !initialised; ++attempt) {
        initialised = glfwInit() == GLFW_TRUE;
        if (!initialised)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!initialised) {
        std::fprintf(stderr, "GlContext: glfwInit failed (is there an X display?)\n");
        std::abort();
    }
    keepJoystickLibraryLoaded();
    // The game's own hints: its context, its samples per pixel.
    glfwDefaultWindowHints();
    setGameWindowHints(settings);
    // Set after the game's hints, so the test's choice wins over any visibility those hints set.
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, "Kelvarn test", nullptr, nullptr);
    if (!window_) {
        std::fprintf(stderr, "GlContext: no OpenGL 4.3 core context\n");
        std::abort();
    }
    // gladLoadGL resolves function pointers through the current context, so the window must be
    // made current first.
    glfwMakeContextCurrent(window_);
    if (!gladLoadGL(glfwGetProcAddress)) {
        std::fprintf(stderr, "GlContext: gladLoadGL failed\n");
        std::abort();
    }
}

GlContext::~GlContext() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}
