/*
 * Tests RecordKeeper, which reads the records file at a path, counts each finished game through
 * onGameEnded, returns the summary lines for that game and saves the records again. Each test
 * constructs a keeper, calls load, then ends games, and captures standard output around each call.
 * A damaged file must give exactly one ERROR line on load, be moved to the path plus ".bad", and
 * be replaced by fresh records. A save that fails must give one line at the first end only, while
 * the count in memory goes on and the folder stays byte for byte as it was. Helpers build the
 * expected messages and read the Normal record back from disk with parseRecords.
 */
#include "app/record_keeper.h"

#include "support/test_util.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr Difficulty kNormal = Difficulty::Normal;

// Standard output of `action`.
template <typename Action>
std::string outputOf(Action action) {
    // CaptureStdout and GetCapturedStdout must pair, so only the output of `action` itself lands
    // in the returned string. Assignments made inside `action` stay visible to the caller.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// The exact line load prints for a file it cannot parse. The path appears twice, the second time
// with ".bad" added.
std::string loadFailure(const std::string& path) {
    return "ERROR: Failed to read records from '" + path + "'. Moved it to '" + path +
           ".bad' and starting new records.\n";
}

// The exact line a failed save prints when the keeper has a path to name.
std::string saveFailure(const std::string& path) {
    return "ERROR: Failed to save records to '" + path + "'.\n";
}

Records withNormal(DifficultyRecord normal) {
    // Only Normal is set; Easy and Hard keep their default, empty records.
    Records records;
    records.of(kNormal) = normal;
    return records;
}

// The Normal record in the file at `path`; played = -1 when the file cannot be read.
DifficultyRecord normalOnDisk(const std::string& path) {
    Records records;
    // A false parse returns the sentinel, so a missing or damaged file cannot pass for a record of
    // zero games. For example, a check that expects 2 games sees -1 and fails.
    if (!parseRecords(readBytes(path), records))
        return {-1, 0, 0.0, 0};
    return records.of(kNormal);
}

// Lets a folder whose modes a test took away be removed.
void restoreModes(const fs::path& root) {
    // Only directories get owner_all back, and symlinks are skipped so that no folder outside the
    // test's own tree is touched. File modes stay as the test left them.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_symlink() && entry.is_directory())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
}

// Normal holds 4 played, 1 won, a fastest win of 70.0 and 1200 HP left. The load faults cut or
// edit this text, and the save faults start from it, which is why their gamesBefore is 4.
const std::string kSaved = recordsText(withNormal({4, 1, 70.0, 1200}));

// Two keepers in turn on one path. The first creates the missing folders and the file. Its win at
// 80.06 s shows as "1:20.0" because the tenths are cut, not rounded. Its loss adds a game but
// leaves the best alone. The second keeper reads both games back, and a Hard game with no win
// reports that no win exists yet.
TEST(RecordKeeper, EndsShowTheGameTheBestAndANewRecordAndSurviveAStart) {
    TempDir dir;
    // Neither folder exists yet, so the first save must create both.
    const std::string path = dir.file("data/kelvarn/records.ini");
    {
        RecordKeeper keeper(path);
        // A missing file is no fault: load prints nothing and the records start empty.
        EXPECT_EQ(outputOf([&] { keeper.load(); }), "");
        GameSummary won;
        EXPECT_EQ(outputOf([&] { won = keeper.onGameEnded(kNormal, true, 80.06f, 1500.0f); }), "");
        EXPECT_EQ(won.lines, (std::vector<std::string>{
                                 "Time 1:20.0 \xC2\xB7 HP left 1500",
                                 "Best (Normal): 1:20.0 \xC2\xB7 1500 HP \xC2\xB7 won 1 of 1",
                                 "New record!"}));
        // Nothing was beaten, so no "New record!" line follows, and the best line now reads won 1
        // of 2.
        const GameSummary lost = keeper.onGameEnded(kNormal, false, 41.5f, 0.0f);
        EXPECT_EQ(lost.lines, (std::vector<std::string>{
                                  "Time 0:41.5 \xC2\xB7 HP left 0",
                                  "Best (Normal): 1:20.0 \xC2\xB7 1500 HP \xC2\xB7 won 1 of 2"}));
    }
    // Windows has no modes to give them.
    for (const char* folder : {"data", "data/kelvarn"}) {
        // Folders that saving creates must carry exactly the owner's read, write and search bits.
        if (!kWindows) {
            EXPECT_EQ(fs::status(dir.path() / folder).permissions(), fs::perms::owner_all)
                << folder;
        }
    }

    // The first keeper's scope has ended, so these records can only come from the file.
    RecordKeeper next(path);
    EXPECT_EQ(outputOf([&] { next.load(); }), "");
    EXPECT_EQ(next.records().of(kNormal).played, 2);
    const GameSummary hard = next.onGameEnded(Difficulty::Hard, false, 12.0f, 0.0f);
    // Index 1 is the best line. Hard has no win, so it shows no time and no HP.
    EXPECT_EQ(hard.lines[1], "Best (Hard): no win yet \xC2\xB7 won 0 of 1");
    // Saving the Hard game rewrote the file without changing Normal's count of 2.
    EXPECT_EQ(normalOnDisk(path).played, 2);
}

// One damaged layout per case. `place` returns the exact bytes the moved-aside copy must hold, or
// "<folder>" when the copy must be a folder.
struct LoadFaultCase {
    const char* name;
    // Puts the damaged records at `path` and says what the moved-aside copy must hold.
    std::string (*place)(const TempDir& dir, const std::string& path);
};

// Names each parameter in gtest's output by its case name instead of by its raw bytes.
void PrintTo(const LoadFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordKeeperLoadFaultTest : public testing::TestWithParam<LoadFaultCase> {};

// Load must print one line, start with empty records (Normal played 0), move the damaged entry
// aside and leave the path free. The next won game then saves fresh records and counts as a new
// record, since no earlier best survived.
TEST_P(RecordKeeperLoadFaultTest, IsOneLineMovedAsideAndFreshRecordsAreSavedAtTheEnd) {
    TempDir dir;
    const std::string path = dir.file("kelvarn/records.ini");
    fs::create_directories(dir.path() / "kelvarn");
    const std::string kept = GetParam().place(dir, path);

    RecordKeeper keeper(path);
    EXPECT_EQ(outputOf([&] { keeper.load(); }), loadFailure(path));
    EXPECT_EQ(keeper.records().of(kNormal).played, 0);
    // A folder moved aside cannot be read as bytes, so its marker is compared instead.
    EXPECT_EQ(fs::is_directory(path + ".bad") ? "<folder>" : readBytes(path + ".bad"), kept);
    EXPECT_FALSE(fs::exists(path));

    GameSummary summary;
    EXPECT_EQ(outputOf([&] { summary = keeper.onGameEnded(kNormal, true, 80.0f, 1500.0f); }), "");
    EXPECT_EQ(summary.lines.back(), "New record!");
    // Normal on disk shows won 1, so the save succeeded at the path the damaged entry left free,
    // even in the folder case.
    EXPECT_EQ(normalOnDisk(path).won, 1);
}

// A little-endian byte order mark, then each ASCII character as two bytes, the second zero. The
// zero bytes make the text unreadable as records.
std::string utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) wide += std::string{c, '\0'};
    return wide;
}

// Binary mode keeps the bytes untranslated on every platform. Returning `text` lets a case say
// that the moved-aside copy holds just what it wrote.
std::string writeAt(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return text;
}

// Each case leaves a file or folder that parseRecords must refuse, or that load cannot read.
const LoadFaultCase kLoadFaults[] = {
    {"NotText", [](const TempDir&, const std::string& p) { return writeAt(p, utf16(kSaved)); }},
    {"BinaryBytes",
     [](const TempDir&, const std::string& p) {
         return writeAt(p,
                        "\x7F"
                        "ELF\x02\x01\x01");
     }},
    {"CutInTheMiddle",
     [](const TempDir&, const std::string& p) {
         // Half of kSaved stops partway through its sections, so the text is incomplete.
         return writeAt(p, kSaved.substr(0, kSaved.size() / 2));
     }},
    {"NumbersOutOfRange",
     [](const TempDir&, const std::string& p) {
         std::string text = kSaved;
         // The 10 characters "played = 4" become "played = -4", a negative count that parseRecords
         // refuses.
         text.replace(text.find("played = 4"), 10, "played = -4");
         return writeAt(p, text);
     }},
    {"Folder",
     [](const TempDir& dir, const std::string&) {
         // A folder stands at the records path, and the whole folder must be moved aside.
         dir.write("kelvarn/records.ini/inside.ini", kSaved);
         return std::string("<folder>");
     }},
    {"OlderBadFileIsReplaced",
     [](const TempDir&, const std::string& p) {
         // A ".bad" from an earlier failure must give way to the new damaged file. The first 20
         // bytes of kSaved are the damage.
         writeAt(p + ".bad", "the older one");
         return writeAt(p, kSaved.substr(0, 20));
     }},
    {"OlderBadFolderIsReplaced",
     [](const TempDir& dir, const std::string& p) {
         // The same as the case above, but the earlier ".bad" is a folder holding a file.
         dir.write("kelvarn/records.ini.bad/inside.ini", kSaved);
         return writeAt(p, kSaved.substr(0, 20));
     }},
};

INSTANTIATE_TEST_SUITE_P(RecordKeeper, RecordKeeperLoadFaultTest, testing::ValuesIn(kLoadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// One layout where saving cannot succeed, though load still reads the records or finds none.
struct SaveFaultCase {
    const char* name;
    // Lays out the folder and gives the path of the records.
    std::string (*setUp)(const TempDir& dir);
    int gamesBefore;                     // the games the records held before
    bool stoppedByPermissions = false;   // root writes anyway
    const char* notOnWindows = nullptr;  // why the case cannot be laid out there
};

void PrintTo(const SaveFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordKeeperSaveFaultTest : public testing::TestWithParam<SaveFaultCase> {};

// Load must be silent. The first end prints one failure line and the second end prints nothing,
// though it cannot save either. Memory keeps counting, the folder snapshot is unchanged, and the
// modes are restored so that TempDir can remove the tree.
TEST_P(RecordKeeperSaveFaultTest, IsOneLineAtTheFirstEndOnlyAndLeavesTheFolderAsItWas) {
    const SaveFaultCase& c = GetParam();
    // Root can write regardless of modes, so only cases that depend on those modes are skipped.
    if (c.stoppedByPermissions && runningAsRoot()) {
        GTEST_SKIP() << "root writes despite permissions";
    }
    if (kWindows && c.notOnWindows != nullptr)
        GTEST_SKIP() << c.notOnWindows;
    TempDir dir;
    const std::string path = c.setUp(dir);
    const std::map<std::string, std::string> before = folderSnapshot(dir.path());

    RecordKeeper keeper(path);
    EXPECT_EQ(outputOf([&] { keeper.load(); }), "");
    // An empty path from setUp stands for no home folder, which has its own message without a
    // path.
    const std::string failure = path.empty()
                                    ? "ERROR: Failed to save records: no home folder to keep "
                                      "them in.\n"
                                    : saveFailure(path);
    EXPECT_EQ(outputOf([&] { keeper.onGameEnded(kNormal, true, 80.0f, 1500.0f); }), failure);
    GameSummary second;
    EXPECT_EQ(outputOf([&] { second = keeper.onGameEnded(kNormal, false, 30.0f, 0.0f); }), "");
    // The game goes on counting.
    EXPECT_EQ(keeper.records().of(kNormal).played, c.gamesBefore + 2);
    EXPECT_EQ(folderSnapshot(dir.path()), before);
    // This comes after the snapshot comparison, so the restored modes cannot hide a change.
    restoreModes(dir.path());
}

const SaveFaultCase kSaveFaults[] = {
    {"ReadOnlyFolder",
     [](const TempDir& dir) {
         const std::string path = dir.write("kelvarn/records.ini", kSaved);
         // A folder of mode 0555 lets load read the file but refuses any new file beside it,
         // including the temporary one.
         chmod(dir.file("kelvarn").c_str(), 0555);
         return path;
     },
     4, true, kNoPosixPermissions},
    {"ReadOnlyFile",
     [](const TempDir& dir) {
         const std::string path = dir.write("kelvarn/records.ini", kSaved);
         // Only the file is read-only and its folder stays writable, so the refusal rests on the
         // file's mode. Hence root skips this case.
         chmod(path.c_str(), 0444);
         return path;
     },
     4, true},
    {"FileInPlaceOfTheFolder",
     [](const TempDir& dir) {
         // A file stands where the records folder belongs. Load finds no records and stays silent,
         // so gamesBefore is 0.
         dir.write("kelvarn", kSaved);
         return dir.file("kelvarn/records.ini");
     },
     0},
    {"FolderInPlaceOfTheTemporaryFile",
     [](const TempDir& dir) {
         // A folder blocks the path plus ".tmp", where the temporary file goes, while the records
         // themselves load with 4 games.
         dir.write("kelvarn/records.ini.tmp/inside.ini", kSaved);
         return dir.write("kelvarn/records.ini", kSaved);
     },
     4},
    {"NoHomeFolder", [](const TempDir&) { return std::string(); }, 0},
};

INSTANTIATE_TEST_SUITE_P(RecordKeeper, RecordKeeperSaveFaultTest, testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Unmounts when the test ends, before its folder is removed.
struct Mounted {
    std::string at;
    // MNT_DETACH unmounts even while the mount is busy. The destructor runs when the test ends,
    // before the TempDir that holds the mount point is removed.
    ~Mounted() { umount2(at.c_str(), MNT_DETACH); }
};

// Writes to `path` until the disk refuses more.
void fillDisk(const std::string& path) {
    // Blocks of 4096 bytes are written until write returns 0 or -1, which leaves the tmpfs with no
    // free space. ASSERT_GE returns only from this function.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const std::string block(4096, 'x');
    while (write(file, block.data(), block.size()) > 0) {
    }
    close(file);
}
#endif

// A 16 KiB tmpfs holds one saved file. Then a filler takes the rest of the space, so the next save
// cannot be written. The save must report one line, keep the old file byte for byte and leave no
// temporary file behind.
TEST(RecordKeeperFaults, FullDiskIsOneLineAndKeepsTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "the small disk to fill is a tmpfs mount, which Windows has not";
#else
    TempDir dir;
    const std::string disk = dir.file("disk");
    fs::create_directory(disk);
    // Mounting needs privileges the test may lack, so failure skips the test and does not fail it.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "no small disk to fill: mounting a tmpfs here fails ("
                     << std::strerror(errno) << ")";
    }
    // Declared after `dir`, so it is destroyed first and unmounts before the folder is removed.
    const Mounted mounted{disk};
    const std::string path = disk + "/kelvarn/records.ini";
    {
        RecordKeeper first(path);
        first.load();
        first.onGameEnded(kNormal, true, 80.0f, 1500.0f);
    }
    const std::string before = readBytes(path);
    // Stops here if the first save did not reach the disk, since the rest would prove nothing.
    ASSERT_EQ(normalOnDisk(path).won, 1);
    fillDisk(disk + "/filler");

    RecordKeeper keeper(path);
    EXPECT_EQ(outputOf([&] { keeper.load(); }), "");
    EXPECT_EQ(outputOf([&] { keeper.onGameEnded(kNormal, false, 30.0f, 0.0f); }),
              saveFailure(path));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
#endif
}

// A temporary file left beside good records holds 9 games. Load must ignore it and read 4. The
// next save must write past it and then leave no ".tmp" behind, giving 5 games on disk.
TEST(RecordKeeperFaults, LeftoverTemporaryFileFromACrashIsNeitherReadNorInTheWay) {
    TempDir dir;
    const std::string path = dir.write("kelvarn/records.ini", kSaved);
    dir.write("kelvarn/records.ini.tmp", "[normal]\nplayed = 9");

    RecordKeeper keeper(path);
    EXPECT_EQ(outputOf([&] { keeper.load(); }), "");
    EXPECT_EQ(keeper.records().of(kNormal).played, 4);
    EXPECT_EQ(outputOf([&] { keeper.onGameEnded(kNormal, false, 30.0f, 0.0f); }), "");
    EXPECT_EQ(normalOnDisk(path).played, 5);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

}  // namespace
