/*
 * Counts key and mouse button presses for each window through GLFW callbacks, in a static map
 * keyed by the window pointer. The callbacks add to the counts and remember the last pressed
 * binding. The take functions read a count and reset it to zero, so each press is handed out once.
 * Only a window registered through recordKeyPresses is counted; for any other, the callbacks
 * record nothing and the take functions return 0 or unbound.
 */
#include "input/key_press.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <array>
#include <unordered_map>

namespace {

struct RecordedPresses {
    std::array<int, GLFW_KEY_LAST + 1> keys{};
    std::array<int, GLFW_MOUSE_BUTTON_LAST + 1> buttons{};
    Binding last;
};

// GLFW's callbacks carry no context but the window.
std::unordered_map<GLFWwindow*, RecordedPresses>& recordedWindows() {
    static std::unordered_map<GLFWwindow*, RecordedPresses> windows;
    return windows;
}

RecordedPresses* recorded(GLFWwindow* window) {
    auto found = recordedWindows().find(window);
    return found != recordedWindows().end() ? &found->second : nullptr;
}

template <size_t N>
int take(std::array<int, N>& counts, int code) {
    // A code outside the array, such as the -1 of an unbound binding, gives 0.
    if (code < 0 || code >= static_cast<int>(N)) {
        return 0;
    }
    const int presses = counts[static_cast<size_t>(code)];
    counts[static_cast<size_t>(code)] = 0;
    return presses;
}

}  // namespace

void recordKeyPresses(GLFWwindow* window) {
    if (window == nullptr) {
        return;
    }
    // A new window may reuse a closed one's address: it starts without presses.
    recordedWindows()[window] = RecordedPresses{};
    glfwSetKeyCallback(window, keyPressCallback);
    glfwSetMouseButtonCallback(window, mouseButtonPressCallback);
}

void keyPressCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // Only GLFW_PRESS counts, so a held key's GLFW_REPEAT and every release are dropped.
    // GLFW_KEY_UNKNOWN, which is -1, falls out of range.
    if (action != GLFW_PRESS || key < 0 || key > GLFW_KEY_LAST) {
        return;
    }
    if (RecordedPresses* presses = recorded(window)) {
        ++presses->keys[static_cast<size_t>(key)];
        // Stored as the settings name it, so a key without a name replaces an earlier press with
        // unbound.
        presses->last = bindingForKey(key);
    }
}

void mouseButtonPressCallback(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (action != GLFW_PRESS || button < 0 || button > GLFW_MOUSE_BUTTON_LAST) {
        return;
    }
    if (RecordedPresses* presses = recorded(window)) {
        ++presses->buttons[static_cast<size_t>(button)];
        const Binding pressed = Binding::mouse(button);
        // The table names only the left, right and middle buttons, so pressing any other button
        // records unbound.
        presses->last = bindingName(pressed).empty() ? Binding{} : pressed;
    }
}

int takeKeyPresses(GLFWwindow* window, int key) {
    RecordedPresses* presses = recorded(window);
    return presses != nullptr ? take(presses->keys, key) : 0;
}

int takePresses(GLFWwindow* window, const Binding& binding) {
    RecordedPresses* presses = recorded(window);
    if (presses == nullptr) {
        return 0;
    }
    switch (binding.device) {
        case Binding::Device::Key:
            return take(presses->keys, binding.code);
        case Binding::Device::MouseButton:
            return take(presses->buttons, binding.code);
        case Binding::Device::None:
            break;
    }
    return 0;
}

Binding takeLastPress(GLFWwindow* window) {
    RecordedPresses* presses = recorded(window);
    if (presses == nullptr) {
        return {};
    }
    const Binding last = presses->last;
    // Cleared once read, so a second call with no new press returns unbound.
    presses->last = Binding{};
    return last;
}
