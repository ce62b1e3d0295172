#pragma once

#include <glm/glm.hpp>

class Physics;
class Raccoon;

/// Longest shot, world units.
constexpr float kRaccoonRayLength = 1000.0f;

/// What a shot's ray found: the raccoon it hit, or null, and where the ray ends (world units):
/// at the hit, or at its full length.
struct ShotResult {
    Raccoon* raccoon = nullptr;
    glm::vec3 end{0.0f};
};

/// The shot's ray, as `raycastRaccoon` casts it, with where it ends.
ShotResult castShot(Physics& physics, const glm::vec3& origin, const glm::vec3& direction);

/// The shot: the raccoon whose controller is nearest along the ray from `origin` in the unit
/// `direction`, within 1000 world units, or null. Only raccoon controllers can be hit; the
/// ground, crates and the player are shot through.
Raccoon* raycastRaccoon(Physics& physics, const glm::vec3& origin, const glm::vec3& direction);
