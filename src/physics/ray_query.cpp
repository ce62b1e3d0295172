/*
 * Casts a shot as Bullet's closest-hit ray test and reports the raccoon it hit, read from the hit
 * object's user pointer, and where the ray stopped; raycastRaccoon keeps only the raccoon.
 */
#include "physics/ray_query.h"

#include "physics/bullet_glm.h"
#include "physics/collision_groups.h"
#include "physics/physics.h"

Raccoon* raycastRaccoon(Physics& physics, const glm::vec3& origin, const glm::vec3& direction) {
    return castShot(physics, origin, direction).raccoon;
}

ShotResult castShot(Physics& physics, const glm::vec3& origin, const glm::vec3& direction) {
    const btVector3 from = toBullet(origin);
    const btVector3 to = from + toBullet(direction) * kRaccoonRayLength;
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    closest.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    // The all-bits group passes every object's own mask; this mask then admits only objects whose
    // group shares bits with kRaccoonMark.
    closest.m_collisionFilterMask = kRaccoonMark;
    physics.scene->rayTest(from, to, closest);
    ShotResult result;
    if (!closest.hasHit()) {
        result.end = toGlm(to);
        return result;
    }
    result.raccoon = static_cast<Raccoon*>(closest.m_collisionObject->getUserPointer());
    result.end = toGlm(closest.m_hitPointWorld);
    return result;
}
