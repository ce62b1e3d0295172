/*
 * Steps a freshly initialised world in 1/60 s steps and checks that crates settle on the ground
 * and fall freely under gravity.
 */
#include "physics/physics.h"

#include "physics/crate_body.h"
#include "physics/test_world.h"

#include <gtest/gtest.h>

TEST(PhysicsWorld, CrateCreatedHalfInTheGroundComesToRestOnIt) {
    TestWorld world;
    btRigidBody* crate = createCrateBody(world.physics, {-28, 0, 10}, {1, 1, 1});
    EXPECT_FLOAT_EQ(crate->getMass(), 8.0f);

    world.run(1.0f);

    EXPECT_NEAR(TestWorld::position(crate).y, 1.0f, 0.01f);
    EXPECT_NEAR(crate->getLinearVelocity().length(), 0.0f, 0.01f);
}

TEST(PhysicsWorld, DroppedBoxFallsWithGravity) {
    TestWorld world;
    btRigidBody* box = createCrateBody(world.physics, {0, 50, 0}, {1, 1, 1});

    world.run(0.5f);

    EXPECT_NEAR(box->getLinearVelocity().y(), -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(box->getLinearVelocity().x(), 0.0f, 1e-6f);
    // Half a second is 30 steps: the fall drops 0.5 × 9.81 × 0.25 ≈ 1.23, leaving y near 48.77.
    EXPECT_NEAR(TestWorld::position(box).y, 50.0f - 0.5f * 9.81f * 0.25f, 0.05f);
}
