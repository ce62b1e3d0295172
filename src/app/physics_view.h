#pragma once

#include "physics/debug_drawer.h"
#include "render/line_renderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class GameWorld;

/// The physics view: every collision shape of the game's physics world and the last shot's ray,
/// drawn as thin coloured lines over the finished picture. Nothing of it runs while it is off.
class PhysicsView {
public:
    DebugDrawer drawer;
    std::unique_ptr<LineRenderer> lines;

    /// Builds the line program from "../assets/shaders/lineShader.vert" and ".frag"; a program
    /// that cannot be built ends the process, as the game's other programs do.
    void startUp();
    /// Collects the world's shapes through Bullet's debug drawing, with a patch of the ground
    /// around the player, and draws them through `viewProjection` into the bound framebuffer.
    void draw(GameWorld& world, const glm::mat4& viewProjection);

private:
    std::vector<LineVertex> vertices_;
};
