#include "app/application.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "common/console.h"

namespace {

GLFWwindow* openWindow() {
    // A failed glfwInit surfaces as a failed window below, which is reported there.
    glfwInit();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_REFRESH_RATE, settings.refreshRate);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWmonitor* monitor = settings.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    GLFWwindow* window = glfwCreateWindow(static_cast<int>(settings.width),
                                          static_cast<int>(settings.height), "Kelvarn", monitor,
                                          nullptr);
    if (window == nullptr) {
        glfwTerminate();
        fatalError(std::string("ERROR: ") + "Failed to create GLFW window");
    }
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(glfwGetProcAddress)) {
        fatalError(std::string("ERROR: ") + "Failed to initialize GLAD");
    }
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    glfwSetCursorPosCallback(window, mouseCallback);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glEnable(GL_DEPTH_TEST);
    return window;
}

}  // namespace

int runKelvarn() {
    settings = loadSettings();
    createCamera(settings);
    lastFpsTime = 0.0f;

    GLFWwindow* window = openWindow();
    FrameComposition frame;
    frame.startUp(window);

    while (!glfwWindowShouldClose(window)) {
        showFps(window);
        updateDeltaTime();
        frame.renderFrame(window);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }

    frame.releaseGraphics();
    glfwTerminate();
    frame.releaseWorld();
    return 0;
}
