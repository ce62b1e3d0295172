/*
 * Turns each world update's events and the objects' places into sound: one-shots for shots, pops
 * and the end jingle, and loops for walking raccoons, eating at cans, sliding crates and the
 * player's steps. The constructor loads the sounds and calls reset, which sizes the loop lists to
 * the world. update must follow every world update, since it reads only that update's events.
 * Patter loops pass between patterLoops_, kept in the order of world.raccoons, and sparePatter_,
 * so their sources are reused across raccoons and games; munch and scrape loops only grow.
 * stopLoops silences every loop, and the next update turns on again what still applies.
 */
#include "game/game_sounds.h"

#include "app/camera.h"
#include "game/game_world.h"
#include "game/world_events.h"

#include <algorithm>
#include <cmath>

GameSounds::GameSounds(AudioSystem& audio, const GameWorld& world,
                       const GameSoundSettings& settings)
    : audio_(audio), settings_(settings) {
    const std::string& dir = settings_.folder;
    shot_ = audio_.load(dir + "shot.wav");
    pop_ = audio_.load(dir + "pop.wav");
    win_ = audio_.load(dir + "win.wav");
    loss_ = audio_.load(dir + "loss.wav");
    munch_ = audio_.load(dir + "munch.wav");
    patter_ = audio_.load(dir + "patter.wav");
    steps_ = audio_.load(dir + "footsteps.wav");
    scrape_ = audio_.load(dir + "scrape.wav");
    // The footsteps loop is made once here; reset keeps it for every later game.
    footsteps_ = audio_.addLoop(steps_);
    reset(world);
}

void GameSounds::reset(const GameWorld& world) {
    stopLoops();
    // Handed back in reverse, so the new game's raccoons take the loops in the order they were
    // made, each with its own start in the sound.
    sparePatter_.insert(sparePatter_.end(), patterLoops_.rbegin(), patterLoops_.rend());
    patterLoops_.clear();
    for (size_t i = 0; i < world.raccoons.size(); ++i) patterLoops_.push_back(takePatter());

    // Munch loops are never removed, so in a game with fewer cans the extra ones stay silent,
    // because eaters_ is sized to the cans and drives the loops.
    while (munchLoops_.size() < world.trashCans.size()) {
        munchLoops_.push_back(audio_.addLoop(munch_));
    }
    eaters_.assign(world.trashCans.size(), 0);

    while (scrapeLoops_.size() < world.crates.size()) {
        scrapeLoops_.push_back(audio_.addLoop(scrape_));
    }
    crateAt_.clear();
    for (const Crate* crate : world.crates) crateAt_.push_back(crate->position);
    // Starting each timer at scrapeHold keeps a crate silent until its first reported slide, since
    // the scrape plays only below that value.
    crateStill_.assign(world.crates.size(), settings_.scrapeHold);

    zapWait_ = 0.0f;
    zaps_ = 0;
    pops_ = 0;
    jingles_ = 0;
}

LoopId GameSounds::takePatter() {
    if (!sparePatter_.empty()) {
        const LoopId loop = sparePatter_.back();
        sparePatter_.pop_back();
        return loop;
    }
    // Each loop starts at another point of the sound, so a pack does not tap in step.
    const float offset = std::fmod(0.37f * static_cast<float>(pattersMade_++), 1.0f);
    return audio_.addLoop(patter_, offset * audio_.length(patter_));
}

void GameSounds::update(const GameWorld& world, float dt) {
    const Camera& camera = *world.camera;
    audio_.setListener(camera.position, camera.front, camera.up);
    const WorldEvents& events = world.events();
    updateShot(events, dt);
    updateRaccoons(world);
    updateCans(world);
    updatePlayerAndCrates(world, dt);
    // The world reports the end only on the update it happens, so the jingle sounds once per game.
    if (events.ended != Playing) {
        audio_.playAtListener(events.ended == Won ? win_ : loss_, settings_.jingleGain);
        ++jingles_;
    }
}

void GameSounds::updateShot(const WorldEvents& events, float dt) {
    // The ray fires every frame the button is down; the zap keeps to a rate an ear can follow.
    const float interval = 1.0f / settings_.shotsPerSecond;
    const bool shooting = !events.shots.empty();
    // A new press zaps at once; while it is held, the wait counts down by dt. At 6 per second and
    // 0.1 s frames: a zap with wait 0.167, then 0.067, then -0.033, which zaps again and leaves
    // 0.133.
    if (shooting && !wasFiring_) {
        zapWait_ = 0.0f;
    } else if (shooting) {
        zapWait_ -= dt;
    }
    if (shooting && zapWait_ <= 0.0f) {
        audio_.playAtListener(shot_, settings_.shotGain);
        ++zaps_;
        zapWait_ += interval;
        // Clamping keeps a long frame from banking a debt that would zap again on the very next
        // frame.
        zapWait_ = std::max(zapWait_, 0.0f);
    }
    wasFiring_ = shooting;
}

void GameSounds::updateRaccoons(const GameWorld& world) {
    // The loops stay in step with the world's list: each removal names the place it left.
    for (const RaccoonRemovedEvent& removed : world.events().removed) {
        // A removal beyond the loops still pops at the raccoon's place; only the loop handling is
        // skipped.
        if (removed.index < patterLoops_.size()) {
            const LoopId loop = patterLoops_[removed.index];
            audio_.setLoop(loop, false);
            sparePatter_.push_back(loop);
            patterLoops_.erase(patterLoops_.begin() + static_cast<std::ptrdiff_t>(removed.index));
        }
        audio_.play(pop_, removed.position, settings_.popGain);
        ++pops_;
    }
    // Raccoons put in or taken out without an event: the loops follow the list's length.
    while (patterLoops_.size() < world.raccoons.size()) patterLoops_.push_back(takePatter());
    while (patterLoops_.size() > world.raccoons.size()) {
        audio_.setLoop(patterLoops_.back(), false);
        sparePatter_.push_back(patterLoops_.back());
        patterLoops_.pop_back();
    }
    // The index match holds because the while loops above have just made both lists the same
    // length.
    for (size_t i = 0; i < patterLoops_.size(); ++i) {
        const Raccoon& raccoon = *world.raccoons[i];
        audio_.setLoop(patterLoops_[i], raccoon.activity() == RaccoonActivity::Walking,
                       raccoon.position, settings_.patterGain);
    }
}

void GameSounds::updateCans(const GameWorld& world) {
    const WorldEvents& events = world.events();
    for (const EatingEvent& started : events.startedEating) {
        if (started.can < eaters_.size()) {
            ++eaters_[started.can];
        }
    }
    for (const EatingEvent& stopped : events.stoppedEating) {
        if (stopped.can < eaters_.size()) {
            // Clamped so that a stop without a counted start cannot drive the count below zero.
            eaters_[stopped.can] = std::max(0, eaters_[stopped.can] - 1);
        }
    }
    for (size_t c = 0; c < eaters_.size() && c < world.trashCans.size(); ++c) {
        const int eating = eaters_[c];
        // Three eaters give 0.55 + 0.08·2 = 0.71; with none the gain drops below munchGain, but
        // the loop is off then.
        const float gain =
            std::min(1.0f, settings_.munchGain + settings_.munchGainPerEater * (eating - 1));
        audio_.setLoop(munchLoops_[c], eating > 0, world.trashCans[c]->position, gain);
    }
}

void GameSounds::updatePlayerAndCrates(const GameWorld& world, float dt) {
    const WorldEvents& events = world.events();
    const glm::vec3 feet = world.camera->position - glm::vec3(0.0f, settings_.footstepsDrop, 0.0f);
    audio_.setLoop(footsteps_, events.playerWalked, feet, settings_.footstepsGain);

    // Every timer grows first, then this update's slides reset theirs, so a crate is heard until
    // scrapeHold seconds pass without a slide.
    for (float& still : crateStill_) still += dt;
    for (const CrateMovedEvent& moved : events.cratesMoved) {
        if (moved.crate < crateStill_.size()) {
            crateStill_[moved.crate] = 0.0f;
            crateAt_[moved.crate] = moved.position;
        }
    }
    // scrapeLoops_ holds at least as many entries as crateStill_, since reset grows it to the
    // crate count.
    for (size_t i = 0; i < crateStill_.size(); ++i) {
        audio_.setLoop(scrapeLoops_[i], crateStill_[i] < settings_.scrapeHold, crateAt_[i],
                       settings_.scrapeGain);
    }
}

bool GameSounds::munching(size_t can) const {
    return can < munchLoops_.size() && audio_.loopPlaying(munchLoops_[can]);
}

int GameSounds::eaters(size_t can) const {
    return can < eaters_.size() ? eaters_[can] : 0;
}

int GameSounds::pattering() const {
    int count = 0;
    // Spare loops are counted as well as held ones.
    for (LoopId loop : patterLoops_) count += audio_.loopPlaying(loop);
    for (LoopId loop : sparePatter_) count += audio_.loopPlaying(loop);
    return count;
}

bool GameSounds::footsteps() const {
    return audio_.loopPlaying(footsteps_);
}

bool GameSounds::scraping() const {
    for (LoopId loop : scrapeLoops_) {
        if (audio_.loopPlaying(loop))
            return true;
    }
    return false;
}

void GameSounds::stopLoops() {
    for (LoopId loop : patterLoops_) audio_.setLoop(loop, false);
    for (LoopId loop : sparePatter_) audio_.setLoop(loop, false);
    for (LoopId loop : munchLoops_) audio_.setLoop(loop, false);
    audio_.setLoop(footsteps_, false);
    for (LoopId loop : scrapeLoops_) audio_.setLoop(loop, false);
    // A held button must zap again as a new press once the game goes on.
    wasFiring_ = false;
}
