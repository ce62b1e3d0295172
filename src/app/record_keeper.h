#pragma once

#include "app/records.h"
#include "game/difficulty.h"

#include <string>
#include <vector>

/// What the end of a game shows under its message and prompt.
struct GameSummary {
    /// In order: "Time 1:23.4 · HP left 1520"; "Best (Normal): 1:10.2 · 1700 HP · won 2 of 5"
    /// (or "Best (Normal): no win yet · won 0 of 3"); "New record!" when one was beaten.
    std::vector<std::string> lines;
    RecordsBeaten beaten;  ///< what this game beat
};

/// The player's records file: read once, counted and written again at the end of every game.
/// A file that cannot be read is moved aside to "<path>.bad" and the records start afresh; a file
/// that cannot be written is reported once and the game goes on with the records it holds.
class RecordKeeper {
public:
    /// Keeps the records at `path` ("" when there is no folder to keep them in).
    explicit RecordKeeper(std::string path = recordsPath());

    /// Reads the records file. A missing one starts fresh records quietly; one that cannot be
    /// read (not text, cut short, a folder, numbers out of range) is one line naming it, is moved
    /// to "<path>.bad" (replacing an older one) and fresh records start.
    void load();
    /// Counts the game that just ended at `difficulty` (`seconds` of play, `hpLeft` hit points
    /// left in the cans), writes the file and says what to show. A write that fails is one line,
    /// once until a write works again.
    GameSummary onGameEnded(Difficulty difficulty, bool won, float seconds, float hpLeft);

    const Records& records() const { return records_; }
    const std::string& path() const { return path_; }

private:
    bool save();

    std::string path_;
    Records records_;
    bool saveFailureReported_ = false;
};
