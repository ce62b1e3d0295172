#include "game/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <utility>

#include "render/shader.h"

GameObject::GameObject(glm::vec3 position, glm::vec3 scale, Model model, int hp)
    : position(position), scale(scale), hp(hp), model(std::move(model)) {}

void GameObject::drawUnrotated(unsigned int shaderId) {
    Shader shader;
    shader.id = shaderId;
    shader.use();
    glm::mat4 modelMatrix = glm::translate(glm::mat4(1.0f), position);
    modelMatrix = glm::scale(modelMatrix, scale);
    shader.setMat4("modelMatrix", modelMatrix);
    model.draw(shader);
}
