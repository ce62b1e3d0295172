#pragma once

#include <glm/glm.hpp>

class Camera;
class Controller;
class Physics;

/// The unseen player: a capsule controller whose centre is the camera's eye.
struct Player {
    Camera* camera = nullptr;
    Physics* physics = nullptr;
    glm::vec3 startPosition{-28.0f, 0.0f, 0.0f};  ///< where the controller was created
    Controller* controller = nullptr;
    float verticalSpeed = 0.0f;  ///< along the controller's up, units per second; only falls
};

/// The keys and button the game polls once per frame.
struct PlayerInput {
    bool escape = false;
    bool forward = false;   ///< W
    bool backward = false;  ///< S
    bool left = false;      ///< A
    bool right = false;     ///< D
    bool fire = false;      ///< left mouse button held
};
