// Bullet's debug drawing of the game's kinds of shapes: each drawn in its own colour, the ground
// as a grid around a point, and no world left holding the drawer afterwards.

#include "physics/debug_drawer.h"

#include "test_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int linesOfColor(const DebugDrawer& drawer, const glm::vec3& color) {
    return static_cast<int>(
        std::count_if(drawer.lines().begin(), drawer.lines().end(),
                      [&](const DebugLine& line) { return line.color == color; }));
}

TEST(DebugDrawer, DrawsEveryShapeInItsColourAndTheGroundAroundAPoint) {
    TestWorld world;
    createPlayerController(world.physics);
    createRaccoonController(world.physics, nullptr, {10.0f, 0.0f, 0.0f}, glm::vec3(0.05f));
    createCrateBody(world.physics, {0.0f, 1.0f, 10.0f}, glm::vec3(1.0f));

    DebugDrawer drawer;
    drawer.drawWorld(world.physics, {7.0f, 0.0f, -3.0f});
    const DebugDrawSettings& s = drawer.settings;
    // A box is 12 edges; the raccoon has two, its full-size shape and its hidden body.
    EXPECT_EQ(linesOfColor(drawer, s.raccoonColor), 24);
    EXPECT_EQ(linesOfColor(drawer, s.bodyColor), 12);
    EXPECT_GT(linesOfColor(drawer, s.playerColor), 24);
    EXPECT_EQ(linesOfColor(drawer, s.shotColor), 0);

    // The grid: 13 lines each way, 24 units long, on whole cells around (8, -4).
    const int grid = 2 * (static_cast<int>(2.0f * s.groundHalfSize / s.groundSpacing) + 1);
    ASSERT_EQ(linesOfColor(drawer, s.groundColor), grid);
    for (const DebugLine& line : drawer.lines()) {
        if (line.color != s.groundColor)
            continue;
        EXPECT_GE(std::min(line.from.x, line.to.x), 8.0f - s.groundHalfSize - 1e-3f);
        EXPECT_LE(std::max(line.from.z, line.to.z), -4.0f + s.groundHalfSize + 1e-3f);
        EXPECT_NEAR(line.from.y, 0.02f, 1e-6f);
    }

    EXPECT_EQ(world.physics.scene->getDebugDrawer(), nullptr);
    EXPECT_EQ(world.physics.controllerManager->proxyWorld().getDebugDrawer(), nullptr);
}

TEST(DebugDrawer, EachPassReplacesTheLastAndAddsTheShot) {
    TestWorld world;
    DebugDrawer drawer;
    drawer.drawWorld(world.physics, glm::vec3(0.0f));
    const size_t groundOnly = drawer.lines().size();
    drawer.drawShot({0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, -20.0f});
    drawer.drawWorld(world.physics, glm::vec3(0.0f));
    EXPECT_EQ(drawer.lines().size(), groundOnly);
    drawer.drawShot({0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, -20.0f});
    EXPECT_EQ(linesOfColor(drawer, drawer.settings.shotColor), 1);
    EXPECT_EQ(drawer.passes, 2);
}

}  // namespace
