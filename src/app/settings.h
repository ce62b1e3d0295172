#pragma once

#include <string>

/// The tunable values of "../assets/config.ini", with their built-in defaults.
struct Settings {
    unsigned int width = 800;   ///< window width, pixels
    unsigned int height = 600;  ///< window height, pixels
    int refreshRate = 60;       ///< full-screen refresh rate, Hz; 0 is the monitor's own
    float brightness = 1.0f;    ///< factor on the cel-shaded scene
    bool fullscreen = false;    ///< full screen on the primary monitor
    float fov = 45.0f;          ///< vertical field of view, degrees
    float nearZ = 0.1f;         ///< near plane, world units
    float farZ = 60.0f;         ///< far plane, world units
    float mouseSensitivity = 0.1f;  ///< degrees of turn per pixel of mouse motion, (0, 10]
    bool invertY = false;           ///< mouse up looks down
    float volume = 0.8f;        ///< sound's master gain, 0 (silent) to 1
    bool audioEnabled = true;   ///< false: no sound device is opened at all
};

/// Where the game looks for its settings, relative to the working directory.
inline constexpr const char* kSettingsPath = "../assets/config.ini";

/// Reads the settings file. A missing or unreadable file is reported and gives every default; a
/// value that parses but cannot work (a zero-sized window, a field of view of 200 degrees, a near
/// plane beyond the far one...) is reported and that key takes its default; a line too long for
/// the reader is reported and ignored whole.
Settings loadSettings(const std::string& path = kSettingsPath);

/// The process-wide settings, read once at start-up before the window exists.
extern Settings settings;
