/*
 * Turns the program's arguments into one `CommandLine` action and builds the text shown for help,
 * version and controls. `parseCommandLine` stops at the first argument that decides the action.
 * `usageText` combines `goalText`, the settings and records paths, and `controlLines`.
 * `controlLines` and `hintLines` name each key through `bindingLabel`, so the help and the screens
 * always agree with the current bindings. The file-local helpers `walkLabels`, `joined` and `line`
 * format those names.
 */
#include "app/command_line.h"

#include <algorithm>

#ifndef KELVARN_VERSION
// Used by `versionText` when the build defines no version.
#define KELVARN_VERSION "unknown"
#endif

// The arguments are read in order and the first deciding one wins. "--play --help" gives Help with
// `skipStartCard` already set, while "--bogus --help" gives Refuse. An empty list stays Play.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (argument == "--play") {
            line.skipStartCard = true;
            continue;
        }
        // Any argument that is not recognised ends the scan, so only the first unknown one is
        // named in `refusal`.
        line.action = CommandLine::Action::Refuse;
        line.refusal = "ERROR: Unknown argument '" + argument + "'. Try 'kelvarn --help'.";
        return line;
    }
    return line;
}

std::string usageText(const std::string& playerSettings, const std::string& records,
                      const Controls& controls) {
    std::string text =
        "Usage: kelvarn [--play]\n"
        "\n";
    text += goalText();
    text +=
        "\n"
        "\n"
        "Options:\n"
        "  --play      start playing at once, without the start card\n"
        "  --help, -h  show this help and exit\n"
        "  --version   show the version and exit\n"
        "\n"
        "The difficulty (easy, normal, hard) is chosen on the start card or in the options.\n"
        "\n"
        "Settings are read from ../assets/config.ini (relative to the working folder), then from\n"
        "the player's own file, which the options screen saves to:\n  ";
    // An empty path means there is no home folder, so a placeholder is printed instead of a blank
    // line.
    text += playerSettings.empty() ? "(none: no home folder)" : playerSettings;
    text +=
        "\n\nThe games played and won, the fastest win and the most hit points left, for each\n"
        "difficulty, are kept in:\n  ";
    text += records.empty() ? "(nowhere: no home folder)" : records;
    text += "\n\nControls:\n";
    for (const std::string& control : controlLines(controls)) {
        text += "  " + control + "\n";
    }
    return text;
}

std::string versionText() {
    return std::string("Kelvarn ") + KELVARN_VERSION;
}

const char* goalText() {
    return "Keep the raccoons out of your two trash cans: shoot every raccoon before they empty "
           "both.";
}

std::string bindingLabel(const Binding& binding) {
    if (!binding.bound()) {
        return "(none)";
    }
    const std::string name = bindingName(binding);
    if (name == "Escape") {
        return "Esc";
    }
    // `rfind` starting at position 0 only matches at the start, so this is a prefix test.
    // `substr(6)` then drops the six-character "mouse_" prefix, turning "mouse_left" into "left
    // button".
    if (name.rfind("mouse_", 0) == 0) {
        return name.substr(6) + " button";
    }
    return name;
}

namespace {

// The four walking keys in the order a player says them: forward, left, back, right.
std::vector<std::string> walkLabels(const Controls& controls) {
    return {bindingLabel(controls.binding(PlayerAction::Forward)),
            bindingLabel(controls.binding(PlayerAction::Left)),
            bindingLabel(controls.binding(PlayerAction::Back)),
            bindingLabel(controls.binding(PlayerAction::Right))};
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& word : words) {
        // The separator goes only between words, so the result never starts with it.
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

std::string line(const std::string& keys, const std::string& what) {
    // Two spaces at least, so the screens can split the keys from what they do.
    const size_t column = 13;
    // Keys are padded out to column 13, with never fewer than two spaces. "W A S D" (7 characters)
    // gets 6 spaces, and keys of 12 or more characters get exactly 2.
    return keys + std::string(keys.size() + 2 > column ? 2 : column - keys.size(), ' ') + what;
}

}  // namespace

std::vector<std::string> controlLines(const Controls& controls) {
    auto label = [&controls](PlayerAction action) {
        return bindingLabel(controls.binding(action));
    };
    return {
        line(joined(walkLabels(controls), " "), "walk"),
        line("mouse", "look around"),
        line(label(PlayerAction::Fire), "shoot (hold)"),
        line(label(PlayerAction::Pause), "pause, options and quit"),
        line(label(PlayerAction::PlayAgain), "play again after the end"),
        line(label(PlayerAction::PhysicsView), "physics view"),
        line(label(PlayerAction::Quit), "quit"),
    };
}

std::vector<std::string> hintLines(const Controls& controls) {
    const std::vector<std::string> walk = walkLabels(controls);
    // When every walking key is one character, the labels are run together without spaces ("WASD
    // move"). Otherwise they are spaced ("Up Left Down Right").
    const bool letters = std::all_of(walk.begin(), walk.end(),
                                     [](const std::string& key) { return key.size() == 1; });
    const std::string fire = bindingLabel(controls.binding(PlayerAction::Fire));
    // Only a label longer than seven characters that ends in " button" gets "the ". That gives
    // "hold the left button to shoot" but "hold F to shoot".
    const bool button = fire.size() > 7 && fire.compare(fire.size() - 7, 7, " button") == 0;
    return {
        joined(walk, letters ? "" : " ") + " move \xC2\xB7 mouse look",
        "hold " + std::string(button ? "the " : "") + fire + " to shoot",
        bindingLabel(controls.binding(PlayerAction::Pause)) + " pause and options \xC2\xB7 " +
            bindingLabel(controls.binding(PlayerAction::Quit)) + " quit",
    };
}
