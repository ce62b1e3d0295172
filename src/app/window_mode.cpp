#include "app/window_mode.h"

#include <GLFW/glfw3.h>

void setWindowMode(GLFWwindow* window, bool fullscreen, WindowSize size) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        glfwSetWindowSize(window, static_cast<int>(size.width), static_cast<int>(size.height));
        return;
    }
    if (fullscreen) {
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        return;
    }
    const WindowSize screen{static_cast<unsigned int>(mode->width),
                            static_cast<unsigned int>(mode->height)};
    const WindowSize fitted = fitWindowToScreen(size, screen);
    const int width = static_cast<int>(fitted.width);
    const int height = static_cast<int>(fitted.height);
    glfwSetWindowMonitor(window, nullptr, (mode->width - width) / 2, (mode->height - height) / 2,
                         width, height, GLFW_DONT_CARE);
}
