/*
 * Ties a crate's drawn model to its physics body: the constructor makes the body, and each update
 * copies the body's centre, lowered by kModelDrop, into position.
 */
#include "game/crate.h"

#include <btBulletDynamicsCommon.h>

#include <utility>

#include "physics/crate_body.h"

Crate::Crate(Physics* physics, glm::vec3 position, glm::vec3 scale, Model model,
             unsigned int shader, int hp)
    : GameObject(position, scale, std::move(model), hp), shader(shader) {
    actor = createCrateBody(*physics, position, scale);
}

void Crate::update(float /*dt*/) {
    const btVector3& centre = actor->getWorldTransform().getOrigin();
    position = glm::vec3(centre.x(), centre.y() - kModelDrop, centre.z());
}

void Crate::draw() {
    drawUnrotated(shader);
}
