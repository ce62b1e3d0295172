#include "app/settings.h"

#include "app/app_data_folder.h"
#include "app/render_scale.h"
#include "app/safe_file.h"
#include "app/settings_text.h"
#include "common/console.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

Settings settings;

namespace {

constexpr long kMaxWindowSide = 16384;
constexpr long kMaxRefreshRate = 1000;
// Narrower than this and the projection's focal factor overflows a float.
constexpr float kMinFov = 1e-6f;
// Beyond these the projection loses its depth precision or overflows: only the sky is drawn.
constexpr float kMaxFarZ = 100000.0f;
constexpr float kMaxDepthRatio = 1e7f;
// A nearer plane only spends the depth buffer's precision on the space just before the eye.
constexpr float kMinNearZ = 0.0001f;
// A nearer far plane leaves nothing but the sky to draw.
constexpr float kMinFarZ = 0.1f;
// Ten degrees a pixel already spins the view round with a flick of the wrist; below a thousandth,
// a swipe across the screen turns it less than two degrees and the mouse look seems dead.
constexpr float kMaxMouseSensitivity = 10.0f;
constexpr float kMinMouseSensitivity = 0.001f;

// Reports a value that cannot be read or cannot work; the caller then keeps the default.
void reportInvalid(const std::string& path, const char* section, const char* key) {
    reportLine(std::string("ERROR: Invalid value for '") + section + "." + key + "' in '" + path +
               "'. Using default value instead.");
}

// The whole file, or false when it cannot be read (missing, unreadable, a folder). Only a
// regular file is opened: a named pipe in its place would block the start until someone writes.
bool readFile(const std::string& path, std::string& text) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && readWholeFile(path, text);
}

// Each line the reader cannot hold is reported; it is ignored whole, keeping the numbering.
void reportLongLines(const SettingsText& text, const std::string& path) {
    for (size_t i = 0; i < text.lines().size(); ++i) {
        if (text.lines()[i].tooLong) {
            reportLine("ERROR: Line " + std::to_string(i + 1) + " of '" + path +
                       "' is too long (over " + std::to_string(SettingsText::kMaxLineLength) +
                       " characters) and is ignored.");
        }
    }
}

// The value the file gives a key, or an empty one. A key given more than once takes its last
// line, as a later line overrides an earlier one everywhere else in the file; both are named.
std::string valueOf(const SettingsText& text, const std::string& path, const char* section,
                    const char* key) {
    const SettingsText::Value* value = text.find(section, key);
    if (value == nullptr)
        return "";
    if (value->earlier != value->line) {
        const std::string later = std::to_string(value->line + 1);
        reportLine(std::string("ERROR: '") + section + "." + key + "' in '" + path +
                   "' is given on line " + std::to_string(value->earlier + 1) +
                   " and again on line " + later + ". Using line " + later + ".");
    }
    return value->text;
}

/// What a number setting's value holds.
enum class Given { Nothing, Number, NotANumber };

// strtol and strtod convert as far as they can and drop the rest, which takes "1e3" as 1 and
// "60fps" as 60: a number counts only when blanks alone follow it on its line. An indented line
// below continues the value on a line of its own, which the number does not take in.
Given wholeNumber(const std::string& text, const char* end) {
    if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos)
        return Given::Nothing;
    // A word holds no number at all: like an empty value it keeps the value silently.
    if (end == text.c_str())
        return Given::Nothing;
    while (*end != '\n' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0' || *end == '\n' ? Given::Number : Given::NotANumber;
}

// Decimal, hex "0x400" or octal "075".
Given readLong(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return wholeNumber(text, end);
}

Given readDouble(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return wholeNumber(text, end);
}

// An integer setting, or the fallback when the file leaves it empty; one that is not a whole
// number or fails `valid` is reported and keeps the fallback.
template <typename Check>
long readInteger(const SettingsText& text, const std::string& path, const char* section,
                 const char* key, long fallback, Check valid) {
    long value = 0;
    const Given given = readLong(valueOf(text, path, section, key), value);
    if (given == Given::Nothing)
        return fallback;
    if (given == Given::NotANumber || !valid(value)) {
        reportInvalid(path, section, key);
        return fallback;
    }
    return value;
}

// Window sides go through an unsigned store, so a negative number would turn into a huge one:
// check the signed value before converting.
unsigned int readWindowSide(const SettingsText& text, const std::string& path, const char* key,
                            unsigned int fallback) {
    return static_cast<unsigned int>(
        readInteger(text, path, "window", key, static_cast<long>(fallback),
                    [](long v) { return v > 0 && v <= kMaxWindowSide; }));
}

int readRefreshRate(const SettingsText& text, const std::string& path, int fallback) {
    return static_cast<int>(readInteger(text, path, "window", "refresh_rate", fallback,
                                        [](long v) { return v >= 0 && v <= kMaxRefreshRate; }));
}

// The window's samples per pixel: what every driver offers, and nothing that costs memory
// without changing the picture.
int readSamples(const SettingsText& text, const std::string& path, int fallback) {
    return static_cast<int>(readInteger(text, path, "window", "samples", fallback, [](long v) {
        return v == 0 || v == 2 || v == 4 || v == 8;
    }));
}

// A frame cap below 30 makes the game feel broken, and beyond 500 the wait is shorter than the
// clock's own jitter; 0 is no cap.
int readMaxFps(const SettingsText& text, const std::string& path, int fallback) {
    return static_cast<int>(readInteger(text, path, "window", "max_fps", fallback,
                                        [](long v) { return v == 0 || (v >= 30 && v <= 500); }));
}

/// A real setting as read: its value, and whether that value is the file's own.
struct RealSetting {
    float value;
    bool fromFile;
};

// Reads a real value, reported as the integers are; `valid` judges the narrowed float.
// Non-finite values, and those a float cannot hold, never pass.
template <typename Check>
RealSetting readReal(const SettingsText& text, const std::string& path, const char* section,
                     const char* key, float fallback, Check valid) {
    double number = 0.0;
    const Given given = readDouble(valueOf(text, path, section, key), number);
    if (given == Given::Nothing)
        return {fallback, false};
    const bool fits = std::isfinite(number) && std::fabs(number) <= FLT_MAX;
    const float value = fits ? static_cast<float>(number) : 0.0f;
    if (given == Given::NotANumber || !fits || !valid(value)) {
        reportInvalid(path, section, key);
        return {fallback, false};
    }
    return {value, true};
}

// A boolean, or the fallback when the file leaves it empty. Any other word is reported and keeps
// the fallback: a mistyped "ture" would otherwise turn a flag the wrong way silently.
bool readFlag(const SettingsText& text, const std::string& path, const char* section,
              const char* key, bool fallback) {
    std::string value = valueOf(text, path, section, key);
    if (value.empty())
        return fallback;
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value == "true" || value == "yes" || value == "on" || value == "1")
        return true;
    if (value == "false" || value == "no" || value == "off" || value == "0")
        return false;
    reportInvalid(path, section, key);
    return fallback;
}

// A difficulty's name, or the fallback when the file leaves it empty; any other word is reported.
Difficulty readDifficulty(const SettingsText& text, const std::string& path, Difficulty fallback) {
    const std::string value = valueOf(text, path, "game", "difficulty");
    if (value.empty())
        return fallback;
    Difficulty difficulty = fallback;
    if (!parseDifficulty(value, difficulty)) {
        reportInvalid(path, "game", "difficulty");
        return fallback;
    }
    return difficulty;
}

// The [controls] section over `base`: a key name the game does not know keeps the action's
// binding, and so does an action whose key an earlier one was given (see
// `Controls::removeDuplicates`); each is one line naming the actions.
Controls readControls(const SettingsText& text, const std::string& path, const Controls& base) {
    Controls controls = base;
    for (const PlayerAction action : kBindableActions) {
        const std::string value = valueOf(text, path, "controls", actionKey(action));
        if (value.empty())
            continue;
        if (const std::optional<Binding> binding = bindingFromName(value)) {
            controls.bind(action, *binding);
        } else {
            reportLine(std::string("ERROR: Unknown key '") + value + "' for 'controls." +
                       actionKey(action) + "' in '" + path + "'. Using default value instead.");
        }
    }
    for (const BindingConflict& conflict : controls.removeDuplicates(base)) {
        const std::string changed = std::string("'controls.") + actionKey(conflict.changed) + "'";
        reportLine(
            "ERROR: '" + bindingName(conflict.binding) + "' is bound to both 'controls." +
            actionKey(conflict.kept) + "' and " + changed + " in '" + path + "'. " +
            (conflict.leftUnbound
                 ? changed + " is left without a key."
                 : changed + " keeps '" + bindingName(controls.binding(conflict.changed)) + "'."));
    }
    GamepadSettings& pad = controls.gamepad;
    pad.deadZone =
        readReal(text, path, "controls", "gamepad_dead_zone", base.gamepad.deadZone, [](float v) {
            return v >= 0.0f && v <= 0.9f;
        }).value;
    pad.lookSpeed =
        readReal(text, path, "controls", "gamepad_look_speed", base.gamepad.lookSpeed, [](float v) {
            return v >= 10.0f && v <= 1000.0f;
        }).value;
    const std::string mappings = valueOf(text, path, "controls", "gamepad_mappings");
    if (!mappings.empty()) {
        // A relative file sits beside the settings file that names it.
        const std::filesystem::path file(mappings);
        pad.mappingsFile = file.is_absolute()
                               ? mappings
                               : (std::filesystem::path(path).parent_path() / file).string();
    }
    return controls;
}

// Reads the file's keys over `base`: a key the file gives wins; one it does not give or leaves
// empty keeps `base`'s value, and so does a number that is not one whole or is out of range, which
// is reported. A file that is not text at all is reported once and changes nothing.
Settings readOver(const Settings& base, const std::string& path, const std::string& bytes) {
    const SettingsText text(bytes);
    if (!text.isText()) {
        reportLine("ERROR: '" + path +
                   "' is not a text settings file. Using default values instead.");
        return base;
    }
    Settings result = base;
    reportLongLines(text, path);

    result.width = readWindowSide(text, path, "width", base.width);
    result.height = readWindowSide(text, path, "height", base.height);
    if (text.find("window", "width") != nullptr || text.find("window", "height") != nullptr)
        result.windowSizeFile = path;
    result.refreshRate = readRefreshRate(text, path, base.refreshRate);
    result.brightness = readReal(text, path, "window", "brightness", base.brightness, [](float v) {
                            return v >= 0.0f;
                        }).value;
    result.fullscreen = readFlag(text, path, "window", "fullscreen", base.fullscreen);
    result.samples = readSamples(text, path, base.samples);
    result.vsync = readFlag(text, path, "window", "vsync", base.vsync);
    result.maxFps = readMaxFps(text, path, base.maxFps);
    result.renderScale =
        readReal(text, path, "window", "render_scale", base.renderScale, [](float v) {
            return v >= kMinRenderScale && v <= kMaxRenderScale;
        }).value;
    result.fov = readReal(text, path, "camera", "fov", base.fov, [](float v) {
                     return v >= kMinFov && v < 180.0f;
                 }).value;

    // Each plane alone, then the pair: a near plane beyond the far one draws depth reversed,
    // and a wide ratio leaves no depth precision. A bad pair names whichever keys the file gave
    // and falls back to both of `base`'s planes.
    const RealSetting nearZ =
        readReal(text, path, "camera", "nearZ", base.nearZ, [](float v) { return v >= kMinNearZ; });
    const RealSetting farZ = readReal(text, path, "camera", "farZ", base.farZ,
                                      [](float v) { return v >= kMinFarZ && v <= kMaxFarZ; });
    if (nearZ.value < farZ.value && farZ.value / nearZ.value <= kMaxDepthRatio) {
        result.nearZ = nearZ.value;
        result.farZ = farZ.value;
    } else {
        if (nearZ.fromFile)
            reportInvalid(path, "camera", "nearZ");
        if (farZ.fromFile)
            reportInvalid(path, "camera", "farZ");
    }
    result.volume = readReal(text, path, "audio", "volume", base.volume, [](float v) {
                        return v >= 0.0f && v <= 1.0f;
                    }).value;
    result.audioEnabled = readFlag(text, path, "audio", "enabled", base.audioEnabled);

    result.mouseSensitivity =
        readReal(text, path, "camera", "sensitivity", base.mouseSensitivity, [](float v) {
            return v >= kMinMouseSensitivity && v <= kMaxMouseSensitivity;
        }).value;
    result.invertY = readFlag(text, path, "camera", "invert_y", base.invertY);
    result.rawMouse = readFlag(text, path, "camera", "raw_mouse", base.rawMouse);
    result.difficulty = readDifficulty(text, path, base.difficulty);
    result.controls = readControls(text, path, base.controls);
    return result;
}

void reportUnreadable(const std::string& path) {
    reportLine("ERROR: Failed to load '" + path + "'. Using default values instead.");
}

}  // namespace

Settings loadSettings(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        reportUnreadable(path);
        text.clear();
    }
    Settings defaults;
    defaults.windowSizeFile = path;
    return readOver(defaults, path, text);
}

Settings loadSettings(const std::string& shippedPath, const std::string& playerPath) {
    Settings result = loadSettings(shippedPath);
    if (playerPath.empty())
        return result;
    // The player's file is optional: only one that is there but cannot be read is reported. A
    // link to nothing is no file yet (Save creates its target); a link loop is there, unreadable.
    std::error_code error;
    if (std::filesystem::status(playerPath, error).type() == std::filesystem::file_type::not_found)
        return result;
    std::string text;
    if (!readFile(playerPath, text)) {
        reportUnreadable(playerPath);
        return result;
    }
    return readOver(result, playerPath, text);
}

namespace {

// The folder "$XDG_CONFIG_HOME" names, and why it cannot be used ("" when it can, or when the
// variable is unset or empty: then the home folder is the rule, not a fallback).
struct ConfigHome {
    std::string folder;
    std::string fault;
};

ConfigHome configHome() {
#ifdef _WIN32
    // Windows has one place for a program's own settings: APPDATA (see homeSettingsPath).
    return {};
#endif
    const char* value = std::getenv("XDG_CONFIG_HOME");
    if (value == nullptr || value[0] == '\0')
        return {};
    // A relative path would name a different file in every working folder.
    if (value[0] != '/')
        return {"", "is not an absolute path"};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(value, error);
    // A folder not made yet is fine: Save makes it. Anything else in its place can hold no file.
    if (status.type() != std::filesystem::file_type::not_found &&
        status.type() != std::filesystem::file_type::directory)
        return {"", "is not a folder"};
    return {value, ""};
}

std::string homeSettingsPath() {
#ifdef _WIN32
    const std::string appData = appDataFolder();
    return appData.empty() ? "" : appData + "\\kelvarn\\config.ini";
#endif
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return "";
    return std::string(home) + "/.config/kelvarn/config.ini";
}

}  // namespace

std::string playerSettingsPath() {
    const ConfigHome home = configHome();
    return home.folder.empty() ? homeSettingsPath() : home.folder + "/kelvarn/config.ini";
}

Settings loadGameSettings() {
    const ConfigHome home = configHome();
    if (!home.fault.empty()) {
        const std::string fallback = homeSettingsPath();
        reportLine(std::string("ERROR: XDG_CONFIG_HOME '") + std::getenv("XDG_CONFIG_HOME") + "' " +
                   home.fault + ". " +
                   (fallback.empty() ? "No player's settings are read."
                                     : "Using '" + fallback + "' instead."));
    }
    return loadSettings(kSettingsPath, playerSettingsPath());
}
