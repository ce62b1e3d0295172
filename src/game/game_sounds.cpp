#include "game/game_sounds.h"

#include "app/camera.h"
#include "game/game_world.h"

#include <algorithm>
#include <cmath>

namespace {

bool walking(const Raccoon& raccoon) {
    return glm::length(raccoon.target->position - raccoon.position) > raccoon.tuning.attackDistance;
}

}  // namespace

GameSounds::GameSounds(AudioSystem& audio, const GameWorld& world,
                       const GameSoundSettings& settings)
    : audio_(audio), settings_(settings), lastState_(world.gameState) {
    const std::string& dir = settings_.folder;
    shot_ = audio_.load(dir + "shot.wav");
    pop_ = audio_.load(dir + "pop.wav");
    win_ = audio_.load(dir + "win.wav");
    loss_ = audio_.load(dir + "loss.wav");
    const SoundId munch = audio_.load(dir + "munch.wav");
    const SoundId patter = audio_.load(dir + "patter.wav");
    const SoundId steps = audio_.load(dir + "footsteps.wav");
    const SoundId scrape = audio_.load(dir + "scrape.wav");

    // Each raccoon's patter starts at another point of the loop, so a pack does not tap in step.
    const float patterLength = audio_.length(patter);
    for (size_t i = 0; i < world.raccoons.size(); ++i) {
        const float offset = std::fmod(0.37f * static_cast<float>(i), 1.0f) * patterLength;
        const Raccoon* raccoon = world.raccoons[i];
        raccoons_.push_back({raccoon, audio_.addLoop(patter, offset), raccoon->position, true});
    }
    for (size_t i = 0; i < world.trashCans.size(); ++i) munch_.push_back(audio_.addLoop(munch));
    footsteps_ = audio_.addLoop(steps);
    for (const Crate* crate : world.crates) {
        scrape_.push_back(audio_.addLoop(scrape));
        crateLast_.push_back(crate->position);
        crateStill_.push_back(settings_.scrapeHold);
    }
}

void GameSounds::update(const GameWorld& world, float dt, const PlayerInput& input) {
    const Camera& camera = *world.camera;
    audio_.setListener(camera.position, camera.front, camera.up);
    updateShot(dt, input.fire);
    updateRaccoons(world);
    updateCans(world);
    updatePlayerAndCrate(world, dt, input);
    if (world.gameState != lastState_ && world.gameState != Playing) {
        audio_.playAtListener(world.gameState == Won ? win_ : loss_, settings_.jingleGain);
        ++jingles_;
    }
    lastState_ = world.gameState;
}

void GameSounds::updateShot(float dt, bool fire) {
    // The ray fires every frame the button is down; the zap keeps to a rate an ear can follow.
    // The state before this frame's rules decides, as it did for the shot itself.
    const float interval = 1.0f / settings_.shotsPerSecond;
    const bool shooting = fire && lastState_ == Playing;
    if (shooting && !wasFiring_) {
        zapWait_ = 0.0f;
    } else if (shooting) {
        zapWait_ -= dt;
    }
    if (shooting && zapWait_ <= 0.0f) {
        audio_.playAtListener(shot_, settings_.shotGain);
        ++zaps_;
        zapWait_ += interval;
        zapWait_ = std::max(zapWait_, 0.0f);
    }
    wasFiring_ = shooting;
}

void GameSounds::updateRaccoons(const GameWorld& world) {
    // The world only ever erases raccoons, keeping the others in order: walk both lists in step.
    size_t next = 0;
    for (TrackedRaccoon& tracked : raccoons_) {
        if (!tracked.alive)
            continue;
        if (next < world.raccoons.size() && world.raccoons[next] == tracked.raccoon) {
            const Raccoon& raccoon = *world.raccoons[next++];
            tracked.lastPosition = raccoon.position;
            audio_.setLoop(tracked.patter, walking(raccoon), raccoon.position,
                           settings_.patterGain);
            continue;
        }
        tracked.alive = false;
        audio_.setLoop(tracked.patter, false);
        audio_.play(pop_, tracked.lastPosition, settings_.popGain);
        ++pops_;
    }
}

void GameSounds::updateCans(const GameWorld& world) {
    for (size_t c = 0; c < munch_.size() && c < world.trashCans.size(); ++c) {
        const TrashCan* can = world.trashCans[c];
        int eaters = 0;
        if (can->hp > 0) {
            for (const Raccoon* raccoon : world.raccoons) {
                eaters += raccoon->target == can && !walking(*raccoon) ? 1 : 0;
            }
        }
        const float gain =
            std::min(1.0f, settings_.munchGain + settings_.munchGainPerEater * (eaters - 1));
        audio_.setLoop(munch_[c], eaters > 0, can->position, gain);
    }
}

void GameSounds::updatePlayerAndCrate(const GameWorld& world, float dt, const PlayerInput& input) {
    const bool moving = input.forward || input.backward || input.left || input.right;
    const glm::vec3 feet = world.camera->position - glm::vec3(0.0f, settings_.footstepsDrop, 0.0f);
    audio_.setLoop(footsteps_, moving, feet, settings_.footstepsGain);

    for (size_t i = 0; i < scrape_.size() && i < world.crates.size(); ++i) {
        const glm::vec3 now = world.crates[i]->position;
        const glm::vec3 moved = now - crateLast_[i];
        const float slid = glm::length(glm::vec2(moved.x, moved.z));
        crateLast_[i] = now;
        crateStill_[i] =
            dt > 0.0f && slid > settings_.scrapeSpeed * dt ? 0.0f : crateStill_[i] + dt;
        audio_.setLoop(scrape_[i], crateStill_[i] < settings_.scrapeHold, now,
                       settings_.scrapeGain);
    }
}

bool GameSounds::munching(size_t can) const {
    return can < munch_.size() && audio_.loopPlaying(munch_[can]);
}

int GameSounds::pattering() const {
    int count = 0;
    for (const TrackedRaccoon& tracked : raccoons_) count += audio_.loopPlaying(tracked.patter);
    return count;
}

bool GameSounds::footsteps() const {
    return audio_.loopPlaying(footsteps_);
}

bool GameSounds::scraping() const {
    for (LoopId loop : scrape_) {
        if (audio_.loopPlaying(loop))
            return true;
    }
    return false;
}

void GameSounds::stopLoops() {
    for (const TrackedRaccoon& tracked : raccoons_) audio_.setLoop(tracked.patter, false);
    for (LoopId loop : munch_) audio_.setLoop(loop, false);
    audio_.setLoop(footsteps_, false);
    for (LoopId loop : scrape_) audio_.setLoop(loop, false);
    // A held button must zap again as a new press once the game goes on.
    wasFiring_ = false;
}
