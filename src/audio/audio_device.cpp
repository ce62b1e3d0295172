#include "audio/audio_device.h"

#include "common/console.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cstdlib>

namespace {

#ifndef _WIN32
// ALSA's error handler type, declared here so the game needs no ALSA headers to build.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card the sound libraries print a dozen lines of their own to
// stderr before the game's one line says the same thing plainly. OpenAL Soft reads its log level
// at its first call (a level the player set stays); ALSA is loaded by OpenAL Soft at run time,
// so its handler is set on the same library, which stays loaded for the process.
void quietSoundLibraries() {
#ifdef _WIN32
    // No ALSA here; the player's own log level stays, as on Linux.
    if (std::getenv("ALSOFT_LOGLEVEL") == nullptr)
        _putenv_s("ALSOFT_LOGLEVEL", "0");
#else
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) {
        setHandler(ignoreAlsaError);
    }
#endif
}

}  // namespace

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(const char* name) {
    close();
    static const bool quiet = (quietSoundLibraries(), true);
    (void)quiet;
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
