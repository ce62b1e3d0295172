/*
 * Maps the names a player writes in the settings to GLFW key and mouse button codes and back,
 * through one table built on first use. Reading a name ignores letter case. Writing a binding
 * returns the table's first entry for it. A pressed key is first folded onto the code its name
 * holds, so a key the table lacks comes back unbound.
 */
#include "input/binding.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

struct NamedBinding {
    std::string name;
    Binding binding;
};

// The names are what a player writes in a text file, so they follow the keys' printed labels
// rather than GLFW's constant names.
const std::vector<NamedBinding>& table() {
    // Built once, on the first call, and kept. Its order is the order bindingNames lists and the
    // order every lookup searches, so the first entry that matches wins.
    static const std::vector<NamedBinding> named = [] {
        std::vector<NamedBinding> list;
        for (char c = 'A'; c <= 'Z'; ++c) {
            // GLFW's codes for A to Z, 0 to 9 and F1 to F12 each run in a row, so each key is its
            // first code plus an offset: 'D' gives GLFW_KEY_A + 3.
            list.push_back({std::string(1, c), Binding::key(GLFW_KEY_A + (c - 'A'))});
        }
        for (char c = '0'; c <= '9'; ++c) {
            list.push_back({std::string(1, c), Binding::key(GLFW_KEY_0 + (c - '0'))});
        }
        for (int f = 1; f <= 12; ++f) {
            list.push_back({"F" + std::to_string(f), Binding::key(GLFW_KEY_F1 + f - 1)});
        }
        const std::pair<const char*, int> keys[] = {
            {"Up", GLFW_KEY_UP},
            {"Down", GLFW_KEY_DOWN},
            {"Left", GLFW_KEY_LEFT},
            {"Right", GLFW_KEY_RIGHT},
            {"Space", GLFW_KEY_SPACE},
            {"Shift", GLFW_KEY_LEFT_SHIFT},
            {"Ctrl", GLFW_KEY_LEFT_CONTROL},
            {"Alt", GLFW_KEY_LEFT_ALT},
            {"Tab", GLFW_KEY_TAB},
            {"Enter", GLFW_KEY_ENTER},
            {"Escape", GLFW_KEY_ESCAPE},
            {"Backspace", GLFW_KEY_BACKSPACE},
        };
        for (const auto& [name, code] : keys) {
            list.push_back({name, Binding::key(code)});
        }
        list.push_back({"mouse_left", Binding::mouse(GLFW_MOUSE_BUTTON_LEFT)});
        list.push_back({"mouse_right", Binding::mouse(GLFW_MOUSE_BUTTON_RIGHT)});
        list.push_back({"mouse_middle", Binding::mouse(GLFW_MOUSE_BUTTON_MIDDLE)});
        return list;
    }();
    return named;
}

// Each byte goes to tolower as unsigned char, so a byte past 127 is never passed as a negative
// value. Strings of different lengths never match.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<Binding> bindingFromName(std::string_view name) {
    for (const NamedBinding& entry : table()) {
        if (sameLetters(entry.name, name)) {
            return entry.binding;
        }
    }
    return std::nullopt;
}

// Compares both device and code. A right-side modifier's code has no entry, so it gives an empty
// name.
std::string bindingName(const Binding& binding) {
    for (const NamedBinding& entry : table()) {
        if (entry.binding == binding) {
            return entry.name;
        }
    }
    return {};
}

const std::vector<std::string>& bindingNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const NamedBinding& entry : table()) list.push_back(entry.name);
        return list;
    }();
    return names;
}

// A right-hand modifier or the keypad Enter first becomes its named twin. A code still without a
// name, such as F13, is returned unbound.
Binding bindingForKey(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_RIGHT_SHIFT:
            glfwKey = GLFW_KEY_LEFT_SHIFT;
            break;
        case GLFW_KEY_RIGHT_CONTROL:
            glfwKey = GLFW_KEY_LEFT_CONTROL;
            break;
        case GLFW_KEY_RIGHT_ALT:
            glfwKey = GLFW_KEY_LEFT_ALT;
            break;
        case GLFW_KEY_KP_ENTER:
            glfwKey = GLFW_KEY_ENTER;
            break;
        default:
            break;
    }
    const Binding key = Binding::key(glfwKey);
    return bindingName(key).empty() ? Binding{} : key;
}
