#pragma once

/// What a collision object stands for in the game, as registered by the code that makes it
/// (`Physics::setCategory`). The physics view colours shapes by it; an object nobody
/// registered is `Other`.
enum class ShapeCategory { Other, Player, Raccoon, Crate, Ground };
