/*
 * Tests the settings loader. A table of single files checks every field and the exact text written
 * to standard output, with %s standing for the file's path. A second table layers the player's own
 * file over the shipped one and checks which value and which file name win. Further tests pick the
 * player's file from XDG_CONFIG_HOME, HOME or APPDATA, and 3000 generated files check that any
 * input yields settings in range and a finite projection matrix. Every report is a line beginning
 * "ERROR: ", and a bad value keeps the value held before it.
 */
#include "app/settings.h"

#include "support/test_util.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace {

struct SettingsCase {
    const char* name;
    std::string ini;
    Settings expected;
    std::string expectedOutput;  // everything written to stdout, %s standing for the file path
};

// Default settings with one change applied. The captureless lambdas in the tables convert to the
// function pointer it takes.
Settings with(void (*change)(Settings&)) {
    Settings s;
    change(s);
    return s;
}

// The report for a single refused value, still holding %s for the test to fill in.
std::string invalid(const char* key) {
    return std::string("ERROR: Invalid value for '") + key +
           "' in '%s'. Using default value instead.\n";
}

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFileTest : public testing::TestWithParam<SettingsCase> {};

// Writes the case's text to a file, loads it, replaces each %s in the expected output with the
// real path and compares the output and every field. Bindings are compared by name, so a failure
// shows key names and labels them with the action's key.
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
    EXPECT_EQ(s.samples, c.expected.samples);
    EXPECT_EQ(s.vsync, c.expected.vsync);
    EXPECT_EQ(s.maxFps, c.expected.maxFps);
    EXPECT_EQ(s.renderScale, c.expected.renderScale);
    EXPECT_EQ(s.fov, c.expected.fov);
    EXPECT_EQ(s.nearZ, c.expected.nearZ);
    EXPECT_EQ(s.farZ, c.expected.farZ);
    EXPECT_EQ(s.volume, c.expected.volume);
    EXPECT_EQ(s.audioEnabled, c.expected.audioEnabled);
    EXPECT_EQ(s.mouseSensitivity, c.expected.mouseSensitivity);
    EXPECT_EQ(s.invertY, c.expected.invertY);
    EXPECT_EQ(s.rawMouse, c.expected.rawMouse);
    for (const PlayerAction action : kBindableActions) {
        EXPECT_EQ(bindingName(s.controls.binding(action)),
                  bindingName(c.expected.controls.binding(action)))
            << actionKey(action);
    }
    EXPECT_EQ(s.controls.gamepad.deadZone, c.expected.controls.gamepad.deadZone);
    EXPECT_EQ(s.controls.gamepad.lookSpeed, c.expected.controls.gamepad.lookSpeed);
}

const std::string kInvalidWidth = invalid("window.width");
const std::string kInvalidHeight = invalid("window.height");
const std::string kInvalidFov = invalid("camera.fov");
const std::string kInvalidNear = invalid("camera.nearZ");
const std::string kInvalidFar = invalid("camera.farZ");
const std::string kInvalidBrightness = invalid("window.brightness");
// Two reports in the order the loader writes them, the field of view before the far plane.
const std::string kInvalidFovAndFar = kInvalidFov + kInvalidFar;
const std::string kInvalidNearAndFar = kInvalidNear + kInvalidFar;
const std::string kInvalidRefresh = invalid("window.refresh_rate");
const std::string kInvalidSensitivity = invalid("camera.sensitivity");
const std::string kInvalidInvertY = invalid("camera.invert_y");
// A key given twice is reported with its first and its last line, and the last line's value is
// used.
std::string kRepeated(const char* key, int earlier, int later) {
    return std::string("ERROR: '") + key + "' in '%s' is given on line " + std::to_string(earlier) +
           " and again on line " + std::to_string(later) + ". Using line " + std::to_string(later) +
           ".\n";
}
// Line 2 is 208 characters: a comment of 199, then "fov = 170".
const std::string kLongComment = "[camera]\n; " + std::string(197, 'x') + "fov = 170\nnearZ=0.1\n";
const std::string kLongLine =
    "ERROR: Line 2 of '%s' is too long (over 199 characters) and is ignored.\n";
// A setting of exactly 199 characters with its comment, CR LF line ends.
const std::string kLongestLine = "[camera]\r\nfov = 60 ; " + std::string(188, 'x') + "\r\n";
const std::string kInvalidVolume = invalid("audio.volume");
const std::string kInvalidSamples = invalid("window.samples");
const std::string kInvalidMaxFps = invalid("window.max_fps");
const std::string kInvalidVsync = invalid("window.vsync");
const std::string kInvalidRenderScale = invalid("window.render_scale");
// One line for a file that is not text. Every default is used, and nothing in the file is read.
const std::string kNotText =
    "ERROR: '%s' is not a text settings file. Using default values instead.\n";

// Old Mac line ends, CR alone; line 6 is 202 characters.
const std::string kOldMacLineEnds = "[window]\rwidth=1024\rheight=700\r[camera]\rfov=60\r; " +
                                    std::string(200, 'x') + "\rnearZ=0.5\r";
const std::string kLongLine6 =
    "ERROR: Line 6 of '%s' is too long (over 199 characters) and is ignored.\n";
// Each of CR LF, CR and LF ends one line; line 4 is 202 characters.
const std::string kMixedLineEnds =
    "[camera]\r\nfov=60\rnearZ=0.5\n; " + std::string(200, 'x') + "\r\nfarZ=80\r";
const std::string kLongLine4 =
    "ERROR: Line 4 of '%s' is too long (over 199 characters) and is ignored.\n";
// A byte order mark before a first line of 199 characters.
const std::string kBomBeforeLongestLine =
    "\xEF\xBB\xBF[camera] ; " + std::string(188, 'x') + "\nfov=60\n";

// `text` (ASCII) in UTF-16, each character two bytes.
std::string utf16(const std::string& text, bool littleEndian) {
    std::string out;
    for (char c : text) {
        // A zero byte after each ASCII character for little-endian order and before it for
        // big-endian. These zero bytes are what mark the file as not text.
        out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return out;
}
// With and without a byte order mark, in either byte order, the file is refused as not text.
const std::string kUtf16LittleEndianWithBom =
    "\xFF\xFE" + utf16("[window]\r\nwidth=1024\r\n", true);
const std::string kUtf16BigEndianWithBom = "\xFE\xFF" + utf16("[window]\r\nwidth=1024\r\n", false);
const std::string kUtf16LittleEndian = utf16("[window]\nwidth=1024\n", true);
const std::string kUtf16BigEndian = utf16("[window]\nwidth=1024\n", false);

std::string randomBytes(unsigned seed, size_t count) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out;
    for (size_t i = 0; i < count; ++i) out += static_cast<char>(byte(random));
    return out;
}

// Integers take C prefixes: 0x400 is 1024 and 075 is octal 61, while 08 is refused as octal
// holding a digit 8. Values of the wrong kind of word are dropped silently, but a value that
// starts like a number and is malformed or out of range is reported. In each case the earlier
// value stays.
const SettingsCase kCases[] = {
    {"AllKeys",
     "[window]\nwidth=1024\nheight=768\nrefresh_rate=144\nbrightness=1.5\nfullscreen=true\n"
     "[camera]\nfov=70\nnearZ=0.5\nfarZ=200\n",
     with([](Settings& s) {
         // Every key in the window and camera sections at once, all in range.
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
    // A word that is no boolean is reported for every boolean key, which keeps its default.
    {"FullscreenTwoIsReported", "[window]\nfullscreen=2\n", Settings{},
     invalid("window.fullscreen").c_str()},
    {"FullscreenMisspeltIsReported", "[window]\nfullscreen=ture\n", Settings{},
     invalid("window.fullscreen").c_str()},
    {"AudioEnabledMisspeltIsReported", "[audio]\nenabled=flase\n", Settings{},
     invalid("audio.enabled").c_str()},
    {"InvertYMisspeltIsReported", "[camera]\ninvert_y=ture\n", Settings{},
     invalid("camera.invert_y").c_str()},
    {"EmptyFlagsKeepTheirDefaultsSilently",
     "[window]\nfullscreen =\n[audio]\nenabled = ; none\n[camera]\ninvert_y=\n", Settings{}, ""},
    {"NamesIgnoreCase", "[Camera]\nNEARZ=0.25\n", with([](Settings& s) { s.nearZ = 0.25f; }), ""},
    {"KeyBeforeSectionIgnored", "width=1024\n[window]\nheight=700\n",
     with([](Settings& s) { s.height = 700; }), ""},
    {"InlineComment", "[camera]\nfov=60 ; wider\n", with([](Settings& s) { s.fov = 60.0f; }), ""},
    // One rule for every key given twice: it is named with both lines, and the later line wins.
    {"RepeatedNumberTakesTheLaterLine", "[window]\nwidth=1024\nwidth=640\n",
     with([](Settings& s) { s.width = 640; }), kRepeated("window.width", 2, 3).c_str()},
    {"RepeatedFlagTakesTheLaterLine", "[window]\nfullscreen=yes\nfullscreen=yes\n",
     with([](Settings& s) { s.fullscreen = true; }), kRepeated("window.fullscreen", 2, 3).c_str()},
    {"RepeatedInvertYTakesTheLaterLine", "[camera]\ninvert_y=false\ninvert_y=true\n",
     with([](Settings& s) { s.invertY = true; }), kRepeated("camera.invert_y", 2, 3).c_str()},
    {"KeyRepeatedInARepeatedSection",
     "[window]\nfullscreen = true\n[camera]\nfov = 50\n[Window]\nFullscreen = false\n",
     with([](Settings& s) { s.fov = 50.0f; }), kRepeated("window.fullscreen", 2, 6).c_str()},
    {"KeyGivenThreeTimesNamesTheFirstAndTheLast",
     "[audio]\nvolume = 0.1\nvolume = 0.2\n[audio]\nvolume = 0.3\n",
     with([](Settings& s) { s.volume = 0.3f; }), kRepeated("audio.volume", 2, 5).c_str()},
    {"RepeatedKeysLaterBadLineKeepsTheDefault", "[camera]\nfov = 60\nfov = 60deg\n", Settings{},
     (kRepeated("camera.fov", 2, 3) + kInvalidFov).c_str()},
    // A number counts only whole: the getters alone would take "1e3" as 1 and "60fps" as 60.
    {"WordForNumberIsDefault", "[window]\nwidth=wide\n", Settings{}, ""},
    {"EmptyValuesAreDefaults", "[window]\nwidth =\n[camera]\nfov = ; none\n", Settings{}, ""},
    {"IntegerInExponentForm", "[window]\nwidth=1e3\n", Settings{}, kInvalidWidth.c_str()},
    {"IntegerWithThousandsComma", "[window]\nwidth = 1,024\n", Settings{}, kInvalidWidth.c_str()},
    {"IntegerWithUnit", "[window]\nrefresh_rate = 60fps\n", Settings{}, kInvalidRefresh.c_str()},
    {"IntegerWithDecimalPoint", "[window]\nheight = 768.0\n", Settings{}, kInvalidHeight.c_str()},
    {"OctalWithDecimalDigit", "[window]\nrefresh_rate = 08\n", Settings{}, kInvalidRefresh.c_str()},
    {"HexWithTail", "[window]\nwidth = 0x400px\n", Settings{}, kInvalidWidth.c_str()},
    {"HexAndOctalWithBlanksAndComments", "[window]\nwidth = 0x400 \t; hex\nrefresh_rate = 075\t\n",
     with([](Settings& s) { s.width = 1024, s.refreshRate = 61; }), ""},
    {"RealWithUnit", "[camera]\nfov = 60deg\n", Settings{}, kInvalidFov.c_str()},
    {"RealWithTail", "[window]\nbrightness = 1.0x\n", Settings{}, kInvalidBrightness.c_str()},
    {"RealInExponentForm", "[window]\nbrightness = 15e-1\n",
     with([](Settings& s) { s.brightness = 1.5f; }), ""},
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
    {"NotFinite", "[camera]\nfov=nan\nfarZ=inf\n", Settings{}, kInvalidFovAndFar.c_str()},
    {"NegativeBrightness", "[window]\nbrightness=-0.5\n", Settings{}, kInvalidBrightness.c_str()},
    // A field of view this narrow overflows the projection.
    {"FovTooNarrow", "[camera]\nfov=1e-30\n", Settings{}, kInvalidFov.c_str()},
    // The planes as a pair: a bad pair names the keys the file gave and takes both defaults.
    {"NearOnlyBeyondDefaultFar", "[camera]\nnearZ=100\n", Settings{}, kInvalidNear.c_str()},
    {"NearBeyondFar", "[camera]\nnearZ=70\nfarZ=50\n", Settings{}, kInvalidNearAndFar.c_str()},
    {"FarNotBeyondNear", "[camera]\nnearZ=5\nfarZ=5\n", Settings{}, kInvalidNearAndFar.c_str()},
    {"NearJustShortOfDefaultFar", "[camera]\nnearZ=59.9\n",
     with([](Settings& s) { s.nearZ = 59.9f; }), ""},
    {"FarOnlyShortOfDefaultNear", "[camera]\nfarZ=0.05\n", Settings{}, kInvalidFar.c_str()},
    {"NearReportedAloneThenFarShortOfDefaultNear", "[camera]\nnearZ=0\nfarZ=0.05\n", Settings{},
     kInvalidNearAndFar.c_str()},
    {"UnreadableNearThenFarShortOfDefaultNear", "[camera]\nnearZ=close\nfarZ=0.05\n", Settings{},
     kInvalidFar.c_str()},
    {"FarOverflowsProjection", "[camera]\nfarZ=9e36\n", Settings{}, kInvalidFar.c_str()},
    {"FarBeyondLimit", "[camera]\nnearZ=1\nfarZ=100001\n",
     with([](Settings& s) { s.nearZ = 1.0f; }), kInvalidFar.c_str()},
    {"WidestPlanesAccepted", "[camera]\nnearZ=0.01\nfarZ=100000\n",
     with([](Settings& s) { s.nearZ = 0.01f, s.farZ = 100000.0f; }), ""},
    {"DepthRatioTooWide", "[camera]\nnearZ=0.000001\n", Settings{}, kInvalidNear.c_str()},
    // Planes too small to draw anything but the sky.
    {"NearAndFarTiny", "[camera]\nnearZ=1e-45\nfarZ=1e-40\n", Settings{},
     kInvalidNearAndFar.c_str()},
    {"NearBelowLimit", "[camera]\nnearZ=0.00009\nfarZ=1\n",
     with([](Settings& s) { s.farZ = 1.0f; }), kInvalidNear.c_str()},
    {"FarBelowLimit", "[camera]\nnearZ=0.0001\nfarZ=0.09\n",
     with([](Settings& s) { s.nearZ = 0.0001f; }), kInvalidFar.c_str()},
    {"SmallestPlanesAccepted", "[camera]\nnearZ=0.0001\nfarZ=0.1\n",
     with([](Settings& s) { s.nearZ = 0.0001f, s.farZ = 0.1f; }), ""},
    // Refresh rates: 0 is the monitor's own.
    {"RefreshRateNegative", "[window]\nrefresh_rate=-5\n", Settings{}, kInvalidRefresh.c_str()},
    {"RefreshRateBeyondInt", "[window]\nrefresh_rate=3105329256\n", Settings{},
     kInvalidRefresh.c_str()},
    {"RefreshRateAboveLimit", "[window]\nrefresh_rate=1001\n", Settings{}, kInvalidRefresh.c_str()},
    {"RefreshRateMonitorsOwn", "[window]\nrefresh_rate=0\n",
     with([](Settings& s) { s.refreshRate = 0; }), ""},
    {"RefreshRateLimit", "[window]\nrefresh_rate=1000\n",
     with([](Settings& s) { s.refreshRate = 1000; }), ""},
    // The reader holds 199 characters a line; the tail of a longer one must not become a setting.
    {"LongCommentTailIgnored", kLongComment.c_str(), Settings{}, kLongLine.c_str()},
    {"LongestLineRead", kLongestLine.c_str(), with([](Settings& s) { s.fov = 60.0f; }), ""},
    {"OldMacLineEnds", kOldMacLineEnds,
     with([](Settings& s) { s.width = 1024, s.height = 700, s.fov = 60.0f, s.nearZ = 0.5f; }),
     kLongLine6.c_str()},
    {"MixedLineEnds", kMixedLineEnds,
     with([](Settings& s) { s.fov = 60.0f, s.nearZ = 0.5f, s.farZ = 80.0f; }), kLongLine4.c_str()},
    // Text in UTF-8 with or without its byte order mark, or in another encoding that keeps ASCII.
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[window]\nwidth=1024\n",
     with([](Settings& s) { s.width = 1024; }), ""},
    {"Utf8ByteOrderMarkNotCountedInLength", kBomBeforeLongestLine,
     with([](Settings& s) { s.fov = 60.0f; }), ""},
    {"Utf8Comments",
     "; \xC3\xA9"
     "cran \xE5\x85\xA8\xE7\x94\xBB\xE9\x9D\xA2 "
     "\xD0\xAD\xD0\xBA\xD1\x80\xD0\xB0\xD0\xBD\n"
     "[window]\nfullscreen=yes ; \xF0\x9F\x96\xA5\n",
     with([](Settings& s) { s.fullscreen = true; }), ""},
    {"Latin1Comment",
     "; plein \xE9"
     "cran\n[window]\nwidth=1024\n",
     with([](Settings& s) { s.width = 1024; }), ""},
    {"DosEndOfFileMark", "[window]\r\nwidth=1024\r\n\x1A",
     with([](Settings& s) { s.width = 1024; }), ""},
    // Anything else is not a settings file at all: one line, and every default.
    {"Utf16LittleEndianWithBom", kUtf16LittleEndianWithBom, Settings{}, kNotText.c_str()},
    {"Utf16BigEndianWithBom", kUtf16BigEndianWithBom, Settings{}, kNotText.c_str()},
    {"Utf16LittleEndianWithoutBom", kUtf16LittleEndian, Settings{}, kNotText.c_str()},
    {"Utf16BigEndianWithoutBom", kUtf16BigEndian, Settings{}, kNotText.c_str()},
    {"NulByte", std::string("[window]\nwidth=1024\0 junk\nheight=700\n", 37), Settings{},
     kNotText.c_str()},
    {"ControlBytes", "[window]\nwidth=1024\n\x1B[0m\x01\n", Settings{}, kNotText.c_str()},
    {"RandomBytes", randomBytes(7, 4096), Settings{}, kNotText.c_str()},
    {"Audio", "[audio]\nvolume=0.25\nenabled=no\n",
     with([](Settings& s) { s.volume = 0.25f, s.audioEnabled = false; }), ""},
    {"SilentVolume", "[audio]\nvolume=0\n", with([](Settings& s) { s.volume = 0.0f; }), ""},
    {"FullVolume", "[Audio]\nVOLUME=1\n", with([](Settings& s) { s.volume = 1.0f; }), ""},
    {"VolumeAboveOne", "[audio]\nvolume=1.5\n", Settings{}, kInvalidVolume.c_str()},
    {"VolumeNegative", "[audio]\nvolume=-0.1\n", Settings{}, kInvalidVolume.c_str()},
    // The window's samples per pixel: what drivers offer.
    {"NoSamples", "[window]\nsamples=0\n", with([](Settings& s) { s.samples = 0; }), ""},
    {"EightSamples", "[window]\nsamples = 8\n", with([](Settings& s) { s.samples = 8; }), ""},
    {"ThreeSamples", "[window]\nsamples=3\n", Settings{}, kInvalidSamples.c_str()},
    {"NegativeSamples", "[window]\nsamples=-4\n", Settings{}, kInvalidSamples.c_str()},
    {"SixteenSamples", "[window]\nsamples=16\n", Settings{}, kInvalidSamples.c_str()},
    // V-sync a boolean; the frame cap 0 (none) or 30 to 500 frames a second.
    {"VsyncOffAndLowestCap", "[window]\nvsync=off\nmax_fps=30\n",
     with([](Settings& s) { s.vsync = false, s.maxFps = 30; }), ""},
    {"HighestCap", "[window]\nmax_fps = 500\n", with([](Settings& s) { s.maxFps = 500; }), ""},
    {"NoCap", "[window]\nmax_fps=0\n", Settings{}, ""},
    {"VsyncNotAFlag", "[window]\nvsync=sometimes\n", Settings{}, kInvalidVsync.c_str()},
    {"CapBelowThirty", "[window]\nmax_fps=29\n", Settings{}, kInvalidMaxFps.c_str()},
    {"CapAboveFiveHundred", "[window]\nmax_fps=501\n", Settings{}, kInvalidMaxFps.c_str()},
    {"NegativeCap", "[window]\nmax_fps=-60\n", Settings{}, kInvalidMaxFps.c_str()},
    {"CapWithATail", "[window]\nmax_fps=60fps\n", Settings{}, kInvalidMaxFps.c_str()},
    // The render scale: half the window's pixels each way to all of them.
    {"RenderScaleHalf", "[window]\nrender_scale = 0.5\n",
     with([](Settings& s) { s.renderScale = 0.5f; }), ""},
    {"RenderScaleStep", "[WINDOW]\nRender_Scale=0.65\n",
     with([](Settings& s) { s.renderScale = 0.65f; }), ""},
    {"RenderScaleWhole", "[window]\nrender_scale=1\n", Settings{}, ""},
    {"RenderScaleBelowHalf", "[window]\nrender_scale=0.49\n", Settings{},
     kInvalidRenderScale.c_str()},
    {"RenderScaleAboveOne", "[window]\nrender_scale=1.01\n", Settings{},
     kInvalidRenderScale.c_str()},
    {"RenderScaleZero", "[window]\nrender_scale=0\n", Settings{}, kInvalidRenderScale.c_str()},
    {"RenderScaleNegative", "[window]\nrender_scale=-0.75\n", Settings{},
     kInvalidRenderScale.c_str()},
    {"RenderScaleInPercent", "[window]\nrender_scale=75%\n", Settings{},
     kInvalidRenderScale.c_str()},
    {"RenderScaleNotFinite", "[window]\nrender_scale=nan\n", Settings{},
     kInvalidRenderScale.c_str()},
    {"RenderScaleWordIsDefault", "[window]\nrender_scale=half\n", Settings{}, ""},
    // Mouse: degrees per pixel above 0 and up to 10; invert_y a boolean, anything else reported.
    {"MouseSettings", "[camera]\nsensitivity=0.25\ninvert_y=true\n",
     with([](Settings& s) { s.mouseSensitivity = 0.25f, s.invertY = true; }), ""},
    {"SensitivityLimit", "[camera]\nsensitivity=10\ninvert_y=off\n",
     with([](Settings& s) { s.mouseSensitivity = 10.0f; }), ""},
    {"SensitivityZero", "[camera]\nsensitivity=0\n", Settings{}, kInvalidSensitivity.c_str()},
    {"SensitivityNegative", "[camera]\nsensitivity=-0.1\n", Settings{},
     kInvalidSensitivity.c_str()},
    {"SensitivityAboveLimit", "[camera]\nsensitivity=10.5\n", Settings{},
     kInvalidSensitivity.c_str()},
    {"SensitivityNotFinite", "[camera]\nsensitivity=inf\n", Settings{},
     kInvalidSensitivity.c_str()},
    {"SensitivityWordIsDefault", "[camera]\nsensitivity=fast\n", Settings{}, ""},
    {"SensitivityTiny", "[camera]\nsensitivity=1e-45\n", Settings{}, kInvalidSensitivity.c_str()},
    {"SensitivityBelowLimit", "[camera]\nsensitivity=0.0009\n", Settings{},
     kInvalidSensitivity.c_str()},
    {"SensitivityLowerLimit", "[camera]\nsensitivity=0.001\n",
     with([](Settings& s) { s.mouseSensitivity = 0.001f; }), ""},
    {"InvertYYes", "[Camera]\nINVERT_Y=Yes\n", with([](Settings& s) { s.invertY = true; }), ""},
    {"InvertYUnknownWord", "[camera]\ninvert_y=upside\n", Settings{}, kInvalidInvertY.c_str()},
    {"InvertYTwo", "[camera]\ninvert_y=2\n", Settings{}, kInvalidInvertY.c_str()},
    {"MouseKeysInWindowSectionIgnored", "[window]\nsensitivity=0.5\ninvert_y=true\n", Settings{},
     ""},
    {"RawMouseOff", "[camera]\nraw_mouse=off\n", with([](Settings& s) { s.rawMouse = false; }), ""},
    {"RawMouseNotAFlag", "[camera]\nraw_mouse=ture\n", Settings{}, invalid("camera.raw_mouse")},
    // Controls: key names in any letter case; a name the game does not know, and a key given to
    // a second action, keep that action's key and are named.
    {"ControlsRebound",
     "[controls]\nforward = up\nback=Down\nleft = Left\nright = RIGHT\nfire = Space\n"
     "pause = Tab\nplay_again = Enter\nphysics_view = F12\nquit = mouse_middle\n",
     with([](Settings& s) {
         // The names follow the order of the case's text, which the loop takes as the order of
         // bindings, so the i-th name is the i-th action's key. Each name is known, which is why
         // the optional is dereferenced.
         const char* names[] = {"Up",  "Down",  "Left", "Right",       "Space",
                                "Tab", "Enter", "F12",  "mouse_middle"};
         for (size_t i = 0; i < kBindableActionCount; ++i)
             s.controls.bindings[i] = *bindingFromName(names[i]);
     }),
     ""},
    {"ControlsUnknownName", "[controls]\nforward = Q2\nfire = mouse_left\n", Settings{},
     "ERROR: Unknown key 'Q2' for 'controls.forward' in '%s'. Using default value instead.\n"},
    {"ControlsKeyTwice", "[controls]\nforward = Z\nfire = Z\n",
     with([](Settings& s) { s.controls.bind(PlayerAction::Forward, *bindingFromName("Z")); }),
     "ERROR: 'Z' is bound to both 'controls.forward' and 'controls.fire' in '%s'. "
     "'controls.fire' keeps 'mouse_left'.\n"},
    // Walking forward with S takes back's own key: back is left without one, and says so.
    {"ControlsKeyOfALaterDefault", "[controls]\nforward = S\n", with([](Settings& s) {
         s.controls.bind(PlayerAction::Forward, *bindingFromName("S"));
         // The empty Binding is the "left without a key" of the report.
         s.controls.bind(PlayerAction::Back, Binding{});
     }),
     "ERROR: 'S' is bound to both 'controls.forward' and 'controls.back' in '%s'. "
     "'controls.back' is left without a key.\n"},
    {"GamepadSettings", "[controls]\ngamepad_dead_zone = 0.3\ngamepad_look_speed = 90\n",
     with([](Settings& s) {
         // Values the loader accepts. 0.95 for the dead zone and 5 for the look speed are refused
         // in the cases below.
         s.controls.gamepad.deadZone = 0.3f;
         s.controls.gamepad.lookSpeed = 90.0f;
     }),
     ""},
    {"GamepadDeadZoneTooWide", "[controls]\ngamepad_dead_zone = 0.95\n", Settings{},
     invalid("controls.gamepad_dead_zone")},
    {"GamepadLookSpeedTooSlow", "[controls]\ngamepad_look_speed = 5\n", Settings{},
     invalid("controls.gamepad_look_speed")},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file gives one line and these defaults, the values that Settings{} stands for
// throughout the tables.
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
    EXPECT_EQ(s.mouseSensitivity, 0.1f);
    EXPECT_FALSE(s.invertY);
}

// A folder at the path cannot be read as a file and gets the same line as a missing one.
TEST(SettingsFile, FolderInPlaceOfTheFileIsReportedAsMissing) {
    TempDir dir;
    std::string path = dir.file("config.ini");
    std::filesystem::create_directory(path);
    testing::internal::CaptureStdout();
    Settings s = loadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Failed to load '" + path + "'. Using default values instead.\n");
    EXPECT_EQ(s.width, 800u);
}

// Settings files made of the keys the game reads, in any case, with values of every kind: the
// numbers it takes, numbers far out of range, words, NaN and infinity, over-long lines, stray
// bytes. Whatever the file holds, the result must draw a usable picture.
std::string generatedSettingsFile(std::mt19937& random) {
    // The names are mixed in letter case, so matching them must ignore case. "sensitivity" and
    // "invert_y" can also land under [window], where the reader ignores them.
    const char* const keys[] = {
        "width", "height", "refresh_rate", "brightness",  "fullscreen", "fov",         "nearZ",
        "farZ",  "Width",  "NEARZ",        "sensitivity", "invert_y",   "render_scale"};
    // The list includes "[]", an empty section name, and "[audio", which lacks its closing
    // bracket.
    const char* const sections[] = {"[window]", "[camera]", "[Camera]", "[WINDOW]", "[]", "[audio"};
    // The words cover the edge values: NaN and infinities of both signs, boolean words, hex and
    // octal, empty, an exponent far beyond a double, negative zero, a bare "0x", an inline comment
    // and a number beyond int.
    const char* const words[] = {"nan",   "-nan",  "inf", "-inf",     "yes",
                                 "off",   "0x400", "075", "",         "wide",
                                 "1e999", "-0",    "0x",  "2 ; note", "3105329256"};
    auto pick = [&random](auto& list) {
        return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)];
    };
    // Mantissas from -10 to 10 with exponents from -45 to 45, printed with nine significant
    // digits. This reaches past float underflow and overflow, for example "-3.14159265e-41".
    auto number = [&random]() {
        std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
        std::uniform_int_distribution<int> exponent(-45, 45);
        char text[64];
        std::snprintf(text, sizeof text, "%.9ge%d", mantissa(random), exponent(random));
        return std::string(text);
    };
    std::string file;
    // From 0 to 14 lines, so an empty file is also tried.
    const int lines = std::uniform_int_distribution<int>(0, 14)(random);
    for (int i = 0; i < lines; ++i) {
        // Out of ten draws, one each gives a section, a word value, a whole number, an over-long
        // comment and random bytes, and the other five give a real number, a share of one half.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
                file += pick(sections);
                break;
            case 1:
                file += std::string(pick(keys)) + " = " + pick(words);
                break;
            case 2:
                file +=
                    std::string(pick(keys)) + "=" +
                    std::to_string(std::uniform_int_distribution<long>(-100000, 100000)(random));
                break;
            case 3:
                // 150 to 260 characters of comment push most of these lines past 199, so the key
                // and value on their tail must never be read as a setting.
                file += "; " +
                        std::string(std::uniform_int_distribution<size_t>(150, 260)(random), 'x') +
                        pick(keys) + "=" + number();
                break;
            case 4: {
                std::uniform_int_distribution<int> byte(0, 255);
                // byte % 40 gives from 0 to 39 random bytes, which can include NULs and control
                // bytes that make the whole file not text.
                for (int n = byte(random) % 40; n > 0; --n) file += static_cast<char>(byte(random));
                break;
            }
            default:
                // Odd lines use " : " and even lines use "=" between key and value.
                file += std::string(pick(keys)) + (i % 2 ? " : " : "=") + number();
                break;
        }
        // Lines where i % 3 is 0 end in CR LF and the rest in LF, so both kinds of line end appear
        // in one file.
        file += (i % 3 == 0) ? "\r\n" : "\n";
    }
    return file;
}

TEST(SettingsFile, AnyGeneratedFileGivesUsableSettings) {
    // A fixed seed makes each of the 3000 rounds repeatable.
    std::mt19937 random(20261215);
    TempDir dir;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = generatedSettingsFile(random);
        const std::string path = dir.write("config.ini", text);
        testing::internal::CaptureStdout();
        const Settings s = loadSettings(path);
        const std::string output = testing::internal::GetCapturedStdout();
        // Failures then show the round and the full text of its file.
        SCOPED_TRACE("round " + std::to_string(round) + ":\n" + text);

        // Every field must fall in its accepted range, whatever the file held.
        EXPECT_GE(s.width, 1u);
        EXPECT_LE(s.width, 16384u);
        EXPECT_GE(s.height, 1u);
        EXPECT_LE(s.height, 16384u);
        EXPECT_TRUE(s.refreshRate >= 0 && s.refreshRate <= 1000) << s.refreshRate;
        EXPECT_TRUE(std::isfinite(s.brightness) && s.brightness >= 0.0f) << s.brightness;
        EXPECT_TRUE(s.renderScale >= 0.5f && s.renderScale <= 1.0f) << s.renderScale;
        EXPECT_TRUE(s.fov > 0.0f && s.fov < 180.0f) << s.fov;
        EXPECT_TRUE(s.nearZ > 0.0f && s.nearZ < s.farZ) << s.nearZ << " " << s.farZ;
        EXPECT_TRUE(s.mouseSensitivity > 0.0f && s.mouseSensitivity <= 10.0f) << s.mouseSensitivity;
        // Built the way a renderer would build it from these values. Any NaN or infinity in it
        // would mean the loader let through a value that breaks the picture.
        const glm::mat4 projection = glm::perspective(
            glm::radians(s.fov), static_cast<float>(s.width) / static_cast<float>(s.height),
            s.nearZ, s.farZ);
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                ASSERT_TRUE(std::isfinite(projection[column][row]));
            }
        }
        // Only the game's own report lines.
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            // rfind with position 0 checks only for a prefix, so every output line must begin with
            // "ERROR: ".
            ASSERT_EQ(line.rfind("ERROR: ", 0), 0u) << line;
        }
        // Stops at the first failing round, so one fault does not repeat through all 3000.
        if (HasFailure())
            break;
    }
}

// Run from dir/build, loadSettings() with no argument reads dir/assets/config.ini.
TEST(SettingsFile, DefaultPathIsRelativeToTheWorkingDirectory) {
    TempDir dir;
    dir.write("assets/config.ini", "[window]\nwidth=1000\n");
    std::filesystem::create_directories(dir.path() / "build");
    ScopedChdir inBuild(dir.path() / "build");
    EXPECT_EQ(loadSettings().width, 1000u);
}

// The player's own file is read over the shipped one. What stands at each path: the text of a
// file, or one of the markers below.
const char* const kNothing = nullptr;
// place compares these markers by address, not by text, so each is told apart from a file's
// contents only by pointer identity.
const char* const kFolder = "<folder>";
const char* const kPipe = "<named pipe>";
const char* const kNoReading = "<file nobody may read>";
const char* const kLinkLoop = "<link to itself>";
const char* const kLinkToNothing = "<link to a missing file>";

struct TwoFileCase {
    const char* name;
    const char* shipped;
    const char* player;
    Settings expected;
    const char* expectedOutput;   // %s is the shipped file's path, %p the player's
    const char* sizeFrom = "%s";  // the file a fitted window names
};

void PrintTo(const TwoFileCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerSettingsTest : public testing::TestWithParam<TwoFileCase> {};

// `what` is either a marker or the text of a file. A link loop is a symlink to itself, a dangling
// link points at the path plus ".gone", and the unreadable file is written first and then stripped
// of all permissions.
void place(const TempDir& dir, const std::string& name, const char* what) {
    const std::string path = dir.file(name);
    if (what == kNothing) {
        return;
    } else if (what == kFolder) {
        std::filesystem::create_directories(path);
    } else if (what == kPipe) {
        ASSERT_TRUE(makeNamedPipe(path));
    } else if (what == kLinkLoop) {
        std::filesystem::create_symlink(path, path);
    } else if (what == kLinkToNothing) {
        std::filesystem::create_symlink(path + ".gone", path);
    } else if (what == kNoReading) {
        dir.write(name, "[camera]\nfov = 70\n");
        std::filesystem::permissions(path, std::filesystem::perms::none);
    } else {
        dir.write(name, what);
    }
}

// Layouts the platform cannot make, or that root can read anyway, are skipped. The test then
// places both files, loads them together and compares the output, with %s for the shipped path and
// %p for the player's, as well as the fields and the file whose size the window takes.
TEST_P(PlayerSettingsTest, PlayersKeysWinAndItsFaultsNameIt) {
    const TwoFileCase& c = GetParam();
    if (c.player == kNoReading && runningAsRoot()) {
        GTEST_SKIP() << "root reads any file";
    }
    if (kWindows && c.player == kNoReading)
        GTEST_SKIP() << kNoPosixPermissions;
    if (kWindows && c.player == kPipe)
        GTEST_SKIP() << kNoNamedPipes;
    if (kWindows && (c.player == kLinkLoop || c.player == kLinkToNothing))
        GTEST_SKIP() << kNoLinks;
    TempDir dir;
    place(dir, "shipped.ini", c.shipped);
    std::filesystem::create_directories(dir.path() / "kelvarn");
    place(dir, "kelvarn/config.ini", c.player);
    const std::string shipped = dir.file("shipped.ini");
    const std::string player = dir.file("kelvarn/config.ini");

    testing::internal::CaptureStdout();
    // The shipped file is read first and the player's keys override it key by key.
    const Settings s = loadSettings(shipped, player);
    const std::string output = testing::internal::GetCapturedStdout();

    const auto paths = [&](std::string text) {
        for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, shipped);
        for (size_t at; (at = text.find("%p")) != std::string::npos;) text.replace(at, 2, player);
        return text;
    };
    EXPECT_EQ(output, paths(c.expectedOutput));
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.fov, c.expected.fov);
    EXPECT_EQ(s.nearZ, c.expected.nearZ);
    EXPECT_EQ(s.farZ, c.expected.farZ);
    EXPECT_EQ(s.mouseSensitivity, c.expected.mouseSensitivity);
    EXPECT_EQ(s.invertY, c.expected.invertY);
    EXPECT_EQ(s.volume, c.expected.volume);
    EXPECT_EQ(s.fullscreen, c.expected.fullscreen);
    // The cases name the player's file here whenever it holds a width or height key, even one
    // whose value is refused or unreadable.
    EXPECT_EQ(s.windowSizeFile, paths(c.sizeFrom));
}

// Sets width 1024, height 768, fov 50 and farZ 80. shippedWith repeats these values.
const char* const kShipped =
    "[window]\nwidth = 1024\nheight = 768\n[camera]\nfov = 50\nfarZ = 80\n";

// The values kShipped gives, then `change`.
Settings shippedWith(void (*change)(Settings&)) {
    Settings s;
    s.width = 1024, s.height = 768, s.fov = 50.0f, s.farZ = 80.0f;
    change(s);
    return s;
}
// Leaves the shipped values unchanged, for cases where nothing in the player's file may win.
void asShipped(Settings&) {}

// A missing player file is quiet, but a missing shipped file, a folder, a pipe, an unreadable file
// or a link loop at the player's path each give one line. A dangling link is quiet. A refused
// player value keeps the shipped one and not the built-in default, although the report says
// "default value". A repeated key names the player's file.
const TwoFileCase kTwoFileCases[] = {
    {"ShippedOnly", kShipped, kNothing, shippedWith(asShipped), ""},
    {"PlayersOnly", kNothing, "[camera]\nfov = 70\n[window]\nheight = 500\n",
     with([](Settings& s) { s.fov = 70.0f, s.height = 500; }),
     "ERROR: Failed to load '%s'. Using default values instead.\n", "%p"},
    {"PlayerWinsKeyByKey", kShipped, "[CAMERA]\nFOV = 70\nsensitivity = 0.3\n",
     shippedWith([](Settings& s) { s.fov = 70.0f, s.mouseSensitivity = 0.3f; }), ""},
    {"PlayersBadValueKeepsShipped", kShipped, "[camera]\nfov = 500\n[audio]\nvolume = 0.5\n",
     shippedWith([](Settings& s) { s.volume = 0.5f; }),
     "ERROR: Invalid value for 'camera.fov' in '%p'. Using default value instead.\n"},
    {"PlayersUnreadableNumberKeepsShipped", kShipped, "[window]\nwidth = wide\n",
     shippedWith(asShipped), "", "%p"},
    {"PlayersNumberWithTailKeepsShipped", kShipped,
     "[window]\nwidth = 1e3\n[camera]\nfov = 60deg\n", shippedWith(asShipped),
     "ERROR: Invalid value for 'window.width' in '%p'. Using default value instead.\n"
     "ERROR: Invalid value for 'camera.fov' in '%p'. Using default value instead.\n",
     "%p"},
    {"PlayersOldMacLineEnds", kShipped, "[camera]\rfov = 70\rsensitivity = 0.3\r",
     shippedWith([](Settings& s) { s.fov = 70.0f, s.mouseSensitivity = 0.3f; }), ""},
    {"PlayersNotTextKeepsShipped", kShipped, kUtf16LittleEndianWithBom.c_str(),
     shippedWith(asShipped),
     "ERROR: '%p' is not a text settings file. Using default values instead.\n"},
    // The planes are a pair across the two files: the player's near plane meets the shipped far.
    {"PlayersNearBeyondShippedFar", kShipped, "[camera]\nnearZ = 90\n", shippedWith(asShipped),
     "ERROR: Invalid value for 'camera.nearZ' in '%p'. Using default value instead.\n"},
    {"PlayersNearWithinShippedFar", kShipped, "[camera]\nnearZ = 70\n",
     shippedWith([](Settings& s) { s.nearZ = 70.0f; }), ""},
    {"PlayersLongLine", kShipped, kLongComment.c_str(), shippedWith(asShipped),
     "ERROR: Line 2 of '%p' is too long (over 199 characters) and is ignored.\n"},
    {"PlayersMissingIsQuiet", kShipped, kNothing, shippedWith(asShipped), ""},
    {"PlayersFolder", kShipped, kFolder, shippedWith(asShipped),
     "ERROR: Failed to load '%p'. Using default values instead.\n"},
    // A named pipe would block the start for ever waiting for a writer.
    {"PlayersNamedPipe", kShipped, kPipe, shippedWith(asShipped),
     "ERROR: Failed to load '%p'. Using default values instead.\n"},
    {"PlayersUnreadable", kShipped, kNoReading, shippedWith(asShipped),
     "ERROR: Failed to load '%p'. Using default values instead.\n"},
    {"PlayersLinkLoop", kShipped, kLinkLoop, shippedWith(asShipped),
     "ERROR: Failed to load '%p'. Using default values instead.\n"},
    // Save creates the link's target: until then there is no file, as with no link.
    {"PlayersLinkToNothingIsQuiet", kShipped, kLinkToNothing, shippedWith(asShipped), ""},
    {"PlayersRepeatedKeyNamesItsFile", kShipped, "[camera]\nfov = 60\nFOV = 70\n",
     shippedWith([](Settings& s) { s.fov = 70.0f; }),
     "ERROR: 'camera.fov' in '%p' is given on line 2 and again on line 3. Using line 3.\n"},
    {"PlayersMisspeltFlagKeepsShipped", "[window]\nfullscreen = true\n",
     "[window]\nfullscreen = flase\n", with([](Settings& s) { s.fullscreen = true; }),
     "ERROR: Invalid value for 'window.fullscreen' in '%p'. Using default value instead.\n"},
    {"BothMissing", kNothing, kNothing, Settings{},
     "ERROR: Failed to load '%s'. Using default values instead.\n"},
};

INSTANTIATE_TEST_SUITE_P(Settings, PlayerSettingsTest, testing::ValuesIn(kTwoFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An absolute XDG_CONFIG_HOME that is not a file is used. An unset, empty or relative one, or a
// path naming a file, falls back to HOME plus .config, and a HOME that is unset or relative gives
// an empty path.
TEST(PlayerSettingsPath, FollowsTheConfigHomeOrTheHomeFolder) {
    if (kWindows)
        GTEST_SKIP() << kNoXdg;
    struct {
        const char* configHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/config", "/home/p", "/tmp/config/kelvarn/config.ini"},
        {nullptr, "/home/p", "/home/p/.config/kelvarn/config.ini"},
        {"", "/home/p", "/home/p/.config/kelvarn/config.ini"},
        // A relative folder would name another file in every working folder.
        {"config", "/home/p", "/home/p/.config/kelvarn/config.ini"},
        // A file can hold no folder.
        {"/dev/null", "/home/p", "/home/p/.config/kelvarn/config.ini"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(playerSettingsPath(), c.expected)
            << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// What the game starts with when "$XDG_CONFIG_HOME" cannot be used: one line naming it and the
// file read instead, then that file's values. `configHome` is relative to the test's folder
// unless it is the relative value itself; %h stands for that folder.
struct ConfigHomeCase {
    const char* name;
    const char* configHome;
    float fov;  // shipped 50, the home folder's file 70, the config home's file 80
    const char* expectedOutput;
};

void PrintTo(const ConfigHomeCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigHomeTest : public testing::TestWithParam<ConfigHomeCase> {};

// Files with fov 50, 70, 80 and 90 mark where each value comes from. The 90 is in a plain file, so
// reading it would mean the file had been taken as a folder.
TEST_P(ConfigHomeTest, GameReadsThePlayersFileItNames) {
    const ConfigHomeCase& c = GetParam();
    if (kWindows)
        GTEST_SKIP() << kNoXdg;
    TempDir dir;
    dir.write("assets/config.ini", "[camera]\nfov = 50\n");
    dir.write("home/.config/kelvarn/config.ini", "[camera]\nfov = 70\n");
    dir.write("config/kelvarn/config.ini", "[camera]\nfov = 80\n");
    dir.write("a-file", "[camera]\nfov = 90\n");
    std::filesystem::create_directories(dir.path() / "build");
    const std::string root = dir.path().string();
    // Replaces each %h with the test's folder, which gives absolute paths.
    const auto expand = [&](std::string text) {
        for (size_t at; (at = text.find("%h")) != std::string::npos;) text.replace(at, 2, root);
        return text;
    };
    // Running from build lets the shipped file be found at ../assets as the default path expects.
    ScopedChdir inBuild(dir.path() / "build");
    ScopedEnvironment configHome("XDG_CONFIG_HOME", expand(c.configHome).c_str());
    ScopedEnvironment home("HOME", (root + "/home").c_str());

    testing::internal::CaptureStdout();
    const Settings s = loadGameSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expand(c.expectedOutput));
    EXPECT_EQ(s.fov, c.fov);
}

// A folder that does not exist yet is used silently, so only the shipped 50 applies. A file or a
// relative value is reported and the home folder's file with 70 is read, while an empty value
// falls back to it silently.
const ConfigHomeCase kConfigHomes[] = {
    {"Folder", "%h/config", 80.0f, ""},
    {"FolderNotMadeYet", "%h/nothing-yet", 50.0f, ""},
    {"File", "%h/a-file", 70.0f,
     "ERROR: XDG_CONFIG_HOME '%h/a-file' is not a folder. "
     "Using '%h/home/.config/kelvarn/config.ini' instead.\n"},
    {"Relative", "config", 70.0f,
     "ERROR: XDG_CONFIG_HOME 'config' is not an absolute path. "
     "Using '%h/home/.config/kelvarn/config.ini' instead.\n"},
    {"Empty", "", 70.0f, ""},
};

INSTANTIATE_TEST_SUITE_P(Settings, ConfigHomeTest, testing::ValuesIn(kConfigHomes),
                         [](const auto& info) { return std::string(info.param.name); });

// Only an absolute, non-empty APPDATA gives a path. An XDG_CONFIG_HOME that is set must not change
// the result here.
TEST(PlayerSettingsPath, OnWindowsIsInTheApplicationDataFolder) {
    if (!kWindows)
        GTEST_SKIP() << "only Windows has %APPDATA%";
    const struct {
        const char* appData;
        const char* expected;
    } cases[] = {
        {"C:\\Users\\p\\AppData\\Roaming", "C:\\Users\\p\\AppData\\Roaming\\kelvarn\\config.ini"},
        {nullptr, ""},
        {"", ""},
        // A relative folder would name another file in every working folder.
        {"AppData", ""},
    };
    // XDG_CONFIG_HOME means nothing there.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", "C:\\config");
    for (const auto& c : cases) {
        ScopedEnvironment appData("APPDATA", c.appData);
        EXPECT_EQ(playerSettingsPath(), c.expected) << (c.appData ? c.appData : "(unset)");
    }
}

// The file under APPDATA overrides the shipped fov of 50 with 70, and nothing is printed.
TEST(PlayerSettingsPath, OnWindowsTheGameReadsTheFileInTheApplicationDataFolder) {
    if (!kWindows)
        GTEST_SKIP() << "only Windows has %APPDATA%";
    TempDir dir;
    dir.write("assets/config.ini", "[camera]\nfov = 50\n");
    dir.write("AppData/kelvarn/config.ini", "[camera]\nfov = 70\n");
    std::filesystem::create_directories(dir.path() / "build");
    ScopedChdir inBuild(dir.path() / "build");
    ScopedEnvironment appData("APPDATA", (dir.path() / "AppData").string().c_str());

    testing::internal::CaptureStdout();
    const Settings s = loadGameSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s.fov, 70.0f);
}

}  // namespace
