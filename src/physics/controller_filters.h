#pragma once

/// What a controller's move collides with. The default takes everything in.
struct ControllerFilters {
    bool staticBodies = true;   ///< The ground and other static bodies.
    bool dynamicBodies = true;  ///< Crates and other dynamic bodies.
    bool controllers = true;    ///< Other controllers.
};

/// Bits of `CollisionFlags`: which sides of the controller touched something during a move.
enum CollisionFlag : unsigned {
    kCollisionSides = 1u << 0,
    kCollisionUp = 1u << 1,
    kCollisionDown = 1u << 2,
};
using CollisionFlags = unsigned;
