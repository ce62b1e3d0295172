#include "app/safe_file.h"

#include "support/test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

// The safe writer on its own, as every platform has it (on Windows through MoveFileEx, which
// is what replaces there). Links, owners and modes are in settings_writer_test.cpp.

namespace {

namespace fs = std::filesystem;

const std::string kOld = "[camera]\r\nfov = 45\r\n";
const std::string kNew = "[camera]\r\nfov = 60\r\n";

TEST(SafeFile, ReplacesTheWholeFileAndLeavesNothingBeside) {
    TempDir dir;
    const std::string path = dir.write("config.ini", kOld);
    for (const std::string& text : {kNew, std::string("x"), kOld + kNew + kOld}) {
        SafeFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(file.exists());
        EXPECT_TRUE(file.replace(text));
        EXPECT_EQ(file.text(), text);
        // Byte for byte: nothing turns "\r\n" into something else on the way.
        const std::map<std::string, std::string> expected = {{"config.ini", "file: " + text}};
        EXPECT_EQ(folderSnapshot(dir.path()), expected);
    }
}

TEST(SafeFile, MissingFileIsCreatedWithItsFolders) {
    TempDir dir;
    const std::string path = dir.file("AppData/kelvarn/records.ini");
    SafeFile file(path);
    ASSERT_TRUE(file.open());
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(file.replace(kNew));
    EXPECT_EQ(readBytes(path), kNew);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A save that cannot go through leaves the folder exactly as it was.
struct RefusedCase {
    const char* name;
    // Lays out the folder around the file at `path`.
    void (*setUp)(const TempDir& dir, const std::string& path);
    bool opens;  // whether `open` takes the file (the refusal comes at `replace`)
    bool rootWritesAnyway;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SafeFileRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(SafeFileRefusedTest, KeepsTheOldFile) {
    const RefusedCase& c = GetParam();
    if (c.rootWritesAnyway && runningAsRoot())
        GTEST_SKIP() << "root writes despite permissions";
    TempDir dir;
    const std::string path = dir.write("config.ini", kOld);
    c.setUp(dir, path);
    const std::map<std::string, std::string> before = folderSnapshot(dir.path());

    SafeFile file(path);
    EXPECT_EQ(file.open(), c.opens);
    EXPECT_FALSE(file.replace(kNew));
    EXPECT_EQ(folderSnapshot(dir.path()), before);
    EXPECT_EQ(readBytes(path), kOld);

    // Let the folder be removed (Windows deletes no read-only file).
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

const RefusedCase kRefused[] = {
    {"FolderWhereTheTemporaryFileGoes",
     [](const TempDir& dir, const std::string&) { dir.write("config.ini.tmp/kept.ini", kOld); },
     true, false},
    {"FileMarkedReadOnly",
     [](const TempDir&, const std::string& path) {
         fs::permissions(path,
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
     },
     false, true},
};

INSTANTIATE_TEST_SUITE_P(SafeFile, SafeFileRefusedTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFile, FolderInPlaceOfTheFileIsNotOpened) {
    TempDir dir;
    dir.write("config.ini/inside.ini", kOld);
    SafeFile file(dir.file("config.ini"));
    EXPECT_FALSE(file.open());
    EXPECT_FALSE(file.replace(kNew));
    EXPECT_EQ(readBytes(dir.path() / "config.ini" / "inside.ini"), kOld);
}

}  // namespace
