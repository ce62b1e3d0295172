#pragma once

#include "game/game_object.h"

/// One of the two cans the player defends. No physical body: raccoons stop short of it by
/// distance and the player walks through it.
class TrashCan : public GameObject {
public:
    unsigned int shader;  ///< the cel program
    int startHp;          ///< the hit points it held when the game began

    TrashCan(glm::vec3 position, glm::vec3 scale, Model model, unsigned int shader, int hp);

    void update(float dt) override;
    void draw() override;
};
