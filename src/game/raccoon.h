#pragma once

#include "game/difficulty.h"
#include "game/game_object.h"

class Controller;
class Physics;
class TrashCan;

/// How a raccoon walks and feeds; the defaults are the game's.
struct RaccoonSettings {
    float walkSpeed = 3.0f;       ///< world units per second
    float attackDistance = 2.0f;  ///< world units; at or within it the raccoon drains its can
    float drainRate = 60.0f;      ///< hit points per second of frame time
    float minMoveDistance = 0.0001f;
    /// World units from the eye beyond which the raccoon is drawn with its light model.
    float distantFrom = 25.0f;
    /// World units a distant raccoon must come inside `distantFrom` before it is drawn in full
    /// again, so one walking along that line does not flicker between the two.
    float distantHysteresis = 1.0f;
};

/// How fast the raccoons walk and eat at one difficulty.
struct RaccoonPace {
    float walkSpeed;  ///< world units per second
    float drainRate;  ///< hit points per second of frame time, per raccoon at a can
};

/// The raccoons' pace at each difficulty; Normal is `RaccoonSettings`' own.
struct DifficultyPaces {
    RaccoonPace easy{2.0f, 30.0f};
    RaccoonPace normal{3.0f, 60.0f};
    RaccoonPace hard{4.0f, 90.0f};

    const RaccoonPace& of(Difficulty difficulty) const;
};

/// The raccoons' tuning at `difficulty`: its pace from `paces`, the rest as `RaccoonSettings`
/// gives it.
RaccoonSettings raccoonSettings(Difficulty difficulty, const DifficultyPaces& paces = {});

/// Whether a raccoon `distance` world units from the eye is drawn with its light model, given
/// whether it was at the last draw.
bool drawnDistant(float distance, bool wasDistant, const RaccoonSettings& tuning);

/// The keyframe blend weight at clock time `t` seconds: a triangle wave of period 2 s, 1 at
/// t = 0, 0 at t = 1.
float tweenFactor(float t);

/// What a raccoon did in its last update.
enum class RaccoonActivity {
    Walking,  ///< on its way to its can
    Eating,   ///< at its can, draining it
    Waiting,  ///< at its can, which is empty
};

/// A raccoon walks straight to its trash can and drains it. Drawn with the animation program,
/// blending its two keyframe poses.
class Raccoon : public GameObject {
public:
    unsigned int celShader;
    unsigned int edgeShader;
    unsigned int animationShader;  ///< the only program it is drawn with
    Physics* physics;
    Controller* controller;  ///< its box controller, released with the raccoon
    TrashCan* target;        ///< not owned; cans outlive every raccoon
    RaccoonSettings tuning;
    /// The lighter model drawn beyond `tuning.distantFrom`; not owned; none: always `model`.
    const Model* distantModel = nullptr;

    Raccoon(Physics* physics, glm::vec3 position, glm::vec3 scale, Model model,
            unsigned int celShader, unsigned int edgeShader, unsigned int animationShader, int hp,
            TrashCan* target);
    /// Releases the controller, taking its box out of the physics world.
    ~Raccoon() override;
    // A copy would release the same controller a second time.
    Raccoon(const Raccoon&) = delete;
    Raccoon& operator=(const Raccoon&) = delete;

    /// Walks toward the can, or drains it once within `tuning.attackDistance`.
    void update(float dt) override;
    void draw() override;
    /// Picks the model the next draws use, by the distance from `eye` (world units).
    void chooseDetail(const glm::vec3& eye);
    /// Whether the draws use `distantModel`.
    bool distant() const { return distant_ && distantModel != nullptr; }
    /// What the last update did; Walking before the first.
    RaccoonActivity activity() const { return activity_; }
    /// Whether the last update drained its can.
    bool eating() const { return activity_ == RaccoonActivity::Eating; }
    /// The keyframe blend weight the draws use: the walk cycle at the raccoon's own clock, which
    /// runs only in updates, so a paused or waiting game shows it holding its pose.
    float pose() const { return tweenFactor(animationTime_); }
    /// Turned a quarter turn clockwise seen from above; the turn does not follow the walk.
    glm::mat4 modelMatrix() const override;

private:
    // Hit points owed to the can but not yet whole, so draining does not depend on frame rate.
    double drainOwed_ = 0.0;
    RaccoonActivity activity_ = RaccoonActivity::Walking;
    bool distant_ = false;
    float animationTime_ = 0.0f;  // seconds of updates since it was made
};
