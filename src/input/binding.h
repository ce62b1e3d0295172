#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One key or mouse button an action is bound to, in GLFW's codes.
struct Binding {
    enum class Device { None, Key, MouseButton };
    Device device = Device::None;
    int code = -1;  ///< GLFW_KEY_* or GLFW_MOUSE_BUTTON_*

    static Binding key(int code) { return {Device::Key, code}; }
    static Binding mouse(int button) { return {Device::MouseButton, button}; }
    bool bound() const { return device != Device::None; }
    bool operator==(const Binding& other) const {
        return device == other.device && code == other.code;
    }
    bool operator!=(const Binding& other) const { return !(*this == other); }
};

/// The binding a name in the settings stands for ("W", "up", "F3", "space", "mouse_left"...),
/// whatever its letter case; nothing for a name the game does not know. Both Shift keys are
/// "Shift" (likewise Ctrl and Alt).
std::optional<Binding> bindingFromName(std::string_view name);
/// The name the settings write for `binding` ("W", "Up", "mouse_left"), read back as the same
/// binding; empty for a key without a name.
std::string bindingName(const Binding& binding);
/// Every name the game reads, in the spelling it writes.
const std::vector<std::string>& bindingNames();
/// The binding for a GLFW key the player pressed, as the settings name it: the right Shift,
/// Ctrl and Alt are their left ones; keys without a name are unbound.
Binding bindingForKey(int glfwKey);
