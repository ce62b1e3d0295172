#pragma once

#include <AL/alc.h>
#include <glm/glm.hpp>

/// The sound output: one OpenAL device with its context, and the listener.
class AudioDevice {
public:
    AudioDevice() = default;
    /// Closes the device if it is open.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens `name` (nullptr: the system's default output) and makes its context current. When
    /// none opens, reports "ERROR::AUDIO: No audio device, playing without sound" and returns
    /// false; the device then stays closed and every call on it does nothing.
    bool open(const char* name = nullptr);
    bool isOpen() const { return context_ != nullptr; }
    /// Releases the context and the device; every source and buffer must be gone first.
    void close();

    /// Puts the listener at `position` (world units) looking along `front` with `up` overhead.
    void setListener(glm::vec3 position, glm::vec3 front, glm::vec3 up);
    /// Master gain, 0 (silent) to 1 (as recorded).
    void setVolume(float gain);

private:
    // By the header's own names: OpenAL Soft 1.24 (the Windows build's) renamed the structs.
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};
