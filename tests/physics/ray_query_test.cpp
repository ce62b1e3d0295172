/*
 * Casts rays through a real world with a player, crates and raccoon controllers, and checks which
 * raccoon, if any, raycastRaccoon reports. Each raccoon is created with an int's address as its
 * tag, so the returned pointer shows which one was hit. The cases cover blockers that must be
 * passed through, the nearer of two, the ray's reach, the ground and a released controller.
 */
#include "physics/ray_query.h"

#include "physics/controller_factory.h"
#include "physics/crate_body.h"
#include "physics/test_world.h"

#include <gtest/gtest.h>

namespace {

const glm::vec3 kScale(0.04f, 0.05f, 0.05f);  // box half extents 0.375 (x), 0.75 (y), 1.2 (z)

}  // namespace

TEST(RaccoonRay, FindsTheRaccoonBehindGroundCrateAndPlayer) {
    TestWorld world;
    Controller* player = world.player();  // x from -29.5 to -26.5, y from 0.1 to 6.1
    createCrateBody(world.physics, {-20, 1, 0}, {1, 1, 1});
    int tag = 0;
    world.raccoon(&tag, {-10, 0, 0}, kScale);  // centre y 0.85
    Raccoon* expected = TestWorld::raccoonPointer(&tag);

    const glm::vec3 eye = TestWorld::position(player);
    const glm::vec3 raccoon(-10, 0.85f, 0);
    struct Shot {
        glm::vec3 origin;
        glm::vec3 target;
    };
    // Each shot has to pass the player's capsule, the crate or the ground before reaching the
    // raccoon, so none of them may stop the ray.
    for (const Shot& shot : {Shot{{-40, 1, 0}, {-10, 1, 0}},  // through capsule and crate
                             Shot{eye, raccoon},              // from inside the capsule
                             Shot{{-10, -5, 5}, raccoon}}) {  // up through the ground
        EXPECT_EQ(
            raycastRaccoon(world.physics, shot.origin, glm::normalize(shot.target - shot.origin)),
            expected)
            << shot.origin.x << " " << shot.origin.y;
    }
}

TEST(RaccoonRay, ReturnsTheNearerOfTwoRaccoons) {
    TestWorld world;
    int tags[2];
    world.raccoon(&tags[0], {20, 0, 0}, kScale);
    world.raccoon(&tags[1], {10, 0, 0}, kScale);

    // Both raccoons lie on each ray, so the answer swaps with the direction: the one first along
    // the ray wins.
    EXPECT_EQ(raycastRaccoon(world.physics, {0, 0.85f, 0}, {1, 0, 0}),
              TestWorld::raccoonPointer(&tags[1]));
    EXPECT_EQ(raycastRaccoon(world.physics, {30, 0.85f, 0}, {-1, 0, 0}),
              TestWorld::raccoonPointer(&tags[0]));
}

TEST(RaccoonRay, FindsNothingBeyondItsRangeOrInTheGround) {
    TestWorld world;
    int tags[2];
    world.raccoon(&tags[0], {1000.5f, 0, 0}, kScale);  // near face at 1000.2
    world.raccoon(&tags[1], {0, 0, 999.5f}, kScale);   // near face at 998.3

    // The reach lies between 998.3 and 1000.2, so only the raccoon along z is found.
    EXPECT_EQ(raycastRaccoon(world.physics, {0, 0.85f, 0}, {1, 0, 0}), nullptr);
    EXPECT_EQ(raycastRaccoon(world.physics, {0, 0.85f, 0}, {0, 0, 1}),
              TestWorld::raccoonPointer(&tags[1]));
    // Straight down from above, the ray meets only the ground.
    EXPECT_EQ(raycastRaccoon(world.physics, {5, 3, 5}, {0, -1, 0}), nullptr);
}

TEST(RaccoonRay, ReleasedRaccoonIsNoLongerFound) {
    TestWorld world;
    int tag = 0;
    Controller* raccoon = world.raccoon(&tag, {10, 0, 0}, kScale);
    ASSERT_NE(raycastRaccoon(world.physics, {0, 0.85f, 0}, {1, 0, 0}), nullptr);

    // Releasing removes the controller from the manager, so its body and proxy are gone from what
    // the ray can hit.
    raccoon->release();

    EXPECT_EQ(world.physics.controllerManager->getNbControllers(), 0);
    EXPECT_EQ(raycastRaccoon(world.physics, {0, 0.85f, 0}, {1, 0, 0}), nullptr);
}
