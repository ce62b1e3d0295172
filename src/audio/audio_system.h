#pragma once

#include "audio/audio_device.h"
#include "audio/looping_source.h"
#include "audio/sound_buffer.h"
#include "audio/source_pool.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

/// The sound output's tuning; the defaults are the game's.
struct AudioSettings {
    float volume = 0.8f;  ///< master gain, 0..1
    SourceRange range;
    int oneShotSources = 16;  ///< one-shot sounds that can overlap
};

/// Handle of a loaded sound; kNoSound when loading failed or there is no device.
using SoundId = int;
inline constexpr SoundId kNoSound = -1;
/// Handle of a loop; kNoLoop when it could not be made.
using LoopId = int;
inline constexpr LoopId kNoLoop = -1;

/// Positional sound for anything that has a place in the world: a device, sounds loaded once,
/// a pool of one-shot sources and looping sources. Knows nothing of what makes the sounds.
/// Without a device (or before `start`) every call does nothing.
class AudioSystem {
public:
    explicit AudioSystem(const AudioSettings& settings = AudioSettings{});
    /// Stops everything and closes the device.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens the output (`deviceName` nullptr: the system's default) and sets the volume.
    /// Reports a missing device once (see AudioDevice::open) and returns false.
    bool start(const char* deviceName = nullptr);
    /// Whether sounds are heard: a device is open.
    bool active() const { return device_.isOpen(); }
    /// The master gain, 0 (silent) to 1; takes effect at once.
    void setVolume(float volume);
    float volume() const { return settings_.volume; }

    /// Loads a sound file once, mixed down to mono so that it can be placed. A missing, broken
    /// or cut-short file is reported and gives kNoSound (see SoundBuffer::load).
    SoundId load(const std::string& path);
    /// Length of a loaded sound, seconds (0 for kNoSound).
    float length(SoundId sound) const;

    /// The listener: the camera's position (world units), viewing direction and up.
    void setListener(glm::vec3 position, glm::vec3 front, glm::vec3 up);
    /// Plays `sound` once at `position` (world units) with `gain` (0..1).
    void play(SoundId sound, glm::vec3 position, float gain = 1.0f);
    /// Plays `sound` once inside the listener's head: shots, jingles.
    void playAtListener(SoundId sound, float gain = 1.0f);
    /// How many one-shot sounds are playing now.
    int playingOneShots() const;

    /// A new loop of `sound` starting `startOffset` seconds in; silent until switched on.
    LoopId addLoop(SoundId sound, float startOffset = 0.0f);
    /// Switches loop `loop` on at `position` with `gain`, or off; call it every frame.
    void setLoop(LoopId loop, bool on, glm::vec3 position = glm::vec3(0.0f), float gain = 1.0f);
    /// Whether loop `loop` is playing.
    bool loopPlaying(LoopId loop) const;
    /// How many loops have been made; each keeps its source until the system goes.
    int loopCount() const { return static_cast<int>(loops_.size()); }

private:
    const SoundBuffer* buffer(SoundId sound) const;

    AudioSettings settings_;
    AudioDevice device_;
    // Declared after the device: sources and buffers go before its context does.
    std::vector<SoundBuffer> buffers_;
    std::unique_ptr<SourcePool> pool_;
    std::vector<std::unique_ptr<LoopingSource>> loops_;
};
