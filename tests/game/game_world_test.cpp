#include "game/game_world.h"

#include "game_fixture.h"
#include "physics/controller.h"
#include "physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

PlayerInput firing() {
    PlayerInput input;
    input.fire = true;
    return input;
}

bool contains(const std::vector<Raccoon*>& list, Raccoon* raccoon) {
    return std::find(list.begin(), list.end(), raccoon) != list.end();
}

using GameWorldTest = GameFixture;

TEST_F(GameWorldTest, LevelStartsWithItsObjectsAndTwoThousandHitPoints) {
    EXPECT_EQ(world->raccoons.size(), 14u);
    EXPECT_EQ(world->trashCans.size(), 2u);
    EXPECT_EQ(world->crates.size(), 1u);
    EXPECT_EQ(world->raccoons[7]->target, world->trashCans[1]);
    // Known before the first update: a world held still under the start card shows it.
    EXPECT_EQ(world->totalHp, 2000.0f);
    world->update(kFrame, PlayerInput{});
    EXPECT_EQ(world->totalHp, 2000.0f);
    EXPECT_EQ(world->gameState, Playing);
}

TEST_F(GameWorldTest, ShotPassesCrateAndPlayerToHitTheRaccoonBehind) {
    // From behind the crate, along the street through the crate and the player's capsule.
    Raccoon* behind = addRaccoon({-28.0f, 0.0f, -10.0f});
    aim({-28.0f, 0.5f, 20.0f}, {0.0f, 0.0f, -1.0f});
    world->update(kFrame, firing());
    EXPECT_FALSE(contains(world->raccoons, behind));
    EXPECT_EQ(world->raccoons.size(), 14u);
}

TEST_F(GameWorldTest, ShotRemovesOnlyTheNearerOfTwoRaccoons) {
    Raccoon* far = addRaccoon({-10.0f, 0.0f, -30.0f});
    Raccoon* near = addRaccoon({-10.0f, 0.0f, -20.0f});
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    world->fireShot();
    EXPECT_FALSE(contains(world->raccoons, near));
    EXPECT_TRUE(contains(world->raccoons, far));
}

TEST_F(GameWorldTest, ShotKeepsItsRayUpToTheHitOrItsFullLength) {
    EXPECT_FALSE(world->lastShot.fired);
    addRaccoon({-10.0f, 0.0f, -20.0f});
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    world->fireShot();
    ASSERT_TRUE(world->lastShot.fired);
    EXPECT_EQ(world->lastShot.from, glm::vec3(-10.0f, 0.5f, 0.0f));
    // At the near face of the raccoon's hidden box: 0.8 of its 1.8 half length along z.
    EXPECT_NEAR(world->lastShot.to.z, -20.0f + 0.8f * 1.8f, 0.05f);

    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f});
    world->fireShot();
    EXPECT_NEAR(world->lastShot.to.y, 1000.5f, 1e-3f);
    world->restart();
    EXPECT_FALSE(world->lastShot.fired);
}

TEST_F(GameWorldTest, NoShootingOnceTheGameHasEnded) {
    Raccoon* target = addRaccoon({-10.0f, 0.0f, -20.0f});
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    for (int state : {Won, Lost}) {
        world->gameState = state;
        world->fireShot();
        EXPECT_TRUE(contains(world->raccoons, target)) << "state " << state;
    }
}

TEST_F(GameWorldTest, ShootingTheLastRaccoonWinsInTheSameFrame) {
    clearRaccoons();
    addRaccoon({-10.0f, 0.0f, -20.0f});
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    world->update(kFrame, firing());
    EXPECT_TRUE(world->raccoons.empty());
    EXPECT_EQ(world->gameState, Won);
    EXPECT_EQ(world->events().ended, Won);
}

TEST_F(GameWorldTest, EmptyCansInTheFrameOfTheLastShotLose) {
    clearRaccoons();
    addRaccoon({-10.0f, 0.0f, -20.0f});
    for (TrashCan* can : world->trashCans) can->hp = 0;
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    world->update(kFrame, firing());
    EXPECT_TRUE(world->raccoons.empty());
    EXPECT_EQ(world->gameState, Lost);
    EXPECT_EQ(world->totalHp, 0.0f);
    EXPECT_EQ(world->events().ended, Lost);
}

// One game played frame by frame: each update tells what it did, and only that.
TEST_F(GameWorldTest, EachUpdateTellsWhatHappenedInIt) {
    const WorldEvents& events = world->events();

    // A hit: the raccoon is removed where it stood, at its place in the list.
    Raccoon* target = addRaccoon({-10.0f, 0.0f, -20.0f});
    const glm::vec3 stood = target->position;
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    world->update(kFrame, firing());
    ASSERT_EQ(events.shots.size(), 1u);
    EXPECT_TRUE(events.shots[0].hit);
    EXPECT_EQ(events.shots[0].from, glm::vec3(-10.0f, 0.5f, 0.0f));
    EXPECT_EQ(events.shots[0].to, world->lastShot.to);
    ASSERT_EQ(events.removed.size(), 1u);
    EXPECT_EQ(events.removed[0].index, 14u);
    EXPECT_EQ(events.removed[0].position, stood);
    EXPECT_TRUE(events.stoppedEating.empty()) << "it was walking";

    // A miss into the sky: a shot, nothing removed.
    aim({-10.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f});
    world->update(kFrame, firing());
    ASSERT_EQ(events.shots.size(), 1u);
    EXPECT_FALSE(events.shots[0].hit);
    EXPECT_TRUE(events.removed.empty());
    EXPECT_EQ(world->raccoons.size(), 14u);
    world->update(kFrame, PlayerInput{});
    EXPECT_TRUE(events.shots.empty());

    // A raccoon a moment from can 2 starts eating there, once; shot, it stops.
    Raccoon* eater = addRaccoon(world->trashCans[1]->position + glm::vec3(3.5f, 0.0f, 0.0f),
                                glm::vec3(0.06f), 1);
    int started = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world->update(kFrame, PlayerInput{});
        for (const EatingEvent& event : events.startedEating) {
            EXPECT_EQ(event.can, 1u);
            ++started;
        }
        EXPECT_TRUE(events.stoppedEating.empty());
    }
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(eater->eating());
    aim(eater->position + glm::vec3(6.0f, 0.5f, 0.0f), {-1.0f, 0.0f, 0.0f});
    world->update(kFrame, firing());
    ASSERT_EQ(events.removed.size(), 1u);
    ASSERT_EQ(events.stoppedEating.size(), 1u);
    EXPECT_EQ(events.stoppedEating[0].can, 1u);

    // Walked into, the crate slides: the player's steps and the crate's, where it now is.
    aim(CameraStart::position, {0.0f, 0.0f, 1.0f});
    PlayerInput walk;
    walk.forward = true;
    int frames = 0;
    while (events.cratesMoved.empty() && frames++ < 300) {
        world->update(kFrame, walk);
        EXPECT_TRUE(events.playerWalked);
    }
    ASSERT_EQ(events.cratesMoved.size(), 1u);
    EXPECT_EQ(events.cratesMoved[0].crate, 0u);
    EXPECT_EQ(events.cratesMoved[0].position, world->crates[0]->position);
    world->update(kFrame, PlayerInput{});
    EXPECT_FALSE(events.playerWalked);

    // The end, told once.
    EXPECT_EQ(events.ended, Playing);
    for (TrashCan* can : world->trashCans) can->hp = 0;
    world->update(kFrame, PlayerInput{});
    EXPECT_EQ(events.ended, Lost);
    world->update(kFrame, PlayerInput{});
    EXPECT_EQ(world->gameState, Lost);
    EXPECT_EQ(events.ended, Playing);
}

// Counts the simulation steps the world takes.
class PhysicsStepCount {
public:
    explicit PhysicsStepCount(btDiscreteDynamicsWorld* scene) {
        scene->setInternalTickCallback(&PhysicsStepCount::tick, this);
    }
    int steps = 0;

private:
    static void tick(btDynamicsWorld* scene, btScalar) {
        ++static_cast<PhysicsStepCount*>(scene->getWorldUserInfo())->steps;
    }
};

TEST_F(GameWorldTest, AtMostOnePhysicsStepPerFrame) {
    PhysicsStepCount count(world->physics->scene);
    world->update(0.05f, PlayerInput{});
    EXPECT_EQ(count.steps, 1);
    EXPECT_NEAR(world->accumulator, 0.05f - kFrame, 1e-6f);
    world->update(0.0f, PlayerInput{});
    EXPECT_EQ(count.steps, 2);
    EXPECT_NEAR(world->accumulator, 0.05f - 2.0f * kFrame, 1e-6f);
}

TEST_F(GameWorldTest, SteadySixtyFramesTakeOneStepEach) {
    PhysicsStepCount count(world->physics->scene);
    for (int frame = 1; frame <= 300; ++frame) {
        world->update(kFrame, PlayerInput{});
        ASSERT_EQ(count.steps, frame);
    }
}

TEST_F(GameWorldTest, LongFirstFrameIsNotReplayedInFastForward) {
    // The first frame's time is the whole start-up; a fast machine follows at 144 frames a second.
    PhysicsStepCount count(world->physics->scene);
    world->update(2.0f, PlayerInput{});
    EXPECT_LE(world->accumulator, world->rules.maxHeldSteps * kFrame);
    const int frames = 2 * 144;
    for (int frame = 0; frame < frames; ++frame) world->update(1.0f / 144.0f, PlayerInput{});
    // Two seconds at 1/60 s a step, plus at most the steps the accumulator may hold.
    EXPECT_GE(count.steps, 120);
    EXPECT_LE(count.steps, 1 + 120 + world->rules.maxHeldSteps);
    EXPECT_LE(world->accumulator, world->rules.maxHeldSteps * kFrame);
}

TEST_F(GameWorldTest, RaccoonBehindTheCameraIsSkippedUntilTheCameraTurns) {
    clearRaccoons();
    world->update(kFrame, PlayerInput{});
    // Each pose drawn once without and once with a raccoon 4 units behind the eye.
    auto drawnRaccoons = [&](glm::vec3 front) {
        aim({-28.0f, 3.0f, 0.0f}, front);
        const int without = world->draw();
        Raccoon* raccoon = addRaccoon({-28.0f, 0.0f, 4.0f});
        const int with = world->draw();
        world->raccoons.pop_back();
        delete raccoon;
        return with - without;
    };
    EXPECT_EQ(drawnRaccoons({0.0f, 0.0f, -1.0f}), 0);
    EXPECT_EQ(drawnRaccoons({0.0f, -0.3f, 1.0f}), 1);
}

}  // namespace
