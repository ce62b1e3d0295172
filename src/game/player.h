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

/// What the player asks of the world in one frame (see `playerInputFrom`).
struct PlayerInput {
    bool escape = false;    ///< quit, held or pressed since the last frame
    float forward = 0.0f;   ///< how far walking forward is held: 1 for a key, a stick's share
    float backward = 0.0f;  ///< the same walking back
    float left = 0.0f;      ///< stepping left
    float right = 0.0f;     ///< stepping right
    bool fire = false;      ///< fire held
    glm::vec2 look{0.0f};   ///< turn asked by a stick, degrees: x to the right, y upward
};

struct ActionFrame;
/// The world's part of a frame's actions.
PlayerInput playerInputFrom(const ActionFrame& actions);
