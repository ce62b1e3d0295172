#pragma once

#include "physics/shape_category.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include <vector>

class Physics;

/// One line of the physics view, world units, with its colour (red, green, blue in 0..1).
struct DebugLine {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec3 color;
};

/// Colours and sizes of the physics view. Each shape takes the colour of the category it was
/// registered with (`Physics::setCategory`).
struct DebugDrawSettings {
    glm::vec3 playerColor{1.0f, 1.0f, 0.0f};
    glm::vec3 raccoonColor{1.0f, 0.0f, 1.0f};
    glm::vec3 crateColor{0.0f, 1.0f, 1.0f};
    glm::vec3 groundColor{0.0f, 1.0f, 0.0f};  ///< the patch of the ground plane
    glm::vec3 otherColor{1.0f, 1.0f, 1.0f};   ///< shapes registered as nothing in particular
    glm::vec3 shotColor{1.0f, 0.0f, 0.0f};
    float groundHalfSize = 12.0f;  ///< world units each way from the centre of the patch
    float groundSpacing = 2.0f;    ///< world units between grid lines
};

/// Bullet's debug drawing of the physics world, collected as lines for a renderer to draw: every
/// collision shape in both of the world's collision worlds (the controllers' full-size shapes,
/// their hidden bodies, the crate's box) and a patch of the ground plane, which has no edges to
/// draw.
class DebugDrawer : public btIDebugDraw {
public:
    DebugDrawSettings settings;

    /// Replaces the lines with those of every shape in `physics`, each in its category's
    /// colour, and a patch of the ground around `groundCentre` (world units) in place of the
    /// shapes registered as ground.
    void drawWorld(Physics& physics, const glm::vec3& groundCentre);
    /// Adds a shot's ray from `from` to `to` (world units).
    void drawShot(const glm::vec3& from, const glm::vec3& to);
    const std::vector<DebugLine>& lines() const { return lines_; }

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    void drawObjects(btCollisionWorld& world, const Physics& physics);
    glm::vec3 colorOf(ShapeCategory category) const;
    void drawGround(const glm::vec3& centre);

    std::vector<DebugLine> lines_;
    int mode_ = DBG_DrawWireframe;
};
