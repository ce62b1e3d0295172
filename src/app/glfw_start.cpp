/*
 * Initialises GLFW, retrying until a deadline while a named display refuses connections. On
 * success it pins the Windows XInput libraries so glfwTerminate cannot unload them.
 */
#include "app/glfw_start.h"

#include "app/glfw_errors.h"

#include <GLFW/glfw3.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <thread>

namespace {

bool displayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An unset or empty variable counts as no display; either an X11 or a Wayland name is enough
    // to retry.
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

void keepJoystickLibraryLoaded() {
#ifdef _WIN32
    // GLFW loads the first of these it finds at glfwInit and unloads it at glfwTerminate.
    for (const char* name :
         {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll", "xinput1_2.dll", "xinput1_1.dll"}) {
        HMODULE module = nullptr;
        // The PIN flag keeps an already loaded module in memory until the process ends; a name
        // that is not loaded makes the call fail, and the loop moves on to the next.
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &module);
    }
#endif
}

bool startGlfw(const GlfwStartSettings& settings) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(settings.displayWait);
    while (true) {
        if (glfwInit() == GLFW_TRUE) {
            keepJoystickLibraryLoaded();
            return true;
        }
        if (!displayNamed() || std::chrono::steady_clock::now() >= deadline)
            return false;
        // Dropping before each retry leaves only the final attempt's reasons for the failure
        // report.
        GlfwErrors::dropHeld();
        std::this_thread::sleep_for(std::chrono::duration<double>(settings.retryInterval));
    }
}
