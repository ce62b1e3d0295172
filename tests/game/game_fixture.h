#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/camera.h"
#include "app/settings.h"
#include "game/game_world.h"
#include "render/model.h"
#include "render/particle_system.h"
#include "render/shader.h"
#include "support/game_folder.h"
#include "support/gl_context.h"
#include "support/test_util.h"

// A game world built by the real level set-up from the repository's content, with a real GL
// context and Bullet world. The working directory is a build-like folder beside a link to
// assets/, so the game's "../assets/..." paths resolve as they do in the game.
class GameFixture : public testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<GameFolder>();
        createCamera(Settings{});
        firstMouse = true;
        keyframePairing = true;
        resetParticleSlots();
        cel = Shader("../assets/shaders/celShader.vert", "../assets/shaders/celShader.frag");
        edge = Shader("../assets/shaders/edgeDetectionShader.vert",
                      "../assets/shaders/edgeDetectionShader.frag");
        animation =
            Shader("../assets/shaders/animationShader.vert", "../assets/shaders/celShader.frag");
        particle = Shader("../assets/shaders/particleShader.vert",
                          "../assets/shaders/particleShader.frag");
        world = std::make_unique<GameWorld>(gl.window(), camera, nullptr);
        world->init(cel.id, edge.id, animation.id, particle.id);
        raccoonModel = std::make_unique<Model>(world->raccoons.front()->model);
    }

    void TearDown() override {
        world.reset();
        raccoonModel.reset();
        delete camera;
        camera = nullptr;
        folder.reset();
    }

    // Adds a raccoon of the level's model at `position`, walking for can `can`.
    Raccoon* addRaccoon(glm::vec3 position, glm::vec3 scale = glm::vec3(0.06f), int can = 0) {
        Raccoon* raccoon = new Raccoon(world->physics, position, scale,
                                       *raccoonModel, cel.id, edge.id,
                                       animation.id, 25, world->trashCans[can]);
        world->raccoons.push_back(raccoon);
        return raccoon;
    }

    // Removes every raccoon of the level.
    void clearRaccoons() {
        for (Raccoon* raccoon : world->raccoons) delete raccoon;
        world->raccoons.clear();
    }

    // Points the camera from `eye` along `direction` (not normalised).
    void aim(glm::vec3 eye, glm::vec3 direction) {
        camera->position = eye;
        camera->front = glm::normalize(direction);
    }

    GlContext gl;
    std::unique_ptr<GameFolder> folder;
    Shader cel, edge, animation, particle;
    std::unique_ptr<GameWorld> world;
    std::unique_ptr<Model> raccoonModel;  // the level's raccoon, for raccoons a test adds
};
