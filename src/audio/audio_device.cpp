#include "audio/audio_device.h"

#include "common/console.h"

#include <AL/al.h>
#include <AL/alc.h>

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(const char* name) {
    close();
    device_ = alcOpenDevice(name);
    if (device_ != nullptr) {
        context_ = alcCreateContext(device_, nullptr);
        if (context_ != nullptr && alcMakeContextCurrent(context_) != ALC_TRUE) {
            alcDestroyContext(context_);
            context_ = nullptr;
        }
    }
    if (context_ == nullptr) {
        if (device_ != nullptr) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
        reportLine("ERROR::AUDIO: No audio device, playing without sound");
        return false;
    }
    return true;
}

void AudioDevice::close() {
    if (context_ != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_ != nullptr) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

void AudioDevice::setListener(glm::vec3 position, glm::vec3 front, glm::vec3 up) {
    if (!isOpen()) {
        return;
    }
    const ALfloat orientation[] = {front.x, front.y, front.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::setVolume(float gain) {
    if (isOpen()) {
        alListenerf(AL_GAIN, gain);
    }
}
