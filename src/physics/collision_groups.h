#pragma once

#include <btBulletDynamicsCommon.h>

// Broadphase filter bits of the bodies the game puts into the world. Bullet's own bits cover
// static, kinematic and dynamic bodies; the two below are ours.

/// Group of every controller's hidden body: controller sweeps skip it (they meet the full-size
/// proxies instead), and only dynamic bodies collide with it.
constexpr int kControllerBodyGroup = btBroadphaseProxy::CharacterFilter;

/// The raccoon mark: only raccoon controller bodies carry it, and the shot's ray selects it.
constexpr int kRaccoonMark = 1 << 6;
