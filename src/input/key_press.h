#pragma once

#include "input/binding.h"

struct GLFWwindow;

/// Turns a key into presses: a key held down for many frames is one press, and a press the
/// window reported between two frames counts even when the key was up again before the second.
class KeyPress {
public:
    /// Whether the key went down since the last call; `held` is its state this frame.
    bool pressed(bool held) { return presses(held, 0) > 0; }
    /// How many times the key went down since the last call: the `reported` presses, or one
    /// when none were reported but the key is `held` this frame and was not at the last call.
    int presses(bool held, int reported) {
        const int polled = held && !wasHeld_ ? 1 : 0;
        wasHeld_ = held;
        return reported > polled ? reported : polled;
    }

private:
    bool wasHeld_ = false;
};

/// Counts every key's and mouse button's presses on `window` from now on (a held key's repeats
/// are not presses), through the window's key and mouse button callbacks. Install it before
/// anything that chains its own callbacks onto the ones it finds.
void recordKeyPresses(GLFWwindow* window);
/// The callbacks `recordKeyPresses` installs; GLFW's codes and actions.
void keyPressCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void mouseButtonPressCallback(GLFWwindow* window, int button, int action, int mods);
/// The presses of `key` on `window` since the last call for that key, and 0 for a window whose
/// presses are not recorded.
int takeKeyPresses(GLFWwindow* window, int key);
/// The same for a key or a mouse button.
int takePresses(GLFWwindow* window, const Binding& binding);
/// The key or mouse button that last went down on `window` since the last call, as the
/// settings name it (unbound when none did, or the key has no name).
Binding takeLastPress(GLFWwindow* window);
