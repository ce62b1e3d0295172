#include "app/records.h"

#include "app/app_data_folder.h"
#include "app/settings_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The records are kept to the millisecond: a time read back from the file is the time written.
double toMilliseconds(double seconds) {
    return std::round(std::max(0.0, seconds) * 1000.0) / 1000.0;
}

// The value of a key the game wrote once; empty when it is missing or given twice.
std::string valueOf(const SettingsText& file, const std::string& section, const char* key) {
    const SettingsText::Value* value = file.find(section, key);
    return value != nullptr && value->earlier == value->line ? value->text : std::string();
}

// A whole decimal number in [0, most], nothing but blanks around it.
bool readCount(const SettingsText& file, const std::string& section, const char* key, long most,
               long& value) {
    const std::string text = valueOf(file, section, key);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value <= most;
}

bool readSeconds(const SettingsText& file, const std::string& section, double most, double& value) {
    const std::string text = valueOf(file, section, "fastest_win");
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value) && value <= most;
}

bool readRecord(const SettingsText& file, const std::string& section, const RecordLimits& limits,
                DifficultyRecord& record) {
    long played = 0;
    long won = 0;
    if (!readCount(file, section, "played", limits.maxGames, played) ||
        !readCount(file, section, "won", limits.maxGames, won) || won > played)
        return false;
    record = DifficultyRecord{};
    record.played = static_cast<int>(played);
    record.won = static_cast<int>(won);
    if (won == 0)
        return true;
    long hp = 0;
    double seconds = 0.0;
    if (!readSeconds(file, section, limits.maxSeconds, seconds) ||
        !readCount(file, section, "most_hp_left", limits.maxHpLeft, hp))
        return false;
    record.fastestWin = toMilliseconds(seconds);
    record.mostHpLeft = static_cast<int>(hp);
    return true;
}

std::string absoluteVariable(const char* name) {
    // Relative paths in these variables are to be ignored, as the base directory rules have it.
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

RecordsBeaten recordGame(Records& records, Difficulty difficulty, bool won, double seconds,
                         int hpLeft) {
    const RecordLimits limits;
    DifficultyRecord& record = records.of(difficulty);
    RecordsBeaten beaten;
    record.played = std::min(record.played + 1, limits.maxGames);
    if (!won)
        return beaten;
    const double time = std::min(toMilliseconds(seconds), limits.maxSeconds);
    const int hp = std::clamp(hpLeft, 0, limits.maxHpLeft);
    const bool first = record.won == 0;
    record.won = std::min(record.won + 1, record.played);
    beaten.fastestWin = first || time < record.fastestWin;
    beaten.mostHpLeft = first || hp > record.mostHpLeft;
    if (beaten.fastestWin)
        record.fastestWin = time;
    if (beaten.mostHpLeft)
        record.mostHpLeft = hp;
    return beaten;
}

std::string recordsText(const Records& records) {
    std::string text =
        "; Kelvarn's records, rewritten by the game after every game: for each difficulty the\n"
        "; games played and won, the fastest win (seconds) and the most hit points left at a "
        "win.\n";
    for (Difficulty difficulty : kDifficulties) {
        const DifficultyRecord& record = records.of(difficulty);
        text += std::string("\n[") + difficultyName(difficulty) + "]\n";
        text += "played = " + std::to_string(record.played) + "\n";
        text += "won = " + std::to_string(record.won) + "\n";
        if (record.won > 0) {
            char seconds[64];
            std::snprintf(seconds, sizeof seconds, "%.3f", record.fastestWin);
            text += std::string("fastest_win = ") + seconds + "\n";
            text += "most_hp_left = " + std::to_string(record.mostHpLeft) + "\n";
        }
    }
    return text;
}

bool parseRecords(const std::string& text, Records& records, const RecordLimits& limits) {
    // Every line the game writes is ended: a last line without its end was cut short.
    if (text.empty() || text.back() != '\n')
        return false;
    // Read as the settings are; a line that is neither a comment, a section nor a key, or one
    // too long to read, was not written by the game.
    const SettingsText file(text);
    if (!file.isText())
        return false;
    for (const SettingsText::Line& line : file.lines()) {
        if (line.kind == SettingsText::Kind::Other || line.tooLong)
            return false;
    }
    Records read;
    for (Difficulty difficulty : kDifficulties) {
        if (!readRecord(file, difficultyName(difficulty), limits, read.of(difficulty)))
            return false;
    }
    records = read;
    return true;
}

std::string formatPlayTime(double seconds) {
    // A billion seconds keeps the count whole; no game lasts that long.
    const double shown = toMilliseconds(std::min(seconds, 1e9));
    const long long tenths = static_cast<long long>(std::floor(shown * 1000.0 + 0.5)) / 100;
    const long long wholeSeconds = tenths / 10;
    const long long minutes = wholeSeconds / 60;
    char text[64];
    if (minutes >= 60) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%lld", minutes / 60, minutes % 60,
                      wholeSeconds % 60, tenths % 10);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld.%lld", minutes, wholeSeconds % 60,
                      tenths % 10);
    }
    return text;
}

std::string recordsPath() {
#ifdef _WIN32
    const std::string appData = appDataFolder();
    return appData.empty() ? "" : appData + "\\kelvarn\\records.ini";
#endif
    std::string dataHome = absoluteVariable("XDG_DATA_HOME");
    if (dataHome.empty()) {
        const std::string home = absoluteVariable("HOME");
        if (home.empty())
            return "";
        dataHome = home + "/.local/share";
    }
    return dataHome + "/kelvarn/records.ini";
}
