/*
 * Tests kinematic character controllers in a TestWorld physics scene: the player's capsule and
 * raccoon boxes, plus the Bullet crate they may push. Controller::move takes a displacement, the
 * minimum distance and the step time. The physics object records shape hits on rigid bodies and
 * controller-to-controller hits, which the tests read back. The expected positions treat the
 * capsule as reaching 3 above and 1.5 around its centre, resting 0.1 off what it touches.
 */
#include "physics/controller.h"

#include "physics/controller_factory.h"
#include "physics/crate_body.h"
#include "physics/test_world.h"

#include <gtest/gtest.h>

namespace {

// Step and minimum distance come from TestWorld so moves match its own stepping.
constexpr float kStep = TestWorld::kStep;
constexpr float kMinDist = TestWorld::kMinDist;

}  // namespace

TEST(PlayerController, FirstMoveLiftsTheCapsuleOutOfTheGround) {
    for (const glm::vec3& first : {glm::vec3(0, -0.1f, 0), glm::vec3(0.1f, 0, 0)}) {
        TestWorld world;
        Controller* player = createPlayerController(world.physics);
        // The capsule is created centred at y = 0, half in the ground. Any first move, down or
        // sideways, stands it at 3 + 0.1 = 3.1 and keeps the horizontal part.
        player->move(first, kMinDist, kStep);
        EXPECT_NEAR(player->getPosition().y, 3.1, 1e-4) << first.x;
        EXPECT_NEAR(player->getPosition().x, -28.0 + first.x, 1e-4);
    }
}

TEST(PlayerController, ZeroMoveLeavesItWhereItIs) {
    TestWorld world;
    Controller* player = createPlayerController(world.physics);
    // A zero move does not stand the capsule up: it stays exactly at its creation point.
    player->move(glm::vec3(0), kMinDist, kStep);
    EXPECT_EQ(player->getPosition(), glm::dvec3(-28, 0, 0));
}

TEST(RaccoonController, SmallestRaccoonBoxHasTheModelsProportions) {
    TestWorld world;
    int tag = 0;
    // Scale 0.02 gives half extents 0.3 up, 0.6 to the side and 0.15 forward, which is 15, 30 and
    // 7.5 times the scale.
    Controller* raccoon = createRaccoonController(world.physics, TestWorld::raccoonPointer(&tag),
                                                  {30.5f, 0, -15.5f}, {0.02f, 0.02f, 0.02f});
    EXPECT_FLOAT_EQ(raccoon->getDesc().halfHeight, 0.3f);
    EXPECT_FLOAT_EQ(raccoon->getDesc().halfSideExtent, 0.6f);
    EXPECT_FLOAT_EQ(raccoon->getDesc().halfForwardExtent, 0.15f);

    // x forward, y up, z side; the hidden body is the same box at 0.8.
    const auto& box = static_cast<const btBoxShape&>(raccoon->getShape());
    EXPECT_NEAR(box.getHalfExtentsWithMargin().x(), 0.15f, 1e-6f);
    EXPECT_NEAR(box.getHalfExtentsWithMargin().y(), 0.3f, 1e-6f);
    EXPECT_NEAR(box.getHalfExtentsWithMargin().z(), 0.6f, 1e-6f);
    const auto* body = static_cast<const btBoxShape*>(raccoon->getActor()->getCollisionShape());
    // The hidden body is the same box at 0.8, so its half height is 0.3 × 0.8 = 0.24.
    EXPECT_NEAR(body->getHalfExtentsWithMargin().y(), 0.24f, 1e-6f);
    // The user pointer carries the tag, so a hit body can be traced back to its owner.
    EXPECT_EQ(raccoon->getActor()->getUserPointer(), &tag);

    // Created half in the ground like the player: the first move stands it on it.
    raccoon->move({-0.05f, 0, 0}, kMinDist, kStep);
    // The first move stands it at half height 0.3 plus 0.1 off the ground.
    EXPECT_NEAR(raccoon->getPosition().y, 0.3 + 0.1, 1e-4);
}

// The walk's horizontal part always has length 0.125; looking up or down tilts it.
struct PushCase {
    // The displacement applied on every move.
    glm::vec3 walk;
    // The crate's scale; its z part is the crate's half depth toward the player.
    glm::vec3 crateScale;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << "walking (" << c.walk.x << ", " << c.walk.y << ", " << c.walk.z << ") per step into a "
        << c.crateScale.x << " x " << c.crateScale.y << " x " << c.crateScale.z << " crate";
}

class CratePush : public testing::TestWithParam<PushCase> {};

TEST_P(CratePush, WalkingIntoACrateGivesItTheWalksVelocity) {
    TestWorld world;
    Controller* player = world.player();
    // The crate sits at z = 4, directly ahead of the player along +z.
    btRigidBody* crate = createCrateBody(world.physics, {-28, 1, 4}, GetParam().crateScale);

    // Walk towards the crate until the first move that touches it.
    for (int i = 0; i < 40 && world.physics.shapeHitsOffGround() == 0; ++i) {
        player->move(GetParam().walk, kMinDist, kStep);
    }
    // Exactly one hit off the ground must be recorded: the crate, touched once.
    ASSERT_EQ(world.physics.shapeHitsOffGround(), 1);

    const btVector3 velocity = crate->getLinearVelocity();
    // The crate's z velocity equals the walk's horizontal 0.125, with no x or y part even when the
    // walk tilts up or down.
    EXPECT_NEAR(velocity.z(), 0.125f, 1e-4f);
    EXPECT_NEAR(velocity.x(), 0.0f, 1e-6f);
    EXPECT_NEAR(velocity.y(), 0.0f, 1e-6f);
    // The capsule's front, 1.5 ahead of its centre, must not pass the crate's near face at 4 minus
    // its half depth.
    EXPECT_LE(TestWorld::position(player).z + 1.5f, 4 - GetParam().crateScale.z);

    // Friction 0.2 against the ground stops it again after about 4 mm.
    world.run(0.5f);
    // Half a second later the crate must have slid beyond 4.003.
    EXPECT_GT(TestWorld::position(crate).z, 4.003f);
}

INSTANTIATE_TEST_SUITE_P(Walks, CratePush,
                         testing::Values(PushCase{{0, 0, 0.125f}, {1, 1, 1}},
                                         PushCase{{0, 0, 0.125f}, {2, 1, 1}},
                                         PushCase{{0, 0.06f, 0.125f}, {1, 1, 1}},
                                         PushCase{{0, -0.06f, 0.125f}, {1, 1, 1}}));

TEST(CratePush, FallingOntoACratePushesNothing) {
    TestWorld world;
    Controller* player = world.player();
    // The player is raised 5 first, then the crate is placed below it with its top at y = 2.
    player->move({0, 5, 0}, kMinDist, kStep);
    btRigidBody* crate = createCrateBody(world.physics, {-28, 1, 0}, {1, 1, 1});

    player->move({0, -10, 0}, kMinDist, kStep);

    ASSERT_EQ(world.physics.shapeHitsOffGround(), 1);
    EXPECT_EQ(world.physics.shapeHits.back().actor, crate);
    // It lands on the crate top: 2, plus 3 of capsule, plus 0.1.
    EXPECT_NEAR(player->getPosition().y, 2.0 + 3.0 + 0.1, 1e-3);
    // A contact from above gives the crate no velocity.
    EXPECT_EQ(crate->getLinearVelocity(), btVector3(0, 0, 0));
}

TEST(ControllerWalls, DiagonalMoveSlidesAlongAWallWithoutEnteringIt) {
    TestWorld world;
    Controller* player = world.player();
    world.addWall({-22, 5, 0}, {1, 5, 100});  // face at x = -23

    for (int i = 0; i < 60; ++i) {
        player->move({0.2f, 0, 0.2f}, kMinDist, kStep);
        // Each step the capsule's side, 1.5 out, stays behind the wall face, and its height holds
        // at 3.1.
        EXPECT_LE(TestWorld::position(player).x, -23.0f - 1.5f);
        EXPECT_NEAR(TestWorld::position(player).y, 3.1f, 1e-3f);
    }
    // It ends 0.1 off the face while the z part slides on; 60 steps of 0.2 would give 12, and more
    // than 8 is required.
    EXPECT_NEAR(TestWorld::position(player).x, -23.0f - 1.5f - 0.1f, 2e-3f);
    EXPECT_GT(TestWorld::position(player).z, 8.0f);
}

TEST(ControllerWalls, SmallMovesIntoACornerDoNotJitterThroughIt) {
    TestWorld world;
    Controller* player = world.player();
    world.addWall({-22, 5, 0}, {1, 5, 100});  // x ≤ -23
    world.addWall({-28, 5, 5}, {100, 5, 1});  // z ≤ 4

    glm::vec3 settled(0);
    for (int i = 0; i < 400; ++i) {
        player->move({0.05f, 0, 0.03f}, kMinDist, kStep);
        const glm::vec3 at = TestWorld::position(player);
        ASSERT_LE(at.x, -23.0f - 1.5f) << i;
        ASSERT_LE(at.z, 4.0f - 1.5f) << i;
        // By step 300 the capsule is jammed in the corner; every later position must stay within
        // 1e-3 of that one.
        if (i == 300) {
            settled = at;
        }
        if (i > 300) {
            EXPECT_NEAR(glm::distance(at, settled), 0.0f, 1e-3f) << i;
        }
    }
}

TEST(RaccoonController, TwoRaccoonsWalkedIntoEachOtherStopApart) {
    TestWorld world;
    int tags[2];
    const glm::vec3 scale(0.04f, 0.05f, 0.05f);  // half forward extent 0.375
    Controller* left = world.raccoon(&tags[0], {0, 0, 0}, scale);
    // Offset 0.2 on z still leaves the boxes overlapping sideways, so they meet head on along x.
    Controller* right = world.raccoon(&tags[1], {3, 0, 0.2f}, scale);

    for (int i = 0; i < 60; ++i) {
        left->move({0.05f, 0, 0}, kMinDist, kStep);
        right->move({-0.05f, 0, 0}, kMinDist, kStep);
        // The centres never come closer than the two forward half extents, 0.375 + 0.375.
        ASSERT_GE(TestWorld::position(right).x - TestWorld::position(left).x, 0.75f) << i;
    }
    const float gap = TestWorld::position(right).x - TestWorld::position(left).x - 0.75f;
    // They stop 0.1 beyond touching.
    EXPECT_NEAR(gap, 0.1f, 2e-3f);
}

TEST(RaccoonController, PlayerWalkingIntoARaccoonReportsAControllerHitOnly) {
    TestWorld world;
    Controller* player = world.player();
    int tag = 0;
    // The raccoon stands 3 units ahead of the player along +z.
    Controller* raccoon = world.raccoon(&tag, {-28, 0, 3}, {0.04f, 0.05f, 0.05f});

    for (int i = 0; i < 20; ++i) {
        player->move({0, 0, 0.125f}, kMinDist, kStep);
    }

    ASSERT_FALSE(world.physics.controllerHits.empty());
    EXPECT_EQ(world.physics.controllerHits.front().other, raccoon);
    EXPECT_EQ(world.physics.controllerHits.front().controller, player);
    // Walking into a raccoon is recorded as a controller hit only, never as a shape hit.
    EXPECT_EQ(world.physics.shapeHitsOffGround(), 0);
    // Stopped at the full-size box (side face at z = 1.8), not at its hidden body (2.04); the
    // step offset lifts the capsule onto the box's rounded top edge, hence the tolerance.
    EXPECT_NEAR(TestWorld::position(player).z, 1.8f - 1.5f - 0.1f, 0.03f);
}

TEST(RaccoonController, RaccoonsNeverReport) {
    TestWorld world;
    int tags[2];
    Controller* raccoon = world.raccoon(&tags[0], {0, 0, 0}, {0.04f, 0.05f, 0.05f});
    world.raccoon(&tags[1], {0, 0, -3}, {0.04f, 0.05f, 0.05f});
    btRigidBody* crate = createCrateBody(world.physics, {0, 1, 3}, {1, 1, 1});

    for (int i = 0; i < 40; ++i) {
        // The raccoon pushes down and toward the crate at z = 3, then walks back past z = 0 toward
        // the second raccoon. None of it is recorded, and the crate stays still.
        raccoon->move({0, -0.05f, 0.1f}, kMinDist, kStep);
    }
    for (int i = 0; i < 60; ++i) {
        raccoon->move({0, 0, -0.1f}, kMinDist, kStep);
    }

    EXPECT_LT(TestWorld::position(raccoon).z, 0.0f);
    EXPECT_TRUE(world.physics.shapeHits.empty());
    EXPECT_TRUE(world.physics.controllerHits.empty());
    EXPECT_EQ(crate->getLinearVelocity(), btVector3(0, 0, 0));
}
