#include "render/frustum.h"

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Gribb and Hartmann: a point is inside when -w <= x, y, z <= w in clip space, so each plane
    // is the fourth row of the matrix plus or minus one of the others.
    const glm::mat4 m = glm::transpose(viewProjection);
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : planes_) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f)
            plane /= length;
    }
}

bool Frustum::intersects(const BoundingSphere& sphere) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), sphere.centre) + plane.w < -sphere.radius) {
            return false;
        }
    }
    return true;
}
