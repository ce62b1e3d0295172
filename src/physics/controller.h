#pragma once

#include "physics/controller_desc.h"
#include "physics/controller_filters.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include <memory>
#include <vector>

class ControllerManager;

/// A kinematic character controller: a capsule or a box moved by displacement, which slides
/// along what it touches and keeps `contactOffset` away from it.
///
/// It owns a hidden kinematic body, its shape scaled by `scaleCoeff`, that dynamic bodies
/// collide with and rays hit, and a full-size proxy that other controllers' moves meet.
/// Made and freed only by `ControllerManager`; it joins both worlds when made and leaves them
/// when freed.
class Controller {
public:
    Controller(ControllerManager& manager, const ControllerDesc& desc);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    /// Moves by `displacement` (world units) in an up, a side and a down pass, reporting each
    /// touch to the report callback. Passes stop once less than `minDist` remains.
    /// `elapsedTime` (seconds) is accepted for the callers' sake and not needed here.
    /// Returns which sides touched something.
    CollisionFlags move(const glm::vec3& displacement, float minDist, float elapsedTime,
                        const ControllerFilters& filters = {});

    /// Centre of the shape, world units.
    glm::dvec3 getPosition() const { return position_; }
    /// Unit up vector.
    glm::vec3 getUpDirection() const { return desc_.upDirection; }
    /// The hidden kinematic body.
    btRigidBody* getActor() const { return body_.get(); }
    const ControllerDesc& getDesc() const { return desc_; }
    /// The full-size shape the moves sweep.
    const btConvexShape& getShape() const { return *shape_; }
    /// The full-size proxy in the manager's collision world, which other controllers meet.
    const btCollisionObject& getProxy() const { return proxy_; }

    /// Takes the controller out of the world and frees it; the pointer is dead afterwards.
    void release();

private:
    struct Sweep;

    bool pass(btVector3& position, const btVector3& displacement, float minDist, int maxIterations,
              bool side, const ControllerFilters& filters);
    void recoverFromOverlap(btVector3& position);
    void findOverlappedControllers();
    bool sweep(const btVector3& from, const btVector3& to, const ControllerFilters& filters,
               Sweep& hit) const;
    btVector3 slideNormal(const btVector3& normal, bool side) const;
    void report(const Sweep& hit, const btVector3& dir, float length);
    void placeAt(const btVector3& position);
    btTransform transformAt(const btVector3& position) const;

    ControllerManager& manager_;
    ControllerDesc desc_;
    glm::dvec3 position_;
    btQuaternion orientation_;
    std::unique_ptr<btConvexShape> shape_;
    std::unique_ptr<btConvexShape> inflatedShape_;
    std::unique_ptr<btConvexShape> bodyShape_;
    std::unique_ptr<btRigidBody> body_;
    btCollisionObject proxy_;
    btCollisionObject probe_;
    std::vector<const btCollisionObject*> overlappedProxies_;
};
