#pragma once

#include "game/difficulty.h"
#include "input/controls.h"

#include <string>

/// Where the game looks for its settings, relative to the working directory.
inline constexpr const char* kSettingsPath = "../assets/config.ini";

/// The tunable values of "../assets/config.ini", with their built-in defaults.
struct Settings {
    unsigned int width = 800;       ///< window width, pixels
    unsigned int height = 600;      ///< window height, pixels
    int refreshRate = 60;           ///< full-screen refresh rate, Hz; 0 is the monitor's own
    float brightness = 1.0f;        ///< factor on the cel-shaded scene
    bool fullscreen = false;        ///< full screen on the primary monitor
    int samples = 4;                ///< the window's samples per pixel: 0, 2, 4 or 8
    bool vsync = true;              ///< each swap waits for the display's refresh
    int maxFps = 0;                 ///< frames per second at most, 30 to 500; 0 is no cap
    float renderScale = 1.0f;       ///< share of the window, each way, the street is drawn at
    float fov = 45.0f;              ///< vertical field of view, degrees
    float nearZ = 0.1f;             ///< near plane, world units
    float farZ = 60.0f;             ///< far plane, world units
    float mouseSensitivity = 0.1f;  ///< degrees of turn per pixel of mouse motion, [0.001, 10]
    bool invertY = false;           ///< mouse up looks down
    bool rawMouse = true;           ///< unaccelerated mouse motion where the system has it
    float volume = 0.8f;            ///< sound's master gain, 0 (silent) to 1
    bool audioEnabled = true;       ///< false: no sound device is opened at all
    /// The raccoons' pace: in force from the next game built.
    Difficulty difficulty = Difficulty::Normal;
    /// The keys and buttons of each action, and the gamepad's settings.
    Controls controls;
    /// The settings file the window size was read from, named when the size must be fitted.
    std::string windowSizeFile = kSettingsPath;
};

/// Reads one settings file over the built-in defaults. A missing or unreadable file is reported and
/// gives every default; a value that parses but cannot work (a zero-sized window, a field of view
/// of 200 degrees, a near plane beyond the far one...) is reported and that key takes its default;
/// a line too long for the reader is reported and ignored whole.
Settings loadSettings(const std::string& path = kSettingsPath);

/// Reads the game's shipped settings, then the player's own file over them when it exists: each
/// key the player's file gives wins, and its faults are reported as the shipped file's are,
/// naming its path, with the shipped value kept. A missing player's file (or a link to nothing)
/// is not a fault; one that is there but cannot be read (a folder, a pipe, a link loop) is.
Settings loadSettings(const std::string& shippedPath, const std::string& playerPath);

/// The player's own settings file, "$XDG_CONFIG_HOME/kelvarn/config.ini", or
/// "$HOME/.config/kelvarn/config.ini" when that variable is unset, empty, relative, or names
/// something that is not a folder; empty when neither gives an absolute folder. On Windows
/// "%APPDATA%\kelvarn\config.ini".
std::string playerSettingsPath();

/// What the game starts with: the shipped "../assets/config.ini", then the player's own file over
/// it. An "$XDG_CONFIG_HOME" that cannot be used is reported first, naming it and the file read
/// instead.
Settings loadGameSettings();

/// The process-wide settings, read once at start-up before the window exists.
extern Settings settings;
