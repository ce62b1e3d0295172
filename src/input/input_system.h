#pragma once

#include "input/action_frame.h"
#include "input/controls.h"
#include "input/gamepad.h"

#include <string>

struct GLFWwindow;

/// The one place the game's devices are read: the keyboard and mouse buttons of the game's window
/// through the player's bindings, and the first gamepad connected. The game reads the actions it
/// gives, never the keys.
class InputSystem {
public:
    /// Reads `window`'s keys (their presses recorded by `recordKeyPresses`); none is read
    /// without a window.
    explicit InputSystem(GLFWwindow* window = nullptr, const Controls& controls = {});

    void setControls(const Controls& controls);
    const Controls& controls() const { return controls_; }
    /// Whether pushing the right stick up looks down, as the mouse's own setting.
    void setInvertY(bool invertY) { invertY_ = invertY; }

    /// The actions of one frame of `dt` seconds, from the keyboard, the mouse's buttons and the
    /// gamepad together.
    ActionFrame poll(float dt);
    /// The same with `pad` as the gamepad's state (nullptr: no gamepad connected).
    ActionFrame poll(float dt, const GLFWgamepadstate* pad);

    /// Whether `binding`'s key or button is down now.
    bool isDown(const Binding& binding) const;
    /// The key or mouse button that last went down since the last call, for binding it to an
    /// action; unbound when none did.
    Binding takeLastPress();

    /// Adds the mappings in `path` to GLFW's own; a file that cannot be read or that GLFW refuses
    /// is one line, and the built-in mappings stay.
    static bool loadGamepadMappings(const std::string& path);
    /// From now on, each gamepad connected or removed is one line naming it; those already
    /// connected are named now.
    static void watchGamepads();

private:
    GLFWwindow* window_;
    Controls controls_;
    Gamepad gamepad_;
    bool invertY_ = false;
};

/// Whether `text` holds at least one gamepad mapping line ("<32 hex digits>,<name>,...").
bool hasMapping(const std::string& text);
