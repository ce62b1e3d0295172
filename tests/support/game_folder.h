#pragma once

#include "support/test_util.h"

#include <filesystem>
#include <memory>

// A build-like folder beside a link to the repository's assets, made the working directory for
// the object's lifetime, so the game's "../assets/..." paths resolve as they do in the game.
class GameFolder {
public:
    GameFolder() {
        std::filesystem::create_directories(dir_.path() / "build");
#ifdef _WIN32
        // Links need an administrator there; a copy reads the same.
        std::filesystem::copy(KELVARN_SOURCE_DIR "/assets", dir_.path() / "assets",
                              std::filesystem::copy_options::recursive);
#else
        std::filesystem::create_directory_symlink(KELVARN_SOURCE_DIR "/assets",
                                                  dir_.path() / "assets");
#endif
        chdir_ = std::make_unique<ScopedChdir>(dir_.path() / "build");
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

private:
    TempDir dir_;
    std::unique_ptr<ScopedChdir> chdir_;  // back to the old directory before the folder goes
};
