#pragma once

#include "physics/bullet_glm.h"
#include "physics/controller.h"
#include "physics/controller_factory.h"
#include "physics/controller_manager.h"
#include "physics/crate_body.h"
#include "physics/physics.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <vector>

// The real world with the player's push behaviour, remembering every hit it receives.
class RecordingPhysics : public Physics {
public:
    void onShapeHit(const ControllerShapeHit& hit) override {
        shapeHits.push_back(hit);
        Physics::onShapeHit(hit);
    }
    void onControllerHit(const ControllersHit& hit) override {
        controllerHits.push_back(hit);
        Physics::onControllerHit(hit);
    }
    void onObstacleHit(const ControllerObstacleHit& hit) override {
        ++obstacleHits;
        Physics::onObstacleHit(hit);
    }

    // Hits on anything but the ground, which every walk touches in its down pass.
    int shapeHitsOffGround() const {
        int count = 0;
        for (const ControllerShapeHit& hit : shapeHits) {
            count += hit.actor != ground ? 1 : 0;
        }
        return count;
    }

    std::vector<ControllerShapeHit> shapeHits;
    std::vector<ControllersHit> controllerHits;
    int obstacleHits = 0;
};

// One initialised world per test; everything in it goes with it.
struct TestWorld {
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kMinDist = 0.0001f;

    TestWorld() { physics.init(); }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            physics.step(kStep);
        }
    }

    btRigidBody* addWall(const glm::vec3& centre, const glm::vec3& halfExtents) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr,
                                                      new btBoxShape(toBullet(halfExtents)));
        info.m_startWorldTransform.setOrigin(toBullet(centre));
        auto* wall = new btRigidBody(info);
        physics.scene->addRigidBody(wall);
        return wall;
    }

    // The player's capsule, already lifted out of the ground by a first move.
    Controller* player() {
        Controller* capsule = createPlayerController(physics);
        capsule->move(glm::vec3(0, -0.01f, 0), kMinDist, kStep);
        physics.shapeHits.clear();
        return capsule;
    }

    Controller* raccoon(const void* tag, const glm::vec3& position, const glm::vec3& scale) {
        Controller* box = createRaccoonController(physics, raccoonPointer(tag), position, scale);
        box->move(glm::vec3(0, -0.01f, 0), kMinDist, kStep);
        return box;
    }

    // Raccoons are opaque here; any distinct address stands for one.
    static Raccoon* raccoonPointer(const void* tag) {
        return static_cast<Raccoon*>(const_cast<void*>(tag));
    }

    static glm::vec3 position(const Controller* controller) {
        return glm::vec3(controller->getPosition());
    }

    static glm::vec3 position(const btRigidBody* body) {
        return toGlm(body->getWorldTransform().getOrigin());
    }

    RecordingPhysics physics;
};
