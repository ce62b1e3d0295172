#pragma once

#include <glm/glm.hpp>

#include <array>

/// A sphere in world units: what a model's bounds become once placed in the world.
struct BoundingSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

/// The six planes of a camera's view volume, for skipping what cannot appear on screen.
class Frustum {
public:
    /// From projection * view (clip = viewProjection * world).
    explicit Frustum(const glm::mat4& viewProjection);

    /// False only when the sphere lies wholly outside one plane; a sphere that straddles an edge
    /// counts as visible, so nothing on screen is ever skipped.
    bool intersects(const BoundingSphere& sphere) const;

private:
    // Each plane as (normal, distance) with the normal pointing inside, normalised.
    std::array<glm::vec4, 6> planes_;
};
