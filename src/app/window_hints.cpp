#include "app/window_hints.h"

#include "app/settings.h"

#include <GLFW/glfw3.h>

namespace {

// A refresh rate of 0 asks for the monitor's own; GLFW would take 0 as the slowest mode.
int refreshRateHint(int refreshRate) {
    if (refreshRate != 0) {
        return refreshRate;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    return mode != nullptr ? mode->refreshRate : GLFW_DONT_CARE;
}

}  // namespace

void setGameWindowHints(const Settings& settings) {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_REFRESH_RATE, refreshRateHint(settings.refreshRate));
    glfwWindowHint(GLFW_SAMPLES, settings.samples);
}
