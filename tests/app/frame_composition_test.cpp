#include "app/frame_composition.h"

#include "app/camera.h"
#include "app/frame_timer.h"
#include "app/hud.h"
#include "app/settings.h"
#include "render/model.h"
#include "support/game_folder.h"
#include "support/gl_context.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

TEST(HpText, WholeNumbersWithoutDecimals) {
    EXPECT_EQ(hpText(2000.0f), "HP: 2000");
    EXPECT_EQ(hpText(1999.0f), "HP: 1999");
    EXPECT_EQ(hpText(0.0f), "HP: 0");
}

TEST(FrameCompositionDrawing, FirstFrameDrawsEveryObjectAndLaterOnesOnlyThoseInView) {
    GlContext gl;
    GameFolder folder;
    const Settings saved = settings;
    settings = Settings{};
    settings.audioEnabled = false;
    createCamera(settings);
    keyframePairing = true;
    {
        FrameComposition frame;
        frame.startUp(gl.window());
        // Straight up at the sky: not one object of the level is in view.
        camera->pitch = camera->maxPitch;
        camera->updateCameraVectors();
        const GameWorld& world = *frame.gameWorld;
        const int objects =
            static_cast<int>(world.raccoons.size() + world.trashCans.size() + world.crates.size());
        for (int drawn : {objects, 0}) {
            frame.beginFrame();
            EXPECT_EQ(frame.drawWorld(), drawn);
        }
        frame.releaseGraphics();
        frame.releaseWorld();
    }
    delete camera;
    camera = nullptr;
    settings = saved;
}

constexpr int kWidth = 800;
constexpr int kHeight = 600;

/// A window's pixels, RGB, bottom row first.
struct Picture {
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3];
    }
};

// The game's frame on a hidden 800 x 600 window at the start view, the world standing still,
// drawn at one render scale after another.
class RenderScaleTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = settings;
        folder_ = std::make_unique<GameFolder>();
        settings = Settings{};
        settings.audioEnabled = false;
        createCamera(settings);
        keyframePairing = true;
        glEnable(GL_DEPTH_TEST);
        frame_.startUp(gl_.window());
    }

    void TearDown() override {
        frame_.releaseGraphics();
        frame_.releaseWorld();
        delete camera;
        camera = nullptr;
        folder_.reset();
        settings = saved_;
    }

    // One frame at `scale` as the game draws it, but for the world's update, and its pixels.
    Picture frameAt(float scale) {
        settings.renderScale = scale;
        glfwSetTime(10.0);
        frame_.beginFrame();
        frame_.drawStreet();
        frame_.drawWorld();
        frame_.drawSky();
        frame_.finishFrame(gl_.window());
        frame_.drawHud();
        glFinish();
        Picture picture;
        picture.rgb.resize(static_cast<size_t>(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
        return picture;
    }

    GlContext gl_{kWidth, kHeight};
    std::unique_ptr<GameFolder> folder_;
    FrameComposition frame_;
    Settings saved_;
};

// The picture's pixels that are `colour`'s within `tolerance` levels per channel, in the box from
// (`left`, `bottom`) `width` x `height` pixels large.
std::vector<bool> inkMask(const Picture& picture, const glm::vec3& colour, int tolerance, int left,
                          int bottom, int width, int height) {
    std::vector<bool> mask;
    for (int y = bottom; y < bottom + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const unsigned char* p = picture.at(x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c) {
                near = near && std::abs(p[c] - static_cast<int>(colour[c] * 255.0f)) <= tolerance;
            }
            mask.push_back(near);
        }
    }
    return mask;
}

size_t count(const std::vector<bool>& mask) {
    return static_cast<size_t>(std::count(mask.begin(), mask.end(), true));
}

TEST_F(RenderScaleTest, TheHudsLettersAreTheSamePixelsAtHalfScaleAsAtFull) {
    const Picture full = frameAt(1.0f);
    const Picture half = frameAt(0.5f);
    const HudSettings style;

    // The HP line, on its plate over the road: every pixel within a level or two, the letters'
    // own pixels exactly where they were.
    const std::vector<bool> letters = inkMask(full, style.hpColor, 20, 0, 0, 260, 100);
    EXPECT_GT(count(letters), 1000u);
    EXPECT_EQ(inkMask(half, style.hpColor, 20, 0, 0, 260, 100), letters);
    int most = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 260; ++x) {
            for (int c = 0; c < 3; ++c) {
                most = std::max(most, std::abs(full.at(x, y)[c] - half.at(x, y)[c]));
            }
        }
    }
    EXPECT_LE(most, 2);

    // The crosshair over a facade that is softer at half scale: its white core, pixel for pixel.
    const std::vector<bool> cross =
        inkMask(full, style.crosshairColor, 24, kWidth / 2 - 20, kHeight / 2 - 20, 40, 40);
    EXPECT_GT(count(cross), 10u);
    EXPECT_EQ(inkMask(half, style.crosshairColor, 24, kWidth / 2 - 20, kHeight / 2 - 20, 40, 40),
              cross);
}

// Channel values averaged over `block` x `block` squares: the picture seen from a step back.
std::vector<double> blockMeans(const Picture& picture, int block) {
    std::vector<double> means;
    for (int by = 0; by < kHeight / block; ++by) {
        for (int bx = 0; bx < kWidth / block; ++bx) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int y = by * block; y < (by + 1) * block; ++y) {
                    for (int x = bx * block; x < (bx + 1) * block; ++x) sum += picture.at(x, y)[c];
                }
                means.push_back(sum / (block * block));
            }
        }
    }
    return means;
}

double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

TEST_F(RenderScaleTest, TheStreetAtHalfScaleScaledUpIsCloseToTheFullPicture) {
    const Picture full = frameAt(1.0f);
    const Picture half = frameAt(0.5f);
    // The change holds from the frame drawn after it, and goes back as quickly.
    EXPECT_EQ(frame_.postProcess.width(), 400u);
    EXPECT_EQ(frame_.postProcess.height(), 300u);

    const std::vector<double> fullPixels(full.rgb.begin(), full.rgb.end());
    const std::vector<double> halfPixels(half.rgb.begin(), half.rgb.end());
    // Softer edges and texture: 7.5 levels in 255 on average here; the full picture moved by four
    // pixels differs by 8.8.
    EXPECT_LT(meanDifference(fullPixels, halfPixels), 9.0);
    // From a step back the same picture, no darker for its outlines: 2.6 levels here, where the
    // four-pixel move gives 4.0 and outlines of full weight at half scale 5.7.
    EXPECT_LT(meanDifference(blockMeans(full, 8), blockMeans(half, 8)), 3.5);

    frameAt(1.0f);
    EXPECT_EQ(frame_.postProcess.width(), 800u);
    EXPECT_EQ(frame_.postProcess.height(), 600u);
}

}  // namespace
