#include "game/game_world.h"

#include "app/camera.h"
#include "app/frame_timer.h"
#include "input/action_frame.h"
#include "physics/controller.h"
#include "physics/controller_factory.h"
#include "physics/physics.h"
#include "physics/ray_query.h"
#include "render/frustum.h"
#include "render/particle_system.h"
#include "render/text_renderer.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>

ParticleSystem* particles2 = nullptr;

namespace {

struct RaccoonPlacement {
    glm::vec3 position;
    glm::vec3 scale;
    int targetCan;  // index into trashCans
};

// Two packs of seven, far out along +x: the first goes for can 1, the second for can 2.
const RaccoonPlacement kRaccoons[] = {
    {{30.5f, 0.0f, -15.5f}, {0.02f, 0.02f, 0.02f}, 0},
    {{30.0f, 0.0f, -15.0f}, {0.03f, 0.04f, 0.04f}, 0},
    {{31.0f, 0.0f, -16.5f}, {0.04f, 0.05f, 0.05f}, 0},
    {{31.5f, 0.0f, -17.0f}, {0.02f, 0.03f, 0.03f}, 0},
    {{32.0f, 0.0f, -18.0f}, {0.04f, 0.04f, 0.05f}, 0},
    {{32.5f, 0.0f, -19.0f}, {0.06f, 0.05f, 0.05f}, 0},
    {{33.0f, 0.0f, -18.5f}, {0.04f, 0.05f, 0.05f}, 0},
    {{55.0f, 0.0f, 10.5f}, {0.02f, 0.02f, 0.02f}, 1},
    {{56.0f, 0.0f, 12.5f}, {0.03f, 0.04f, 0.04f}, 1},
    {{55.5f, 0.0f, 10.0f}, {0.04f, 0.05f, 0.05f}, 1},
    {{54.5f, 0.0f, 11.0f}, {0.06f, 0.06f, 0.06f}, 1},
    {{53.5f, 0.0f, 13.0f}, {0.02f, 0.02f, 0.02f}, 1},
    {{52.5f, 0.0f, 9.0f}, {0.04f, 0.04f, 0.04f}, 1},
    {{57.5f, 0.0f, 8.0f}, {0.03f, 0.03f, 0.03f}, 1},
};

constexpr glm::vec3 kCratePosition{-28.0f, 0.0f, 10.0f};
constexpr glm::vec3 kCanPositions[] = {{-45.0f, 0.0f, -15.0f}, {10.0f, 0.0f, 10.5f}};
constexpr glm::vec3 kUnitScale{1.0f, 1.0f, 1.0f};
constexpr int kCrateHp = 1000;
constexpr int kCanHp = 1000;
constexpr int kRaccoonHp = 25;

}  // namespace

GameWorld::GameWorld(GLFWwindow* window, Camera* camera, TextRenderer* textRenderer)
    : window(window), camera(camera), textRenderer(textRenderer) {}

GameWorld::~GameWorld() {
    releaseLevel();
}

void GameWorld::init(unsigned int celShader, unsigned int edgeShader, unsigned int animationShader,
                     unsigned int particleShader) {
    programs_ = {celShader, edgeShader, animationShader, particleShader};
    // The raccoon must be the first model loaded: only it keeps its second keyframe pose. The
    // models stay for later games: loading them again would upload their meshes again.
    Model raccoonModel("../assets/models/raccoon/racoon_moved.obj");
    // The light raccoon walks too: its poses are paired as the first model's are.
    keyframePairing = true;
    Model distantRaccoon("../assets/models/raccoon/raccoonDistant.obj");
    keyframePairing = false;
    Model trashCanModel("../assets/models/trashcan/trashcan.obj");
    Model crateModel("../assets/models/crate/crate.obj");
    models_ = std::make_unique<LevelModels>(
        LevelModels{std::move(raccoonModel), std::move(trashCanModel), std::move(crateModel),
                    std::move(distantRaccoon)});
    buildLevel();
}

void GameWorld::restart() {
    releaseLevel();
    resetParticleSlots();
    if (camera != nullptr) {
        camera->resetView();
    }
    gameState = Playing;
    totalHp = 0.0f;
    accumulator = 0.0f;
    playTime = 0.0f;
    lastShot = ShotRay{};
    events_.clear();
    reportedState_ = Playing;
    buildLevel();
}

void GameWorld::takeChosenDifficulty() {
    if (playTime > 0.0f || difficulty_ == nextDifficulty_) {
        return;
    }
    difficulty_ = nextDifficulty_;
    const RaccoonSettings tuning = raccoonSettings(difficulty_);
    for (Raccoon* raccoon : raccoons) raccoon->tuning = tuning;
}

void GameWorld::buildLevel() {
    particles = new ParticleSystem(programs_.particle);
    particles2 = new ParticleSystem(programs_.particle);
    physics = new Physics();
    physics->init();

    player = new Player();
    player->camera = camera;
    player->physics = physics;
    player->controller = createPlayerController(*physics);

    const LevelPrograms& p = programs_;
    Crate* crate = new Crate(physics, kCratePosition, kUnitScale, models_->crate, p.cel, kCrateHp);
    TrashCan* can1 = new TrashCan(kCanPositions[0], kUnitScale, models_->trashCan, p.cel, kCanHp);
    TrashCan* can2 = new TrashCan(kCanPositions[1], kUnitScale, models_->trashCan, p.cel, kCanHp);
    TrashCan* cans[] = {can1, can2};
    difficulty_ = nextDifficulty_;
    const RaccoonSettings tuning = raccoonSettings(difficulty_);
    std::vector<Raccoon*> created;
    for (const RaccoonPlacement& placement : kRaccoons) {
        created.push_back(new Raccoon(physics, placement.position, placement.scale,
                                      models_->raccoon, p.cel, p.edge, p.animation, kRaccoonHp,
                                      cans[placement.targetCan]));
        created.back()->tuning = tuning;
        created.back()->distantModel = &models_->distantRaccoon;
    }
    crates = {crate};
    raccoons = created;
    trashCans = {can1, can2};
    crateSteps_ = {crate->position};
    // Known before the first update, so a world held still before it shows its cans full.
    totalHp = 0.0f;
    for (const TrashCan* can : trashCans) totalHp += static_cast<float>(can->hp);
}

void GameWorld::releaseLevel() {
    // Raccoons release their controllers, so they go before the physics world.
    for (Raccoon* raccoon : raccoons) delete raccoon;
    for (TrashCan* can : trashCans) delete can;
    for (Crate* crate : crates) delete crate;
    raccoons.clear();
    trashCans.clear();
    crates.clear();
    delete player;
    player = nullptr;
    delete particles;
    particles = nullptr;
    if (particles2 != nullptr) {
        delete particles2;
        particles2 = nullptr;
    }
    delete physics;
    physics = nullptr;
}

void GameWorld::update(float dt, const PlayerInput& input) {
    events_.clear();
    playTime += dt;
    processInput(dt, input);
    shoot(input);

    // One fixed step at most per frame keeps a frame's cost bounded; a slow machine runs the
    // simulation slower than real time instead of spiralling. The backlog is capped, or the long
    // first frame and every slow stretch would later replay in fast-forward.
    accumulator =
        std::min(accumulator + dt, rules.physicsStep * static_cast<float>(rules.maxHeldSteps));
    const bool stepped = accumulator >= rules.physicsStep;
    if (stepped) {
        physics->step(rules.physicsStep);
        accumulator -= rules.physicsStep;
    }

    particles->update(dt, rules.particlesEmitter);
    particles2->update(dt, rules.particles2Emitter);

    events_.eaters.assign(trashCans.size(), 0);
    updateRaccoons(dt);
    for (size_t i = 0, n = crates.size(); i < n; ++i) crates[i]->update(dt);
    // Crates only move on physics steps: between two steps a crate that slides stands still.
    if (stepped) {
        reportCrateSlides();
    }
    totalHp = 0.0f;
    for (size_t i = 0, n = trashCans.size(); i < n; ++i) {
        trashCans[i]->update(dt);
        totalHp += static_cast<float>(trashCans[i]->hp);
    }

    if (totalHp > 0.0f && raccoons.empty()) {
        gameState = Won;
    }
    if (totalHp <= 0.0f) {
        gameState = Lost;
    }
    // The rules above hold the end every frame after it; it is told once.
    if (gameState != reportedState_ && gameState != Playing) {
        events_.ended = static_cast<GameState>(gameState);
    }
    reportedState_ = gameState;
}

void GameWorld::updateRaccoons(float dt) {
    for (size_t i = 0, n = raccoons.size(); i < n; ++i) {
        Raccoon* raccoon = raccoons[i];
        const bool wasEating = raccoon->eating();
        raccoon->update(dt);
        const size_t can = canIndex(raccoon->target);
        if (raccoon->eating() && can < trashCans.size()) {
            ++events_.eaters[can];
        }
        if (raccoon->eating() != wasEating && can < trashCans.size()) {
            (raccoon->eating() ? events_.startedEating : events_.stoppedEating).push_back({can});
        }
    }
}

void GameWorld::reportCrateSlides() {
    if (crateSteps_.size() != crates.size()) {
        crateSteps_.clear();
        for (const Crate* crate : crates) crateSteps_.push_back(crate->position);
        return;
    }
    const float least = rules.crateSlideSpeed * rules.physicsStep;
    for (size_t i = 0; i < crates.size(); ++i) {
        const glm::vec3 now = crates[i]->position;
        // Sideways only: a crate settling onto the ground or tipping over does not slide.
        const glm::vec3 moved = now - crateSteps_[i];
        if (glm::length(glm::vec2(moved.x, moved.z)) > least) {
            events_.cratesMoved.push_back({i, now});
        }
        crateSteps_[i] = now;
    }
}

size_t GameWorld::canIndex(const TrashCan* can) const {
    return static_cast<size_t>(std::find(trashCans.begin(), trashCans.end(), can) -
                               trashCans.begin());
}

int GameWorld::draw() {
    return draw(camera->getProjectionMatrix() * camera->getViewMatrix());
}

int GameWorld::draw(const glm::mat4& viewProjection, bool everything) {
    particles->draw();
    particles2->draw();
    // Off-screen objects would still cost their whole vertex work: a raccoon blends thousands of
    // vertices between its poses, however far away it is.
    const Frustum frustum(viewProjection);
    // A perspective view maps the eye to w = 0: it is what the inverse brings back from there.
    const glm::vec4 eye = glm::inverse(viewProjection) * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    if (eye.w != 0.0f) {
        for (Raccoon* raccoon : raccoons) raccoon->chooseDetail(glm::vec3(eye) / eye.w);
    }
    int drawn = 0;
    auto drawVisible = [&](GameObject* object) {
        if (everything || frustum.intersects(object->bounds())) {
            object->draw();
            ++drawn;
        }
    };
    for (Raccoon* raccoon : raccoons) drawVisible(raccoon);
    for (TrashCan* can : trashCans) drawVisible(can);
    for (Crate* crate : crates) drawVisible(crate);
    return drawn;
}

void GameWorld::processInput(float dt, const PlayerInput& input) {
    if (input.escape && window != nullptr) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    if (input.look != glm::vec2(0.0f)) {
        camera->yaw += input.look.x;
        camera->pitch =
            glm::clamp(camera->pitch + input.look.y, -camera->maxPitch, camera->maxPitch);
        camera->updateCameraVectors();
    }
    const float g = dt * rules.gravity;
    // Each direction walks on its own, as far as it is held: a stick half tilted walks at half
    // the pace.
    const float held[] = {input.forward, input.backward, input.left, input.right};
    for (int key = 0; key < 4; ++key) {
        if (!(held[key] > 0.0f))
            continue;
        player->verticalSpeed -= g;
        const float v = camera->movementSpeed * dt * std::min(held[key], 1.0f);
        glm::vec3 walk;
        switch (key) {
            case 0:
                walk = camera->front * v;
                break;
            case 1:
                walk = -(camera->front * v);
                break;
            case 2:
                walk = -(camera->right * v);
                break;
            default:
                walk = camera->right * v;
                break;
        }
        events_.playerWalked = true;
        const glm::vec3 up = player->controller->getUpDirection();
        const glm::vec3 fall = (up * player->verticalSpeed) * dt;
        player->controller->move(fall, rules.minMoveDistance, dt);
        player->controller->move(walk, rules.minMoveDistance, dt);
        const glm::dvec3 centre = player->controller->getPosition();
        camera->position = glm::vec3(static_cast<float>(centre.x), static_cast<float>(centre.y),
                                     static_cast<float>(centre.z));
    }
}

void GameWorld::shoot(const PlayerInput& input) {
    if (input.fire) {
        fireShot();
    }
}

void GameWorld::fireShot() {
    if (gameState != Playing) {
        return;
    }
    const ShotResult shot = castShot(*physics, camera->position, camera->front);
    lastShot = {true, camera->position, shot.end};
    const auto found = std::find(raccoons.begin(), raccoons.end(), shot.raccoon);
    const bool hit = shot.raccoon != nullptr && found != raccoons.end();
    events_.shots.push_back({camera->position, shot.end, hit});
    if (!hit) {
        return;
    }
    Raccoon* raccoon = *found;
    events_.removed.push_back({static_cast<size_t>(found - raccoons.begin()), raccoon->position});
    const size_t can = canIndex(raccoon->target);
    if (raccoon->eating() && can < trashCans.size()) {
        events_.stoppedEating.push_back({can});
    }
    raccoons.erase(found);
    delete raccoon;
}

PlayerInput playerInputFrom(const ActionFrame& actions) {
    PlayerInput input;
    // A tap of quit shorter than a frame is already over at the poll, but was reported.
    input.escape = actions.held(PlayerAction::Quit) || actions.pressesOf(PlayerAction::Quit) > 0;
    input.forward = actions.amountOf(PlayerAction::Forward);
    input.backward = actions.amountOf(PlayerAction::Back);
    input.left = actions.amountOf(PlayerAction::Left);
    input.right = actions.amountOf(PlayerAction::Right);
    input.fire = actions.held(PlayerAction::Fire);
    input.look = actions.look;
    return input;
}
