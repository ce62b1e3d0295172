/*
 * Tests raccoon behaviour in several areas: how fast a raccoon drains its can as a function of
 * frame time, when it walks, eats or waits, how its walk-cycle pose follows its own update time,
 * and when it switches to the light distant model. RaccoonTest removes the level's raccoons and
 * places new ones relative to the first can. Its run helper calls Raccoon::update on each raccoon
 * directly rather than going through the world's update. tweenFactor and drawnDistant are free
 * functions, tested without a world.
 */
#include "game/raccoon.h"

#include "game_fixture.h"
#include "physics/controller.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A raccoon right at can 1, the level's own raccoons out of the way.
class RaccoonTest : public GameFixture {
protected:
    // With the level's raccoons removed, only raccoons added by each test act on can 0.
    void SetUp() override {
        GameFixture::SetUp();
        clearRaccoons();
        can = world->trashCans[0];
    }

    // The default offset of 1 unit along x lies inside attack range; the drain and activity cases
    // below rely on that.
    Raccoon* addAtCan(glm::vec3 offset = {1.0f, 0.0f, 0.0f}) {
        return addRaccoon(can->position + offset);
    }

    // Runs `updates` raccoon updates of `dt` seconds on every raccoon.
    void run(int updates, float dt) {
        for (int i = 0; i < updates; ++i) {
            for (Raccoon* raccoon : world->raccoons) raccoon->update(dt);
        }
    }

    // The level's first can; it is set in SetUp and is the can these tests read hit points from.
    TrashCan* can = nullptr;
};

// One drain scenario: the frame length, how many updates run, how many raccoons stand at the can,
// and the points expected lost.
struct DrainCase {
    float dt;
    int updates;
    int raccoons;
    int lost;  // hit points the can loses
};

// Lets gtest print a failing case as a readable sentence instead of raw bytes.
void PrintTo(const DrainCase& c, std::ostream* os) {
    *os << c.raccoons << " raccoon(s), " << c.updates << " updates of " << c.dt << " s";
}

class RaccoonDrainTest : public RaccoonTest, public testing::WithParamInterface<DrainCase> {};

// Draining follows frame time, not frame count: sixty points per second and raccoon.
TEST_P(RaccoonDrainTest, DrainsSixtyPointsPerSecondPerRaccoon) {
    const DrainCase& c = GetParam();
    // Extra raccoons are spread 0.2 units apart along z so each has its own place beside the can.
    for (int i = 0; i < c.raccoons; ++i) addAtCan({1.0f, 0.0f, 0.2f * static_cast<float>(i)});
    run(c.updates, c.dt);
    // The can starts at 1000 hit points.
    EXPECT_EQ(can->hp, 1000 - c.lost);
}

// Worked cases at 60 points per second. One update of 1/60 s costs 1 point. Three updates of 1/240
// s cost nothing, but four cost one, so fractional drain carries over between updates rather than
// being rounded away. A thousand 1 ms updates add up to 60. Two raccoons over half a second lose
// 60 together.
INSTANTIATE_TEST_SUITE_P(
    FrameRates, RaccoonDrainTest,
    testing::Values(DrainCase{1.0f / 60.0f, 1, 1, 1}, DrainCase{1.0f / 60.0f, 60, 1, 60},
                    DrainCase{1.0f / 240.0f, 3, 1, 0}, DrainCase{1.0f / 240.0f, 4, 1, 1},
                    DrainCase{1.0f / 240.0f, 240, 1, 60}, DrainCase{0.001f, 1000, 1, 60},
                    DrainCase{1.0f / 60.0f, 30, 2, 60}));

// One point left drains to zero. A single 10 s update, worth 600 points, then leaves it at zero
// rather than going below.
TEST_F(RaccoonTest, EmptyCanStaysAtZero) {
    addAtCan();
    can->hp = 1;
    run(5, 1.0f / 60.0f);
    EXPECT_EQ(can->hp, 0);
    run(1, 10.0f);
    EXPECT_EQ(can->hp, 0);
}

// At exactly 2 units the raccoon drains one point in a 1/60 s update and its controller does not
// move, so the attack range includes its boundary.
TEST_F(RaccoonTest, AtExactlyAttackDistanceItAttacksAndStays) {
    Raccoon* raccoon = addAtCan({2.0f, 0.0f, 0.0f});
    const glm::dvec3 before = raccoon->controller->getPosition();
    run(1, 1.0f / 60.0f);
    EXPECT_EQ(can->hp, 999);
    EXPECT_EQ(raccoon->controller->getPosition(), before);
}

TEST_F(RaccoonTest, WalksTowardItsCanAtThreeUnitsPerSecondOnTheGround) {
    // Twenty units out is beyond attack range, so the update only walks.
    Raccoon* raccoon = addAtCan({20.0f, 0.0f, 0.0f});
    run(1, 0.5f);
    // The controller stands on the ground, above y = 0; the drawn raccoon does not.
    EXPECT_GT(raccoon->controller->getPosition().y, 0.5);
    EXPECT_EQ(raccoon->position.y, 0.0f);
    // 3 units per second for 0.5 s brings it 1.5 units closer: 20 − 1.5 = 18.5.
    EXPECT_NEAR(raccoon->position.x, can->position.x + 18.5f, 1e-3f);
    // Still out of range after the walk, so the can keeps all its points.
    EXPECT_EQ(can->hp, 1000);
}

TEST_F(RaccoonTest, TellsWhetherItWalksEatsOrWaitsAtAnEmptyCan) {
    const struct {
        float distance;  // from the can
        int hp;          // of the can
        RaccoonActivity activity;
    } cases[] = {{20.0f, 1000, RaccoonActivity::Walking},
                 {2.0f, 1000, RaccoonActivity::Eating},
                 {1.0f, 0, RaccoonActivity::Waiting}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        can->hp = c.hp;
        Raccoon* raccoon = addAtCan({c.distance, 0.0f, 0.0f});
        // A fresh raccoon reports Walking until its first update chooses its activity from
        // distance and can hit points.
        EXPECT_EQ(raccoon->activity(), RaccoonActivity::Walking) << "before its first update";
        run(1, 1.0f / 60.0f);
        EXPECT_EQ(raccoon->activity(), c.activity);
        EXPECT_EQ(raccoon->eating(), c.activity == RaccoonActivity::Eating);
        // Each case starts from an empty list so its raccoon is alone at the can.
        clearRaccoons();
    }
}

// The walk cycle runs on the game's time: a pause or the start card holds every raccoon in its
// pose, however long the frames go on being drawn.
TEST_F(RaccoonTest, ItsPoseFollowsTheTimeOfItsUpdatesOnly) {
    Raccoon* raccoon = addAtCan({20.0f, 0.0f, 0.0f});
    const struct {
        float dt, pose;
    } steps[] = {{0.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& step : steps) {
        // A zero step calls no update, so the pose is read again at unchanged time and must not
        // move.
        if (step.dt > 0.0f) {
            raccoon->update(step.dt);
        }
        EXPECT_FLOAT_EQ(raccoon->pose(), step.pose) << "after " << step.dt << " s more";
    }
}

// The factor falls from 1 at t = 0 to 0 at t = 1, then rises back to 1 at t = 2, repeating, so t =
// 3 gives 0 again.
TEST(TweenFactor, TriangleWaveOfPeriodTwoSeconds) {
    const struct {
        float t, tween;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f},
                 {1.5f, 0.5f}, {2.0f, 1.0f}, {3.0f, 0.0f}};
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(tweenFactor(c.t), c.tween) << "t = " << c.t;
    }
}

// One detail decision: the eye distance, whether the light model was used last draw, and the
// expected choice now.
struct DetailCase {
    const char* name;
    float distance;   // world units from the eye
    bool wasDistant;  // at the last draw
    bool distant;
};

void PrintTo(const DetailCase& c, std::ostream* os) {
    *os << c.name;
}

class RaccoonDetailTest : public testing::TestWithParam<DetailCase> {};

// With switch distance 25 and band 1: a full raccoon turns light only beyond 25, and a light one
// turns full only at 24 or closer. Between 24 and 25 it keeps what it had.
TEST_P(RaccoonDetailTest, IsDrawnLightBeyondTheDistanceAndFullAgainOnlyInsideTheBand) {
    const DetailCase& c = GetParam();
    RaccoonSettings tuning;
    tuning.distantFrom = 25.0f;
    tuning.distantHysteresis = 1.0f;
    EXPECT_EQ(drawnDistant(c.distance, c.wasDistant, tuning), c.distant);
}

INSTANTIATE_TEST_SUITE_P(
    SwitchDistance, RaccoonDetailTest,
    testing::Values(DetailCase{"CloseStaysFull", 10.0f, false, false},
                    DetailCase{"AtTheDistanceStillFull", 25.0f, false, false},
                    DetailCase{"JustBeyondTurnsLight", 25.01f, false, true},
                    DetailCase{"FarStaysLight", 60.0f, true, true},
                    DetailCase{"LightInsideTheBandStaysLight", 24.5f, true, true},
                    DetailCase{"LightAtTheBandsInnerEdgeTurnsFull", 24.0f, true, false},
                    DetailCase{"LightWellInsideTurnsFull", 5.0f, true, false},
                    DetailCase{"FullInsideTheBandStaysFull", 24.5f, false, false}),
    [](const testing::TestParamInfo<DetailCase>& info) { return std::string(info.param.name); });

TEST(RaccoonDetail, WalkingBackAndForthAcrossTheDistanceSwitchesOnlyAtTheBandsEdges) {
    const RaccoonSettings tuning;
    bool distant = false;
    int switches = 0;
    // A raccoon wobbling half a unit either side of the line, as one walking along it would.
    for (int i = 0; i < 100; ++i) {
        // Distances alternate 0.5 above and below the default switch distance; a single switch
        // requires the default band to reach further than 0.5 inside it.
        const float distance = tuning.distantFrom + ((i % 2 == 0) ? 0.5f : -0.5f);
        const bool now = drawnDistant(distance, distant, tuning);
        // Counts only changes of the decision, not frames spent light.
        switches += now != distant ? 1 : 0;
        distant = now;
    }
    EXPECT_EQ(switches, 1);
}

using RaccoonLevelTest = GameFixture;

TEST_F(RaccoonLevelTest, TheRaccoonsFarDownTheStreetAreDrawnLightAndACloseOneFull) {
    world->update(1.0f / 60.0f, PlayerInput{});
    // From x = -28 looking along +x, every level raccoon is expected to be past the switch
    // distance; each check follows a draw, which picks the detail from the current eye position.
    aim({-28.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    world->draw();
    for (const Raccoon* raccoon : world->raccoons) {
        // Each raccoon must have a light model to switch to.
        ASSERT_NE(raccoon->distantModel, nullptr);
        EXPECT_TRUE(raccoon->distant()) << raccoon->position.x;
    }
    Raccoon* close = world->raccoons.front();
    // Five units behind it and 3 up, looking down at it, is well inside the band, so it must be
    // full again.
    aim(close->position + glm::vec3(-5.0f, 3.0f, 0.0f), {1.0f, -0.5f, 0.0f});
    world->draw();
    EXPECT_FALSE(close->distant());
}

}  // namespace
