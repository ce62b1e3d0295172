// The frame composition makes the game's sound only when the settings ask for it, silences it
// while paused and carries it over to the next game on the same device.

#include "app/camera.h"
#include "app/frame_composition.h"
#include "app/frame_timer.h"
#include "app/settings.h"
#include "render/model.h"
#include "support/game_folder.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

TEST(FrameCompositionSound, OpensTheDeviceOnlyWhenSoundIsEnabled) {
    GlContext gl;
    GameFolder folder;
    const Settings saved = settings;
    for (bool enabled : {false, true}) {
        settings = Settings{};
        settings.audioEnabled = enabled;
        createCamera(settings);
        keyframePairing = true;
        testing::internal::CaptureStdout();
        {
            FrameComposition frame;
            frame.startUp(gl.window());
            EXPECT_EQ(frame.gameSounds != nullptr, enabled);
            EXPECT_EQ(frame.audio != nullptr && frame.audio->active(), enabled);
            frame.renderFrame(gl.window());
            frame.releaseGraphics();
            frame.releaseWorld();
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "enabled " << enabled;
        delete camera;
        camera = nullptr;
    }
    settings = saved;
}

// The whole game's frame composition with sound, on the test binary's recording device, played
// through its own update as the frame loop calls it.
class FrameCompositionSoundTest : public testing::Test {
protected:
    void SetUp() override {
        saved = settings;
        settings = Settings{};
        folder = std::make_unique<GameFolder>();
        createCamera(settings);
        keyframePairing = true;
        deltaTime = 1.0f / 60.0f;
        frame.startUp(gl.window());
        ASSERT_NE(frame.gameSounds, nullptr);
    }
    void TearDown() override {
        frame.releaseGraphics();
        frame.releaseWorld();
        delete camera;
        camera = nullptr;
        folder.reset();
        settings = saved;
    }

    // One frame of play with `input`, and P or R pressed when asked.
    void play(const PlayerInput& input, bool pressPause = false, bool pressRestart = false) {
        SessionKeys keys;
        keys.pause = pressPause;
        keys.pausePresses = pressPause ? 1 : 0;
        keys.restart = pressRestart;
        keys.restartPresses = pressRestart ? 1 : 0;
        frame.updateWorld(input, keys);
    }

    // Empties the cans: the next frame loses the game.
    void emptyCans() {
        for (TrashCan* can : frame.gameWorld->trashCans) can->hp = 0;
    }

    GlContext gl;
    std::unique_ptr<GameFolder> folder;
    Settings saved;
    FrameComposition frame;
};

PlayerInput walking() {
    PlayerInput input;
    input.forward = true;
    return input;
}

PlayerInput firing() {
    PlayerInput input;
    input.fire = true;
    return input;
}

TEST_F(FrameCompositionSoundTest, PauseSilencesEveryLoopUntilTheGameGoesOn) {
    for (int i = 0; i < 5; ++i) play(walking());
    const GameSounds& sounds = *frame.gameSounds;
    ASSERT_EQ(sounds.pattering(), 14);
    ASSERT_TRUE(sounds.footsteps());

    play(walking(), true);
    ASSERT_TRUE(frame.session->paused());
    EXPECT_EQ(sounds.pattering(), 0);
    EXPECT_FALSE(sounds.footsteps());
    play(walking());
    EXPECT_EQ(sounds.pattering(), 0) << "still paused";

    play(walking(), true);
    ASSERT_FALSE(frame.session->paused());
    EXPECT_EQ(sounds.pattering(), 14);
    EXPECT_TRUE(sounds.footsteps());
}

TEST_F(FrameCompositionSoundTest, EveryGameAfterPlayAgainIsHeardOnTheSameDevice) {
    const AudioSystem* device = frame.audio.get();
    play(PlayerInput{});
    emptyCans();
    play(PlayerInput{});
    ASSERT_EQ(frame.gameWorld->gameState, Lost);
    EXPECT_EQ(frame.gameSounds->jingles(), 1);
    const int loops = device->loopCount();

    for (int game = 0; game < 20; ++game) {
        SCOPED_TRACE(game);
        play(PlayerInput{}, false, true);
        ASSERT_EQ(frame.gameWorld->gameState, Playing);
        ASSERT_EQ(frame.audio.get(), device);
        EXPECT_TRUE(device->active());
        const GameSounds& sounds = *frame.gameSounds;
        EXPECT_EQ(sounds.pattering(), 14);
        EXPECT_EQ(sounds.pops(), 0);

        // A raccoon of the pack shot from beside it pops, and the player's steps are heard.
        const Raccoon& raccoon = *frame.gameWorld->raccoons[5];
        camera->position = raccoon.position + glm::vec3(-8.0f, 0.5f, 0.0f);
        camera->front = glm::vec3(1.0f, 0.0f, 0.0f);
        play(firing());
        EXPECT_EQ(sounds.zaps(), 1);
        EXPECT_EQ(sounds.pops(), 1);
        EXPECT_GT(device->playingOneShots(), 0);
        EXPECT_EQ(sounds.pattering(), 13);
        play(walking());
        EXPECT_TRUE(sounds.footsteps());

        emptyCans();
        play(PlayerInput{});
        ASSERT_EQ(frame.gameWorld->gameState, Lost);
        EXPECT_EQ(sounds.jingles(), 1);
    }
    EXPECT_EQ(device->loopCount(), loops) << "no source is left over from an old game";
}

}  // namespace
