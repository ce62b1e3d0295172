#pragma once

#include <glm/glm.hpp>

class Physics;
class btRigidBody;

/// A dynamic box body for a crate: half extents `scale` (world units), centred on `position`,
/// upright, density 1 (a crate of scale 1 weighs 8), friction 0.4, no bounce. It belongs to
/// the world from now on; read its pose with `getWorldTransform()`. Registered as
/// `ShapeCategory::Crate`.
btRigidBody* createCrateBody(Physics& physics, const glm::vec3& position, const glm::vec3& scale);
