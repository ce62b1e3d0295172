#include "app/settings.h"

#include "common/console.h"

#include <INIReader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
// Ten degrees a pixel already spins the view round with a flick of the wrist.
constexpr float kMaxMouseSensitivity = 10.0f;
// The system inih reads lines into a 200-byte buffer and parses the rest of a longer line as a
// line of its own, so the tail of a long comment could set a value.
constexpr size_t kMaxLineLength = 199;

// Reports a value that parsed but cannot work; the caller then keeps the default.
void reportInvalid(const std::string& path, const char* section, const char* key) {
    reportLine(std::string("ERROR: Invalid value for '") + section + "." + key + "' in '" + path +
               "'. Using default value instead.");
}

// The whole file, or false when it cannot be read (missing, unreadable, a folder). Only a
// regular file is opened: a named pipe in its place would block the start until someone writes.
bool readFile(const std::string& path, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// The text the reader gets: over-long lines are reported and blanked (keeping the numbering),
// and each line ends at a NUL byte, where the file reader would stop reading it too.
std::string readableLines(const std::string& text, const std::string& path) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLineLength) {
            reportLine("ERROR: Line " + std::to_string(number) + " of '" + path +
                       "' is too long (over " + std::to_string(kMaxLineLength) +
                       " characters) and is ignored.");
            line.clear();
        }
        out += line.substr(0, line.find('\0'));
        out += '\n';
        start = end + 1;
    }
    return out;
}

// Window sides go through an unsigned store, so a negative number would turn into a huge one:
// check the signed value the reader gives before converting.
unsigned int readWindowSide(const INIReader& reader, const std::string& path, const char* key,
                            unsigned int fallback) {
    long value = reader.GetInteger("window", key, static_cast<long>(fallback));
    if (value <= 0 || value > kMaxWindowSide) {
        reportInvalid(path, "window", key);
        return fallback;
    }
    return static_cast<unsigned int>(value);
}

int readRefreshRate(const INIReader& reader, const std::string& path, int fallback) {
    long value = reader.GetInteger("window", "refresh_rate", fallback);
    if (value < 0 || value > kMaxRefreshRate) {
        reportInvalid(path, "window", "refresh_rate");
        return fallback;
    }
    return static_cast<int>(value);
}

// The window's samples per pixel: what every driver offers, and nothing that costs memory
// without changing the picture.
int readSamples(const INIReader& reader, const std::string& path, int fallback) {
    long value = reader.GetInteger("window", "samples", fallback);
    if (value != 0 && value != 2 && value != 4 && value != 8) {
        reportInvalid(path, "window", "samples");
        return fallback;
    }
    return static_cast<int>(value);
}

/// A real setting as read: its value, and whether that value is the file's own.
struct RealSetting {
    float value;
    bool fromFile;
};

// Reads a real value; `valid` judges the narrowed float. Non-finite values never pass.
template <typename Check>
RealSetting readReal(const INIReader& reader, const std::string& path, const char* section,
                     const char* key, float fallback, Check valid) {
    // The getter gives no sign of a value it could not convert, so ask as it would.
    const std::string text = reader.Get(section, key, "");
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {fallback, false};
    }
    float value = static_cast<float>(reader.GetReal(section, key, static_cast<double>(fallback)));
    if (!std::isfinite(value) || !valid(value)) {
        reportInvalid(path, section, key);
        return {fallback, false};
    }
    return {value, true};
}

// A boolean the reader knows, or the fallback. Unlike the window's flag, a word it does not know
// is reported: a mistyped "invert_y" would otherwise turn the mouse the wrong way silently.
bool readFlag(const INIReader& reader, const std::string& path, const char* section,
              const char* key, bool fallback) {
    if (!reader.HasValue(section, key)) {
        return fallback;
    }
    const bool asTrue = reader.GetBoolean(section, key, true);
    const bool asFalse = reader.GetBoolean(section, key, false);
    if (asTrue != asFalse) {
        reportInvalid(path, section, key);
        return fallback;
    }
    return asTrue;
}

// Reads the file's keys over `base`: a key the file gives wins; one it does not give, one it
// gives that cannot be read as its kind, and one out of range (reported) keep `base`'s value.
Settings readOver(const Settings& base, const std::string& path, const std::string& text) {
    Settings result = base;
    const std::string lines = readableLines(text, path);
    INIReader reader(lines.data(), lines.size());

    result.width = readWindowSide(reader, path, "width", base.width);
    result.height = readWindowSide(reader, path, "height", base.height);
    if (reader.HasValue("window", "width") || reader.HasValue("window", "height"))
        result.windowSizeFile = path;
    result.refreshRate = readRefreshRate(reader, path, base.refreshRate);
    result.brightness =
        readReal(reader, path, "window", "brightness", base.brightness, [](float v) {
            return v >= 0.0f;
        }).value;
    result.fullscreen = reader.GetBoolean("window", "fullscreen", base.fullscreen);
    result.samples = readSamples(reader, path, base.samples);
    result.fov = readReal(reader, path, "camera", "fov", base.fov, [](float v) {
                     return v >= kMinFov && v < 180.0f;
                 }).value;

    // Each plane alone, then the pair: a near plane beyond the far one draws depth reversed,
    // and a wide ratio leaves no depth precision. A bad pair names whichever keys the file gave
    // and falls back to both of `base`'s planes.
    const RealSetting nearZ =
        readReal(reader, path, "camera", "nearZ", base.nearZ, [](float v) { return v > 0.0f; });
    const RealSetting farZ = readReal(reader, path, "camera", "farZ", base.farZ,
                                      [](float v) { return v > 0.0f && v <= kMaxFarZ; });
    if (nearZ.value < farZ.value && farZ.value / nearZ.value <= kMaxDepthRatio) {
        result.nearZ = nearZ.value;
        result.farZ = farZ.value;
    } else {
        if (nearZ.fromFile)
            reportInvalid(path, "camera", "nearZ");
        if (farZ.fromFile)
            reportInvalid(path, "camera", "farZ");
    }
    result.volume = readReal(reader, path, "audio", "volume", base.volume, [](float v) {
                        return v >= 0.0f && v <= 1.0f;
                    }).value;
    result.audioEnabled = reader.GetBoolean("audio", "enabled", base.audioEnabled);

    result.mouseSensitivity =
        readReal(reader, path, "camera", "sensitivity", base.mouseSensitivity, [](float v) {
            return v > 0.0f && v <= kMaxMouseSensitivity;
        }).value;
    result.invertY = readFlag(reader, path, "camera", "invert_y", base.invertY);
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
    std::error_code error;
    // The player's file is optional: only one that is there but cannot be read is reported.
    if (playerPath.empty() || !std::filesystem::exists(playerPath, error)) {
        return result;
    }
    std::string text;
    if (!readFile(playerPath, text)) {
        reportUnreadable(playerPath);
        return result;
    }
    return readOver(result, playerPath, text);
}

std::string playerSettingsPath() {
    // Relative paths in these variables are to be ignored, as the base directory rules have it:
    // they would name a different file in every working folder.
    const auto absolute = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
    };
    std::string configHome = absolute("XDG_CONFIG_HOME");
    if (configHome.empty()) {
        const std::string home = absolute("HOME");
        if (home.empty())
            return "";
        configHome = home + "/.config";
    }
    return configHome + "/kelvarn/config.ini";
}
