#pragma once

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

/// Counts every key's presses on `window` from now on (a held key's repeats are not presses),
/// through the window's key callback. Install it before anything that chains its own key
/// callback onto the one it finds.
void recordKeyPresses(GLFWwindow* window);
/// The key callback `recordKeyPresses` installs; GLFW's key codes and actions.
void keyPressCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
/// The presses of `key` on `window` since the last call for that key, and 0 for a window whose
/// presses are not recorded.
int takeKeyPresses(GLFWwindow* window, int key);
