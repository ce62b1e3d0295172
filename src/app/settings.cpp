#include "app/settings.h"

#include <INIReader.h>

#include <cmath>
#include <string>

#include "common/console.h"

Settings settings;

namespace {

constexpr long kMaxWindowSide = 16384;

// Reports a value that parsed but cannot work; the caller then keeps the default.
void reportInvalid(const std::string& path, const char* section, const char* key) {
    reportLine(std::string("ERROR: Invalid value for '") + section + "." + key + "' in '" + path +
               "'. Using default value instead.");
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

// Reads a real value; `valid` judges the narrowed float. Non-finite values never pass.
template <typename Check>
float readReal(const INIReader& reader, const std::string& path, const char* section,
               const char* key, float fallback, Check valid) {
    float value = static_cast<float>(reader.GetReal(section, key, static_cast<double>(fallback)));
    if (!std::isfinite(value) || !valid(value)) {
        reportInvalid(path, section, key);
        return fallback;
    }
    return value;
}

}  // namespace

Settings loadSettings(const std::string& path) {
    const Settings defaults;
    Settings result;
    INIReader reader(path);
    if (reader.ParseError() < 0) {
        reportLine("ERROR: Failed to load '" + path + "'. Using default values instead.");
    }
    result.width = readWindowSide(reader, path, "width", defaults.width);
    result.height = readWindowSide(reader, path, "height", defaults.height);
    result.refreshRate =
        static_cast<int>(reader.GetInteger("window", "refresh_rate", defaults.refreshRate));
    result.brightness = readReal(reader, path, "window", "brightness", defaults.brightness,
                                 [](float v) { return v >= 0.0f; });
    result.fullscreen = reader.GetBoolean("window", "fullscreen", defaults.fullscreen);
    result.fov = readReal(reader, path, "camera", "fov", defaults.fov,
                          [](float v) { return v > 0.0f && v < 180.0f; });
    result.nearZ = readReal(reader, path, "camera", "nearZ", defaults.nearZ,
                            [](float v) { return v > 0.0f; });
    const float nearZ = result.nearZ;
    result.farZ = readReal(reader, path, "camera", "farZ", defaults.farZ,
                           [nearZ](float v) { return v > nearZ; });
    result.volume = readReal(reader, path, "audio", "volume", defaults.volume,
                             [](float v) { return v >= 0.0f && v <= 1.0f; });
    result.audioEnabled = reader.GetBoolean("audio", "enabled", defaults.audioEnabled);
    return result;
}
