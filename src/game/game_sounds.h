#pragma once

#include "audio/audio_system.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class GameWorld;
struct WorldEvents;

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
    float scrapeHold = 0.12f;  ///< seconds a scrape lasts past the last slide: the crate moves
                               ///< only on physics steps, not every frame
    float jingleGain = 0.8f;
};

/// The game's sounds, played from what each world update reports (`GameWorld::events`) and
/// where things are: the shot, a raccoon popping, munching at a can, raccoons pattering, the
/// player's steps, the crate scraping and the end jingle. Only made when there is a device to
/// hear them.
class GameSounds {
public:
    /// Loads the sounds into `audio` (which must be active) and makes the loops for the
    /// world's raccoons, cans, crates and the player's feet, for a game at its start.
    GameSounds(AudioSystem& audio, const GameWorld& world,
               const GameSoundSettings& settings = GameSoundSettings{});

    /// A new game in `world`: every loop of the last one stops, and the counts start over. The
    /// loops are handed on to the new game's objects rather than made again, so a run of games
    /// keeps the same sources and the device stays open.
    void reset(const GameWorld& world);

    /// After the world's update of `dt` seconds: the listener goes to the camera, then every
    /// sound follows the update's events and where the objects now are.
    void update(const GameWorld& world, float dt);

    /// Silences every loop, for a paused game: nothing walks, eats or slides. The next update
    /// switches them on again where they still apply.
    void stopLoops();

    /// How many zaps, pops and end jingles have been started this game.
    int zaps() const { return zaps_; }
    int pops() const { return pops_; }
    int jingles() const { return jingles_; }
    /// Whether can `can` (in the world's order) is being heard eaten.
    bool munching(size_t can) const;
    /// How many raccoons eat at can `can`, as the events told; the munch grows louder with it.
    int eaters(size_t can) const;
    /// How many raccoons are heard walking.
    int pattering() const;
    bool footsteps() const;
    bool scraping() const;

private:
    void updateShot(const WorldEvents& events, float dt);
    void updateRaccoons(const GameWorld& world);
    void updateCans(const GameWorld& world);
    void updatePlayerAndCrates(const GameWorld& world, float dt);
    /// A patter loop no raccoon has, made when none is left over.
    LoopId takePatter();

    AudioSystem& audio_;
    GameSoundSettings settings_;
    SoundId shot_, pop_, win_, loss_, munch_, patter_, steps_, scrape_;
    std::vector<LoopId> patterLoops_;  // one per raccoon, in the world's order
    std::vector<LoopId> sparePatter_;  // of raccoons gone, for later ones
    int pattersMade_ = 0;
    std::vector<LoopId> munchLoops_;  // one per can, at least
    std::vector<int> eaters_;         // per can
    LoopId footsteps_ = kNoLoop;
    std::vector<LoopId> scrapeLoops_;  // one per crate, at least
    std::vector<glm::vec3> crateAt_;   // where each crate last slid to
    std::vector<float> crateStill_;    // seconds since each crate last slid
    bool wasFiring_ = false;
    float zapWait_ = 0.0f;  // seconds until the held button may zap again
    int zaps_ = 0;
    int pops_ = 0;
    int jingles_ = 0;
};
