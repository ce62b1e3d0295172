#pragma once

#include <string>
#include <vector>

/// One sound file decoded once into an OpenAL buffer. Needs the device's context current.
class SoundBuffer {
public:
    /// A sound as it goes into a buffer: one channel of 16-bit samples.
    struct Samples {
        int rate = 0;  ///< samples a second
        std::vector<short> data;
    };

    SoundBuffer() = default;
    /// Deletes the buffer; no source may still play it.
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    SoundBuffer(SoundBuffer&& other) noexcept;
    SoundBuffer& operator=(SoundBuffer&& other) noexcept;

    /// Reads a sound file (16-bit samples after decoding). A missing or broken file, or a WAV
    /// holding less sound than its header declares, is reported as "ERROR::AUDIO: Failed to
    /// load sound <path>" and leaves the buffer empty. Every sound is placed in the world:
    /// files of more than one channel are mixed down to mono.
    bool load(const std::string& path);
    /// What `load` puts into the buffer: a mono file's samples as they are, any other file's
    /// frames averaged over its channels. False, without a report, when `load` would fail.
    static bool decode(const std::string& path, Samples& samples);
    bool loaded() const { return id_ != 0; }
    /// The OpenAL buffer name, 0 when nothing is loaded.
    unsigned int id() const { return id_; }
    /// Length, seconds.
    float seconds() const { return seconds_; }

private:
    void release();

    unsigned int id_ = 0;
    float seconds_ = 0.0f;
};
