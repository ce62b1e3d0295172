#pragma once

#include "input/controls.h"

#include <string>
#include <vector>

/// What the command line asks of the program.
struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    bool skipStartCard = false;  ///< --play: straight into the game, without the start card
    std::string refusal;         ///< for Refuse: the one line naming the argument
};

/// Reads the arguments after the program's name. Every argument is known or refused: `--help`
/// (`-h`), `--version`, `--play`. The first unknown one is named.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The text `--help` prints: how to start the game, its options, where the settings are read and
/// saved (`playerSettings` is the player's own file, or empty when there is none), where the
/// records are kept (`records`, or empty), and the controls as `controls` binds them.
std::string usageText(const std::string& playerSettings, const std::string& records,
                      const Controls& controls = {});

/// The name and version, as `--version` prints them.
std::string versionText();

/// The goal of the game in one sentence, for the start card and the controls page.
const char* goalText();

/// The controls as they are bound, one line each: keys, then what they do after two spaces.
std::vector<std::string> controlLines(const Controls& controls = {});
/// The controls hint's lines, for the first seconds of a game.
std::vector<std::string> hintLines(const Controls& controls = {});
/// A binding as the help and the screens name it: "W", "left button", "Esc"; "(none)" unbound.
std::string bindingLabel(const Binding& binding);
