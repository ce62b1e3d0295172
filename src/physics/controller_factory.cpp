#include "physics/controller_factory.h"

#include "physics/collision_groups.h"
#include "physics/controller.h"
#include "physics/controller_manager.h"
#include "physics/physics.h"

namespace {

// Both of a controller's objects stand for the same thing: the hidden body and the proxy.
void setControllerCategory(Physics& physics, const Controller& controller, ShapeCategory category) {
    physics.setCategory(controller.getActor(), category);
    physics.setCategory(&controller.getProxy(), category);
}

}  // namespace

Controller* createPlayerController(Physics& physics) {
    ControllerDesc desc;
    desc.type = ControllerShapeType::Capsule;
    desc.position = glm::dvec3(-28.0, 0.0, 0.0);
    desc.radius = 1.5f;
    desc.height = 3.0f;
    desc.upDirection = glm::vec3(0.0f, 1.0f, 0.0f);
    desc.slopeLimit = 0.0f;
    desc.contactOffset = 0.1f;
    desc.stepOffset = 0.02f;
    desc.scaleCoeff = 0.8f;
    desc.nonWalkableMode = NonWalkableMode::PreventClimbing;
    desc.material = &physics.defaultMaterial;
    desc.reportCallback = &physics;
    desc.userData = nullptr;
    Controller* controller = physics.controllerManager->createController(desc);
    setControllerCategory(physics, *controller, ShapeCategory::Player);
    return controller;
}

Controller* createRaccoonController(Physics& physics, Raccoon* raccoon, const glm::vec3& position,
                                    const glm::vec3& scale) {
    ControllerDesc desc;
    desc.type = ControllerShapeType::Box;
    desc.position = glm::dvec3(position);
    desc.halfHeight = (scale.y * 30.0f) * 0.5f;
    // The long side runs along z, across the walk down the street: the drawn raccoon is turned a
    // quarter turn, so the box covers the body the player sees and aims at.
    desc.halfSideExtent = (scale.x * 60.0f) * 0.5f;
    desc.halfForwardExtent = (scale.z * 15.0f) * 0.5f;
    desc.upDirection = glm::vec3(0.0f, 1.0f, 0.0f);
    desc.slopeLimit = 0.707f;
    desc.contactOffset = 0.1f;
    desc.stepOffset = 0.01f;
    desc.scaleCoeff = 0.8f;
    desc.nonWalkableMode = NonWalkableMode::PreventClimbing;
    desc.material = &physics.defaultMaterial;
    desc.reportCallback = nullptr;
    desc.userData = raccoon;
    Controller* controller = physics.controllerManager->createController(desc);

    btRigidBody* actor = controller->getActor();
    actor->getBroadphaseHandle()->m_collisionFilterGroup |= kRaccoonMark;
    actor->setUserPointer(raccoon);
    setControllerCategory(physics, *controller, ShapeCategory::Raccoon);
    return controller;
}
