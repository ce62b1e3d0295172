/*
 * Checks how loadSettings reads game.difficulty from a shipped file and an optional player's file.
 * It also checks the exact text printed on stdout for an unknown word or a repeated key, and that
 * settingChanges with saveSettings writes a chosen difficulty that reads back. Each case writes
 * its files into a TempDir, captures stdout around loadSettings and compares the whole output.
 */
#include "app/settings.h"
#include "app/settings_writer.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The exact message for an unknown word, naming the file it came from.
std::string invalidDifficulty(const std::string& path) {
    return "ERROR: Invalid value for 'game.difficulty' in '" + path +
           "'. Using default value instead.\n";
}

struct DifficultyCase {
    const char* name;
    const char* shipped;
    const char* player;  // nullptr: no player's file
    Difficulty expected;
    bool playerReported;  // one line naming the player's file
};

void PrintTo(const DifficultyCase& c, std::ostream* os) {
    *os << c.name;
}

class DifficultySettingTest : public testing::TestWithParam<DifficultyCase> {};

TEST_P(DifficultySettingTest, IsReadFromTheGameSectionAndAnUnknownWordIsReported) {
    const DifficultyCase& c = GetParam();
    TempDir dir;
    const std::string shipped = dir.write("config.ini", c.shipped);
    const std::string player =
        c.player != nullptr ? dir.write("kelvarn/config.ini", c.player) : dir.file("none.ini");

    testing::internal::CaptureStdout();
    const Settings settings = loadSettings(shipped, player);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              c.playerReported ? invalidDifficulty(player) : "");
    EXPECT_EQ(settings.difficulty, c.expected);
}

// These cases expect section and key to match in any case, a trailing ';' comment to be dropped
// and an empty value to keep Normal without a report. A player's value overrides the shipped one.
// A player's unknown word is reported and leaves the shipped value, or Normal when the shipped
// file is empty.
const DifficultyCase kDifficultyCases[] = {
    {"NotGivenIsNormal", "[window]\nwidth = 800\n", nullptr, Difficulty::Normal, false},
    {"Easy", "[game]\ndifficulty = easy\n", nullptr, Difficulty::Easy, false},
    {"HardInAnyCase", "[GAME]\nDifficulty = HaRd\n", nullptr, Difficulty::Hard, false},
    {"WithAComment", "[game]\ndifficulty = normal ; as shipped\n", nullptr, Difficulty::Normal,
     false},
    {"EmptyKeepsNormal", "[game]\ndifficulty =\n", nullptr, Difficulty::Normal, false},
    {"OtherSectionIsIgnored", "[window]\ndifficulty = hard\n", nullptr, Difficulty::Normal, false},
    {"PlayersWins", "[game]\ndifficulty = normal\n", "[game]\ndifficulty = easy\n",
     Difficulty::Easy, false},
    {"PlayersUnknownWordIsReportedAndKeepsTheShipped", "[game]\ndifficulty = hard\n",
     "[game]\ndifficulty = extreme\n", Difficulty::Hard, true},
    {"PlayersUnknownWordOverNothingIsNormal", "", "[game]\ndifficulty = impossible\n",
     Difficulty::Normal, true},
};

INSTANTIATE_TEST_SUITE_P(Settings, DifficultySettingTest, testing::ValuesIn(kDifficultyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DifficultySetting, ARepeatedKeyTakesItsLaterLineAndNamesBoth) {
    TempDir dir;
    const std::string path =
        dir.write("config.ini", "[game]\ndifficulty = hard\ndifficulty = easy\n");
    testing::internal::CaptureStdout();
    const Settings settings = loadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: 'game.difficulty' in '" + path +
                  "' is given on line 2 and again on line 3. Using line 3.\n");
    EXPECT_EQ(settings.difficulty, Difficulty::Easy);
}

TEST(DifficultySetting, ShippedFileSaysNormal) {
    testing::internal::CaptureStdout();
    // The file shipped with the sources must load with no output and give Normal.
    const Settings settings = loadSettings(KELVARN_SOURCE_DIR "/assets/config.ini");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(settings.difficulty, Difficulty::Normal);
}

TEST(DifficultySetting, SaveWritesTheChosenDifficultyAndItReadsBack) {
    TempDir dir;
    const std::string path = dir.write("kelvarn/config.ini", "[camera]\nfov = 50\n");
    Settings now;
    now.difficulty = Difficulty::Hard;
    // Only the difficulty differs from the defaults, so one change is expected. Comparing a
    // Settings with itself gives none.
    const std::vector<SettingChange> changes = settingChanges(now, Settings{});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].section, "game");
    EXPECT_EQ(changes[0].key, "difficulty");
    EXPECT_EQ(changes[0].value, "hard");
    EXPECT_TRUE(settingChanges(now, now).empty());

    // The file already holds a camera section before the change is saved and read back.
    ASSERT_TRUE(saveSettings(path, changes));
    EXPECT_EQ(loadSettings(path).difficulty, Difficulty::Hard);
}

}  // namespace
