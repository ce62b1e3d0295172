#include "physics/debug_drawer.h"

#include "physics/bullet_glm.h"
#include "physics/controller_manager.h"
#include "physics/physics.h"

#include <cmath>

namespace {

// Just above the ground, so the grid is not lost in the street's own surface.
constexpr float kGroundLift = 0.02f;

}  // namespace

void DebugDrawer::drawWorld(Physics& physics, const glm::vec3& groundCentre) {
    lines_.clear();
    drawObjects(*physics.scene, physics);
    if (physics.controllerManager != nullptr) {
        drawObjects(physics.controllerManager->proxyWorld(), physics);
    }
    drawGround(groundCentre);
}

void DebugDrawer::drawShot(const glm::vec3& from, const glm::vec3& to) {
    lines_.push_back({from, to, settings.shotColor});
}

void DebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    lines_.push_back({toGlm(from), toGlm(to), toGlm(color)});
}

void DebugDrawer::drawObjects(btCollisionWorld& world, const Physics& physics) {
    // The world draws through its own drawer pointer; it holds this one only for the pass, so
    // it never outlives a world that is rebuilt for a new game.
    world.setDebugDrawer(this);
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* object = world.getCollisionObjectArray()[i];
        const ShapeCategory category = physics.category(object);
        // An endless plane has no edges to draw: the grid stands for it.
        if (category == ShapeCategory::Ground) {
            continue;
        }
        world.debugDrawObject(object->getWorldTransform(), object->getCollisionShape(),
                              toBullet(colorOf(category)));
    }
    world.setDebugDrawer(nullptr);
}

glm::vec3 DebugDrawer::colorOf(ShapeCategory category) const {
    switch (category) {
        case ShapeCategory::Player:
            return settings.playerColor;
        case ShapeCategory::Raccoon:
            return settings.raccoonColor;
        case ShapeCategory::Crate:
            return settings.crateColor;
        case ShapeCategory::Ground:
            return settings.groundColor;
        case ShapeCategory::Other:
            break;
    }
    return settings.otherColor;
}

void DebugDrawer::drawGround(const glm::vec3& centre) {
    // The grid keeps to whole cells, so it does not slide along under a walking player.
    const float step = settings.groundSpacing;
    const float half = settings.groundHalfSize;
    const float cx = std::round(centre.x / step) * step;
    const float cz = std::round(centre.z / step) * step;
    for (float offset = -half; offset <= half + 1e-3f; offset += step) {
        lines_.push_back({{cx + offset, kGroundLift, cz - half},
                          {cx + offset, kGroundLift, cz + half},
                          settings.groundColor});
        lines_.push_back({{cx - half, kGroundLift, cz + offset},
                          {cx + half, kGroundLift, cz + offset},
                          settings.groundColor});
    }
}
