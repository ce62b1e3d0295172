#include "app/record_keeper.h"

#include "app/safe_file.h"
#include "common/console.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

constexpr const char* kDot = " \xC2\xB7 ";  // a middle dot between the parts of a line

std::string resultLine(float seconds, int hpLeft) {
    return "Time " + formatPlayTime(seconds) + kDot + "HP left " + std::to_string(hpLeft);
}

std::string bestLine(Difficulty difficulty, const DifficultyRecord& record) {
    std::string line = std::string("Best (") + difficultyTitle(difficulty) + "): ";
    if (record.won > 0) {
        line +=
            formatPlayTime(record.fastestWin) + kDot + std::to_string(record.mostHpLeft) + " HP";
    } else {
        line += "no win yet";
    }
    return line + kDot + "won " + std::to_string(record.won) + " of " +
           std::to_string(record.played);
}

// The cans' total is a sum of whole hit points; anything else is made one.
int wholeHitPoints(float hp) {
    if (!std::isfinite(hp))
        return 0;
    return static_cast<int>(std::lround(std::clamp(hp, 0.0f, 1e9f)));
}

}  // namespace

RecordKeeper::RecordKeeper(std::string path) : path_(std::move(path)) {}

void RecordKeeper::load() {
    records_ = Records{};
    if (path_.empty())
        return;
    struct stat status {};
    const bool found = stat(path_.c_str(), &status) == 0;
    // No file there yet, nor the folders it would be in: the first end writes them.
    if (!found && (errno == ENOENT || errno == ENOTDIR))
        return;
    // Only a regular file is opened: a named pipe in its place would block the start.
    std::string text;
    if (found && S_ISREG(status.st_mode) && readWholeFile(path_, text) &&
        parseRecords(text, records_))
        return;

    // Kept for the player to look at, out of the way of the records that start now.
    const std::string aside = path_ + ".bad";
    std::error_code error;
    std::filesystem::remove_all(aside, error);
    if (!error && std::rename(path_.c_str(), aside.c_str()) == 0) {
        reportLine("ERROR: Failed to read records from '" + path_ + "'. Moved it to '" + aside +
                   "' and starting new records.");
    } else {
        reportLine("ERROR: Failed to read records from '" + path_ + "'. Starting new records.");
    }
}

GameSummary RecordKeeper::onGameEnded(Difficulty difficulty, bool won, float seconds,
                                      float hpLeft) {
    const int hp = wholeHitPoints(hpLeft);
    GameSummary summary;
    summary.beaten = recordGame(records_, difficulty, won, seconds, hp);
    save();
    summary.lines.push_back(resultLine(seconds, hp));
    summary.lines.push_back(bestLine(difficulty, records_.of(difficulty)));
    if (summary.beaten.any())
        summary.lines.push_back("New record!");
    return summary;
}

bool RecordKeeper::save() {
    SafeFile file(path_);
    if (!path_.empty() && file.open() && file.replace(recordsText(records_))) {
        saveFailureReported_ = false;
        return true;
    }
    // Once is enough: the same line after every game would bury the others.
    if (!saveFailureReported_) {
        reportLine(path_.empty() ? std::string("ERROR: Failed to save records: no home folder to "
                                               "keep them in.")
                                 : "ERROR: Failed to save records to '" + path_ + "'.");
        saveFailureReported_ = true;
    }
    return false;
}
