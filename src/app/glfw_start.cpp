#include "app/glfw_start.h"

#include "app/glfw_errors.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

bool displayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

bool startGlfw(const GlfwStartSettings& settings) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(settings.displayWait);
    while (true) {
        if (glfwInit() == GLFW_TRUE)
            return true;
        if (!displayNamed() || std::chrono::steady_clock::now() >= deadline)
            return false;
        GlfwErrors::dropHeld();
        std::this_thread::sleep_for(std::chrono::duration<double>(settings.retryInterval));
    }
}
