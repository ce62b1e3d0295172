/*
 * Draws street objects from position and scale alone: the matrix scales first and then translates,
 * so position itself is never scaled, and a bare program id is wrapped to upload it.
 */
#include "game/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <utility>

#include "render/shader.h"

GameObject::GameObject(glm::vec3 position, glm::vec3 scale, Model model, int hp)
    : position(position), scale(scale), hp(hp), model(std::move(model)) {}

glm::mat4 GameObject::modelMatrix() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

void GameObject::drawUnrotated(unsigned int shaderId) {
    Shader shader;
    shader.id = shaderId;
    shader.use();
    shader.setMat4("modelMatrix", modelMatrix());
    model.draw(shader);
}
