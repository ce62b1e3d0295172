#pragma once

#include "input/action_frame.h"
#include "input/controls.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <array>

/// A stick's position with its dead zone taken out: inside the circle of radius `deadZone` it is
/// at rest; beyond, its distance from the rim of that circle is scaled back to 0..1, so the walk
/// starts gently, and its direction is kept (a diagonal stays a diagonal).
glm::vec2 applyDeadZone(glm::vec2 stick, float deadZone);

/// Turns one gamepad's state into actions: the left stick walks, the right stick turns, the right
/// trigger fires, Start pauses, Back plays again, A and B confirm and go back in the menu and the
/// pad moves through it. A button held down over many frames is one press.
class Gamepad {
public:
    explicit Gamepad(const GamepadSettings& settings = {}) : settings_(settings) {}

    void setSettings(const GamepadSettings& settings) { settings_ = settings; }
    const GamepadSettings& settings() const { return settings_; }

    /// Adds the pad's `state` this frame of `dt` seconds to `frame`: walking amounts, presses,
    /// and the turn in degrees (`invertY`: pushing the stick up looks down).
    void addTo(ActionFrame& frame, const GLFWgamepadstate& state, float dt, bool invertY);
    /// The pad is gone: its buttons count as up, so one held at the next connection is a press.
    void disconnect() { wasDown_.fill(false); }

private:
    GamepadSettings settings_;
    std::array<bool, GLFW_GAMEPAD_BUTTON_LAST + 1> wasDown_{};
};
