#pragma once

#include "physics/controller_desc.h"

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

class Controller;

/// Creates, owns and releases the character controllers of one dynamics world.
///
/// Besides the dynamics world it keeps a small collision world of its own holding one
/// full-size proxy per controller, so that controllers meet each other at their real size
/// while dynamic bodies and rays meet their smaller hidden bodies.
class ControllerManager {
public:
    /// `world` must outlive the manager.
    explicit ControllerManager(btDiscreteDynamicsWorld& world);
    /// Releases every controller still alive.
    ~ControllerManager();
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    /// Makes a controller from `desc` and puts its hidden body into the world.
    Controller* createController(const ControllerDesc& desc);
    /// Takes `controller` out of both worlds and frees it.
    void releaseController(Controller* controller);
    /// `listener` hears of every controller just before it is freed, whether released on its
    /// own or with the manager.
    void setReleaseListener(std::function<void(const Controller&)> listener);

    int getNbControllers() const { return static_cast<int>(controllers_.size()); }
    Controller* getController(int index) const { return controllers_[index].get(); }

    btDiscreteDynamicsWorld& world() const { return world_; }
    btCollisionWorld& proxyWorld() const { return *proxyWorld_; }

private:
    btDiscreteDynamicsWorld& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> proxyConfiguration_;
    std::unique_ptr<btCollisionDispatcher> proxyDispatcher_;
    std::unique_ptr<btDbvtBroadphase> proxyBroadphase_;
    std::unique_ptr<btCollisionWorld> proxyWorld_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::function<void(const Controller&)> releaseListener_;
};
