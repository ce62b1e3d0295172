/*
 * Keeps a per-window count of presses for every key in one process-wide map that the GLFW key
 * callback fills and `takeKeyPresses` drains key by key. `recordKeyPresses` must run for a window
 * first: it zeroes that window's counts and installs the callback. Presses on windows never
 * recorded are dropped, and releases and repeats are never counted.
 */
#include "game/key_press.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <array>
#include <unordered_map>

namespace {

using PressCounts = std::array<int, GLFW_KEY_LAST + 1>;

// GLFW's callbacks carry no context but the window.
std::unordered_map<GLFWwindow*, PressCounts>& recordedWindows() {
    static std::unordered_map<GLFWwindow*, PressCounts> windows;
    return windows;
}

}  // namespace

void recordKeyPresses(GLFWwindow* window) {
    if (window == nullptr) {
        return;
    }
    // A new window may reuse a closed one's address: it starts without presses.
    recordedWindows()[window].fill(0);
    glfwSetKeyCallback(window, keyPressCallback);
}

void keyPressCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // GLFW reports unknown keys as -1, so the range test keeps every index inside the array.
    if (action != GLFW_PRESS || key < 0 || key > GLFW_KEY_LAST) {
        return;
    }
    auto found = recordedWindows().find(window);
    if (found != recordedWindows().end()) {
        ++found->second[static_cast<size_t>(key)];
    }
}

int takeKeyPresses(GLFWwindow* window, int key) {
    if (key < 0 || key > GLFW_KEY_LAST) {
        return 0;
    }
    auto found = recordedWindows().find(window);
    if (found == recordedWindows().end()) {
        return 0;
    }
    // Reading and then zeroing means each press is handed to exactly one call for that key.
    const int presses = found->second[static_cast<size_t>(key)];
    found->second[static_cast<size_t>(key)] = 0;
    return presses;
}
