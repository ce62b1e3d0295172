// Bullet's debug drawing of the game's kinds of shapes: each drawn in the colour of the category
// its maker registered, a shape nobody registered never passing for the player or a raccoon,
// the ground as a grid around a point, and no world left holding the drawer afterwards.

#include "physics/debug_drawer.h"

#include "physics/collision_groups.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Names in failure messages; gtest finds it next to the enum.
void PrintTo(ShapeCategory category, std::ostream* os) {
    static const char* const kNames[] = {"Other", "Player", "Raccoon", "Crate", "Ground"};
    *os << kNames[static_cast<int>(category)];
}

namespace {

int linesOfColor(const DebugDrawer& drawer, const glm::vec3& color) {
    return static_cast<int>(
        std::count_if(drawer.lines().begin(), drawer.lines().end(),
                      [&](const DebugLine& line) { return line.color == color; }));
}

TEST(DebugDrawer, DrawsEachRegisteredCategoryInItsColourAndTheGroundAroundAPoint) {
    TestWorld world;
    Controller* player = createPlayerController(world.physics);
    Controller* raccoon =
        createRaccoonController(world.physics, nullptr, {10.0f, 0.0f, 0.0f}, glm::vec3(0.05f));
    btRigidBody* crate = createCrateBody(world.physics, {0.0f, 1.0f, 10.0f}, glm::vec3(1.0f));

    struct Registered {
        const char* name;
        const btCollisionObject* object;
        ShapeCategory category;
    };
    const Registered registered[] = {
        {"player's body", player->getActor(), ShapeCategory::Player},
        {"player's proxy", &player->getProxy(), ShapeCategory::Player},
        {"raccoon's body", raccoon->getActor(), ShapeCategory::Raccoon},
        {"raccoon's proxy", &raccoon->getProxy(), ShapeCategory::Raccoon},
        {"crate", crate, ShapeCategory::Crate},
        {"ground", world.physics.ground, ShapeCategory::Ground},
    };
    for (const Registered& r : registered) {
        EXPECT_EQ(world.physics.category(r.object), r.category) << r.name;
    }

    DebugDrawer drawer;
    drawer.drawWorld(world.physics, {7.0f, 0.0f, -3.0f});
    const DebugDrawSettings& s = drawer.settings;
    // A box is 12 edges; the raccoon has two, its full-size shape and its hidden body. The
    // player's two capsules are many more. The grid is 13 lines each way.
    const int grid = 2 * (static_cast<int>(2.0f * s.groundHalfSize / s.groundSpacing) + 1);
    struct Colour {
        const char* name;
        glm::vec3 color;
        int least;
        int most;
    };
    const Colour colours[] = {
        {"player", s.playerColor, 25, 1000}, {"raccoon", s.raccoonColor, 24, 24},
        {"crate", s.crateColor, 12, 12},     {"ground", s.groundColor, grid, grid},
        {"other", s.otherColor, 0, 0},       {"shot", s.shotColor, 0, 0},
    };
    for (const Colour& c : colours) {
        const int count = linesOfColor(drawer, c.color);
        EXPECT_GE(count, c.least) << c.name;
        EXPECT_LE(count, c.most) << c.name;
    }

    // The grid keeps to whole cells around (8, -4), just above the ground.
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

TEST(DebugDrawer, ShapesNobodyRegisteredAreDrawnAsOthers) {
    // Unregistered boxes, some in the filter groups the controllers' objects use.
    struct Case {
        const char* name;
        bool amongProxies;  // in the controllers' own collision world rather than the scene
        int group;
    };
    const Case cases[] = {
        {"static box", false, btBroadphaseProxy::StaticFilter},
        {"box with the raccoon mark", false, kControllerBodyGroup | kRaccoonMark},
        {"box in the controllers' group", false, kControllerBodyGroup},
        {"box among the controllers' proxies", true, kControllerBodyGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is the test's own: it leaves the world before the world frees what it holds.
        btBoxShape shape(btVector3(1, 1, 1));
        btCollisionObject box;
        box.setCollisionShape(&shape);
        box.getWorldTransform().setOrigin(btVector3(5, 1, 0));
        TestWorld world;
        btCollisionWorld& holder = c.amongProxies
                                       ? world.physics.controllerManager->proxyWorld()
                                       : static_cast<btCollisionWorld&>(*world.physics.scene);
        holder.addCollisionObject(&box, c.group, btBroadphaseProxy::AllFilter);

        DebugDrawer drawer;
        drawer.drawWorld(world.physics, glm::vec3(0.0f));
        EXPECT_EQ(linesOfColor(drawer, drawer.settings.otherColor), 12);
        EXPECT_EQ(linesOfColor(drawer, drawer.settings.playerColor), 0);
        EXPECT_EQ(linesOfColor(drawer, drawer.settings.raccoonColor), 0);
        holder.removeCollisionObject(&box);
    }
}

TEST(DebugDrawer, AReleasedControllerTakesItsCategoryWithIt) {
    TestWorld world;
    Controller* raccoon =
        createRaccoonController(world.physics, nullptr, {10.0f, 0.0f, 0.0f}, glm::vec3(0.05f));
    Controller* player = createPlayerController(world.physics);
    const btCollisionObject* objects[] = {raccoon->getActor(), &raccoon->getProxy()};
    for (const btCollisionObject* object : objects) {
        ASSERT_EQ(world.physics.category(object), ShapeCategory::Raccoon);
    }
    raccoon->release();
    // The addresses are only compared, never followed.
    for (const btCollisionObject* object : objects) {
        EXPECT_EQ(world.physics.category(object), ShapeCategory::Other);
    }
    EXPECT_EQ(world.physics.category(player->getActor()), ShapeCategory::Player);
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
}

}  // namespace
