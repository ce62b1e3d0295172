#pragma once

#include "physics/controller_hit_report.h"
#include "physics/shape_category.h"

#include <btBulletDynamicsCommon.h>

#include <unordered_map>

class ControllerManager;

/// Surface properties of a body. Bullet keeps one friction per body; it takes the dynamic one.
struct PhysicsMaterial {
    float staticFriction = 0.0f;
    float dynamicFriction = 0.0f;
    float restitution = 0.0f;
};

/// The one physics world of the game: a Bullet dynamics world with the ground plane y = 0, the
/// character-controller manager and the shared frictionless material. Also the receiver of the
/// player controller's hits, through which the player pushes crates.
///
/// Every body in `scene` belongs to the world from the moment it is added, with its shape:
/// the destructor frees them. Distances are metres (world units), times seconds, +y is up.
class Physics : public ControllerHitReport {
public:
    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Builds the world, the ground and the controller manager. Call once, right after
    /// construction. A world that cannot be created is a fatal error.
    void init();

    /// Runs exactly one synchronous simulation step of `dt` seconds.
    void step(float dt);

    /// Pushes a touched dynamic body by the controller's motion, when the motion is horizontal.
    void onShapeHit(const ControllerShapeHit& hit) override;
    void onControllerHit(const ControllersHit& hit) override;
    void onObstacleHit(const ControllerObstacleHit& hit) override;

    /// Registers what `object` stands for. A controller's two objects (its hidden body and
    /// its full-size proxy) lose theirs when it is released; every other object keeps its
    /// category as long as the world holds it.
    void setCategory(const btCollisionObject* object, ShapeCategory category);
    /// What `object` was registered as, or `Other` if it never was or has been released.
    ShapeCategory category(const btCollisionObject* object) const;

    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btBroadphaseInterface* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* scene = nullptr;
    ControllerManager* controllerManager = nullptr;
    PhysicsMaterial defaultMaterial;  ///< Ground and controllers: no friction, no bounce.
    btRigidBody* ground = nullptr;    ///< Static plane y = 0, facing up.

private:
    std::unordered_map<const btCollisionObject*, ShapeCategory> categories_;
};
