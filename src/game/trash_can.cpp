/*
 * A can does nothing per update, and drawing passes its stored program to `drawUnrotated`.
 */
#include "game/trash_can.h"

#include <utility>

TrashCan::TrashCan(glm::vec3 position, glm::vec3 scale, Model model, unsigned int shader, int hp)
    : GameObject(position, scale, std::move(model), hp), shader(shader), startHp(hp) {}

void TrashCan::update(float /*dt*/) {}

void TrashCan::draw() {
    drawUnrotated(shader);
}
