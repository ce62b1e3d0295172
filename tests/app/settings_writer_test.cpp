/*
 * Checks that saveSettings edits a settings text file in place. It changes only the given keys and
 * keeps comments, spacing, separators, key case, line ends and the byte order mark. It puts added
 * keys and sections where the reader will find them. Three table-driven suites cover byte-exact
 * edits, line-end styles read back through loadSettings, and refused saves, which must print one
 * error line and leave the folder snapshot unchanged. Further tests cover creating a missing file
 * with its folders, keeping the file's mode, owner and links, stale temporary files and empty
 * change lists. They also cover settingChanges, which turns the difference between two Settings
 * into section, key and value texts.
 */
#include "app/settings_writer.h"

#include "app/settings.h"
#include "support/test_util.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// saveSettings with its standard output captured into `output`.
bool save(const std::string& path, const std::vector<SettingChange>& changes, std::string& output) {
    // Capture starts before the save so anything saveSettings prints lands in output rather than
    // in the test log.
    testing::internal::CaptureStdout();
    const bool saved = static_cast<bool>(saveSettings(path, changes));
    output = testing::internal::GetCapturedStdout();
    return saved;
}

// The line a refused save prints; `detail` says why when the file itself refused the changes.
std::string failureLine(const std::string& path, const std::string& detail = "") {
    // Example: path "/x/c.ini" with detail "It is not a text settings file." gives that sentence
    // after "'/x/c.ini'." and a newline. With no detail, the line ends at the period.
    return "ERROR: Failed to save settings to '" + path + "'." +
           (detail.empty() ? "" : " " + detail) + "\n";
}

// Masks off the file type bits, keeping permission, set-id and sticky bits, so the result compares
// directly with values like 0700.
unsigned int modeOf(const fs::path& path) {
    struct stat status {};
    stat(path.string().c_str(), &status);
    return status.st_mode & 07777;
}

// Compares bit patterns rather than values, so 0.0f and -0.0f count as different, which == would
// miss.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One in-place edit: before is written as config.ini, changes are saved into it, and after must be
// the file's exact bytes.
struct EditCase {
    const char* name;
    std::string before;
    std::vector<SettingChange> changes;
    std::string after;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsWriterEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(SettingsWriterEditTest, ChangesOnlyTheGivenValues) {
    const EditCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("config.ini", c.before);

    std::string output;
    EXPECT_TRUE(save(path, c.changes, output));
    EXPECT_EQ(output, "");
    // Nothing else is left beside it: no temporary file.
    const std::map<std::string, std::string> expected = {{"config.ini", "file: " + c.after}};
    EXPECT_EQ(folderSnapshot(dir.path()), expected);
}

// Holds a leading comment, an in-section comment, blank lines and a key the writer is not asked
// about. The changed copy differs only in height and fov, so every other byte must survive.
const std::string kCommented =
    "; Kelvarn settings\n"
    "\n"
    "[window]\n"
    "; size in pixels\n"
    "width = 800\n"
    "height = 600\n"
    "mods = raccoon-hats\n"
    "\n"
    "[camera]\n"
    "fov = 45.0\n"
    "farZ = 60.0\n";
const std::string kCommentedChanged =
    "; Kelvarn settings\n"
    "\n"
    "[window]\n"
    "; size in pixels\n"
    "width = 800\n"
    "height = 720\n"
    "mods = raccoon-hats\n"
    "\n"
    "[camera]\n"
    "fov = 57.3\n"
    "farZ = 60.0\n";
// 201 characters: the reader ignores this line, so its "fov" is not the key.
const std::string kLongFov = "fov = 30 ; " + std::string(190, 'x');

// New keys go after the last setting of the section's last occurrence, ahead of trailing blank and
// comment lines. A missing section is appended after one blank line. Lines the reader would not
// take as that key keep their text, and the key is added anew. That covers lines that are
// commented out, over long, indented, before any section, or under a differently spelled section.
// Example: for an unended last line, the save first ends "width = 800", then adds a blank line and
// "[audio]".
const EditCase kEdits[] = {
    {"CommentsUnknownKeysAndOrderKept",
     kCommented,
     {{"camera", "fov", "57.3"}, {"window", "height", "720"}},
     kCommentedChanged},
    {"InlineCommentAndKeyCaseKept",
     "[Camera]\nFOV = 45 ; wide\n",
     {{"camera", "fov", "60"}},
     "[Camera]\nFOV = 60 ; wide\n"},
    {"SpacingAndSeparatorKept",
     "[camera]\nfov=45\nsensitivity :\t0.1\t; per pixel\n[audio]\nvolume: 0.8\n",
     {{"camera", "fov", "60"}, {"camera", "sensitivity", "0.25"}, {"audio", "volume", "0.35"}},
     "[camera]\nfov=60\nsensitivity :\t0.25\t; per pixel\n[audio]\nvolume: 0.35\n"},
    {"EmptyValuesFilled",
     "[camera]\nfov =\nsensitivity = ; per pixel\ninvert_y=\n",
     {{"camera", "fov", "60"}, {"camera", "sensitivity", "0.5"}, {"camera", "invert_y", "true"}},
     "[camera]\nfov = 60\nsensitivity = 0.5 ; per pixel\ninvert_y=true\n"},
    {"KeyAddedAfterLastSettingOfSection",
     "[window]\nwidth = 800\n; full screen\nfullscreen = false\n\n; the view\n[camera]\nfov = 45\n",
     {{"window", "height", "720"}},
     "[window]\nwidth = 800\n; full screen\nfullscreen = false\nheight = 720\n\n; the view\n"
     "[camera]\nfov = 45\n"},
    {"KeyAddedToSectionWithoutSettings",
     "[audio]\n\n[camera]\nfov = 45\n",
     {{"audio", "volume", "0.35"}},
     "[audio]\nvolume = 0.35\n\n[camera]\nfov = 45\n"},
    {"SectionAppended",
     "[window]\nwidth = 800\n",
     {{"audio", "volume", "0.35"}, {"audio", "enabled", "false"}},
     "[window]\nwidth = 800\n\n[audio]\nvolume = 0.35\nenabled = false\n"},
    {"SectionAppendedAfterUnendedLastLine",
     "[window]\nwidth = 800",
     {{"audio", "volume", "0.35"}},
     "[window]\nwidth = 800\n\n[audio]\nvolume = 0.35\n"},
    {"CrlfStaysCrlf",
     "; note\r\n[window]\r\nwidth = 800\r\n",
     {{"window", "width", "1024"}, {"window", "fullscreen", "true"}, {"audio", "volume", "0.35"}},
     "; note\r\n[window]\r\nwidth = 1024\r\nfullscreen = true\r\n\r\n[audio]\r\nvolume = 0.35\r\n"},
    // The reader takes a repeated key's last line, so that is the one a save changes.
    {"RepeatedKeyChangesTheLineThatWins",
     "[camera]\nfov = 45\nfov = 50\n",
     {{"camera", "fov", "60"}},
     "[camera]\nfov = 45\nfov = 60\n"},
    {"KeyRepeatedInRepeatedSectionChangesTheLastOne",
     "[window]\nfullscreen = true\n[camera]\nfov = 45\n[window]\nfullscreen = true\n",
     {{"window", "fullscreen", "false"}},
     "[window]\nfullscreen = true\n[camera]\nfov = 45\n[window]\nfullscreen = false\n"},
    {"RepeatedSectionGrowsInItsLastPart",
     "[camera]\nfov = 45\n[window]\nwidth = 800\n[camera]\nfarZ = 60\n",
     {{"camera", "sensitivity", "0.5"}},
     "[camera]\nfov = 45\n[window]\nwidth = 800\n[camera]\nfarZ = 60\nsensitivity = 0.5\n"},
    {"KeyBeforeAnySectionIsNotInOne",
     "width = 1\n[window]\nwidth = 800\n",
     {{"window", "width", "1024"}},
     "width = 1\n[window]\nwidth = 1024\n"},
    {"CommentedOutKeysNotMatched",
     "[camera]\n; fov = 30\n# fov = 20\nfarZ = 60\n",
     {{"camera", "fov", "60"}},
     "[camera]\n; fov = 30\n# fov = 20\nfarZ = 60\nfov = 60\n"},
    {"OverLongLineKeptAndNotMatched",
     "[camera]\n" + kLongFov + "\n",
     {{"camera", "fov", "60"}},
     "[camera]\nfov = 60\n" + kLongFov + "\n"},
    // The reader takes an indented line after a setting as more of that setting's value.
    {"IndentedLineIsNotAKey",
     "[camera]\nfov = 45\n  sensitivity = 2\n",
     {{"camera", "sensitivity", "0.5"}},
     "[camera]\nfov = 45\n  sensitivity = 2\nsensitivity = 0.5\n"},
    // The reader keeps the spaces in a section name: this is another section to it.
    {"SpacedSectionNameIsAnother",
     "[ camera ]\nfov = 45\n",
     {{"camera", "fov", "60"}},
     "[ camera ]\nfov = 45\n\n[camera]\nfov = 60\n"},
    {"LaterChangeWins",
     "[camera]\nfov = 45\n",
     {{"camera", "fov", "50"}, {"camera", "fov", "60"}},
     "[camera]\nfov = 60\n"},
    {"ByteOrderMarkKept",
     "\xEF\xBB\xBF[camera]\nfov = 45\n",
     {{"camera", "fov", "60"}},
     "\xEF\xBB\xBF[camera]\nfov = 60\n"},
};

// Uses each case's name as its gtest name, so a failure reads as, for example,
// SettingsWriter/SettingsWriterEditTest.ChangesOnlyTheGivenValues/CrlfStaysCrlf.
INSTANTIATE_TEST_SUITE_P(SettingsWriter, SettingsWriterEditTest, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// A player's three-line file in each line-end style the reader takes, with and without a UTF-8
// byte order mark: a save keeps each line's end, ends the lines it adds as the file's first line
// ends, and the next start reads every saved value and reports nothing.
struct LineEndCase {
    const char* name;
    const char* ends[3];  // of "; mine", "[camera]" and "fov = 50"
    bool byteOrderMark;
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsWriterLineEndTest : public testing::TestWithParam<LineEndCase> {};

// The fov line keeps its own end, or takes the first line's end when it had none. Every added
// line, including the blank line before [audio], ends as the first line does. Example Mixed, with
// ends \r, \r\n and \n: "fov = 60\n", then "sensitivity = 0.25\r", "\r", "[audio]\r" and "volume =
// 0.35\r".
TEST_P(SettingsWriterLineEndTest, SavedValuesAreReadAtTheNextStart) {
    const LineEndCase& c = GetParam();
    const std::string mark = c.byteOrderMark ? "\xEF\xBB\xBF" : "";
    const std::string first = c.ends[0];
    // A line that ends the file unended gets the first line's end, because a setting is added
    // after it. For LastLineUnended that end is \r.
    const std::string last = *c.ends[2] != '\0' ? c.ends[2] : first;
    TempDir dir;
    const std::string path = dir.write("config.ini", mark + "; mine" + c.ends[0] + "[camera]" +
                                                         c.ends[1] + "fov = 50" + c.ends[2]);

    std::string output;
    EXPECT_TRUE(save(
        path,
        {{"camera", "fov", "60"}, {"camera", "sensitivity", "0.25"}, {"audio", "volume", "0.35"}},
        output));
    EXPECT_EQ(output, "");
    EXPECT_EQ(readBytes(path), mark + "; mine" + first + "[camera]" + c.ends[1] + "fov = 60" +
                                   last + "sensitivity = 0.25" + first + first + "[audio]" + first +
                                   "volume = 0.35" + first);

    testing::internal::CaptureStdout();
    const Settings read = loadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(read.fov, 60.0f);
    EXPECT_EQ(read.mouseSensitivity, 0.25f);
    EXPECT_EQ(read.volume, 0.35f);
}

const LineEndCase kLineEnds[] = {
    {"Lf", {"\n", "\n", "\n"}, false},
    {"CrLf", {"\r\n", "\r\n", "\r\n"}, false},
    {"CrAlone", {"\r", "\r", "\r"}, false},
    {"Mixed", {"\r", "\r\n", "\n"}, false},
    {"LastLineUnended", {"\r", "\r", ""}, false},
    {"ByteOrderMarkLf", {"\n", "\n", "\n"}, true},
    {"ByteOrderMarkCrLf", {"\r\n", "\r\n", "\r\n"}, true},
    {"ByteOrderMarkCrAlone", {"\r", "\r", "\r"}, true},
    {"ByteOrderMarkMixed", {"\r\n", "\n", "\r"}, true},
};

INSTANTIATE_TEST_SUITE_P(SettingsWriter, SettingsWriterLineEndTest, testing::ValuesIn(kLineEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Its inline comment must survive a successful save, as the link test checks. A refused save must
// leave its bytes as they are.
const char* const kOld = "[camera]\nfov = 45 ; as shipped\n";

// A save that must be refused. setUp builds the folder and returns the target path. When detail is
// set, it is the reason printed after the standard failure line.
struct FailureCase {
    const char* name;
    // Lays out the folder and gives the path to save to.
    std::string (*setUp)(const TempDir& dir);
    std::vector<SettingChange> changes;
    bool stoppedByPermissions = false;   // root writes anyway
    const char* detail = "";             // why the file refused, when it did
    const char* notOnWindows = nullptr;  // why the case cannot be laid out there
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsWriterFailureTest : public testing::TestWithParam<FailureCase> {};

// Snapshots before and after must match, so a refused save may leave no temporary file, partial
// write or changed entry. Stdout must hold exactly one failure line.
TEST_P(SettingsWriterFailureTest, ReportsAndLeavesEverythingAsItWas) {
    const FailureCase& c = GetParam();
    // As root, permission cases would succeed, so they are skipped there rather than reported as
    // failures.
    if (c.stoppedByPermissions && runningAsRoot()) {
        GTEST_SKIP() << "root writes despite permissions";
    }
    // Some cases need POSIX modes, named pipes or links, which cannot be laid out on Windows.
    // notOnWindows holds the reason shown for the skip.
    if (kWindows && c.notOnWindows != nullptr)
        GTEST_SKIP() << c.notOnWindows;
    TempDir dir;
    const std::string path = c.setUp(dir);
    const std::map<std::string, std::string> before = folderSnapshot(dir.path());

    std::string output;
    EXPECT_FALSE(save(path, c.changes, output));
    EXPECT_EQ(output, failureLine(path, c.detail));
    EXPECT_EQ(folderSnapshot(dir.path()), before);

    // Let the folder be removed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
        // Links are left out so the check never follows one, which in LinkLoop could not resolve.
        // Only folders, such as the read-only one, need owner permissions back.
        if (!entry.is_symlink() && entry.is_directory())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
}

const std::vector<SettingChange> kFov = {{"camera", "fov", "60"}};

// When the file system refuses, only the plain failure line is printed. This covers read-only
// entries, the wrong kind of entry, a link loop and an empty path. When the new text would not
// read back as saved, or the old file is not text, detail explains.
// FolderInPlaceOfTheTemporaryFile shows the writer builds config.ini.tmp beside the target. A
// blocked temporary must stop the save with the original untouched.
const FailureCase kFailures[] = {
    {"ReadOnlyFolder",
     [](const TempDir& dir) {
         const std::string path = dir.write("kelvarn/config.ini", kOld);
         // Write permission is taken from the folder after the file is in it. The file stays
         // writable, but nothing new can be created beside it.
         chmod(dir.file("kelvarn").c_str(), 0555);
         return path;
     },
     kFov, true, "", kNoPosixPermissions},
    {"ReadOnlyFile",
     [](const TempDir& dir) {
         const std::string path = dir.write("config.ini", kOld);
         // Only the file is read-only and its folder stays writable, yet the save must still be
         // refused.
         chmod(path.c_str(), 0444);
         return path;
     },
     kFov, true},
    {"FolderInPlaceOfTheFile",
     [](const TempDir& dir) {
         dir.write("config.ini/inside.ini", kOld);
         return dir.file("config.ini");
     },
     kFov},
    {"FolderInPlaceOfTheTemporaryFile",
     [](const TempDir& dir) {
         dir.write("config.ini.tmp/inside.ini", kOld);
         return dir.write("config.ini", kOld);
     },
     kFov},
    {"NamedPipeInPlaceOfTheFile",
     [](const TempDir& dir) {
         makeNamedPipe(dir.file("config.ini"));
         return dir.file("config.ini");
     },
     kFov, false, "", kNoNamedPipes},
    {"FileInPlaceOfAFolder",
     [](const TempDir& dir) {
         // The parent is a regular file, so making the folders for the missing file must fail.
         dir.write("kelvarn", kOld);
         return dir.file("kelvarn/config.ini");
     },
     kFov},
    {"LinkLoop",
     [](const TempDir& dir) {
         // Each link names the other, so resolving a.ini never reaches a file.
         fs::create_symlink("b.ini", dir.path() / "a.ini");
         fs::create_symlink("a.ini", dir.path() / "b.ini");
         return dir.file("a.ini");
     },
     kFov, false, "", kNoLinks},
    {"NoPath", [](const TempDir&) { return std::string(); }, kFov},
    // A setting added under "[audio]" would make the reader take the indented header below it
    // as more of its value, losing the camera section.
    {"NewKeyWouldSwallowIndentedHeader",
     [](const TempDir& dir) { return dir.write("config.ini", "[audio]\n  [camera]\nfov = 45\n"); },
     {{"audio", "volume", "0.35"}},
     false,
     "'audio.volume' would not read back as it was saved."},
    {"LineBreakInValue",
     [](const TempDir& dir) { return dir.write("config.ini", kOld); },
     {{"camera", "fov", "60\nfarZ = 10"}},
     false,
     "'camera.fov' would not read back as it was saved."},
    {"LineTooLongForTheReader",
     [](const TempDir& dir) { return dir.write("config.ini", kOld); },
     {{"camera", "fov", "60" + std::string(190, ' ') + "0"}},
     false,
     "'camera.fov' would not read back as it was saved."},
    {"BracketInSection",
     [](const TempDir& dir) { return dir.write("config.ini", kOld); },
     {{"camera]x", "fov", "60"}},
     false,
     "'camera]x.fov' would not read back as it was saved."},
    {"SeparatorInKey",
     [](const TempDir& dir) { return dir.write("config.ini", kOld); },
     {{"camera", "fov=", "60"}},
     false,
     "'camera.fov=' would not read back as it was saved."},
    // The game reads nothing from a file that is not text; a save into it would be lost.
    {"NotText",
     [](const TempDir& dir) {
         // The explicit length of 19 keeps the embedded NUL, which a constructor reading a plain C
         // string would stop at. The NUL is the only non-text byte here.
         return dir.write("config.ini", std::string("[camera]\nfov = 45\0\n", 19));
     },
     kFov, false, "It is not a text settings file."},
    {"Utf16", [](const TempDir& dir) { return dir.write("config.ini", "\xFF\xFE[\0c\0]\0\n\0"); },
     kFov, false, "It is not a text settings file."},
};

INSTANTIATE_TEST_SUITE_P(SettingsWriter, SettingsWriterFailureTest, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Against a default Settings only fov and volume differ. The new file therefore holds just those
// two, camera before audio, with a blank line between sections.
TEST(SettingsWriter, MissingFileIsCreatedWithItsFoldersHoldingOnlyTheChanges) {
    TempDir dir;
    const std::string path = dir.file("home/.config/kelvarn/config.ini");
    Settings now;
    now.fov = 57.3f;
    now.volume = 0.35f;

    std::string output;
    EXPECT_TRUE(save(path, settingChanges(now, Settings{}), output));
    EXPECT_EQ(output, "");
    EXPECT_EQ(readBytes(path), "[camera]\nfov = 57.3\n\n[audio]\nvolume = 0.35\n");
    // Windows has no modes to give them.
    for (const char* folder : {"home", "home/.config", "home/.config/kelvarn"}) {
        if (!kWindows) {
            EXPECT_EQ(modeOf(dir.path() / folder), 0700u) << folder;
        }
    }
}

// Each mode must survive unchanged, even though the writer builds a new file beside the original.
TEST(SettingsWriter, FileModeIsKept) {
    if (kWindows)
        GTEST_SKIP() << kNoPosixPermissions;
    for (const unsigned int mode : {0600u, 0640u, 0664u}) {
        TempDir dir;
        const std::string path = dir.write("config.ini", kOld);
        chmod(path.c_str(), mode);
        std::string output;
        EXPECT_TRUE(save(path, kFov, output));
        EXPECT_EQ(modeOf(path), mode);
    }
}

// The file is first given to uid and gid 65534. A save by root must leave that owner in place.
TEST(SettingsWriter, OwnerIsKeptWhenRootSaves) {
#ifdef _WIN32
    GTEST_SKIP() << kNoPosixPermissions;
#else
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root gives files away";
    }
    TempDir dir;
    const std::string path = dir.write("config.ini", kOld);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    std::string output;
    EXPECT_TRUE(save(path, kFov, output));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
#endif
}

// The link must stay a link and the save must land in the file it points to, keeping the inline
// comment. A rename onto config.ini would have replaced the link with a plain file.
TEST(SettingsWriter, LinkIsWrittenThroughAndKept) {
    if (kWindows)
        GTEST_SKIP() << kNoLinks;
    TempDir dir;
    const std::string real = dir.write("dotfiles/kelvarn.ini", kOld);
    fs::create_symlink("dotfiles/kelvarn.ini", dir.path() / "config.ini");

    std::string output;
    EXPECT_TRUE(save(dir.file("config.ini"), kFov, output));
    EXPECT_EQ(output, "");
    const std::map<std::string, std::string> expected = {
        {"config.ini", "link to dotfiles/kelvarn.ini"},
        {"dotfiles", "folder"},
        {"dotfiles/kelvarn.ini", "file: [camera]\nfov = 60 ; as shipped\n"}};
    EXPECT_EQ(folderSnapshot(dir.path()), expected);
}

// The link dangles: the save creates dotfiles/kelvarn.ini, folder included, and config.ini stays a
// link.
TEST(SettingsWriter, LinkToAMissingFileCreatesIt) {
    if (kWindows)
        GTEST_SKIP() << kNoLinks;
    TempDir dir;
    fs::create_symlink("dotfiles/kelvarn.ini", dir.path() / "config.ini");

    std::string output;
    EXPECT_TRUE(save(dir.file("config.ini"), kFov, output));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "config.ini"));
    EXPECT_EQ(readBytes(dir.path() / "dotfiles/kelvarn.ini"), "[camera]\nfov = 60\n");
}

// A stale config.ini.tmp must never be read in place of config.ini. The next save replaces it and
// leaves no temporary behind.
TEST(SettingsWriter, InterruptedSaveLeavesTheOldFileRead) {
    TempDir dir;
    const std::string path = dir.write("config.ini", "[camera]\nfov = 45\n");
    // What a crash between writing and renaming leaves: a temporary file half written.
    dir.write("config.ini.tmp", "[camera]\nfov = 9");

    testing::internal::CaptureStdout();
    EXPECT_EQ(loadSettings(path).fov, 45.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    std::string output;
    EXPECT_TRUE(save(path, kFov, output));
    EXPECT_EQ(output, "");
    EXPECT_FALSE(fs::exists(dir.file("config.ini.tmp")));
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadSettings(path).fov, 60.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// An empty change list succeeds without creating the file or its folder.
TEST(SettingsWriter, NothingToChangeTouchesNothing) {
    TempDir dir;
    std::string output;
    EXPECT_TRUE(save(dir.file("kelvarn/config.ini"), {}, output));
    EXPECT_EQ(output, "");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Eleven fields set to values that differ from a default Settings, each giving one change.
Settings changedSettings() {
    Settings s;
    s.width = 1280, s.height = 720, s.brightness = 1.25f, s.fullscreen = true;
    s.vsync = false, s.maxFps = 144, s.renderScale = 0.65f;
    s.fov = 57.3f, s.mouseSensitivity = 0.123f, s.invertY = true, s.volume = 0.35f;
    return s;
}

// Changes come in a fixed order (window, camera, audio) and use the reader's key spellings, such
// as max_fps and invert_y, rather than field names. Going back to defaults shows reals without
// trailing zeros: brightness "1", max_fps "0", render_scale "1" and fov "45".
TEST(SettingsWriter, ChangesListOnlyDifferingKeysInTheReadersSpelling) {
    const Settings before;
    EXPECT_TRUE(settingChanges(before, before).empty());

    Settings fovOnly;
    fovOnly.fov = 57.3f;
    const std::vector<SettingChange> one = settingChanges(fovOnly, before);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].section, "camera");
    EXPECT_EQ(one[0].key, "fov");
    EXPECT_EQ(one[0].value, "57.3");

    const std::vector<std::vector<std::string>> expected = {
        {"window", "width", "1280"},        {"window", "height", "720"},
        {"window", "brightness", "1.25"},   {"window", "fullscreen", "true"},
        {"window", "vsync", "false"},       {"window", "max_fps", "144"},
        {"window", "render_scale", "0.65"}, {"camera", "fov", "57.3"},
        {"camera", "sensitivity", "0.123"}, {"camera", "invert_y", "true"},
        {"audio", "volume", "0.35"}};
    std::vector<std::vector<std::string>> all;
    for (const SettingChange& change : settingChanges(changedSettings(), before))
        all.push_back({change.section, change.key, change.value});
    EXPECT_EQ(all, expected);

    const std::vector<SettingChange> back = settingChanges(before, changedSettings());
    ASSERT_EQ(back.size(), 11u);
    EXPECT_EQ(back[2].value, "1");
    EXPECT_EQ(back[3].value, "false");
    EXPECT_EQ(back[4].value, "true");
    EXPECT_EQ(back[5].value, "0");
    EXPECT_EQ(back[6].value, "1");
    EXPECT_EQ(back[7].value, "45");
}

// The same changes are saved into a copy of the shipped config and into a new player file, and
// both must read back bit for bit. fromBoth passes a missing first path with the player file
// second, so its values come from the player file.
TEST(SettingsWriter, SavedSettingsReadBackExactly) {
    TempDir dir;
    const std::string shipped =
        dir.write("shipped.ini", readBytes(std::string(KELVARN_SOURCE_DIR) + "/assets/config.ini"));
    const std::string player = dir.file("kelvarn/config.ini");
    testing::internal::CaptureStdout();
    const Settings before = loadSettings(shipped);
    testing::internal::GetCapturedStdout();
    const Settings now = changedSettings();

    std::string output;
    ASSERT_TRUE(save(shipped, settingChanges(now, before), output));
    ASSERT_TRUE(save(player, settingChanges(now, before), output));
    EXPECT_EQ(output, "");

    testing::internal::CaptureStdout();
    const Settings fromShipped = loadSettings(shipped);
    const Settings fromBoth = loadSettings(dir.file("missing.ini"), player);
    testing::internal::GetCapturedStdout();
    for (const Settings& read : {fromShipped, fromBoth}) {
        EXPECT_TRUE(settingChanges(read, now).empty());
        EXPECT_EQ(read.width, 1280u);
        EXPECT_EQ(read.height, 720u);
        EXPECT_TRUE(sameBits(read.brightness, 1.25f));
        EXPECT_TRUE(read.fullscreen);
        EXPECT_FALSE(read.vsync);
        EXPECT_EQ(read.maxFps, 144);
        EXPECT_TRUE(sameBits(read.fov, 57.3f));
        EXPECT_TRUE(sameBits(read.mouseSensitivity, 0.123f));
        EXPECT_TRUE(read.invertY);
        EXPECT_TRUE(sameBits(read.volume, 0.35f));
    }
    // The shipped file's other settings are as they were.
    EXPECT_EQ(fromShipped.refreshRate, before.refreshRate);
    EXPECT_EQ(fromShipped.nearZ, before.nearZ);
    EXPECT_EQ(fromShipped.farZ, before.farZ);
}

// The reader parses a double and narrows it; the shortest text of this float narrows to its
// neighbour that way, so it needs more digits.
TEST(SettingsWriter, RealsReadBackAsTheSameFloat) {
    // The first value is the hard case checked at the end. The seeded random values span 0 to 180
    // so any failure repeats.
    std::vector<float> values = {std::strtof("7.03853069e-26", nullptr), 0.1f, 1e-7f, 16384.0f};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> range(0.0f, 180.0f);
    for (int i = 0; i < 10000; ++i) values.push_back(range(random));
    for (const float value : values) {
        Settings now;
        now.fov = value;
        Settings before;
        // A before of -1 lies outside the 0 to 180 range, so fov always differs and is the only
        // change, at index 0.
        before.fov = -1.0f;
        const std::string text = settingChanges(now, before).at(0).value;
        const float read = static_cast<float>(std::strtod(text.c_str(), nullptr));
        EXPECT_TRUE(sameBits(read, value)) << text;
    }
    Settings hard;
    hard.fov = values[0];
    // The writer must not produce this text for the hard value.
    EXPECT_NE(settingChanges(hard, Settings{}).at(0).value, "7.038531e-26");
}

}  // namespace
