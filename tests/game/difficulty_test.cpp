#include "game/difficulty.h"

#include "game/game_session.h"
#include "game/game_world.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(DifficultyNames, ReadBackAsTheirDifficultyIgnoringCase) {
    for (Difficulty difficulty : kDifficulties) {
        Difficulty read = Difficulty::Normal;
        EXPECT_TRUE(parseDifficulty(difficultyName(difficulty), read));
        EXPECT_EQ(read, difficulty);
        read = Difficulty::Normal;
        EXPECT_TRUE(parseDifficulty(difficultyTitle(difficulty), read));
        EXPECT_EQ(read, difficulty);
    }
    for (const char* word : {"", "extreme", "easy ", "norm"}) {
        Difficulty read = Difficulty::Hard;
        EXPECT_FALSE(parseDifficulty(word, read)) << word;
        EXPECT_EQ(read, Difficulty::Hard) << word;
    }
}

TEST(DifficultyPaces, NormalIsTheRaccoonsOwnTuning) {
    const RaccoonSettings normal = raccoonSettings(Difficulty::Normal);
    const RaccoonSettings defaults;
    EXPECT_EQ(normal.walkSpeed, defaults.walkSpeed);
    EXPECT_EQ(normal.drainRate, defaults.drainRate);
    EXPECT_EQ(normal.attackDistance, defaults.attackDistance);
    EXPECT_EQ(normal.minMoveDistance, defaults.minMoveDistance);
}

struct PaceCase {
    Difficulty difficulty;
    float walkSpeed;  // world units per second
    float drainRate;  // hit points per second and raccoon
};

void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << difficultyTitle(c.difficulty);
}

class DifficultyPaceTest : public GameFixture, public testing::WithParamInterface<PaceCase> {
protected:
    // Seconds until the nearest raccoon stands within reach of its can, walking straight.
    float walkToTheNearestCan(float walkSpeed) const {
        float nearest = 1e9f;
        for (const Raccoon* raccoon : world->raccoons) {
            nearest = std::min(nearest, glm::length(raccoon->target->position - raccoon->position));
        }
        return (nearest - RaccoonSettings{}.attackDistance) / walkSpeed;
    }
};

// An idle game on the real level, one frame of 1/60 s after another: the nearest raccoon takes
// the first hit point once its walk is over, and every raccoon at a can eats at the pace.
TEST_P(DifficultyPaceTest, IdleGameLosesItsFirstHitPointAfterTheWalkThenDrainsAtThePace) {
    const PaceCase& c = GetParam();
    world->setDifficulty(c.difficulty);
    world->restart();
    ASSERT_EQ(world->difficulty(), c.difficulty);
    const float walk = walkToTheNearestCan(c.walkSpeed);

    int frames = 0;
    do {
        world->update(kFrame, PlayerInput{});
        ++frames;
    } while (world->totalHp >= 2000.0f && frames < 60 * 60);
    const float firstPoint = static_cast<float>(frames) * kFrame;
    // Within the frames a raccoon's first point takes at this pace, and one more.
    const float firstBite = std::ceil(1.0f / (c.drainRate * kFrame)) * kFrame;
    EXPECT_NEAR(firstPoint, walk, firstBite + kFrame);

    // A second of eating: each raccoon at a can takes its share of every frame, whole points
    // only, so the can is behind by less than one point for each raccoon eating.
    const float before = world->totalHp;
    int eatingFrames = 0;
    std::set<const Raccoon*> eaters;
    for (int i = 0; i < 60; ++i) {
        world->update(kFrame, PlayerInput{});
        for (const Raccoon* raccoon : world->raccoons) {
            if (raccoon->eating()) {
                ++eatingFrames;
                eaters.insert(raccoon);
            }
        }
    }
    const float eaten = before - world->totalHp;
    const float owed = static_cast<float>(eatingFrames) * kFrame * c.drainRate;
    ASSERT_GT(eatingFrames, 0);
    EXPECT_LE(eaten, owed + 1e-3f);
    EXPECT_GT(eaten, owed - static_cast<float>(eaters.size()));
}

const PaceCase kPaces[] = {
    {Difficulty::Easy, 2.0f, 30.0f},
    {Difficulty::Normal, 3.0f, 60.0f},
    {Difficulty::Hard, 4.0f, 90.0f},
};

INSTANTIATE_TEST_SUITE_P(Difficulties, DifficultyPaceTest, testing::ValuesIn(kPaces),
                         [](const auto& info) {
                             return std::string(difficultyTitle(info.param.difficulty));
                         });

using DifficultyWorldTest = GameFixture;

TEST_F(DifficultyWorldTest, NormalGameLosesItsFirstHitPointWhereItAlwaysDid) {
    // The nearest raccoon, (52.5, 0, 9), walks 42.5 units to can 2 at 3 units a second.
    int frames = 0;
    do {
        world->update(kFrame, PlayerInput{});
        ++frames;
    } while (world->totalHp >= 2000.0f && frames < 60 * 60);
    EXPECT_EQ(world->difficulty(), Difficulty::Normal);
    EXPECT_EQ(world->totalHp, 1999.0f);
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 13.5f, 0.1f);
}

TEST_F(DifficultyWorldTest, ChosenDifficultyWaitsForTheNextGame) {
    world->setDifficulty(Difficulty::Hard);
    EXPECT_EQ(world->difficulty(), Difficulty::Normal);
    EXPECT_EQ(world->nextDifficulty(), Difficulty::Hard);
    EXPECT_EQ(world->raccoons.front()->tuning.walkSpeed, 3.0f);

    world->restart();
    EXPECT_EQ(world->difficulty(), Difficulty::Hard);
    for (const Raccoon* raccoon : world->raccoons) {
        EXPECT_EQ(raccoon->tuning.walkSpeed, 4.0f);
        EXPECT_EQ(raccoon->tuning.drainRate, 90.0f);
    }
}

TEST_F(DifficultyWorldTest, AGameLeftWaitingUnderTheStartCardIsPlayedAtTheDifficultyChosenThere) {
    GameSession session(*world);
    session.setWaiting(true);
    world->setDifficulty(Difficulty::Easy);
    session.setWaiting(false);
    EXPECT_EQ(world->difficulty(), Difficulty::Easy);
    for (const Raccoon* raccoon : world->raccoons) {
        EXPECT_EQ(raccoon->tuning.walkSpeed, 2.0f);
        EXPECT_EQ(raccoon->tuning.drainRate, 30.0f);
    }
    // Once played, a game keeps its difficulty.
    world->update(kFrame, PlayerInput{});
    world->setDifficulty(Difficulty::Hard);
    world->takeChosenDifficulty();
    EXPECT_EQ(world->difficulty(), Difficulty::Easy);
}

}  // namespace
