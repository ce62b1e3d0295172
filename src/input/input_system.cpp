/*
 * Reads the window's keys and mouse buttons through the player's bindings, plus one gamepad, into
 * one ActionFrame per poll. Held amounts come from GLFW's current state. Presses come from the
 * counts the key press callbacks recorded, each binding's count taken once per frame and shared by
 * every action that asks for it. The menu's fixed keys are added after the bindings, and the
 * gamepad last. Gamepad connections are reported by name through a callback, which keeps each name
 * in a static table indexed by joystick id.
 */
#include "input/input_system.h"

#include "common/console.h"
#include "input/key_press.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

namespace {

// Both Shift keys are "Shift", and so on: a binding holds the left one's code.
int otherSideOf(int key) {
    // The right-hand or keypad twin of a key whose binding stands for both sides, or
    // GLFW_KEY_UNKNOWN when it has none.
    switch (key) {
        case GLFW_KEY_LEFT_SHIFT:
            return GLFW_KEY_RIGHT_SHIFT;
        case GLFW_KEY_LEFT_CONTROL:
            return GLFW_KEY_RIGHT_CONTROL;
        case GLFW_KEY_LEFT_ALT:
            return GLFW_KEY_RIGHT_ALT;
        case GLFW_KEY_ENTER:
            return GLFW_KEY_KP_ENTER;
        default:
            return GLFW_KEY_UNKNOWN;
    }
}

// A key binding counts as held when either side is down, so a Shift binding answers to both Shift
// keys. An unbound binding is never held.
bool isHeld(GLFWwindow* window, const Binding& binding) {
    switch (binding.device) {
        case Binding::Device::Key: {
            const int other = otherSideOf(binding.code);
            return glfwGetKey(window, binding.code) == GLFW_PRESS ||
                   (other != GLFW_KEY_UNKNOWN && glfwGetKey(window, other) == GLFW_PRESS);
        }
        case Binding::Device::MouseButton:
            return glfwGetMouseButton(window, binding.code) == GLFW_PRESS;
        case Binding::Device::None:
            break;
    }
    return false;
}

// Each key's presses are taken once a frame and shared: an arrow key bound to walking still
// moves through the menu.
class FramePresses {
public:
    explicit FramePresses(GLFWwindow* window) : window_(window) {}

    // The first request for a binding in a frame takes its recorded presses, with both sides
    // summed, and stores the count. Later requests get the stored count, because taking the
    // presses again would give 0.
    int of(const Binding& binding) {
        if (!binding.bound()) {
            return 0;
        }
        const auto found = taken_.find({binding.device, binding.code});
        if (found != taken_.end()) {
            return found->second;
        }
        int presses = takePresses(window_, binding);
        if (binding.device == Binding::Device::Key) {
            const int other = otherSideOf(binding.code);
            if (other != GLFW_KEY_UNKNOWN) {
                presses += takePresses(window_, Binding::key(other));
            }
        }
        taken_[{binding.device, binding.code}] = presses;
        return presses;
    }

private:
    GLFWwindow* window_;
    std::map<std::pair<Binding::Device, int>, int> taken_;
};

// One slot per GLFW joystick id. An empty name marks a slot where no gamepad was named.
std::array<std::string, GLFW_JOYSTICK_LAST + 1>& gamepadNames() {
    static std::array<std::string, GLFW_JOYSTICK_LAST + 1> names;
    return names;
}

void nameGamepad(int jid) {
    const char* name = glfwGetGamepadName(jid);
    gamepadNames()[static_cast<size_t>(jid)] = name != nullptr ? name : "unnamed gamepad";
    reportLine("Gamepad connected: " + gamepadNames()[static_cast<size_t>(jid)]);
}

void joystickCallback(int jid, int event) {
    if (jid < 0 || jid > GLFW_JOYSTICK_LAST) {
        return;
    }
    std::string& name = gamepadNames()[static_cast<size_t>(jid)];
    // Only devices with a gamepad mapping are named. A removal is reported only for a slot named
    // at connection, so a plain joystick comes and goes unreported.
    if (event == GLFW_CONNECTED && glfwJoystickIsGamepad(jid)) {
        nameGamepad(jid);
    } else if (event == GLFW_DISCONNECTED && !name.empty()) {
        // GLFW forgets a removed device's name: it is the one kept at its connection.
        reportLine("Gamepad removed: " + name);
        name.clear();
    }
}

}  // namespace

bool hasMapping(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t hex = 0;
        while (hex < line.size() && std::isxdigit(static_cast<unsigned char>(line[hex]))) ++hex;
        // A mapping line starts with exactly 32 hex digits and a comma, with at least one more
        // comma later in the line. A line of 33 hex digits, or one with no second comma, is not
        // counted.
        if (hex == 32 && line.size() > hex && line[hex] == ',' &&
            line.find(',', hex + 1) != std::string::npos) {
            return true;
        }
    }
    return false;
}

InputSystem::InputSystem(GLFWwindow* window, const Controls& controls)
    : window_(window), controls_(controls), gamepad_(controls.gamepad) {}

void InputSystem::setControls(const Controls& controls) {
    controls_ = controls;
    gamepad_.setSettings(controls.gamepad);
}

ActionFrame InputSystem::poll(float dt) {
    // Only the first joystick that is a gamepad and returns its state is read. The others are
    // ignored this frame.
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        GLFWgamepadstate state;
        if (glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &state)) {
            return poll(dt, &state);
        }
    }
    return poll(dt, nullptr);
}

ActionFrame InputSystem::poll(float dt, const GLFWgamepadstate* pad) {
    ActionFrame frame;
    if (window_ != nullptr) {
        FramePresses presses(window_);
        // Only the bindable actions are read from the keyboard and mouse, and their amount is all
        // or nothing.
        for (size_t i = 0; i < kBindableActionCount; ++i) {
            const Binding& binding = controls_.bindings[i];
            frame.amount[i] = isHeld(window_, binding) ? 1.0f : 0.0f;
            frame.presses[i] = presses.of(binding);
        }
        // The menu keeps its own keys, whatever the game's are bound to.
        const std::pair<PlayerAction, int> menuKeys[] = {
            {PlayerAction::MenuConfirm, GLFW_KEY_ENTER},
            {PlayerAction::MenuConfirm, GLFW_KEY_SPACE},
            {PlayerAction::MenuUp, GLFW_KEY_UP},
            {PlayerAction::MenuDown, GLFW_KEY_DOWN},
            {PlayerAction::MenuLeft, GLFW_KEY_LEFT},
            {PlayerAction::MenuRight, GLFW_KEY_RIGHT},
        };
        // Added to the presses the bindings gave. Since FramePresses returns the same count again,
        // an arrow key bound to walking also moves through the menu. Enter and Space both add to
        // MenuConfirm.
        for (const auto& [action, key] : menuKeys) {
            frame.presses[actionIndex(action)] += presses.of(Binding::key(key));
        }
    }
    if (pad != nullptr) {
        gamepad_.addTo(frame, *pad, dt, invertY_);
    } else {
        // With no pad this frame, its button memory is cleared, so a button held when the pad
        // comes back counts as a press.
        gamepad_.disconnect();
    }
    return frame;
}

bool InputSystem::isDown(const Binding& binding) const {
    return window_ != nullptr && isHeld(window_, binding);
}

Binding InputSystem::takeLastPress() {
    return ::takeLastPress(window_);
}

bool InputSystem::loadGamepadMappings(const std::string& path) {
    // Only a regular file is opened: a named pipe in its place would hold the start up.
    std::error_code error;
    std::string text;
    // A missing or non-regular path leaves the text empty, which hasMapping refuses below, so it
    // is reported like any other bad file.
    if (std::filesystem::is_regular_file(path, error)) {
        std::ifstream file(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // GLFW skips lines it cannot read and still says yes: a file with no mapping at all is
    // refused here, so a wrong file is named rather than silently doing nothing.
    if (!hasMapping(text) || glfwUpdateGamepadMappings(text.c_str()) != GLFW_TRUE) {
        reportLine("ERROR: Failed to load gamepad mappings from '" + path +
                   "'. Using the built-in mappings only.");
        return false;
    }
    return true;
}

void InputSystem::watchGamepads() {
    glfwSetJoystickCallback(joystickCallback);
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        // Gamepads present now are named directly, as the callback only hears of later changes.
        if (glfwJoystickIsGamepad(jid)) {
            nameGamepad(jid);
        }
    }
}
