/*
 * Gathers the physics world's debug lines around the player, or around the camera when there is no
 * player controller, adds the last shot's ray, and draws them as vertex pairs through the line
 * renderer that startUp builds.
 */
#include "app/physics_view.h"

#include "app/camera.h"
#include "game/game_world.h"
#include "physics/controller.h"
#include "render/shader.h"

void PhysicsView::startUp() {
    lines = std::make_unique<LineRenderer>(
        Shader("../assets/shaders/lineShader.vert", "../assets/shaders/lineShader.frag"));
}

void PhysicsView::draw(GameWorld& world, const glm::mat4& viewProjection) {
    // Returns early when there is no physics world, or when startUp has not built the renderer
    // yet.
    if (world.physics == nullptr || lines == nullptr) {
        return;
    }
    const glm::vec3 around = world.player != nullptr && world.player->controller != nullptr
                                 ? glm::vec3(world.player->controller->getPosition())
                                 : world.camera->position;
    drawer.drawWorld(*world.physics, around);
    if (world.lastShot.fired) {
        drawer.drawShot(world.lastShot.from, world.lastShot.to);
    }
    // The vertex buffer is a member so its capacity carries from frame to frame; each debug line
    // becomes two vertices, its two ends, in the same colour.
    vertices_.clear();
    for (const DebugLine& line : drawer.lines()) {
        vertices_.push_back({line.from, line.color});
        vertices_.push_back({line.to, line.color});
    }
    lines->draw(vertices_, viewProjection);
}
