/*
 * Tests key bindings by name and the Controls table that gives each bindable action one binding.
 * bindingFromName reads a settings name into an optional Binding, ignoring letter case, and
 * bindingName writes the canonical spelling back. bindingForKey turns a GLFW key code into the
 * binding the settings would name. Controls starts from the game's defaults, and bind replaces one
 * action's binding. removeDuplicates settles keys shared by two actions using a fallback Controls
 * and returns the conflicts it found.
 */
#include "input/binding.h"

#include "input/controls.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Every listed name must parse to a bound binding and print back unchanged.
TEST(Binding, EveryNameReadsBackAsItself) {
    ASSERT_FALSE(bindingNames().empty());
    for (const std::string& name : bindingNames()) {
        const std::optional<Binding> binding = bindingFromName(name);
        ASSERT_TRUE(binding.has_value()) << name;
        EXPECT_TRUE(binding->bound()) << name;
        EXPECT_EQ(bindingName(*binding), name);
    }
}

// Lower or mixed case reads to the canonical spelling, and a digit key is allowed. Empty text, a
// trailing space, F13 (where F3 is read), mouse_4 and longer spellings are refused.
TEST(Binding, NamesAreReadInAnyLetterCaseAndUnknownOnesAreRefused) {
    const struct {
        const char* written;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"w", "W"},
        {"SPACE", "Space"},
        {"Mouse_Left", "mouse_left"},
        {"f3", "F3"},
        {"up", "Up"},
        {"ctrl", "Ctrl"},
        {"7", "7"},
        {"", nullptr},
        {"Q2", nullptr},
        {"F13", nullptr},
        {"mouse_4", nullptr},
        {"W ", nullptr},
        {"Spacebar", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const std::optional<Binding> binding = bindingFromName(c.written);
        if (c.read == nullptr) {
            EXPECT_FALSE(binding.has_value());
        } else {
            ASSERT_TRUE(binding.has_value());
            EXPECT_EQ(bindingName(*binding), c.read);
        }
    }
}

TEST(Binding, KeysPressedAreNamedAsTheSettingsNameThem) {
    // Right Shift, right Ctrl and keypad Enter name the same as their plain keys. Keys without a
    // settings name, such as Print Screen and the unknown key, give an unbound binding.
    EXPECT_EQ(bindingName(bindingForKey(GLFW_KEY_RIGHT_SHIFT)), "Shift");
    EXPECT_EQ(bindingName(bindingForKey(GLFW_KEY_RIGHT_CONTROL)), "Ctrl");
    EXPECT_EQ(bindingName(bindingForKey(GLFW_KEY_KP_ENTER)), "Enter");
    EXPECT_EQ(bindingName(bindingForKey(GLFW_KEY_Q)), "Q");
    EXPECT_FALSE(bindingForKey(GLFW_KEY_PRINT_SCREEN).bound());
    EXPECT_FALSE(bindingForKey(GLFW_KEY_UNKNOWN).bound());
}

TEST(Controls, TheDefaultsAreTheGamesOwnKeys) {
    const Controls controls;
    // Listed in the order of kBindableActions, which indexes controls.bindings.
    const char* expected[] = {"W", "S", "A", "D", "mouse_left", "P", "R", "F3", "Escape"};
    for (size_t i = 0; i < kBindableActionCount; ++i) {
        EXPECT_EQ(bindingName(controls.bindings[i]), expected[i]) << actionKey(kBindableActions[i]);
    }
    // MenuUp has no binding in the defaults.
    EXPECT_FALSE(controls.binding(PlayerAction::MenuUp).bound());
}

TEST(Controls, NoKeyIsLeftOnTwoActions) {
    const struct {
        const char* name;
        std::vector<std::pair<PlayerAction, const char*>> bound;
        std::vector<std::pair<PlayerAction, const char*>> expected;  // "" for no key
        size_t conflicts;
    } cases[] = {
        {"different keys", {{PlayerAction::Forward, "Up"}}, {{PlayerAction::Forward, "Up"}}, 0},
        {"a later action takes its fallback",
         {{PlayerAction::Forward, "Z"}, {PlayerAction::Fire, "Z"}},
         {{PlayerAction::Forward, "Z"}, {PlayerAction::Fire, "mouse_left"}},
         1},
        {"the fallback is the disputed key",
         {{PlayerAction::Forward, "S"}},
         {{PlayerAction::Forward, "S"}, {PlayerAction::Back, ""}},
         1},
        {"two keys swapped",
         {{PlayerAction::Forward, "S"}, {PlayerAction::Back, "W"}},
         {{PlayerAction::Forward, "S"}, {PlayerAction::Back, "W"}},
         0},
        {"quit on a mouse button",
         {{PlayerAction::Quit, "mouse_left"}},
         {{PlayerAction::Fire, "mouse_left"}, {PlayerAction::Quit, "Escape"}},
         1},
    };
    // The cases cover two actions bound to Z, where Fire, the later action, falls back to
    // mouse_left. Forward is moved to S, Back's key, and Back's fallback is that same S, so Back
    // ends unbound. A swap of W and S causes no conflict. Quit is moved to mouse_left, clashing
    // with Fire, so Quit returns to Escape.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Controls controls;
        // Every name in the table parses, so the optional is dereferenced directly.
        for (const auto& [action, name] : c.bound) controls.bind(action, *bindingFromName(name));
        // Default Controls serve as the fallback; the result holds one entry per conflict
        // resolved.
        EXPECT_EQ(controls.removeDuplicates(Controls{}).size(), c.conflicts);
        for (const auto& [action, name] : c.expected) {
            EXPECT_EQ(bindingName(controls.binding(action)), name) << actionKey(action);
        }
    }
}

}  // namespace
