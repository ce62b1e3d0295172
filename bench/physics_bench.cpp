#include "physics/controller.h"
#include "physics/controller_factory.h"
#include "physics/crate_body.h"
#include "physics/physics.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kMinDist = 0.0001f;

struct RaccoonPlacement {
    glm::vec3 position;
    glm::vec3 scale;
};

// The level's fourteen raccoons.
const RaccoonPlacement kRaccoons[] = {
    {{30.5f, 0, -15.5f}, {0.02f, 0.02f, 0.02f}}, {{30, 0, -15}, {0.03f, 0.04f, 0.04f}},
    {{31, 0, -16.5f}, {0.04f, 0.05f, 0.05f}},    {{31.5f, 0, -17}, {0.02f, 0.03f, 0.03f}},
    {{32, 0, -18}, {0.04f, 0.04f, 0.05f}},       {{32.5f, 0, -19}, {0.06f, 0.05f, 0.05f}},
    {{33, 0, -18.5f}, {0.04f, 0.05f, 0.05f}},    {{55, 0, 10.5f}, {0.02f, 0.02f, 0.02f}},
    {{56, 0, 12.5f}, {0.03f, 0.04f, 0.04f}},     {{55.5f, 0, 10}, {0.04f, 0.05f, 0.05f}},
    {{54.5f, 0, 11}, {0.06f, 0.06f, 0.06f}},     {{53.5f, 0, 13}, {0.02f, 0.02f, 0.02f}},
    {{52.5f, 0, 9}, {0.04f, 0.04f, 0.04f}},      {{57.5f, 0, 8}, {0.03f, 0.03f, 0.03f}},
};

// The level's physics: ground, player, crate and raccoons, each controller past its first move
// and the crate settled on the ground.
struct Level {
    Level() {
        physics.init();
        player = createPlayerController(physics);
        crate = createCrateBody(physics, {-28, 0, 10}, {1, 1, 1});
        for (int i = 0; i < 14; ++i) {
            raccoons.push_back(createRaccoonController(physics,
                                                       reinterpret_cast<Raccoon*>(&tags[i]),
                                                       kRaccoons[i].position, kRaccoons[i].scale));
        }
        player->move({0, -0.01f, 0}, kMinDist, kStep);
        for (Controller* raccoon : raccoons) {
            raccoon->move({-0.01f, 0, 0}, kMinDist, kStep);
        }
        for (int i = 0; i < 60; ++i) {
            physics.step(kStep);
        }
    }

    Physics physics;
    Controller* player = nullptr;
    btRigidBody* crate = nullptr;
    std::vector<Controller*> raccoons;
    int tags[14] = {};
};

void BM_WorldStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.physics.step(kStep);
    }
}
BENCHMARK(BM_WorldStep)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame's walk (7.5 units/s) in open street, back and forth so the player stays put.
void BM_PlayerMove(benchmark::State& state) {
    Level level;
    float sign = 1.0f;
    for (auto _ : state) {
        level.player->move({sign * 0.125f, 0, 0}, kMinDist, kStep);
        sign = -sign;
    }
}
BENCHMARK(BM_PlayerMove)->Repetitions(5)->ReportAggregatesOnly(true);

// The player leaning into the crate: every move sweeps into it, reports and pushes.
void BM_PlayerMoveIntoCrate(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 80; ++i) {
        level.player->move({0, 0, 0.125f}, kMinDist, kStep);
    }
    for (auto _ : state) {
        level.player->move({0, 0, 0.125f}, kMinDist, kStep);
        level.crate->setLinearVelocity(btVector3(0, 0, 0));
    }
}
BENCHMARK(BM_PlayerMoveIntoCrate)->Repetitions(5)->ReportAggregatesOnly(true);

// A raccoon among its group, walking back and forth.
void BM_RaccoonMove(benchmark::State& state) {
    Level level;
    float sign = 1.0f;
    for (auto _ : state) {
        level.raccoons[2]->move({sign * 0.05f, 0, 0}, kMinDist, kStep);
        sign = -sign;
    }
}
BENCHMARK(BM_RaccoonMove)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
