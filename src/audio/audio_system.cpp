/*
 * Ties one OpenAL device to the sounds loaded on it. `start` opens the device and makes the
 * one-shot pool, `load` turns files into buffers indexed by SoundId, and `addLoop` turns a buffer
 * into a looping source indexed by LoopId. Handles are plain vector positions, so a negative or
 * out-of-range handle is ignored rather than read. Nothing plays before `start` succeeds: the pool
 * stays null and `load` refuses without a device.
 */
#include "audio/audio_system.h"

#include <AL/al.h>

AudioSystem::AudioSystem(const AudioSettings& settings) : settings_(settings) {}

AudioSystem::~AudioSystem() {
    // Sources first, then the buffers they played, then the context.
    loops_.clear();
    pool_.reset();
    buffers_.clear();
    device_.close();
}

bool AudioSystem::start(const char* deviceName) {
    if (!device_.open(deviceName)) {
        return false;
    }
    // The distance is clamped between each source's reference and maximum distance before the
    // inverse falloff applies, so a sound never gets louder than it is at its reference distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    device_.setVolume(settings_.volume);
    pool_ = std::make_unique<SourcePool>(settings_.oneShotSources, settings_.range);
    return true;
}

void AudioSystem::setVolume(float volume) {
    // Stored even without a device, so a later `start` applies it.
    settings_.volume = volume;
    device_.setVolume(volume);
}

SoundId AudioSystem::load(const std::string& path) {
    if (!active()) {
        return kNoSound;
    }
    SoundBuffer buffer;
    if (!buffer.load(path)) {
        return kNoSound;
    }
    buffers_.push_back(std::move(buffer));
    // The id is the buffer's index. Buffers are only removed when the system goes, so earlier ids
    // stay valid.
    return static_cast<SoundId>(buffers_.size() - 1);
}

float AudioSystem::length(SoundId sound) const {
    const SoundBuffer* b = buffer(sound);
    return b != nullptr ? b->seconds() : 0.0f;
}

void AudioSystem::setListener(glm::vec3 position, glm::vec3 front, glm::vec3 up) {
    device_.setListener(position, front, up);
}

void AudioSystem::play(SoundId sound, glm::vec3 position, float gain) {
    const SoundBuffer* b = buffer(sound);
    if (b != nullptr && pool_) {
        pool_->play(b->id(), position, gain, false);
    }
}

void AudioSystem::playAtListener(SoundId sound, float gain) {
    const SoundBuffer* b = buffer(sound);
    if (b != nullptr && pool_) {
        pool_->play(b->id(), glm::vec3(0.0f), gain, true);
    }
}

int AudioSystem::playingOneShots() const {
    return pool_ ? pool_->playing() : 0;
}

LoopId AudioSystem::addLoop(SoundId sound, float startOffset) {
    const SoundBuffer* b = buffer(sound);
    if (b == nullptr) {
        return kNoLoop;
    }
    // If the source cannot be made, the loop still gets an id and simply stays silent.
    loops_.push_back(std::make_unique<LoopingSource>(b->id(), startOffset, settings_.range));
    return static_cast<LoopId>(loops_.size() - 1);
}

void AudioSystem::setLoop(LoopId loop, bool on, glm::vec3 position, float gain) {
    if (loop >= 0 && static_cast<size_t>(loop) < loops_.size()) {
        loops_[static_cast<size_t>(loop)]->update(on, position, gain);
    }
}

bool AudioSystem::loopPlaying(LoopId loop) const {
    return loop >= 0 && static_cast<size_t>(loop) < loops_.size() &&
           loops_[static_cast<size_t>(loop)]->playing();
}

const SoundBuffer* AudioSystem::buffer(SoundId sound) const {
    if (sound < 0 || static_cast<size_t>(sound) >= buffers_.size()) {
        return nullptr;
    }
    return &buffers_[static_cast<size_t>(sound)];
}
