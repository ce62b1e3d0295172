/*
 * Tests the window size helpers. fitWindowToScreen shrinks a size larger than the screen while
 * keeping its aspect ratio. windowSizeFor fits a too-large windowed size but gives a too-large
 * full-screen size the whole screen, and it reports whether the size was changed.
 */
#include "app/window_size.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct FitCase {
    const char* name;
    WindowSize wanted;
    WindowSize screen;
    WindowSize expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFitTest : public testing::TestWithParam<FitCase> {};

// Example WideOnAnOlderScreen: 3840 by 2160 scaled by 1280/3840 gives 1280 by 720.
// ThinStripKeepsAPixel shows that a height which would scale to zero stays at 1.
TEST_P(WindowFitTest, FitsOnTheScreenKeepingTheAspectRatio) {
    const FitCase& c = GetParam();
    const WindowSize fitted = fitWindowToScreen(c.wanted, c.screen);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
}

const FitCase kFits[] = {
    {"SmallerIsKept", {800, 600}, {1920, 1080}, {800, 600}},
    {"ScreenSizeIsKept", {1920, 1080}, {1920, 1080}, {1920, 1080}},
    {"SquareOnAWideScreen", {10000, 10000}, {1920, 1080}, {1080, 1080}},
    {"WideOnAnOlderScreen", {3840, 2160}, {1280, 1024}, {1280, 720}},
    {"OnlyTooTall", {1000, 2000}, {1280, 1024}, {512, 1024}},
    {"ThinStripKeepsAPixel", {16384, 1}, {1280, 1024}, {1280, 1}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFitTest, testing::ValuesIn(kFits),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    WindowSize wanted;
    WindowSize screen;
    bool fullscreen;
    WindowSize expected;
    bool changed;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowSizeChoiceTest : public testing::TestWithParam<ChoiceCase> {};

// A full-screen size that is too tall but not too wide still takes the whole screen. A size equal
// to the screen counts as fitting, so changed stays false.
TEST_P(WindowSizeChoiceTest, TooLargeIsFittedOrTakesTheWholeScreen) {
    const ChoiceCase& c = GetParam();
    const WindowSizeChoice choice = windowSizeFor(c.wanted, c.screen, c.fullscreen);
    EXPECT_EQ(choice.size.width, c.expected.width);
    EXPECT_EQ(choice.size.height, c.expected.height);
    EXPECT_EQ(choice.changed, c.changed);
}

const ChoiceCase kChoices[] = {
    {"WindowedTooLargeIsFitted", {3840, 2160}, {1280, 1024}, false, {1280, 720}, true},
    {"FullScreenTooLargeTakesTheScreen", {3840, 2160}, {1280, 1024}, true, {1280, 1024}, true},
    {"FullScreenTooTallTakesTheScreen", {1000, 2000}, {1920, 1080}, true, {1920, 1080}, true},
    {"WindowedThatFitsIsKept", {800, 600}, {1920, 1080}, false, {800, 600}, false},
    {"FullScreenThatFitsIsKept", {1280, 720}, {1920, 1080}, true, {1280, 720}, false},
    {"ScreenSizeIsKept", {1920, 1080}, {1920, 1080}, true, {1920, 1080}, false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
