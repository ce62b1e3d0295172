#pragma once

#include <glm/glm.hpp>

class ControllerHitReport;
struct PhysicsMaterial;

enum class ControllerShapeType { Capsule, Box };

/// What a controller does on a surface steeper than its slope limit.
enum class NonWalkableMode { PreventClimbing, PreventClimbingAndForceSliding };

/// Everything a controller is made from. Fields the game never needs (density, volume growth,
/// invisible wall height, maximum jump height, deletion listener, behaviour callback, climbing
/// mode) have no counterpart here.
struct ControllerDesc {
    ControllerShapeType type = ControllerShapeType::Capsule;
    glm::dvec3 position{0.0};  ///< Centre of the shape, world units.

    float radius = 0.5f;  ///< Capsule: radius of the end spheres, world units.
    float height = 1.0f;  ///< Capsule: distance between the end spheres' centres, world units.

    float halfHeight = 0.5f;         ///< Box: half extent along up, world units.
    float halfSideExtent = 0.5f;     ///< Box: half extent along z, world units.
    float halfForwardExtent = 0.5f;  ///< Box: half extent along x, world units.

    glm::vec3 upDirection{0.0f, 1.0f, 0.0f};  ///< Unit vector.
    /// Cosine of the steepest walkable slope; 0 means every slope is walkable.
    float slopeLimit = 0.707f;
    float contactOffset = 0.1f;  ///< Gap kept to everything touched, world units.
    float stepOffset = 0.5f;     ///< Height climbed on the way during lateral moves, world units.
    /// Size of the hidden body that dynamic bodies and rays meet, relative to the shape.
    float scaleCoeff = 0.8f;
    NonWalkableMode nonWalkableMode = NonWalkableMode::PreventClimbing;
    const PhysicsMaterial* material = nullptr;      ///< Of the hidden body; frictionless if null.
    ControllerHitReport* reportCallback = nullptr;  ///< Receives the hits; none if null.
    void* userData = nullptr;                       ///< Stored as the hidden body's user pointer.
};
