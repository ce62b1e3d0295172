#include "app/window_mode.h"

#include <GLFW/glfw3.h>

namespace {

// Where the game's window stood before it went full screen, so that coming back puts it there
// again. There is one game window, so one place is enough.
struct WindowedPlace {
    bool known = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
WindowedPlace windowedPlace;

}  // namespace

void setWindowMode(GLFWwindow* window, bool fullscreen, WindowSize size) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        glfwSetWindowSize(window, static_cast<int>(size.width), static_cast<int>(size.height));
        return;
    }
    if (fullscreen) {
        if (glfwGetWindowMonitor(window) == nullptr) {
            WindowedPlace& place = windowedPlace;
            glfwGetWindowPos(window, &place.x, &place.y);
            glfwGetWindowSize(window, &place.width, &place.height);
            place.known = true;
        }
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        return;
    }
    const WindowSize screen{static_cast<unsigned int>(mode->width),
                            static_cast<unsigned int>(mode->height)};
    const WindowSize fitted = fitWindowToScreen(size, screen);
    const int width = static_cast<int>(fitted.width);
    const int height = static_cast<int>(fitted.height);
    // Back from full screen at the size it had: where it stood; any other size: centred.
    int x = (mode->width - width) / 2;
    int y = (mode->height - height) / 2;
    const WindowedPlace& place = windowedPlace;
    if (place.known && place.width == width && place.height == height) {
        x = place.x;
        y = place.y;
    }
    glfwSetWindowMonitor(window, nullptr, x, y, width, height, GLFW_DONT_CARE);
}
