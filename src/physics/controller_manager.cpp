/*
 * Owns each controller through a unique pointer and keeps a private collision world, with its own
 * configuration, dispatcher and broadphase, for the controllers' full-size proxies. Controllers
 * add themselves to both worlds when built and leave them when destroyed. The destructor frees
 * them while both worlds still exist.
 */
#include "physics/controller_manager.h"

#include "physics/controller.h"

#include <algorithm>
#include <utility>

ControllerManager::ControllerManager(btDiscreteDynamicsWorld& world)
    : world_(world),
      proxyConfiguration_(std::make_unique<btDefaultCollisionConfiguration>()),
      proxyDispatcher_(std::make_unique<btCollisionDispatcher>(proxyConfiguration_.get())),
      proxyBroadphase_(std::make_unique<btDbvtBroadphase>()),
      proxyWorld_(std::make_unique<btCollisionWorld>(proxyDispatcher_.get(), proxyBroadphase_.get(),
                                                     proxyConfiguration_.get())) {}

ControllerManager::~ControllerManager() {
    // Frees controllers from the newest back, telling the listener about each one before it goes.
    while (!controllers_.empty()) {
        if (releaseListener_) {
            releaseListener_(*controllers_.back());
        }
        controllers_.pop_back();
    }
}

Controller* ControllerManager::createController(const ControllerDesc& desc) {
    controllers_.push_back(std::make_unique<Controller>(*this, desc));
    return controllers_.back().get();
}

void ControllerManager::releaseController(Controller* controller) {
    auto found =
        std::find_if(controllers_.begin(), controllers_.end(),
                     [controller](const auto& owned) { return owned.get() == controller; });
    if (found != controllers_.end()) {
        if (releaseListener_) {
            releaseListener_(**found);
        }
        // Erasing runs the Controller destructor; later controllers move down one index. An
        // unknown pointer is ignored.
        controllers_.erase(found);
    }
}

void ControllerManager::setReleaseListener(std::function<void(const Controller&)> listener) {
    releaseListener_ = std::move(listener);
}
