#include "app/command_line.h"

#ifndef KELVARN_VERSION
#define KELVARN_VERSION "unknown"
#endif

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
        line.action = CommandLine::Action::Refuse;
        line.refusal = "ERROR: Unknown argument '" + argument + "'. Try 'kelvarn --help'.";
        return line;
    }
    return line;
}

std::string usageText(const std::string& playerSettings, const std::string& records) {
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
    text += playerSettings.empty() ? "(none: no home folder)" : playerSettings;
    text +=
        "\n\nThe games played and won, the fastest win and the most hit points left, for each\n"
        "difficulty, are kept in:\n  ";
    text += records.empty() ? "(nowhere: no home folder)" : records;
    text += "\n\nControls:\n";
    for (const std::string& control : controlLines()) {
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

const std::vector<std::string>& controlLines() {
    static const std::vector<std::string> lines = {
        "W A S D      walk",
        "mouse        look around",
        "left button  shoot (hold)",
        "P            pause, options and quit",
        "R            play again after the end",
        "F3           physics view",
        "Esc          quit",
    };
    return lines;
}
