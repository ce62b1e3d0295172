#pragma once

#include "game/difficulty.h"

#include <array>
#include <iterator>
#include <string>

/// One difficulty's record of play.
struct DifficultyRecord {
    int played = 0;           ///< games that ended, won or lost
    int won = 0;              ///< games won
    double fastestWin = 0.0;  ///< seconds of play of the fastest win; only when `won` > 0
    int mostHpLeft = 0;       ///< the cans' hit points left at the best win by them; only
                              ///< when `won` > 0
};

/// The player's records, one for each difficulty.
struct Records {
    std::array<DifficultyRecord, std::size(kDifficulties)> byDifficulty{};

    DifficultyRecord& of(Difficulty difficulty) {
        return byDifficulty[static_cast<size_t>(difficulty)];
    }
    const DifficultyRecord& of(Difficulty difficulty) const {
        return byDifficulty[static_cast<size_t>(difficulty)];
    }
};

/// What the end of one game beat. The first win of a difficulty beats both: there was nothing to
/// beat, and it is the record to beat from then on.
struct RecordsBeaten {
    bool fastestWin = false;
    bool mostHpLeft = false;

    bool any() const { return fastestWin || mostHpLeft; }
};

/// What a records file's numbers may be; anything beyond is a damaged file.
struct RecordLimits {
    int maxGames = 1000000000;  ///< games played, and won
    double maxSeconds = 1e7;    ///< seconds of the fastest win (about four months)
    int maxHpLeft = 1000000;    ///< hit points left at a win
};

/// Counts one ended game of `difficulty`: `seconds` of play, `hpLeft` hit points left in the
/// cans. A loss counts a game only; a win also counts as won and is kept when it is faster (to
/// the millisecond) or left more hit points than every earlier win. Other difficulties are not
/// touched; counts stop at `RecordLimits::maxGames`.
RecordsBeaten recordGame(Records& records, Difficulty difficulty, bool won, double seconds,
                         int hpLeft);

/// The records as the records file holds them: an INI section per difficulty ("easy", "normal",
/// "hard") with `played`, `won` and, once won, `fastest_win` (seconds) and `most_hp_left`.
std::string recordsText(const Records& records);

/// Reads `recordsText`'s form back into `records`. False, leaving `records` as it was, when the
/// text cannot be the records: not text, not ending in a complete line (a file cut short), a
/// difficulty or one of its numbers missing, a number that is not one whole or is out of
/// `limits`, more games won than played. Sections and keys it does not know are ignored.
bool parseRecords(const std::string& text, Records& records, const RecordLimits& limits = {});

/// "1:23.4": minutes, seconds and tenths, cut (not rounded) as a stopwatch shows them; hours
/// join in front from an hour on ("1:02:03.4").
std::string formatPlayTime(double seconds);

/// The player's records file, "$XDG_DATA_HOME/kelvarn/records.ini", or
/// "$HOME/.local/share/kelvarn/records.ini" when that variable is unset, empty or relative;
/// empty when neither gives an absolute folder. On Windows "%APPDATA%\kelvarn\records.ini".
std::string recordsPath();
