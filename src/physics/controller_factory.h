#pragma once

#include <glm/glm.hpp>

class Controller;
class Physics;
class Raccoon;

/// The player's capsule: centre (-28, 0, 0), radius 1.5, 3 between the sphere centres; its
/// hits go to `physics`, which pushes crates with them. Registered as `ShapeCategory::Player`.
Controller* createPlayerController(Physics& physics);

/// A raccoon's box, centred on `position` (world units) and sized from the model's `scale`:
/// half height 15 × scale.y, half side extent (z) 30 × scale.x, half forward extent (x)
/// 7.5 × scale.z. Its body carries the raccoon mark and points back to `raccoon`, so the
/// shot's ray finds it. It reports no hits. Registered as `ShapeCategory::Raccoon`.
Controller* createRaccoonController(Physics& physics, Raccoon* raccoon, const glm::vec3& position,
                                    const glm::vec3& scale);
