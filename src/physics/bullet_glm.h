#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

// The game speaks glm, Bullet its own single-precision vectors.

inline btVector3 toBullet(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

inline btVector3 toBullet(const glm::dvec3& v) {
    return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y),
                     static_cast<btScalar>(v.z));
}

inline glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
