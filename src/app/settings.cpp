#include "app/settings.h"

#include "common/console.h"

#include <INIReader.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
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
// A nearer plane only spends the depth buffer's precision on the space just before the eye.
constexpr float kMinNearZ = 0.0001f;
// A nearer far plane leaves nothing but the sky to draw.
constexpr float kMinFarZ = 0.1f;
// Ten degrees a pixel already spins the view round with a flick of the wrist; below a thousandth,
// a swipe across the screen turns it less than two degrees and the mouse look seems dead.
constexpr float kMaxMouseSensitivity = 10.0f;
constexpr float kMinMouseSensitivity = 0.001f;
// The system inih reads lines into a 200-byte buffer and parses the rest of a longer line as a
// line of its own, so the tail of a long comment could set a value.
constexpr size_t kMaxLineLength = 199;

// Reports a value that cannot be read or cannot work; the caller then keeps the default.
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

// Whether the bytes can be a hand-edited settings file, in UTF-8 or any other encoding that keeps
// ASCII as it is (a comment saved as Latin-1 costs nothing): such text holds no NUL byte and no
// control character but the blanks. UTF-16 starts with its byte order mark or puts a NUL beside
// every ASCII character, and binary data holds such bytes throughout. DOS editors ended a file
// with Ctrl-Z.
bool isText(const std::string& text) {
    if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool blank = c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        const bool endOfFileMark = c == 0x1A && i + 1 == text.size();
        if (c < 0x20 && !blank && !endOfFileMark)
            return false;
    }
    return true;
}

// The text the reader gets, each line ended by '\n', whether the file ends it with CR LF, LF or
// CR alone (as old Mac editors did). Over-long lines are reported and blanked, keeping the
// numbering. A UTF-8 byte order mark is dropped, so it does not count in the first line's length.
std::string readableLines(const std::string& text, const std::string& path) {
    std::string out;
    out.reserve(text.size());
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int number = 1; start < text.size(); ++number) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string line = text.substr(start, end - start);
        if (line.size() > kMaxLineLength) {
            reportLine("ERROR: Line " + std::to_string(number) + " of '" + path +
                       "' is too long (over " + std::to_string(kMaxLineLength) +
                       " characters) and is ignored.");
            line.clear();
        }
        out += line;
        out += '\n';
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

/// What a number setting's value holds.
enum class Given { Nothing, Number, NotANumber };

// The getters convert as far as they can and drop the rest, which takes "1e3" as 1 and "60fps" as
// 60: a number counts only when blanks alone follow it. The reader joins a repeated key's values
// with line breaks, and the getters take the first, so the first line is what counts.
Given wholeNumber(const std::string& text, const char* end) {
    if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos)
        return Given::Nothing;
    // A word holds no number at all: like an empty value it keeps the value silently.
    if (end == text.c_str())
        return Given::Nothing;
    while (*end != '\n' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0' || *end == '\n' ? Given::Number : Given::NotANumber;
}

// Converts as GetInteger does: decimal, hex "0x400" or octal "075".
Given readLong(const INIReader& reader, const char* section, const char* key, long& value) {
    const std::string text = reader.Get(section, key, "");
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return wholeNumber(text, end);
}

Given readDouble(const INIReader& reader, const char* section, const char* key, double& value) {
    const std::string text = reader.Get(section, key, "");
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return wholeNumber(text, end);
}

// An integer setting, or the fallback when the file leaves it empty; one that is not a whole
// number or fails `valid` is reported and keeps the fallback.
template <typename Check>
long readInteger(const INIReader& reader, const std::string& path, const char* section,
                 const char* key, long fallback, Check valid) {
    long value = 0;
    const Given given = readLong(reader, section, key, value);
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
unsigned int readWindowSide(const INIReader& reader, const std::string& path, const char* key,
                            unsigned int fallback) {
    return static_cast<unsigned int>(
        readInteger(reader, path, "window", key, static_cast<long>(fallback),
                    [](long v) { return v > 0 && v <= kMaxWindowSide; }));
}

int readRefreshRate(const INIReader& reader, const std::string& path, int fallback) {
    return static_cast<int>(readInteger(reader, path, "window", "refresh_rate", fallback,
                                        [](long v) { return v >= 0 && v <= kMaxRefreshRate; }));
}

// The window's samples per pixel: what every driver offers, and nothing that costs memory
// without changing the picture.
int readSamples(const INIReader& reader, const std::string& path, int fallback) {
    return static_cast<int>(readInteger(reader, path, "window", "samples", fallback, [](long v) {
        return v == 0 || v == 2 || v == 4 || v == 8;
    }));
}

// A frame cap below 30 makes the game feel broken, and beyond 500 the wait is shorter than the
// clock's own jitter; 0 is no cap.
int readMaxFps(const INIReader& reader, const std::string& path, int fallback) {
    return static_cast<int>(readInteger(reader, path, "window", "max_fps", fallback,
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
RealSetting readReal(const INIReader& reader, const std::string& path, const char* section,
                     const char* key, float fallback, Check valid) {
    double number = 0.0;
    const Given given = readDouble(reader, section, key, number);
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

// A difficulty's name, or the fallback when the file leaves it empty; any other word is reported.
Difficulty readDifficulty(const INIReader& reader, const std::string& path, Difficulty fallback) {
    const std::string text = reader.Get("game", "difficulty", "");
    if (text.empty())
        return fallback;
    // Of a repeated key the first counts, as for the numbers.
    Difficulty difficulty = fallback;
    if (!parseDifficulty(text.substr(0, text.find('\n')), difficulty)) {
        reportInvalid(path, "game", "difficulty");
        return fallback;
    }
    return difficulty;
}

// Reads the file's keys over `base`: a key the file gives wins; one it does not give or leaves
// empty keeps `base`'s value, and so does a number that is not one whole or is out of range, which
// is reported. A file that is not text at all is reported once and changes nothing.
Settings readOver(const Settings& base, const std::string& path, const std::string& text) {
    if (!isText(text)) {
        reportLine("ERROR: '" + path +
                   "' is not a text settings file. Using default values instead.");
        return base;
    }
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
    result.vsync = readFlag(reader, path, "window", "vsync", base.vsync);
    result.maxFps = readMaxFps(reader, path, base.maxFps);
    result.fov = readReal(reader, path, "camera", "fov", base.fov, [](float v) {
                     return v >= kMinFov && v < 180.0f;
                 }).value;

    // Each plane alone, then the pair: a near plane beyond the far one draws depth reversed,
    // and a wide ratio leaves no depth precision. A bad pair names whichever keys the file gave
    // and falls back to both of `base`'s planes.
    const RealSetting nearZ = readReal(reader, path, "camera", "nearZ", base.nearZ,
                                       [](float v) { return v >= kMinNearZ; });
    const RealSetting farZ = readReal(reader, path, "camera", "farZ", base.farZ,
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
    result.volume = readReal(reader, path, "audio", "volume", base.volume, [](float v) {
                        return v >= 0.0f && v <= 1.0f;
                    }).value;
    result.audioEnabled = reader.GetBoolean("audio", "enabled", base.audioEnabled);

    result.mouseSensitivity =
        readReal(reader, path, "camera", "sensitivity", base.mouseSensitivity, [](float v) {
            return v >= kMinMouseSensitivity && v <= kMaxMouseSensitivity;
        }).value;
    result.invertY = readFlag(reader, path, "camera", "invert_y", base.invertY);
    result.difficulty = readDifficulty(reader, path, base.difficulty);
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
