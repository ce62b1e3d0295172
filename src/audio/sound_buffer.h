#pragma once

#include <string>

/// One sound file decoded once into an OpenAL buffer. Needs the device's context current.
class SoundBuffer {
public:
    SoundBuffer() = default;
    /// Deletes the buffer; no source may still play it.
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    SoundBuffer(SoundBuffer&& other) noexcept;
    SoundBuffer& operator=(SoundBuffer&& other) noexcept;

    /// Reads a mono or stereo sound file (16-bit samples after decoding). A missing or broken
    /// file is reported as "ERROR::AUDIO: Failed to load sound <path>" and leaves the buffer
    /// empty. Only mono sounds are placed in the world; stereo ones play as they are.
    bool load(const std::string& path);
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
