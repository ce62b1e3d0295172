#pragma once

/// Turns a key polled once a frame into presses: a key held down for many frames is one press.
class KeyPress {
public:
    /// Whether the key went down since the last call; `held` is its state this frame.
    bool pressed(bool held) {
        const bool press = held && !wasHeld_;
        wasHeld_ = held;
        return press;
    }

private:
    bool wasHeld_ = false;
};
