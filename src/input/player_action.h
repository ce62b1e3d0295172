#pragma once

#include <array>
#include <cstddef>

/// What the player can ask of the game, whatever device asks it. The first nine can be bound to
/// keys and mouse buttons in the settings' [controls] section; the menu's own actions follow the
/// arrow keys, Enter and Escape and the gamepad's pad and face buttons.
enum class PlayerAction {
    Forward,
    Back,
    Left,
    Right,
    Fire,
    Pause,
    PlayAgain,
    PhysicsView,
    Quit,
    MenuConfirm,
    MenuBack,
    MenuUp,
    MenuDown,
    MenuLeft,
    MenuRight,
};

inline constexpr size_t kPlayerActionCount = 15;
/// The actions a player may bind, in the order the settings and the Controls page list them.
inline constexpr size_t kBindableActionCount = 9;

/// Index of `action` in per-action arrays.
constexpr size_t actionIndex(PlayerAction action) {
    return static_cast<size_t>(action);
}

/// The bindable actions, in order.
constexpr std::array<PlayerAction, kBindableActionCount> kBindableActions = {
    PlayerAction::Forward,   PlayerAction::Back,        PlayerAction::Left,
    PlayerAction::Right,     PlayerAction::Fire,        PlayerAction::Pause,
    PlayerAction::PlayAgain, PlayerAction::PhysicsView, PlayerAction::Quit,
};

/// The action's key in [controls]: "forward", "play_again"...
const char* actionKey(PlayerAction action);
/// What the action does, as the Controls page and the help say it: "walk forward"...
const char* actionDescription(PlayerAction action);
