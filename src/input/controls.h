#pragma once

#include "input/binding.h"
#include "input/player_action.h"

#include <array>
#include <string>
#include <vector>

/// How a gamepad plays: the sticks' dead zone and the right stick's turning speed.
struct GamepadSettings {
    float deadZone = 0.15f;    ///< share of a stick's travel ignored round its centre, [0, 0.9]
    float lookSpeed = 180.0f;  ///< degrees a second with the right stick tilted fully, [10, 1000]
    float triggerThreshold = 0.5f;  ///< the right trigger fires past this share of its travel
    /// A file of SDL-style mappings loaded over GLFW's own ("" for none).
    std::string mappingsFile;
};

/// One key given to two actions, as `Controls::removeDuplicates` settled it.
struct BindingConflict {
    PlayerAction kept;         ///< the earlier action, which keeps the key
    PlayerAction changed;      ///< the later action, given its fallback or left without a key
    Binding binding;           ///< the key both asked for
    bool leftUnbound = false;  ///< the fallback was taken too
};

/// The player's controls: a key or mouse button for each bindable action, and the gamepad.
struct Controls {
    /// Today's keys: W A S D, the left button, P, R, F3 and Escape.
    static std::array<Binding, kBindableActionCount> defaultBindings();

    std::array<Binding, kBindableActionCount> bindings = defaultBindings();
    GamepadSettings gamepad;

    /// The binding of a bindable action (unbound for the menu's actions).
    Binding binding(PlayerAction action) const;
    void bind(PlayerAction action, Binding binding);

    /// Gives no key to two actions: going down the list, an action whose key an earlier one
    /// already has takes its binding in `fallback`, or none when that is taken as well. Returns
    /// what it changed, in order.
    std::vector<BindingConflict> removeDuplicates(const Controls& fallback);
};
