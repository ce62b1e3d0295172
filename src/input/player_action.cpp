/*
 * Gives each PlayerAction its key in the settings' [controls] section and the words shown for it
 * on the Controls page and in help. Both switches name every enumerator, so the empty string after
 * each is reached only for a value outside the enumeration.
 */
#include "input/player_action.h"

const char* actionKey(PlayerAction action) {
    // The keys are lower case, with an underscore between words, as in play_again and
    // menu_confirm.
    switch (action) {
        case PlayerAction::Forward:
            return "forward";
        case PlayerAction::Back:
            return "back";
        case PlayerAction::Left:
            return "left";
        case PlayerAction::Right:
            return "right";
        case PlayerAction::Fire:
            return "fire";
        case PlayerAction::Pause:
            return "pause";
        case PlayerAction::PlayAgain:
            return "play_again";
        case PlayerAction::PhysicsView:
            return "physics_view";
        case PlayerAction::Quit:
            return "quit";
        case PlayerAction::MenuConfirm:
            return "menu_confirm";
        case PlayerAction::MenuBack:
            return "menu_back";
        case PlayerAction::MenuUp:
            return "menu_up";
        case PlayerAction::MenuDown:
            return "menu_down";
        case PlayerAction::MenuLeft:
            return "menu_left";
        case PlayerAction::MenuRight:
            return "menu_right";
    }
    // Reached only when `action` holds a value no case names, such as one cast from an
    // out-of-range integer.
    return "";
}

const char* actionDescription(PlayerAction action) {
    // Walk back and the menu's back are told apart only by these words, as their keys differ.
    switch (action) {
        case PlayerAction::Forward:
            return "walk forward";
        case PlayerAction::Back:
            return "walk back";
        case PlayerAction::Left:
            return "step left";
        case PlayerAction::Right:
            return "step right";
        case PlayerAction::Fire:
            return "shoot (hold)";
        case PlayerAction::Pause:
            return "pause, options and quit";
        case PlayerAction::PlayAgain:
            return "play again after the end";
        case PlayerAction::PhysicsView:
            return "physics view";
        case PlayerAction::Quit:
            return "quit";
        case PlayerAction::MenuConfirm:
            return "choose";
        case PlayerAction::MenuBack:
            return "back";
        case PlayerAction::MenuUp:
            return "up";
        case PlayerAction::MenuDown:
            return "down";
        case PlayerAction::MenuLeft:
            return "less";
        case PlayerAction::MenuRight:
            return "more";
    }
    // The same fallback as actionKey: an empty string rather than a null pointer, so every path
    // returns a string a caller can print.
    return "";
}
