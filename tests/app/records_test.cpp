/*
 * Tests the pure records logic. recordGame counts a game per difficulty, keeps only the bests a
 * game beats and reports which it beat. recordsText and parseRecords round-trip the file text, and
 * parseRecords refuses damaged text without touching the records it was given. formatPlayTime
 * turns seconds into stopwatch text, and recordsPath picks the file's location from the
 * environment. Most checks are parameter tables whose PrintTo shows each case by name.
 */
#include "app/records.h"

#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The arguments of one finished game as recordGame takes them.
struct Game {
    Difficulty difficulty;
    bool won;
    double seconds;
    int hpLeft;
};

constexpr Difficulty kEasy = Difficulty::Easy;
constexpr Difficulty kNormal = Difficulty::Normal;
constexpr Difficulty kHard = Difficulty::Hard;

Records recordsOf(DifficultyRecord easy, DifficultyRecord normal, DifficultyRecord hard) {
    Records records;
    records.of(kEasy) = easy;
    records.of(kNormal) = normal;
    records.of(kHard) = hard;
    return records;
}

// Compares every field of every difficulty and labels each failure with the difficulty's name. The
// fastest times are compared with EXPECT_DOUBLE_EQ, which allows a difference of a few units in
// the last place.
void expectSameRecords(const Records& actual, const Records& expected) {
    for (Difficulty difficulty : kDifficulties) {
        const DifficultyRecord& a = actual.of(difficulty);
        const DifficultyRecord& e = expected.of(difficulty);
        EXPECT_EQ(a.played, e.played) << difficultyName(difficulty);
        EXPECT_EQ(a.won, e.won) << difficultyName(difficulty);
        EXPECT_DOUBLE_EQ(a.fastestWin, e.fastestWin) << difficultyName(difficulty);
        EXPECT_EQ(a.mostHpLeft, e.mostHpLeft) << difficultyName(difficulty);
    }
}

// The games in `before` are replayed into empty records, then `game` is recorded. The case gives
// the two beaten flags expected from that last call and the records expected after it.
struct UpdateCase {
    const char* name;
    std::vector<Game> before;
    Game game;
    bool beatsTime;
    bool beatsHitPoints;
    Records after;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordUpdateTest : public testing::TestWithParam<UpdateCase> {};

TEST_P(RecordUpdateTest, CountsTheGameAndKeepsOnlyWhatItBeat) {
    const UpdateCase& c = GetParam();
    Records records;
    for (const Game& game : c.before)
        recordGame(records, game.difficulty, game.won, game.seconds, game.hpLeft);

    const RecordsBeaten beaten =
        recordGame(records, c.game.difficulty, c.game.won, c.game.seconds, c.game.hpLeft);

    EXPECT_EQ(beaten.fastestWin, c.beatsTime);
    EXPECT_EQ(beaten.mostHpLeft, c.beatsHitPoints);
    expectSameRecords(records, c.after);
}

// A won Normal game of 80 s with 1500 HP left, the earlier best in most cases.
const Game kWin80 = {kNormal, true, 80.0, 1500};

// The brace lists read played, won, fastest win, most HP left, as the cases show: a first win
// gives {1, 1, 80.0, 1500} and a first loss gives {1, 0, 0.0, 0}, zeros meaning no best yet. Each
// best is beaten only by being strictly better, and only by a win. A time must also be at least a
// millisecond shorter, so 79.9996 against 80.0, 0.0004 s apart, keeps 80.0. A game on one
// difficulty leaves the others as they were.
const UpdateCase kUpdates[] = {
    {"FirstWinIsARecordOfBoth", {}, kWin80, true, true, recordsOf({}, {1, 1, 80.0, 1500}, {})},
    {"SlowerWinWithFewerHitPointsBeatsNothing",
     {kWin80},
     {kNormal, true, 90.0, 1400},
     false,
     false,
     recordsOf({}, {2, 2, 80.0, 1500}, {})},
    {"FasterWinBeatsTheTimeOnly",
     {kWin80},
     {kNormal, true, 70.5, 1200},
     true,
     false,
     recordsOf({}, {2, 2, 70.5, 1500}, {})},
    {"MoreHitPointsBeatTheMostOnly",
     {kWin80},
     {kNormal, true, 95.0, 1700},
     false,
     true,
     recordsOf({}, {2, 2, 80.0, 1700}, {})},
    {"EqualTimeAndHitPointsBeatNothing",
     {kWin80},
     kWin80,
     false,
     false,
     recordsOf({}, {2, 2, 80.0, 1500}, {})},
    {"LessThanAMillisecondFasterIsNotFaster",
     {kWin80},
     {kNormal, true, 79.9996, 1500},
     false,
     false,
     recordsOf({}, {2, 2, 80.0, 1500}, {})},
    {"LossCountsAGameOnly",
     {kWin80},
     {kNormal, false, 40.0, 0},
     false,
     false,
     recordsOf({}, {2, 1, 80.0, 1500}, {})},
    {"FirstGameLostHasNoBest",
     {},
     {kNormal, false, 40.0, 0},
     false,
     false,
     recordsOf({}, {1, 0, 0.0, 0}, {})},
    {"WinOnHardLeavesTheOtherDifficultiesAlone",
     {kWin80, {kEasy, false, 200.0, 0}},
     {kHard, true, 100.0, 900},
     true,
     true,
     recordsOf({1, 0, 0.0, 0}, {1, 1, 80.0, 1500}, {1, 1, 100.0, 900})},
};

INSTANTIATE_TEST_SUITE_P(Records, RecordUpdateTest, testing::ValuesIn(kUpdates),
                         [](const auto& info) { return std::string(info.param.name); });

// played and won are written for each difficulty, while fastest_win and most_hp_left appear only
// once a win exists. The time is written to three decimals, so 83.4167 becomes 83.417, and that
// rounded value is what parses back.
TEST(RecordsText, FileHoldsEachDifficultyAndTheBestsOnceWon) {
    const Records records = recordsOf({}, {5, 2, 83.4167, 1520}, {1, 0, 0.0, 0});
    const std::string text = recordsText(records);
    EXPECT_NE(text.find("\n[easy]\nplayed = 0\nwon = 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[normal]\nplayed = 5\nwon = 2\nfastest_win = 83.417\n"
                        "most_hp_left = 1520\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n[hard]\nplayed = 1\nwon = 0\n"), std::string::npos) << text;

    Records read;
    ASSERT_TRUE(parseRecords(text, read));
    expectSameRecords(read, recordsOf({}, {5, 2, 83.417, 1520}, {1, 0, 0.0, 0}));
}

// The reader takes full-line and inline comments after ';', any letter case in section and key
// names, CR LF line ends and an unknown key such as streak. It skips an unknown section such as
// [extreme] with its keys. The best keys may be absent while won is 0.
TEST(RecordsText, HandEditedFileWithCommentsOtherKeysAndWindowsLineEndsIsRead) {
    const std::string text =
        "; mine\r\n[NORMAL]\r\nPlayed = 3 ; three\r\nwon=1\r\nfastest_win=61.5\r\n"
        "most_hp_left=2000\r\nstreak = 1\r\n[easy]\r\nplayed=0\r\nwon=0\r\n"
        "[hard]\r\nplayed=0\r\nwon=0\r\n[extreme]\r\nplayed=9\r\n";
    Records read;
    ASSERT_TRUE(parseRecords(text, read));
    expectSameRecords(read, recordsOf({}, {3, 1, 61.5, 2000}, {}));
}

struct BadTextCase {
    const char* name;
    std::string text;
};

void PrintTo(const BadTextCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordsBadTextTest : public testing::TestWithParam<BadTextCase> {};

// Records already in place must come through a refused parse unchanged, so the parse may not write
// part of the text before it fails.
TEST_P(RecordsBadTextTest, IsRefusedAndLeavesTheRecordsAsTheyWere) {
    Records records = recordsOf({}, {4, 1, 70.0, 1000}, {});
    EXPECT_FALSE(parseRecords(GetParam().text, records));
    expectSameRecords(records, recordsOf({}, {4, 1, 70.0, 1000}, {}));
}

// Easy and Hard hold wins and Normal is empty. The cut cases take prefixes of this text, so they
// end partway through a difficulty or before the last one.
const std::string kGood = recordsText(recordsOf({2, 1, 150.25, 800}, {}, {3, 2, 99.5, 1300}));

// Each text breaks one rule: it is empty, cut short, contains a NUL, has a count that is negative,
// too large or above played, has a win without its time, a time that is not a number, HP over the
// limit, a number with trailing characters, or a key given twice. The NUL case gives its length
// explicitly so that the bytes after the NUL stay in the string.
const BadTextCase kBadTexts[] = {
    {"Empty", ""},
    {"CutInTheMiddle", kGood.substr(0, kGood.size() / 2)},
    {"CutInTheLastNumber", kGood.substr(0, kGood.size() - 2)},
    {"CutBeforeTheLastDifficulty", kGood.substr(0, kGood.find("[hard]"))},
    {"NulByte", std::string("[easy]\nplayed = 0\0\nwon = 0\n", 26)},
    {"NegativeCount",
     "[easy]\nplayed = -1\nwon = 0\n[normal]\nplayed=0\nwon=0\n[hard]\n"
     "played=0\nwon=0\n"},
    {"CountBeyondItsLimit",
     "[easy]\nplayed = 99999999999\nwon = 0\n[normal]\nplayed=0\nwon=0\n"
     "[hard]\nplayed=0\nwon=0\n"},
    {"MoreWonThanPlayed",
     "[easy]\nplayed = 1\nwon = 2\nfastest_win=9\nmost_hp_left=9\n"
     "[normal]\nplayed=0\nwon=0\n[hard]\nplayed=0\nwon=0\n"},
    {"WinWithoutItsTime",
     "[easy]\nplayed = 1\nwon = 1\nmost_hp_left=9\n[normal]\nplayed=0\n"
     "won=0\n[hard]\nplayed=0\nwon=0\n"},
    {"TimeNotANumber",
     "[easy]\nplayed = 1\nwon = 1\nfastest_win=nan\nmost_hp_left=9\n"
     "[normal]\nplayed=0\nwon=0\n[hard]\nplayed=0\nwon=0\n"},
    {"HitPointsBeyondTheLimit",
     "[easy]\nplayed = 1\nwon = 1\nfastest_win=9\n"
     "most_hp_left=1000001\n[normal]\nplayed=0\nwon=0\n[hard]\n"
     "played=0\nwon=0\n"},
    {"NumberWithATail",
     "[easy]\nplayed = 1x\nwon = 0\n[normal]\nplayed=0\nwon=0\n[hard]\n"
     "played=0\nwon=0\n"},
    {"KeyGivenTwice",
     "[easy]\nplayed = 1\nplayed = 2\nwon = 0\n[normal]\nplayed=0\nwon=0\n"
     "[hard]\nplayed=0\nwon=0\n"},
};

INSTANTIATE_TEST_SUITE_P(Records, RecordsBadTextTest, testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Minutes and seconds with tenths cut, not rounded, so 9.99 is 0:09.9 and 599.96 stays 9:59.9.
// Negative time shows as zero, and an hour field appears from 3600 s on, so 3723.45 is 1:02:03.4.
// Infinity gives a finite text, 277777 h 46 min 40 s, which is 1,000,000,000 seconds.
TEST(PlayTime, ReadsAsAStopwatch) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:00.0"},
        {-3.0, "0:00.0"},
        {9.99, "0:09.9"},
        {83.4167, "1:23.4"},
        {599.96, "9:59.9"},
        {3723.45, "1:02:03.4"},
        {std::numeric_limits<double>::infinity(), "277777:46:40.0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatPlayTime(seconds), text) << seconds;
}

// An absolute XDG_DATA_HOME is used as it is. An unset, empty or relative one falls back to HOME
// plus .local/share. With no absolute HOME the path is empty, which RecordKeeper reports as having
// no home folder.
TEST(RecordsPath, FollowsTheDataHomeOrFallsBackToTheHomeFolder) {
    if (kWindows)
        GTEST_SKIP() << kNoXdg;
    struct Case {
        const char* dataHome;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/kelvarn/records.ini"},
        {nullptr, "/home/p", "/home/p/.local/share/kelvarn/records.ini"},
        {"", "/home/p", "/home/p/.local/share/kelvarn/records.ini"},
        {"relative/data", "/home/p", "/home/p/.local/share/kelvarn/records.ini"},
        {nullptr, nullptr, ""},
        {"relative", "relative", ""},
    };
    for (const Case& c : cases) {
        // The cases use nullptr for a variable that is unset, as the failure message shows with
        // "(unset)". Both variables are set per iteration and go out of scope at its end.
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(recordsPath(), c.path)
            << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// Only an absolute APPDATA gives a path, joined with backslashes. XDG_DATA_HOME is set here to
// show that it has no effect on Windows.
TEST(RecordsPath, OnWindowsIsInTheApplicationDataFolder) {
    if (!kWindows)
        GTEST_SKIP() << "only Windows has %APPDATA%";
    const struct {
        const char* appData;
        const char* path;
    } cases[] = {
        {"C:\\Users\\p\\AppData\\Roaming", "C:\\Users\\p\\AppData\\Roaming\\kelvarn\\records.ini"},
        {nullptr, ""},
        {"AppData", ""},
    };
    ScopedEnvironment dataHome("XDG_DATA_HOME", "C:\\data");
    for (const auto& c : cases) {
        ScopedEnvironment appData("APPDATA", c.appData);
        EXPECT_EQ(recordsPath(), c.path) << (c.appData ? c.appData : "(unset)");
    }
}

}  // namespace
