#pragma once

#include <string>

/// How hard the raccoons come for the cans. Normal is the game as it has always played.
enum class Difficulty { Easy, Normal, Hard };

/// Every difficulty, easiest first.
inline constexpr Difficulty kDifficulties[] = {Difficulty::Easy, Difficulty::Normal,
                                               Difficulty::Hard};

/// The difficulty's name as the settings and records files spell it: "easy", "normal", "hard".
inline const char* difficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "easy";
        case Difficulty::Hard:
            return "hard";
        case Difficulty::Normal:
            break;
    }
    return "normal";
}

/// The name as the player reads it: "Easy", "Normal", "Hard".
inline const char* difficultyTitle(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "Easy";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::Normal:
            break;
    }
    return "Normal";
}

/// Reads a difficulty's name, ignoring case as the settings' keys do. False, leaving
/// `difficulty` as it was, for any other text.
inline bool parseDifficulty(const std::string& text, Difficulty& difficulty) {
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    for (Difficulty candidate : kDifficulties) {
        if (lowered == difficultyName(candidate)) {
            difficulty = candidate;
            return true;
        }
    }
    return false;
}
