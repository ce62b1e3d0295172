#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

/// Whether a game is on, or how it ended.
enum GameState { Playing = 0, Won = 1, Lost = 2 };

/// A shot fired during the update: the ray from the eye, world units.
struct ShotEvent {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};  ///< where it hit, or its far end
    bool hit = false;    ///< it took a raccoon out
};

/// A raccoon taken out of the world during the update.
struct RaccoonRemovedEvent {
    size_t index = 0;          ///< its place in `GameWorld::raccoons` just before it went
    glm::vec3 position{0.0f};  ///< where it stood, world units
};

/// A raccoon that began or stopped eating during the update.
struct EatingEvent {
    size_t can = 0;  ///< index into `GameWorld::trashCans`
};

/// A crate that slid on the update's physics step.
struct CrateMovedEvent {
    size_t crate = 0;          ///< index into `GameWorld::crates`
    glm::vec3 position{0.0f};  ///< where it is now, world units
};

/// What happened during one `GameWorld::update`, each kind in the order it happened; cleared at
/// the start of the next.
struct WorldEvents {
    std::vector<ShotEvent> shots;
    std::vector<RaccoonRemovedEvent> removed;
    std::vector<EatingEvent> startedEating;
    std::vector<EatingEvent> stoppedEating;  ///< also for an eating raccoon that was removed
    std::vector<CrateMovedEvent> cratesMoved;
    /// For each can (index into `GameWorld::trashCans`), how many raccoons ate from it.
    std::vector<int> eaters;
    bool playerWalked = false;  ///< a held key moved the player
    GameState ended = Playing;  ///< Won or Lost in the update the game ended, once

    /// Empties every list, keeping their storage for the next update.
    void clear() {
        shots.clear();
        removed.clear();
        startedEating.clear();
        stoppedEating.clear();
        cratesMoved.clear();
        eaters.assign(eaters.size(), 0);
        playerWalked = false;
        ended = Playing;
    }
};
