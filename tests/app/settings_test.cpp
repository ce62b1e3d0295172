#include "app/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_util.h"

namespace {

struct SettingsCase {
    const char* name;
    const char* ini;
    Settings expected;
    const char* expectedOutput;  // everything written to stdout, %s standing for the file path
};

Settings with(void (*change)(Settings&)) {
    Settings s;
    change(s);
    return s;
}

std::string invalid(const char* key) {
    return std::string("ERROR: Invalid value for '") + key +
           "' in '%s'. Using default value instead.\n";
}

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTest, ReadsValuesAndReportsBadOnes) {
    const SettingsCase& c = GetParam();
    TempDir dir;
    std::string path = dir.write("config.ini", c.ini);

    testing::internal::CaptureStdout();
    Settings s = loadSettings(path);
    std::string output = testing::internal::GetCapturedStdout();

    std::string expectedOutput = c.expectedOutput;
    for (size_t at; (at = expectedOutput.find("%s")) != std::string::npos;) {
        expectedOutput.replace(at, 2, path);
    }
    EXPECT_EQ(output, expectedOutput);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.refreshRate, c.expected.refreshRate);
    EXPECT_EQ(s.brightness, c.expected.brightness);
    EXPECT_EQ(s.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(s.fov, c.expected.fov);
    EXPECT_EQ(s.nearZ, c.expected.nearZ);
    EXPECT_EQ(s.farZ, c.expected.farZ);
    EXPECT_EQ(s.volume, c.expected.volume);
    EXPECT_EQ(s.audioEnabled, c.expected.audioEnabled);
}

const std::string kInvalidWidth = invalid("window.width");
const std::string kInvalidHeight = invalid("window.height");
const std::string kInvalidFov = invalid("camera.fov");
const std::string kInvalidNear = invalid("camera.nearZ");
const std::string kInvalidFar = invalid("camera.farZ");
const std::string kInvalidBrightness = invalid("window.brightness");
const std::string kInvalidFovAndFar = kInvalidFov + kInvalidFar;
const std::string kInvalidVolume = invalid("audio.volume");

const SettingsCase kCases[] = {
    {"AllKeys",
     "[window]\nwidth=1024\nheight=768\nrefresh_rate=144\nbrightness=1.5\nfullscreen=true\n"
     "[camera]\nfov=70\nnearZ=0.5\nfarZ=200\n",
     with([](Settings& s) {
         s.width = 1024, s.height = 768, s.refreshRate = 144, s.brightness = 1.5f;
         s.fullscreen = true, s.fov = 70.0f, s.nearZ = 0.5f, s.farZ = 200.0f;
     }),
     ""},
    {"HexAndOctal", "[window]\nwidth=0x400\nrefresh_rate=075\n",
     with([](Settings& s) { s.width = 1024, s.refreshRate = 61; }), ""},
    {"FullscreenYes", "[window]\nfullscreen=Yes\n", with([](Settings& s) { s.fullscreen = true; }),
     ""},
    {"FullscreenOn", "[window]\nfullscreen=on\n", with([](Settings& s) { s.fullscreen = true; }),
     ""},
    {"FullscreenTwoIsDefault", "[window]\nfullscreen=2\n", Settings{}, ""},
    {"NamesIgnoreCase", "[Camera]\nNEARZ=0.25\n", with([](Settings& s) { s.nearZ = 0.25f; }), ""},
    {"KeyBeforeSectionIgnored", "width=1024\n[window]\nheight=700\n",
     with([](Settings& s) { s.height = 700; }), ""},
    {"InlineComment", "[camera]\nfov=60 ; wider\n", with([](Settings& s) { s.fov = 60.0f; }), ""},
    {"DuplicateKeyTakesFirst", "[window]\nwidth=1024\nwidth=640\nfullscreen=yes\nfullscreen=yes\n",
     with([](Settings& s) { s.width = 1024; }), ""},
    {"WordForNumberIsDefault", "[window]\nwidth=wide\n", Settings{}, ""},
    {"SyntaxErrorLineSkipped", "[window]\nthis is not a pair\nheight=500\n",
     with([](Settings& s) { s.height = 500; }), ""},
    {"ZeroWidth", "[window]\nwidth=0\n", Settings{}, kInvalidWidth.c_str()},
    {"NegativeHeight", "[window]\nheight=-600\n", Settings{}, kInvalidHeight.c_str()},
    {"HugeWidth", "[window]\nwidth=16385\n", Settings{}, kInvalidWidth.c_str()},
    {"LargestWidthAccepted", "[window]\nwidth=16384\n", with([](Settings& s) { s.width = 16384; }),
     ""},
    {"FovZero", "[camera]\nfov=0\n", Settings{}, kInvalidFov.c_str()},
    {"FovStraight", "[camera]\nfov=180\n", Settings{}, kInvalidFov.c_str()},
    {"NearZeroOrBelow", "[camera]\nnearZ=0\n", Settings{}, kInvalidNear.c_str()},
    {"FarNotBeyondNear", "[camera]\nnearZ=5\nfarZ=5\n", with([](Settings& s) { s.nearZ = 5.0f; }),
     kInvalidFar.c_str()},
    {"NotFinite", "[camera]\nfov=nan\nfarZ=inf\n", Settings{},
     kInvalidFovAndFar.c_str()},
    {"NegativeBrightness", "[window]\nbrightness=-0.5\n", Settings{}, kInvalidBrightness.c_str()},
    {"Audio", "[audio]\nvolume=0.25\nenabled=no\n",
     with([](Settings& s) { s.volume = 0.25f, s.audioEnabled = false; }), ""},
    {"SilentVolume", "[audio]\nvolume=0\n", with([](Settings& s) { s.volume = 0.0f; }), ""},
    {"FullVolume", "[Audio]\nVOLUME=1\n", with([](Settings& s) { s.volume = 1.0f; }), ""},
    {"VolumeAboveOne", "[audio]\nvolume=1.5\n", Settings{}, kInvalidVolume.c_str()},
    {"VolumeNegative", "[audio]\nvolume=-0.1\n", Settings{}, kInvalidVolume.c_str()},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, MissingFileReportsAndUsesDefaults) {
    TempDir dir;
    std::string path = dir.file("missing.ini");
    testing::internal::CaptureStdout();
    Settings s = loadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Failed to load '" + path + "'. Using default values instead.\n");
    EXPECT_EQ(s.width, 800u);
    EXPECT_EQ(s.height, 600u);
    EXPECT_EQ(s.refreshRate, 60);
    EXPECT_EQ(s.brightness, 1.0f);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.fov, 45.0f);
    EXPECT_EQ(s.nearZ, 0.1f);
    EXPECT_EQ(s.farZ, 60.0f);
    EXPECT_EQ(s.volume, 0.8f);
    EXPECT_TRUE(s.audioEnabled);
}

TEST(SettingsFile, DefaultPathIsRelativeToTheWorkingDirectory) {
    TempDir dir;
    dir.write("assets/config.ini", "[window]\nwidth=1000\n");
    std::filesystem::create_directories(dir.path() / "build");
    ScopedChdir inBuild(dir.path() / "build");
    EXPECT_EQ(loadSettings().width, 1000u);
}

}  // namespace
