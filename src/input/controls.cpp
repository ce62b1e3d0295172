/*
 * Holds the player's key for each bindable action and settles keys given to two actions. Bindings
 * are read and set by action index, and an index past the bindable ones is read as unbound or
 * ignored, so the menu's actions never get a binding here.
 */
#include "input/controls.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

std::array<Binding, kBindableActionCount> Controls::defaultBindings() {
    return {
        Binding::key(GLFW_KEY_W),
        Binding::key(GLFW_KEY_S),
        Binding::key(GLFW_KEY_A),
        Binding::key(GLFW_KEY_D),
        Binding::mouse(GLFW_MOUSE_BUTTON_LEFT),
        Binding::key(GLFW_KEY_P),
        Binding::key(GLFW_KEY_R),
        Binding::key(GLFW_KEY_F3),
        Binding::key(GLFW_KEY_ESCAPE),
    };
}

Binding Controls::binding(PlayerAction action) const {
    const size_t index = actionIndex(action);
    return index < bindings.size() ? bindings[index] : Binding{};
}

void Controls::bind(PlayerAction action, Binding binding) {
    const size_t index = actionIndex(action);
    if (index < bindings.size()) {
        bindings[index] = binding;
    }
}

std::vector<BindingConflict> Controls::removeDuplicates(const Controls& fallback) {
    std::vector<BindingConflict> conflicts;
    // The index of the first action before `later` that holds the same bound binding, or -1.
    auto takenBefore = [this](size_t later, const Binding& binding) -> int {
        for (size_t i = 0; i < later; ++i) {
            if (bindings[i].bound() && bindings[i] == binding) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // The loop starts at 1 because the first action has nothing before it, and an unbound action
    // never conflicts. For example, with S for both Forward and Back, Back takes its fallback S,
    // which Forward holds, so Back is left unbound.
    for (size_t later = 1; later < bindings.size(); ++later) {
        const int earlier = takenBefore(later, bindings[later]);
        if (!bindings[later].bound() || earlier < 0) {
            continue;
        }
        BindingConflict conflict{kBindableActions[static_cast<size_t>(earlier)],
                                 kBindableActions[later], bindings[later]};
        bindings[later] = fallback.bindings[later];
        // The fallback may be the very key in dispute (a player who walks forward with S), or
        // one an earlier action has: then the later action goes without a key.
        if (takenBefore(later, bindings[later]) >= 0) {
            bindings[later] = Binding{};
            conflict.leftUnbound = true;
        }
        conflicts.push_back(conflict);
    }
    return conflicts;
}
