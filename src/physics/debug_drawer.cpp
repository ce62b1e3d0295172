#include "physics/debug_drawer.h"

#include "physics/bullet_glm.h"
#include "physics/collision_groups.h"
#include "physics/controller.h"
#include "physics/controller_manager.h"
#include "physics/physics.h"

#include <cmath>

namespace {

// Just above the ground, so the grid is not lost in the street's own surface.
constexpr float kGroundLift = 0.02f;

}  // namespace

void DebugDrawer::drawWorld(Physics& physics, const glm::vec3& groundCentre) {
    ++passes;
    lines_.clear();
    drawObjects(*physics.scene, physics.ground, false);
    if (physics.controllerManager != nullptr) {
        drawObjects(physics.controllerManager->proxyWorld(), nullptr, true);
    }
    drawGround(groundCentre);
}

void DebugDrawer::drawShot(const glm::vec3& from, const glm::vec3& to) {
    lines_.push_back({from, to, settings.shotColor});
}

void DebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    lines_.push_back({toGlm(from), toGlm(to), toGlm(color)});
}

void DebugDrawer::drawObjects(btCollisionWorld& world, const btCollisionObject* ground,
                              bool controllerProxies) {
    // The world draws through its own drawer pointer; it holds this one only for the pass, so
    // it never outlives a world that is rebuilt for a new game.
    world.setDebugDrawer(this);
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* object = world.getCollisionObjectArray()[i];
        if (object == ground) {
            continue;
        }
        glm::vec3 color = settings.bodyColor;
        if (controllerProxies) {
            const auto* controller = static_cast<const Controller*>(object->getUserPointer());
            const bool box =
                controller != nullptr && controller->getDesc().type == ControllerShapeType::Box;
            color = box ? settings.raccoonColor : settings.playerColor;
        } else if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
            // Hidden controller bodies: the raccoons' carry their mark, the player's does not.
            if ((proxy->m_collisionFilterGroup & kRaccoonMark) != 0) {
                color = settings.raccoonColor;
            } else if ((proxy->m_collisionFilterGroup & kControllerBodyGroup) != 0) {
                color = settings.playerColor;
            }
        }
        world.debugDrawObject(object->getWorldTransform(), object->getCollisionShape(),
                              toBullet(color));
    }
    world.setDebugDrawer(nullptr);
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
