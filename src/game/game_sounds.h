#pragma once

#include "audio/audio_system.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class GameWorld;
class Raccoon;
struct PlayerInput;

/// Which sound goes with what and how loud (gains 0..1 of the sound as generated); the defaults
/// are the game's.
struct GameSoundSettings {
    std::string folder = "../assets/sounds/";  ///< relative to the working directory
    float shotGain = 0.45f;
    float shotsPerSecond = 6.0f;  ///< most zaps a second while the button stays down
    float popGain = 1.0f;
    float munchGain = 0.55f;          ///< one raccoon eating
    float munchGainPerEater = 0.08f;  ///< added for each further one, up to 1
    float patterGain = 0.3f;
    float footstepsGain = 0.4f;
    float footstepsDrop = 1.6f;  ///< world units below the eye the steps sound
    float scrapeGain = 0.8f;
    float scrapeSpeed = 0.3f;  ///< world units per second the crate must slide to scrape
    float scrapeHold = 0.12f;  ///< seconds a scrape lasts past the last move: the crate moves
                               ///< only on physics steps, not every frame
    float jingleGain = 0.8f;
};

/// The game's sounds, driven by what each frame changed in the world: the shot, a raccoon
/// popping, munching at a can, raccoons pattering, the player's steps, the crate scraping and
/// the end jingle. Only made when there is a device to hear them.
class GameSounds {
public:
    /// Loads the sounds into `audio` (which must be active) and makes the loops for the
    /// world's raccoons, cans, crates and the player's feet.
    GameSounds(AudioSystem& audio, const GameWorld& world,
               const GameSoundSettings& settings = GameSoundSettings{});

    /// After the world's update of `dt` seconds with `input`: the listener goes to the camera,
    /// then every sound follows the world's new state.
    void update(const GameWorld& world, float dt, const PlayerInput& input);

    /// Silences every loop, for a paused game: nothing walks, eats or slides. The next update
    /// switches them on again where they still apply.
    void stopLoops();

    /// How many zaps, pops and end jingles have been started.
    int zaps() const { return zaps_; }
    int pops() const { return pops_; }
    int jingles() const { return jingles_; }
    /// Whether can `can` (in the world's order) is being heard eaten.
    bool munching(size_t can) const;
    /// How many raccoons are heard walking.
    int pattering() const;
    bool footsteps() const;
    bool scraping() const;

private:
    struct TrackedRaccoon {
        const Raccoon* raccoon;  // compared, never used once gone from the world
        LoopId patter;
        glm::vec3 lastPosition;
        bool alive;
    };

    void updateShot(float dt, bool fire);
    void updateRaccoons(const GameWorld& world);
    void updateCans(const GameWorld& world);
    void updatePlayerAndCrate(const GameWorld& world, float dt, const PlayerInput& input);

    AudioSystem& audio_;
    GameSoundSettings settings_;
    SoundId shot_, pop_, win_, loss_;
    std::vector<TrackedRaccoon> raccoons_;
    std::vector<LoopId> munch_;  // one per can
    LoopId footsteps_ = kNoLoop;
    std::vector<LoopId> scrape_;  // one per crate
    std::vector<glm::vec3> crateLast_;
    std::vector<float> crateStill_;  // seconds since each crate last slid
    int lastState_;
    bool wasFiring_ = false;
    float zapWait_ = 0.0f;  // seconds until the held button may zap again
    int zaps_ = 0;
    int pops_ = 0;
    int jingles_ = 0;
};
