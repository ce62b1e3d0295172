#pragma once

#include "input/player_action.h"

#include <glm/glm.hpp>

#include <array>

/// What the player asked for in one frame, from every device together.
struct ActionFrame {
    /// How far each action is held now: 1 for a key or button down, a stick's share of its
    /// travel for the walking actions, 0 when not held.
    std::array<float, kPlayerActionCount> amount{};
    /// How often each action went down since the last frame, taps shorter than a frame included.
    std::array<int, kPlayerActionCount> presses{};
    /// The turn the gamepad asks for this frame, degrees: x to the right, y upward.
    glm::vec2 look{0.0f};

    bool held(PlayerAction action) const { return amount[actionIndex(action)] > 0.0f; }
    float amountOf(PlayerAction action) const { return amount[actionIndex(action)]; }
    int pressesOf(PlayerAction action) const { return presses[actionIndex(action)]; }
    /// The walk asked for: x to the right, y forward, each between -1 and 1.
    glm::vec2 move() const {
        return {amountOf(PlayerAction::Right) - amountOf(PlayerAction::Left),
                amountOf(PlayerAction::Forward) - amountOf(PlayerAction::Back)};
    }
};
