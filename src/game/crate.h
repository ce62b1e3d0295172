#pragma once

#include "game/game_object.h"

class Physics;
class btRigidBody;

/// A wooden box the player can push around; a dynamic body in the physics world.
class Crate : public GameObject {
public:
    /// Distance from the body's centre down to the model's origin, world units.
    static constexpr float kModelDrop = 0.79f;

    unsigned int shader;  ///< the cel program
    btRigidBody* actor;   ///< owned by the physics world

    /// Creates the crate's body: a box of half extents `scale` at `position`.
    Crate(Physics* physics, glm::vec3 position, glm::vec3 scale, Model model, unsigned int shader,
          int hp);

    /// Follows the body's position (never its rotation: a tipped crate is drawn upright).
    void update(float dt) override;
    void draw() override;
};
