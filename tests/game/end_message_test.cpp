/*
 * Checks where the end-of-game message, the restart prompt and centred text are placed, both as
 * numbers from placeEndMessage, placeRestartPrompt and placeCentred and as pixels drawn into an
 * offscreen target. Each parameterised test measures a message at scale 1, places it for the
 * window size, draws it with the game's text shader and font, then scans the target for the
 * columns and rows that hold ink. The plain tests fix exact placements for known widths. The
 * context must exist before the shader is built, which the fixture's member order ensures.
 */
#include "game/game_world.h"

#include "game/screen_text.h"
#include "render/render_test_util.h"
#include "render/text_renderer.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Window size in pixels.
struct WindowCase {
    int width;
    int height;
};

// Names each case as width x height in test output.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

// The game's text program and font, drawing into a target of the window's size.
class EndMessageTest : public testing::TestWithParam<WindowCase> {
protected:
    // Where the ink lies: its extreme columns and rows (rows counted from the bottom, as the
    // target's pixels are read), all -1 when nothing was drawn.
    struct Ink {
        // Leftmost and rightmost ink columns.
        int left = -1;
        int right = -1;
        // Lowest and highest ink rows.
        int bottom = -1;
        int top = -1;
    };

    static Ink inkBounds(const OffscreenTarget& target) {
        const std::vector<unsigned char> image = target.pixels();
        Ink ink;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                // Pixels are RGBA, four bytes each, row by row; any nonzero green byte counts as
                // ink.
                if (image[(static_cast<size_t>(y) * target.width() + x) * 4 + 1] > 0) {
                    if (ink.left < 0 || x < ink.left)
                        ink.left = x;
                    ink.right = std::max(ink.right, x);
                    // Rows are scanned upward, so the first row with ink is the bottom and the
                    // last one seen is the top.
                    if (ink.bottom < 0)
                        ink.bottom = y;
                    ink.top = y;
                }
            }
        }
        return ink;
    }

    // Declared first so that the GL context exists when the shader below is built.
    GlContext context_;
    Shader textShader_{KELVARN_SOURCE_DIR "/assets/shaders/text.vert",
                       KELVARN_SOURCE_DIR "/assets/shaders/text.frag"};
};

TEST_P(EndMessageTest, BothMessagesLieWhollyInsideTheWindow) {
    const WindowCase c = GetParam();
    const GameRules rules;
    OffscreenTarget target(c.width, c.height);
    TextRenderer renderer(textShader_, c.width, c.height,
                          KELVARN_SOURCE_DIR "/assets/fonts/arial.ttf");
    // Expects a glyph table of exactly 128 entries from the font.
    ASSERT_EQ(renderer.glyphs.size(), 128u);

    for (const char* message : {kWinMessage, kLossMessage}) {
        SCOPED_TRACE(message);
        // Width at scale 1, which the placement's scale then multiplies.
        const float width = renderer.measureText(message, 1.0f);
        const TextPlacement at = placeEndMessage(c.width, c.height, width, rules.endMessageMargin);
        // Integer halving: a height of 600 gives 300.
        EXPECT_EQ(at.y, static_cast<float>(c.height / 2));
        EXPECT_GT(at.scale, 0.0f);
        EXPECT_LE(at.scale, 1.0f);
        EXPECT_GE(at.x, rules.endMessageMargin);
        // The 0.01 allows for float rounding at the right margin.
        EXPECT_LE(at.x + width * at.scale, c.width - rules.endMessageMargin + 0.01f);

        // What is drawn, not only the arithmetic: no ink is cut off at either side.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.renderText(message, at.x, at.y, at.scale, rules.endMessageColor);
        const Ink ink = inkBounds(target);
        ASSERT_GE(ink.left, 0);
        // Ink in column 0 or the last column would mean a glyph was cut at that edge.
        EXPECT_GT(ink.left, 0);
        EXPECT_LT(ink.right, c.width - 1);
    }
}

TEST_P(EndMessageTest, RestartPromptLiesUnderTheMessageAtHalfItsSizeInsideTheWindow) {
    const WindowCase c = GetParam();
    const GameRules rules;
    OffscreenTarget target(c.width, c.height);
    TextRenderer renderer(textShader_, c.width, c.height,
                          KELVARN_SOURCE_DIR "/assets/fonts/arial.ttf");
    // Measured once at scale 1 and reused for both messages.
    const float promptWidth = renderer.measureText(kRestartPrompt, 1.0f);

    for (const char* message : {kWinMessage, kLossMessage}) {
        SCOPED_TRACE(message);
        const float width = renderer.measureText(message, 1.0f);
        const TextPlacement at = placeEndMessage(c.width, c.height, width, rules.endMessageMargin);
        const TextPlacement prompt =
            placeRestartPrompt(at, width, promptWidth, c.width, c.height, rules.endMessageMargin);
        EXPECT_FLOAT_EQ(prompt.scale, at.scale * 0.5f);
        // Rows count from the bottom, so a smaller y lies lower on screen.
        EXPECT_LT(prompt.y, at.y);
        EXPECT_GE(prompt.x, rules.endMessageMargin);
        EXPECT_LE(prompt.x + promptWidth * prompt.scale, c.width - rules.endMessageMargin + 0.01f);

        // Only the prompt's ink: inside the window, and below the message's baseline.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.renderText(kRestartPrompt, prompt.x, prompt.y, prompt.scale,
                            rules.endMessageColor);
        const Ink ink = inkBounds(target);
        ASSERT_GE(ink.left, 0);
        EXPECT_GT(ink.left, 0);
        EXPECT_LT(ink.right, c.width - 1);
        // Ink in row 0 would mean descenders were cut at the bottom edge.
        EXPECT_GT(ink.bottom, 0);
        // The prompt's highest ink must stay below the message's baseline row.
        EXPECT_LT(ink.top, static_cast<int>(at.y));
    }
}

TEST(RestartPromptPlacement, StaysInsideAWindowTooSmallForIt) {
    // A message shrunk into a 120 x 40 window: the prompt shrinks too and keeps its descenders
    // above the bottom edge.
    const TextPlacement message = placeEndMessage(120, 40, 851.0f, 10.0f);
    // The same 851-pixel message, with a prompt 450 pixels wide at scale 1.
    const TextPlacement prompt = placeRestartPrompt(message, 851.0f, 450.0f, 120, 40, 10.0f);
    EXPECT_LE(prompt.scale, message.scale * 0.5f);
    EXPECT_GE(prompt.x, 10.0f);
    // 120 less the 10-pixel margin, plus rounding slack.
    EXPECT_LE(prompt.x + 450.0f * prompt.scale, 110.01f);
    EXPECT_GE(prompt.y - 48.0f * prompt.scale * 0.25f, 0.0f);
}

TEST(PausedPlacement, CentredBothWays) {
    // The text fits, so the scale stays 1 and x = (800 - 140) / 2 = 330.
    const TextPlacement at = placeCentred(140.0f, 800, 600, 10.0f);
    EXPECT_EQ(at.scale, 1.0f);
    EXPECT_EQ(at.x, 330.0f);
    // The check adds a fixed offset to y and expects the window's middle, 300.
    EXPECT_NEAR(at.y + 48.0f * 0.72f * 0.5f, 300.0f, 0.5f);
}

// At 400 x 300 the longer message has to shrink.
INSTANTIATE_TEST_SUITE_P(Windows, EndMessageTest,
                         testing::Values(WindowCase{800, 600}, WindowCase{1024, 768},
                                         WindowCase{1920, 1080}, WindowCase{400, 300}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(EndMessagePlacement, KeepsTheQuarterPositionWhereTheLineFits) {
    // 1920 x 1080: the longer message, 851 pixels, ends well inside.
    const TextPlacement at = placeEndMessage(1920, 1080, 851.0f, 10.0f);
    // A quarter of 1920 is 480, and 480 + 851 = 1331 stays inside 1910.
    EXPECT_EQ(at.x, 480.0f);
    EXPECT_EQ(at.y, 540.0f);
    EXPECT_EQ(at.scale, 1.0f);
}

TEST(EndMessagePlacement, CentresALineThatWouldRunOffAndShrinksOneWiderThanTheWindow) {
    // The quarter position would be 200, and 200 + 674 = 874 passes 790, so the line is centred:
    // (800 - 674) / 2 = 63.
    const TextPlacement centred = placeEndMessage(800, 600, 674.0f, 10.0f);
    EXPECT_EQ(centred.x, 63.0f);
    EXPECT_EQ(centred.y, 300.0f);
    EXPECT_EQ(centred.scale, 1.0f);

    // 851 is wider than the 780 pixels between the margins, so it is scaled to 780 / 851 and
    // starts at the margin.
    const TextPlacement shrunk = placeEndMessage(800, 600, 851.0f, 10.0f);
    EXPECT_FLOAT_EQ(shrunk.scale, 780.0f / 851.0f);
    EXPECT_EQ(shrunk.x, 10.0f);
    EXPECT_EQ(shrunk.y, 300.0f);
}

}  // namespace
