/*
 * Each update, a raccoon either walks its box controller straight toward its target can or, once
 * close enough, drains the can's hit points at its tuning's rate. It then takes its position back
 * from the controller with height pinned to 0. Drawing uses the animation program with a blend
 * weight from the raccoon's own clock, and the lighter model is chosen by distance with
 * hysteresis. The difficulty picks the walk speed and drain rate.
 */
#include "game/raccoon.h"

#include "game/trash_can.h"
#include "physics/controller.h"
#include "physics/controller_factory.h"
#include "render/shader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

Raccoon::Raccoon(Physics* physics, glm::vec3 position, glm::vec3 scale, Model model,
                 unsigned int celShader, unsigned int edgeShader, unsigned int animationShader,
                 int hp, TrashCan* target)
    : GameObject(position, scale, std::move(model), hp),
      celShader(celShader),
      edgeShader(edgeShader),
      animationShader(animationShader),
      physics(physics),
      target(target) {
    // Created after the members are set, since the controller factory is handed `this`.
    controller = createRaccoonController(*physics, this, position, scale);
}

Raccoon::~Raccoon() {
    controller->release();
}

void Raccoon::update(float dt) {
    animationTime_ += dt;
    const glm::vec3 d = target->position - position;
    const float distance =
        static_cast<float>(std::sqrt(static_cast<double>(d.x * d.x + d.y * d.y + d.z * d.z)));
    // Only strictly beyond the distance does it walk; at exactly `attackDistance` it already
    // drains.
    if (distance > tuning.attackDistance) {
        // The step is the unit direction times dt times speed: at 1/60 s and 3 units per second,
        // 0.05 units.
        const glm::vec3 displacement = (d / distance) * dt * tuning.walkSpeed;
        controller->move(displacement, tuning.minMoveDistance, dt);
        activity_ = RaccoonActivity::Walking;
    } else {
        activity_ = target->hp > 0 ? RaccoonActivity::Eating : RaccoonActivity::Waiting;
        // Whole points per update, the fraction carried over: one update of 1/60 s takes one
        // point, and short frames add up instead of rounding away to nothing.
        drainOwed_ += static_cast<double>(dt) * tuning.drainRate;
        // The epsilon lets 1/60 s at 60 points per second give 1 rather than floor to 0. With 0.01
        // s steps, 0.6 is owed and nothing is taken; the next step makes 1.2, so 1 is taken and
        // 0.2 is carried.
        const double whole = std::floor(drainOwed_ + 1e-6);
        drainOwed_ -= whole;
        const double left = static_cast<double>(target->hp) - whole;
        // Clamped so a can's hit points never go below 0.
        target->hp = static_cast<int>(std::max(0.0, left));
    }
    // The controller may have been stopped by collisions, so the raccoon's position follows it
    // rather than the asked displacement.
    const glm::dvec3 centre = controller->getPosition();
    position = glm::vec3(static_cast<float>(centre.x), 0.0f, static_cast<float>(centre.z));
}

void Raccoon::draw() {
    Shader shader;
    shader.id = animationShader;
    shader.use();
    shader.setMat4("modelMatrix", modelMatrix());
    shader.setFloat("tweenFactor", pose());
    (distant() ? *distantModel : model).draw(shader);
}

void Raccoon::chooseDetail(const glm::vec3& eye) {
    distant_ = drawnDistant(glm::length(position - eye), distant_, tuning);
}

bool drawnDistant(float distance, bool wasDistant, const RaccoonSettings& tuning) {
    // With 25 and 1, the raccoon turns distant beyond 25 units and is drawn in full again only at
    // 24 or nearer.
    const float limit =
        wasDistant ? tuning.distantFrom - tuning.distantHysteresis : tuning.distantFrom;
    return distance > limit;
}

glm::mat4 Raccoon::modelMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), position);
    matrix = glm::rotate(matrix, 1.57079637f, glm::vec3(0.0f, -1.0f, 0.0f));
    return glm::scale(matrix, scale);
}

const RaccoonPace& DifficultyPaces::of(Difficulty difficulty) const {
    switch (difficulty) {
        case Difficulty::Easy:
            return easy;
        case Difficulty::Hard:
            return hard;
        // Normal, and any value not listed, falls through to the normal pace.
        case Difficulty::Normal:
            break;
    }
    return normal;
}

RaccoonSettings raccoonSettings(Difficulty difficulty, const DifficultyPaces& paces) {
    RaccoonSettings tuning;
    tuning.walkSpeed = paces.of(difficulty).walkSpeed;
    tuning.drainRate = paces.of(difficulty).drainRate;
    return tuning;
}

// For t = 3: half is 1.5, period is 1, |3 - 2 - 1| = 0; for t = 1.5 the result is 0.5.
float tweenFactor(float t) {
    const float half = t * 0.5f;
    const float period = static_cast<float>(std::floor(static_cast<double>(half)));
    return static_cast<float>(std::fabs(static_cast<double>(t - 2.0f * period - 1.0f)));
}
