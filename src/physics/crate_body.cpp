/*
 * Builds a dynamic box body whose mass follows its volume, adds it to the physics scene and
 * registers it as a crate.
 */
#include "physics/crate_body.h"

#include "physics/bullet_glm.h"
#include "physics/physics.h"

namespace {

constexpr float kCrateDensity = 1.0f;
constexpr PhysicsMaterial kCrateMaterial{0.4f, 0.4f, 0.0f};

}  // namespace

btRigidBody* createCrateBody(Physics& physics, const glm::vec3& position, const glm::vec3& scale) {
    auto* shape = new btBoxShape(toBullet(scale));
    // `scale` holds half extents, so the full box's volume is 8xyz: scale (1, 0.5, 0.5) gives
    // volume 2 and, at density 1, mass 2.
    const float volume = 8.0f * scale.x * scale.y * scale.z;
    const float mass = kCrateDensity * volume;
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);

    // No motion state: the world transform is the body's own pose, never an interpolated one.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBullet(position));
    info.m_friction = kCrateMaterial.dynamicFriction;
    info.m_restitution = kCrateMaterial.restitution;
    auto* body = new btRigidBody(info);
    physics.scene->addRigidBody(body);
    physics.setCategory(body, ShapeCategory::Crate);
    return body;
}
