#pragma once

#include "game/crate.h"
#include "game/difficulty.h"
#include "game/player.h"
#include "game/raccoon.h"
#include "game/trash_can.h"
#include "game/world_events.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

struct GLFWwindow;
class Camera;
class ParticleSystem;
class Physics;
class TextRenderer;

/// The game's tunable rules; the defaults are the game's.
struct GameRules {
    float physicsStep = 1.0f / 60.0f;  ///< seconds per physics step, at most one per frame
    /// Most physics steps the accumulator holds; time beyond is dropped, as after a pause.
    int maxHeldSteps = 4;
    float gravity = 9.81f;  ///< units per second squared, pulls the walking player
    float minMoveDistance = 0.0001f;
    glm::vec3 particlesEmitter{-45.0f, 0.3f, -15.0f};
    glm::vec3 particles2Emitter{10.0f, 0.3f, 10.5f};
    /// World units per second a crate must slide sideways between two physics steps to count
    /// as moving; less is the body settling.
    float crateSlideSpeed = 0.3f;
};

inline constexpr const char* kWinMessage = "You are the ultimate Trashman!";
inline constexpr const char* kLossMessage = "You lost! All your base are belong to us!";

/// The particle system above can 2, beside the world's own `particles`.
extern ParticleSystem* particles2;

/// The last shot's ray, world units, for the physics view.
struct ShotRay {
    bool fired = false;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};  ///< where it hit, or its far end
};

/// The programs the level's objects are drawn with (GL program names).
struct LevelPrograms {
    unsigned int cel = 0;
    unsigned int edge = 0;
    unsigned int animation = 0;
    unsigned int particle = 0;
};

/// The level's models, loaded once and shared by the objects of every game played.
struct LevelModels {
    Model raccoon;
    Model trashCan;
    Model crate;
    Model distantRaccoon;  ///< a quarter of the raccoon's triangles, for raccoons far away
};

/// One game from start to end: the level's objects, the physics world, the player and the rules.
class GameWorld {
public:
    std::vector<Raccoon*> raccoons;  ///< living raccoons in creation order
    std::vector<TrashCan*> trashCans;
    std::vector<Crate*> crates;
    Physics* physics = nullptr;
    ParticleSystem* particles = nullptr;
    int gameState = Playing;
    GLFWwindow* window = nullptr;
    Camera* camera = nullptr;
    TextRenderer* textRenderer = nullptr;
    Player* player = nullptr;
    float totalHp = 0.0f;      ///< the cans' hit points, recomputed every update
    float accumulator = 0.0f;  ///< frame time not yet given to the physics, seconds
    float playTime = 0.0f;     ///< seconds of this game played so far (pauses do not count)
    ShotRay lastShot;          ///< this game's last shot
    GameRules rules;

    GameWorld(GLFWwindow* window, Camera* camera, TextRenderer* textRenderer);
    /// Frees the objects, the player, the particle systems and the physics world.
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    /// Builds the level. The raccoon model is loaded first, so it keeps its keyframe poses.
    void init(unsigned int celShader, unsigned int edgeShader, unsigned int animationShader,
              unsigned int particleShader);
    /// A new game in place: everything the last one built is freed, the shared particle state
    /// and the camera go back to their start, and the level is built again as `init` built it.
    void restart();
    /// The difficulty the next game is built at, by `init` or `restart`; the game being played
    /// keeps its own.
    void setDifficulty(Difficulty difficulty) { nextDifficulty_ = difficulty; }
    /// A game that has not been played yet (held under the start card) takes the difficulty
    /// chosen meanwhile: its raccoons' pace changes in place, as if it had been built at it.
    void takeChosenDifficulty();
    /// The difficulty of the game being played.
    Difficulty difficulty() const { return difficulty_; }
    /// The difficulty the next game will be built at.
    Difficulty nextDifficulty() const { return nextDifficulty_; }

    /// One frame of `dt` seconds with the given input: player, shot, physics, particles,
    /// objects, then the win and loss rules. What happened is in
    /// `events()` until the next update.
    void update(float dt, const PlayerInput& input);
    /// What the last update did: shots, removals, raccoons starting and stopping to eat, crates
    /// sliding, the player walking, the end of the game.
    const WorldEvents& events() const { return events_; }
    /// Particles, raccoons, trash cans, crates, as the camera sees them now. Returns how many
    /// game objects were drawn.
    int draw();
    /// The same for the view the programs were given (clip = viewProjection * world): objects
    /// wholly outside it are skipped unless `everything` is set. Returns how many game objects
    /// were drawn.
    int draw(const glm::mat4& viewProjection, bool everything = false);

    /// Moves the player's capsule by the held keys and puts the camera at its centre.
    void processInput(float dt, const PlayerInput& input);
    /// With the button held and the game on, removes the raccoon under the crosshair.
    void shoot(const PlayerInput& input);
    /// While the game is on, removes the raccoon the camera's ray hits first, if any; the shot
    /// and the removal join this update's events.
    void fireShot();

private:
    void buildLevel();
    void releaseLevel();
    void updateRaccoons(float dt);
    void reportCrateSlides();
    /// Index of `can` in `trashCans`, or trashCans.size() when it is not one of them.
    size_t canIndex(const TrashCan* can) const;

    LevelPrograms programs_;
    std::unique_ptr<LevelModels> models_;
    WorldEvents events_;
    std::vector<glm::vec3> crateSteps_;  // each crate's position at the last physics step
    int reportedState_ = Playing;        // the state the events last told of
    Difficulty difficulty_ = Difficulty::Normal;
    Difficulty nextDifficulty_ = Difficulty::Normal;
};
