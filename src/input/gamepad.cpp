/*
 * Turns one gamepad's state into walking amounts, presses and a turn, added onto a frame the
 * keyboard may already have filled. Both sticks pass through a round dead zone. Held amounts are
 * capped at 1. A listed button counts as a press only on the call where it goes from up to down,
 * using the button state kept between calls.
 */
#include "input/gamepad.h"

#include <algorithm>
#include <utility>

glm::vec2 applyDeadZone(glm::vec2 stick, float deadZone) {
    const float length = glm::length(stick);
    // The clamp keeps 1 - deadZone above zero for the division below. With deadZone 0.15 and a
    // stick at length 0.575, the result has length (0.575 - 0.15) / 0.85 = 0.5.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    // Written as a negated greater-than, so a NaN length also counts as at rest.
    if (!(length > deadZone)) {
        return glm::vec2(0.0f);
    }
    // Worn sticks report a little past their rim; the walk never goes faster for it.
    const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return stick / length * scaled;
}

void Gamepad::addTo(ActionFrame& frame, const GLFWgamepadstate& state, float dt, bool invertY) {
    // GLFW's stick axes grow to the right and downward.
    const glm::vec2 walk =
        applyDeadZone({state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]},
                      settings_.deadZone);
    // Adds to the keyboard's amount, capped at 1, so a key and the stick together go no faster
    // than either at full.
    auto add = [&frame](PlayerAction action, float amount) {
        float& held = frame.amount[actionIndex(action)];
        held = std::min(1.0f, held + amount);
    };
    add(PlayerAction::Right, std::max(walk.x, 0.0f));
    add(PlayerAction::Left, std::max(-walk.x, 0.0f));
    add(PlayerAction::Forward, std::max(walk.y, 0.0f));
    add(PlayerAction::Back, std::max(-walk.y, 0.0f));

    glm::vec2 look = applyDeadZone(
        {state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X], -state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]},
        settings_.deadZone);
    if (invertY) {
        look.y = -look.y;
    }
    // For example, at 180 degrees a second with the stick full right and dt 0.016, x grows by
    // 2.88.
    frame.look += look * settings_.lookSpeed * dt;

    // Triggers rest at -1 and are pulled to 1.
    const float trigger = (state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1.0f) * 0.5f;
    if (trigger > settings_.triggerThreshold) {
        add(PlayerAction::Fire, 1.0f);
    }

    static constexpr std::pair<int, PlayerAction> kButtons[] = {
        {GLFW_GAMEPAD_BUTTON_START, PlayerAction::Pause},
        {GLFW_GAMEPAD_BUTTON_BACK, PlayerAction::PlayAgain},
        {GLFW_GAMEPAD_BUTTON_A, PlayerAction::MenuConfirm},
        {GLFW_GAMEPAD_BUTTON_B, PlayerAction::MenuBack},
        {GLFW_GAMEPAD_BUTTON_DPAD_UP, PlayerAction::MenuUp},
        {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, PlayerAction::MenuDown},
        {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, PlayerAction::MenuLeft},
        {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, PlayerAction::MenuRight},
    };
    for (const auto& [button, action] : kButtons) {
        const bool down = state.buttons[button] == GLFW_PRESS;
        if (down) {
            add(action, 1.0f);
            if (!wasDown_[static_cast<size_t>(button)]) {
                ++frame.presses[actionIndex(action)];
            }
        }
        // Stored for every listed button on each call, down or not, so the next call can tell a
        // new press from a held button.
        wasDown_[static_cast<size_t>(button)] = down;
    }
}
