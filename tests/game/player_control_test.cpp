/*
 * Drives the player through the shared GameFixture and checks where the camera and the player's
 * capsule end up. Input is fed either through a full world update or straight to processInput with
 * a chosen time step. The camera rides the capsule's centre, so each test reads movement back from
 * the camera position. Tests that need a standing start take one small step first, because that
 * first move is what stands the capsule on the ground.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "physics/controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Holds only the given movement keys, in W, A, S, D order; every other field keeps its value from
// a default-constructed PlayerInput.
PlayerInput keys(bool w, bool a, bool s, bool d) {
    PlayerInput input;
    input.forward = w;
    input.left = a;
    input.backward = s;
    input.right = d;
    return input;
}

const PlayerInput kW = keys(true, false, false, false);

using PlayerControlTest = GameFixture;

// Ten idle frames must leave the camera exactly in place, and must leave no fall speed built up
// while resting on the ground.
TEST_F(PlayerControlTest, NoKeyNoMove) {
    const glm::vec3 start = camera->position;
    for (int i = 0; i < 10; ++i) world->update(kFrame, PlayerInput{});
    EXPECT_EQ(camera->position, start);
    EXPECT_EQ(world->player->verticalSpeed, 0.0f);
}

TEST_F(PlayerControlTest, WalkingForwardRidesTheCameraOnTheCapsule) {
    // One 0.1 s step with W held: 7.5 units per second times 0.1 s gives the 0.75 units along -z
    // checked below.
    world->processInput(0.1f, kW);
    const glm::dvec3 centre = world->player->controller->getPosition();
    EXPECT_EQ(camera->position, glm::vec3(centre));
    EXPECT_NEAR(camera->position.y, 3.1f, 0.01f);  // lifted out of the ground, standing on it
    EXPECT_NEAR(camera->position.z, -0.75f, 0.01f);  // 7.5 units per second along front
    EXPECT_NEAR(camera->position.x, -28.0f, 0.01f);
}

TEST_F(PlayerControlTest, DiagonalIsFasterAndFallsTwiceAsFast) {
    // The first step stands the capsule on the ground, so the diagonal step below is measured from
    // a standing start.
    world->processInput(kFrame, kW);  // stand up first
    const glm::vec3 start = camera->position;
    const float speedBefore = world->player->verticalSpeed;
    world->processInput(0.1f, keys(true, false, false, true));
    const glm::vec3 walked = camera->position - start;
    // Diagonal keys are not scaled back to one unit of speed: the walk must exceed 1.3 times the
    // straight 0.75 units.
    EXPECT_GT(glm::length(glm::vec2(walked.x, walked.z)), 0.75f * 1.3f);
    // In this 0.1 s diagonal step, the vertical speed is expected to drop by twice 0.981.
    EXPECT_NEAR(world->player->verticalSpeed - speedBefore, -2.0f * 0.981f, 1e-4f);
}

TEST_F(PlayerControlTest, LookingUpLiftsOnlyUntilGravityWins) {
    world->processInput(kFrame, kW);
    // Pitching to 89 degrees turns the walk almost straight up, so holding W lifts the capsule
    // while its fall speed keeps growing.
    camera->pitch = 89.0f;
    camera->updateCameraVectors();
    float highest = camera->position.y;
    float secondsToTop = 0.0f;
    for (int i = 1; i <= 120; ++i) {
        world->processInput(kFrame, kW);
        // Records the last frame that climbed by more than 1e-4, which gives the moment the lift
        // stopped.
        if (camera->position.y > highest + 1e-4f) {
            highest = camera->position.y;
            secondsToTop = static_cast<float>(i) * kFrame;
        }
    }
    EXPECT_GT(highest, 3.5f);
    // Lift stops once the fall speed passes the upward walk, about 0.76 s of held keys.
    EXPECT_NEAR(secondsToTop, 0.76f, 0.1f);
    EXPECT_LT(world->player->verticalSpeed, -7.5f);
    EXPECT_LT(camera->position.y, highest);
}

TEST_F(PlayerControlTest, WalkingIntoTheCratePushesIt) {
    // Settle the crate on the ground, then walk at it down +z.
    for (int i = 0; i < 60; ++i) world->update(kFrame, PlayerInput{});
    const float crateZ = world->crates[0]->position.z;
    // Yaw 90 turns the camera to face +z, toward the crate, for three seconds of walking.
    camera->yaw = 90.0f;
    camera->updateCameraVectors();
    for (int i = 0; i < 180; ++i) world->update(kFrame, kW);
    EXPECT_GT(world->crates[0]->position.z, crateZ + 1.0f);
}

// The escape flag is expected to set the close flag on the fixture's window.
TEST_F(PlayerControlTest, EscapeAsksTheWindowToClose) {
    PlayerInput input;
    input.escape = true;
    world->update(kFrame, input);
    EXPECT_TRUE(glfwWindowShouldClose(gl.window()));
}

}  // namespace
