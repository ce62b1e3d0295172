#pragma once

#include <string>

/// Where the game reads its content (shaders, models, sounds, settings), relative to the working
/// folder: the game is started from a folder beside it ("build/", or the installed program's).
inline constexpr const char* kContentFolder = "../assets/";

/// The line that says the content folder is not where the game looks for it, naming the working
/// folder it looked from and how the game is meant to be started.
std::string missingContentLine(const std::string& workingFolder);

/// Ends the start with `missingContentLine` (exit status 1, see `fatalError`) when
/// `kContentFolder` is not a folder, before anything else reads from it and blames a file.
/// On Windows the folder "assets" beside the program, when there is one, is made the working
/// folder first, so the game starts from anywhere.
void requireContentFolder();
