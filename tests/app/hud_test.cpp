#include "app/hud.h"

#include "app/screen_text.h"
#include "game/game_fixture.h"
#include "game/game_session.h"
#include "game/game_world.h"
#include "render/render_test_util.h"
#include "render/text_renderer.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kFontPath = KELVARN_SOURCE_DIR "/assets/fonts/arial.ttf";

struct WindowCase {
    int width;
    int height;
    // Whether each end message keeps the quarter position (else it is centred, and shrunk when
    // wider than the window).
    bool winAtQuarter;
    bool lossAtQuarter;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

const WindowCase kWindows[] = {
    {800, 600, false, false},
    {1024, 768, true, false},
    {1920, 1080, true, true},
    {400, 300, false, false},
};

std::string windowName(const testing::TestParamInfo<WindowCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Green of anything drawn, the dark plate under a line included; and of the letters alone.
constexpr unsigned char kAnyInk = 1;
constexpr unsigned char kLetters = 128;

// Where the ink lies: its extreme columns and rows (rows counted from the bottom, as the
// target's pixels are read), all -1 when nothing was drawn. Only rows from `fromRow` up count,
// and only pixels with at least `green`.
struct Ink {
    int left = -1;
    int right = -1;
    int bottom = -1;
    int top = -1;
};

Ink inkBounds(const OffscreenTarget& target, unsigned char green = kAnyInk, int fromRow = 0) {
    const std::vector<unsigned char> image = target.pixels();
    Ink ink;
    for (int y = fromRow; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            if (image[(static_cast<size_t>(y) * target.width() + x) * 4 + 1] >= green) {
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                ink.right = std::max(ink.right, x);
                if (ink.bottom < 0)
                    ink.bottom = y;
                ink.top = y;
            }
        }
    }
    return ink;
}

// The HUD drawing the real level's world with the game's text program and font into a target of
// the window's size.
class EndMessageTest : public GameFixture, public testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const WindowCase c = GetParam();
        target = std::make_unique<OffscreenTarget>(c.width, c.height);
        text = std::make_unique<TextRenderer>(textShader, c.width, c.height, kFontPath);
        world->textRenderer = text.get();
    }
    void TearDown() override {
        world->textRenderer = nullptr;
        text.reset();
        target.reset();
        GameFixture::TearDown();
    }

    Shader textShader{KELVARN_SOURCE_DIR "/assets/shaders/text.vert",
                      KELVARN_SOURCE_DIR "/assets/shaders/text.frag"};
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<TextRenderer> text;
};

TEST_P(EndMessageTest, WhatTheHudDrawsAtTheEndLiesInsideTheWindow) {
    const WindowCase c = GetParam();
    const Hud hud(*text);
    const GameSession session(*world);
    const float margin = hud.style().messageMargin;
    // Won with every raccoon gone, then lost with the cans emptied: from the update that ends
    // the game, the HUD draws its message and the restart prompt.
    const struct {
        GameState end;
        bool atQuarter;
    } ends[] = {{Won, c.winAtQuarter}, {Lost, c.lossAtQuarter}};
    clearRaccoons();
    for (const auto& e : ends) {
        SCOPED_TRACE(e.end == Won ? "won" : "lost");
        if (e.end == Lost) {
            for (TrashCan* can : world->trashCans) can->hp = 0;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world->update(1.0f / 60.0f, PlayerInput{});
        ASSERT_EQ(world->gameState, e.end);
        hud.draw(session);

        // No ink is cut off at any edge.
        const Ink all = inkBounds(*target);
        ASSERT_GE(all.left, 0);
        EXPECT_GT(all.left, 0);
        EXPECT_LT(all.right, c.width - 1);
        EXPECT_GT(all.bottom, 0);
        EXPECT_LT(all.top, c.height - 1);

        // From its baseline up the message's letters are alone: the prompt lies wholly below.
        const Ink message = inkBounds(*target, kLetters, c.height / 2);
        ASSERT_GE(message.left, 0);
        EXPECT_GE(message.left, static_cast<int>(margin));
        EXPECT_LE(message.right, c.width - static_cast<int>(margin));
        if (e.atQuarter) {
            EXPECT_NEAR(message.left, c.width / 4, 3);
        } else {
            EXPECT_NEAR(message.left + message.right, c.width, 6) << "centred";
        }
    }
}

TEST_P(EndMessageTest, PausedLiesInTheMiddleOfTheWindow) {
    const WindowCase c = GetParam();
    GameSession session(*world);
    session.setPaused(true);
    Hud(*text).draw(session);
    // Only "Paused" reaches the window's middle rows: the HP line and the crosshair are cleared.
    const Ink ink = inkBounds(*target, kLetters, c.height / 4);
    ASSERT_GE(ink.left, 0);
    EXPECT_NEAR(ink.left + ink.right, c.width, 4);
    // "Paused" has no descenders: its letters are its capitals' height, centred on the window's.
    EXPECT_NEAR(ink.bottom + ink.top, c.height, 4);
}

INSTANTIATE_TEST_SUITE_P(Windows, EndMessageTest, testing::ValuesIn(kWindows), windowName);

// The restart prompt drawn alone where the placement puts it.
class RestartPromptTest : public testing::TestWithParam<WindowCase> {
protected:
    GlContext context_;
    Shader textShader_{KELVARN_SOURCE_DIR "/assets/shaders/text.vert",
                       KELVARN_SOURCE_DIR "/assets/shaders/text.frag"};
};

TEST_P(RestartPromptTest, LiesUnderTheMessageAtHalfItsSizeInsideTheWindow) {
    const WindowCase c = GetParam();
    const HudSettings rules;
    OffscreenTarget target(c.width, c.height);
    TextRenderer renderer(textShader_, c.width, c.height, kFontPath);
    const float promptWidth = renderer.measureText(kRestartPrompt, 1.0f);

    for (const char* message : {kWinMessage, kLossMessage}) {
        SCOPED_TRACE(message);
        const float width = renderer.measureText(message, 1.0f);
        const TextPlacement at = placeEndMessage(c.width, c.height, width, rules.messageMargin);
        const TextPlacement prompt =
            placeRestartPrompt(at, width, promptWidth, c.width, c.height, rules.messageMargin);
        EXPECT_FLOAT_EQ(prompt.scale, at.scale * 0.5f);
        EXPECT_LT(prompt.y, at.y);
        EXPECT_GE(prompt.x, rules.messageMargin);
        EXPECT_LE(prompt.x + promptWidth * prompt.scale, c.width - rules.messageMargin + 0.01f);

        // Only the prompt's ink: inside the window, and below the message's baseline.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.renderText(kRestartPrompt, prompt.x, prompt.y, prompt.scale, rules.messageColor);
        const Ink ink = inkBounds(target);
        ASSERT_GE(ink.left, 0);
        EXPECT_GT(ink.left, 0);
        EXPECT_LT(ink.right, c.width - 1);
        EXPECT_GT(ink.bottom, 0);
        EXPECT_LT(ink.top, static_cast<int>(at.y));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RestartPromptTest, testing::ValuesIn(kWindows), windowName);

TEST(RestartPromptPlacement, StaysInsideAWindowTooSmallForIt) {
    // A message shrunk into a 120 x 40 window: the prompt shrinks too and keeps its descenders
    // above the bottom edge.
    const TextPlacement message = placeEndMessage(120, 40, 851.0f, 10.0f);
    const TextPlacement prompt = placeRestartPrompt(message, 851.0f, 450.0f, 120, 40, 10.0f);
    EXPECT_LE(prompt.scale, message.scale * 0.5f);
    EXPECT_GE(prompt.x, 10.0f);
    EXPECT_LE(prompt.x + 450.0f * prompt.scale, 110.01f);
    EXPECT_GE(prompt.y - 48.0f * prompt.scale * 0.25f, 0.0f);
}

}  // namespace

namespace {

// The crosshair's ink, weighted by its whiteness, centred on the window: where the shot goes.
class CrosshairTest : public testing::TestWithParam<WindowCase> {
protected:
    GlContext context_;
    Shader textShader_{KELVARN_SOURCE_DIR "/assets/shaders/text.vert",
                       KELVARN_SOURCE_DIR "/assets/shaders/text.frag"};
};

TEST_P(CrosshairTest, ItsInkIsCentredOnTheWindowWithinAPixel) {
    const WindowCase c = GetParam();
    OffscreenTarget target(c.width, c.height);
    TextRenderer renderer(textShader_, c.width, c.height, kFontPath);
    const Glyph& x = renderer.glyphs.at('x');
    const HudSettings style;
    const TextPlacement at = placeGlyphCentre(x.size.x, x.size.y, x.bearing.x, x.bearing.y,
                                              style.crosshairScale, c.width, c.height);
    renderer.renderText("x", at.x, at.y, at.scale, style.crosshairColor);

    const std::vector<unsigned char> image = target.pixels();
    double sum = 0.0, sumX = 0.0, sumY = 0.0;
    for (int row = 0; row < c.height; ++row) {
        for (int column = 0; column < c.width; ++column) {
            const double ink = image[(static_cast<size_t>(row) * c.width + column) * 4 + 1];
            sum += ink;
            sumX += ink * (column + 0.5);
            sumY += ink * (row + 0.5);
        }
    }
    ASSERT_GT(sum, 0.0);
    EXPECT_NEAR(sumX / sum, c.width * 0.5, 1.0);
    EXPECT_NEAR(sumY / sum, c.height * 0.5, 1.0);
}

const WindowCase kCrosshairWindows[] = {
    {640, 480, false, false},
    {800, 600, false, false},
    {1280, 720, false, false},
    {1920, 1080, false, false},
};

INSTANTIATE_TEST_SUITE_P(Windows, CrosshairTest, testing::ValuesIn(kCrosshairWindows), windowName);

TEST(CrosshairPlacement, TakesTheGlyphsBearingAndSizeIntoAccount) {
    const struct {
        int sizeX, sizeY, bearingX, bearingY;
        float scale;
        float penX, baseline;
    } cases[] = {
        // A glyph 20 x 20 starting at the pen and rising 20 above the baseline: its middle is
        // 10 right of and 10 above the pen.
        {20, 20, 0, 20, 1.0f, 390.0f, 290.0f},
        // The same at 0.4: 4 each way.
        {20, 20, 0, 20, 0.4f, 396.0f, 296.0f},
        // A bearing moves the pen the other way; a glyph hanging below the baseline raises it.
        {10, 30, 3, 10, 1.0f, 392.0f, 305.0f},
    };
    for (const auto& c : cases) {
        const TextPlacement at =
            placeGlyphCentre(c.sizeX, c.sizeY, c.bearingX, c.bearingY, c.scale, 800, 600);
        EXPECT_FLOAT_EQ(at.x, c.penX);
        EXPECT_FLOAT_EQ(at.y, c.baseline);
        EXPECT_FLOAT_EQ(at.scale, c.scale);
    }
}

}  // namespace
