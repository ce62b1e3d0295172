// What the game plays, frame by frame, on a real device (the test binary's recording backend,
// tests/support/wave_capture.h) with the real level.

#include "game/game_sounds.h"

#include "game_fixture.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One frame at 60 frames a second, the step every frame below takes.
constexpr float kFrame = 1.0f / 60.0f;

class GameSoundsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        audio = std::make_unique<AudioSystem>();
        // The recording backend must start or there is nothing to listen to.
        ASSERT_TRUE(audio->start());
    }
    void TearDown() override {
        // The sounds are released before the audio system they were built on.
        sounds.reset();
        audio.reset();
        GameFixture::TearDown();
    }

    // Made after a test has arranged the raccoons: the sounds follow those there at the start.
    void listen() {
        // A sound that failed to load would print here, so empty output means all of them loaded.
        testing::internal::CaptureStdout();
        sounds = std::make_unique<GameSounds>(*audio, *world);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "every sound loads";
    }

    // One frame as the game runs it: the world, then its sounds.
    void frame(PlayerInput input = PlayerInput{}) {
        // The world steps first so the sounds react to this frame's events and positions.
        world->update(kFrame, input);
        sounds->update(*world, kFrame);
    }

    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<GameSounds> sounds;
};

PlayerInput firing() {
    PlayerInput input;
    input.fire = true;
    return input;
}

PlayerInput walking() {
    PlayerInput input;
    input.forward = true;
    return input;
}

TEST_F(GameSoundsTest, ZapsOnPressAtMostSixTimesASecondAndNeverAfterTheEnd) {
    listen();
    // Up and slightly back into the sky, so shots hit nothing and only the zap rate is measured.
    aim({-28.0f, 3.0f, 0.0f}, {0.0f, 1.0f, -0.2f});  // the sky: nothing to hit
    // One second of fire held: six zaps, about one every ten frames.
    for (int i = 0; i < 60; ++i) frame(firing());
    EXPECT_EQ(sounds->zaps(), 6);
    frame();
    // Releasing for one frame makes the next fire a new press, which zaps without waiting out the
    // interval.
    frame(firing());
    EXPECT_EQ(sounds->zaps(), 7) << "a new press zaps at once";

    world->gameState = Lost;
    frame();
    EXPECT_EQ(sounds->jingles(), 1);
    for (int i = 0; i < 30; ++i) frame(firing());
    EXPECT_EQ(sounds->zaps(), 7);
    EXPECT_EQ(sounds->jingles(), 1) << "the end plays once";
}

TEST_F(GameSoundsTest, ShotRaccoonPopsAndStopsPattering) {
    // A fifteenth raccoon directly ahead of the aim below, so the shot hits it.
    addRaccoon({-10.0f, 0.0f, -20.0f});
    listen();
    frame();
    EXPECT_EQ(sounds->pattering(), 15);
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    frame(firing());
    // The shot raccoon pops once and its walking sound stops, leaving the level's 14.
    EXPECT_EQ(sounds->pops(), 1);
    EXPECT_EQ(sounds->pattering(), 14);
    frame(firing());
    // Nothing left on that line to hit, so no second pop.
    EXPECT_EQ(sounds->pops(), 1);
}

TEST_F(GameSoundsTest, MunchingWhileARaccoonEatsUntilTheCanIsEmpty) {
    clearRaccoons();
    // Placed 1.5 units from can 0, close enough to eat from the first frame.
    addRaccoon(world->trashCans[0]->position + glm::vec3(1.5f, 0.0f, 0.0f));
    listen();
    frame();
    EXPECT_TRUE(sounds->munching(0));
    EXPECT_FALSE(sounds->munching(1));
    EXPECT_EQ(sounds->pattering(), 0) << "an eating raccoon does not walk";
    // Once the can is empty the eating, and its munch, stops.
    world->trashCans[0]->hp = 0;
    frame();
    EXPECT_FALSE(sounds->munching(0));
}

TEST_F(GameSoundsTest, FootstepsOnlyWhileAKeyMovesThePlayer) {
    listen();
    frame();
    EXPECT_FALSE(sounds->footsteps());
    for (float PlayerInput::*key :
         {&PlayerInput::forward, &PlayerInput::backward, &PlayerInput::left, &PlayerInput::right}) {
        PlayerInput input;
        // The movement keys are floats, so the member pointer sets each one to 1 in turn.
        input.*key = 1.0f;
        frame(input);
        EXPECT_TRUE(sounds->footsteps());
        frame();
        EXPECT_FALSE(sounds->footsteps());
    }
}

TEST_F(GameSoundsTest, ScrapeWhileTheCrateSlidesOnly) {
    listen();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(sounds->scraping());
    btRigidBody* body = world->crates[0]->actor;
    // The crate's body is shifted 0.05 units a frame directly, as if it were being pushed.
    for (int i = 0; i < 10; ++i) {
        btTransform moved = body->getWorldTransform();
        moved.setOrigin(moved.getOrigin() + btVector3(0.05f, 0.0f, 0.0f));
        body->setWorldTransform(moved);
        frame();
    }
    EXPECT_TRUE(sounds->scraping());
    // Half a second standing still and the scrape stops.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(sounds->scraping());
}

TEST_F(GameSoundsTest, PausedGameFallsSilentAndResumesWhereItStood) {
    listen();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(sounds->pattering(), 14);
    // Every loop falls silent at once, without a frame.
    sounds->stopLoops();
    EXPECT_EQ(sounds->pattering(), 0);
    EXPECT_FALSE(sounds->munching(0));
    EXPECT_FALSE(sounds->footsteps());
    frame();
    // The next frame starts the loops again from the world as it stands.
    EXPECT_EQ(sounds->pattering(), 14);
}

TEST_F(GameSoundsTest, MunchCountsEveryEaterAndStopsWithTheLast) {
    // Two raccoons a moment from either side of can 2, the level's packs far off.
    const glm::vec3 can = world->trashCans[1]->position;
    // Both raccoons walk for the second can, index 1, three units from it on opposite sides.
    addRaccoon(can + glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(0.06f), 1);
    addRaccoon(can - glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(0.06f), 1);
    listen();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(sounds->eaters(1), 2);
    EXPECT_TRUE(sounds->munching(1));
    EXPECT_FALSE(sounds->munching(0));
    EXPECT_EQ(sounds->pattering(), 14);

    // Shot while eating, each takes its share of the munch with it.
    for (int eaters : {1, 0}) {
        // From outside, so the ray meets this raccoon before the can and the other one.
        const glm::vec3 target = world->raccoons.back()->position;
        const glm::vec3 out = glm::normalize(target - can);
        // Six units out along the line from the can through the target and half a unit up, looking
        // back at it, so the ray meets this raccoon first.
        aim(target + 6.0f * out + glm::vec3(0.0f, 0.5f, 0.0f), -out);
        frame(firing());
        frame();
        EXPECT_EQ(sounds->eaters(1), eaters);
        EXPECT_EQ(sounds->munching(1), eaters > 0);
    }
    EXPECT_EQ(sounds->pops(), 2);
    EXPECT_EQ(sounds->pattering(), 14);
}

// The loop count is taken once; if later games kept the same number, restarting reuses the loops
// rather than creating more.
TEST_F(GameSoundsTest, TwentyGamesInARowShareTheLoopsOfTheFirst) {
    listen();
    const int loops = audio->loopCount();
    for (int game = 0; game < 20; ++game) {
        SCOPED_TRACE(game);
        for (int i = 0; i < 5; ++i) frame(walking());
        EXPECT_EQ(sounds->pattering(), 14);
        EXPECT_TRUE(sounds->footsteps());
        frame(firing());
        EXPECT_EQ(sounds->zaps(), 1);
        for (TrashCan* can : world->trashCans) can->hp = 0;
        frame(walking());
        EXPECT_EQ(sounds->jingles(), 1);

        world->restart();
        // Called after the world's restart so the sounds follow the new game's raccoons; counters
        // such as zaps start again from zero.
        sounds->reset(*world);
        EXPECT_EQ(sounds->pattering(), 0) << "nothing of the old game plays on";
        EXPECT_FALSE(sounds->footsteps());
        EXPECT_EQ(sounds->jingles(), 0);
        EXPECT_EQ(audio->loopCount(), loops);
        EXPECT_TRUE(audio->active());
    }
}

}  // namespace
