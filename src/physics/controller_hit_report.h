#pragma once

#include <glm/glm.hpp>

class Controller;
class btRigidBody;

/// What every hit report says about the moving controller and the pass it was in.
struct ControllerHit {
    Controller* controller = nullptr;  ///< The controller that moved and touched something.
    glm::dvec3 worldPos{0.0};          ///< Contact point, world units.
    glm::vec3 worldNormal{0.0f};       ///< Contact normal, pointing towards the controller.
    glm::vec3 dir{0.0f};               ///< Normalised direction of the pass that hit.
    float length = 0.0f;               ///< Length still to go in that pass, world units.
};

/// A controller touched a body of the world (static, kinematic or dynamic).
struct ControllerShapeHit : ControllerHit {
    btRigidBody* actor = nullptr;  ///< The touched body; null if it is not a rigid body.
};

/// A controller touched another controller.
struct ControllersHit : ControllerHit {
    Controller* other = nullptr;  ///< The controller that was touched.
};

/// A controller touched a user obstacle. The game has none; kept so receivers match the set.
struct ControllerObstacleHit : ControllerHit {
    const void* userData = nullptr;
};

/// Receives the hits of a controller's moves, synchronously, from inside `Controller::move`.
class ControllerHitReport {
public:
    virtual ~ControllerHitReport() = default;
    virtual void onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const ControllersHit& hit) = 0;
    virtual void onObstacleHit(const ControllerObstacleHit& hit) = 0;
};
