#include "physics/physics.h"

#include "common/console.h"
#include "physics/controller.h"
#include "physics/controller_manager.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <new>
#include <set>

namespace {

constexpr float kGravity = -9.81f;

// Bullet multiplies the two materials of a contact; the game is tuned for their average (a
// crate with friction 0.4 slides on the frictionless ground with 0.2).
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

Physics::Physics() = default;

Physics::~Physics() {
    // Reverse order of creation; the manager goes first because its controllers' bodies live
    // in the scene.
    delete controllerManager;
    if (scene) {
        std::set<btCollisionShape*> shapes;
        for (int i = scene->getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = scene->getCollisionObjectArray()[i];
            if (btRigidBody* body = btRigidBody::upcast(object)) {
                delete body->getMotionState();
                scene->removeRigidBody(body);
            } else {
                scene->removeCollisionObject(object);
            }
            shapes.insert(object->getCollisionShape());
            delete object;
        }
        // Shapes may be shared between bodies: free each once.
        for (btCollisionShape* shape : shapes) {
            delete shape;
        }
    }
    delete scene;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete collisionConfiguration;
}

void Physics::init() {
    try {
        collisionConfiguration = new btDefaultCollisionConfiguration();
        dispatcher = new btCollisionDispatcher(collisionConfiguration);
        broadphase = new btDbvtBroadphase();
        solver = new btSequentialImpulseConstraintSolver();
        scene = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
    } catch (const std::bad_alloc&) {
        scene = nullptr;
    }
    if (!scene) {
        fatalError("ERROR: Failed to create PHYSX SDK");
    }
    scene->setGravity(btVector3(0, kGravity, 0));
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;

    defaultMaterial = PhysicsMaterial{0.0f, 0.0f, 0.0f};
    controllerManager = new ControllerManager(*scene);
    // A released controller's objects are freed; their addresses may come back as new objects.
    controllerManager->setReleaseListener([this](const Controller& controller) {
        categories_.erase(controller.getActor());
        categories_.erase(&controller.getProxy());
    });

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr,
                                                  new btStaticPlaneShape(btVector3(0, 1, 0), 0));
    info.m_friction = defaultMaterial.dynamicFriction;
    info.m_restitution = defaultMaterial.restitution;
    ground = new btRigidBody(info);
    scene->addRigidBody(ground);
    setCategory(ground, ShapeCategory::Ground);
}

void Physics::step(float dt) {
    // No sub-stepping: the caller owns the fixed step.
    scene->stepSimulation(dt, 0);
}

void Physics::onShapeHit(const ControllerShapeHit& hit) {
    btRigidBody* body = hit.actor;
    if (!body || body->isStaticOrKinematicObject() || body->getInvMass() == 0) {
        return;
    }
    // Only a purely horizontal walk pushes: standing on a crate or falling onto it must not.
    if (hit.dir.y != 0.0f) {
        return;
    }
    // Mass times motion: every crate, light or heavy, takes on the walk's velocity change.
    const float factor = body->getMass() * hit.length;
    body->activate();
    body->applyCentralImpulse(
        btVector3(hit.dir.x * factor, hit.dir.y * factor, hit.dir.z * factor));
}

void Physics::setCategory(const btCollisionObject* object, ShapeCategory category) {
    categories_[object] = category;
}

ShapeCategory Physics::category(const btCollisionObject* object) const {
    const auto found = categories_.find(object);
    return found != categories_.end() ? found->second : ShapeCategory::Other;
}

void Physics::onControllerHit(const ControllersHit&) {}

void Physics::onObstacleHit(const ControllerObstacleHit&) {}
