/*
 * Tests WindowIcon::apply, which loads the listed icon images, sets those that load on a window
 * and returns how many it set. It prints one error line for each path that fails. The table puts a
 * missing, truncated, folder or non-image entry in the 128-pixel icon's place, between the shipped
 * 256 and 48 icons. Another test checks that files() names real shipped icons relative to the
 * build folder and covers every PNG in the icon folder.
 */
#include "app/window_icon.h"

#include "support/gl_context.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kIcons = KELVARN_SOURCE_DIR "/assets/icons/";

// Reads a file's bytes unchanged. A missing file gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What stands in place of the 128-pixel icon.
struct IconCase {
    const char* name;
    const char* damage;  // "as shipped", "missing", "cut short", "folder", "not an image"
    // Three when the damaged icon still loads, otherwise two.
    int imagesSet;
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowIconTest : public testing::TestWithParam<IconCase> {};

TEST_P(WindowIconTest, SetsEveryIconThatLoadsAndNamesTheOthers) {
    const IconCase& c = GetParam();
    // Supplies the window that apply sets icons on.
    GlContext gl;
    TempDir dir;
    const std::string shipped = readBytes(kIcons + "kelvarn-128.png");
    const std::string damaged = dir.file("kelvarn-128.png");
    const std::string damage = c.damage;
    // The missing case writes nothing, so the path names no entry at all.
    if (damage == "as shipped")
        dir.write("kelvarn-128.png", shipped);
    else if (damage == "cut short")
        dir.write("kelvarn-128.png", shipped.substr(0, shipped.size() / 3));
    else if (damage == "folder")
        std::filesystem::create_directories(damaged);
    else if (damage == "not an image")
        dir.write("kelvarn-128.png", "[window]\nwidth = 800\n");
    // The damaged icon sits between two good ones, so a failure must not stop the later size from
    // loading.
    const std::vector<std::string> paths = {kIcons + "kelvarn-256.png", damaged,
                                            kIcons + "kelvarn-48.png"};

    testing::internal::CaptureStdout();
    EXPECT_EQ(WindowIcon::apply(gl.window(), paths), c.imagesSet);
    const std::string expected =
        c.imagesSet == 3 ? "" : "ERROR: Icon failed to load at path: " + damaged + "\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

const IconCase kIconCases[] = {
    {"AsShipped", "as shipped", 3},    {"Missing", "missing", 2},
    {"CutShort", "cut short", 2},      {"FolderInItsPlace", "folder", 2},
    {"NotAnImage", "not an image", 2},
};

INSTANTIATE_TEST_SUITE_P(WindowIcon, WindowIconTest, testing::ValuesIn(kIconCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no path loading, apply returns 0 and prints one line per path in list order.
TEST(WindowIcon, NoIconLeftKeepsTheDesktopsDefault) {
    GlContext gl;
    TempDir dir;
    const std::vector<std::string> paths = {dir.file("a.png"), dir.file("b.png")};
    testing::internal::CaptureStdout();
    EXPECT_EQ(WindowIcon::apply(gl.window(), paths), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Icon failed to load at path: " + paths[0] +
                  "\nERROR: Icon failed to load at path: " + paths[1] + "\n");
}

TEST(WindowIcon, TheGameReadsEveryShippedIconSize) {
    // The game runs in a folder beside "assets/".
    const std::filesystem::path build = std::filesystem::path(KELVARN_SOURCE_DIR) / "build";
    std::vector<std::string> read;
    // Paths from files() are relative to the build folder, so each is joined to it and normalised
    // before the existence check and the comparison below.
    for (const std::string& path : WindowIcon::files()) {
        EXPECT_TRUE(std::filesystem::is_regular_file((build / path).lexically_normal())) << path;
        read.push_back((build / path).lexically_normal().string());
    }
    // A size the game never read could be damaged without a word.
    for (const auto& entry : std::filesystem::directory_iterator(kIcons)) {
        if (entry.path().extension() == ".png") {
            const std::string shipped = entry.path().lexically_normal().string();
            EXPECT_NE(std::find(read.begin(), read.end(), shipped), read.end()) << shipped;
        }
    }
}

}  // namespace
