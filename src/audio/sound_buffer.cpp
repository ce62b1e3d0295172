#include "audio/sound_buffer.h"

#include "common/console.h"

#include <AL/al.h>
#include <sndfile.h>

#include <utility>
#include <vector>

namespace {

// Long enough for any effect or loop; a larger file is not meant for this game.
constexpr sf_count_t kMaxSeconds = 60;

}  // namespace

SoundBuffer::~SoundBuffer() {
    release();
}

SoundBuffer::SoundBuffer(SoundBuffer&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), seconds_(other.seconds_) {}

SoundBuffer& SoundBuffer::operator=(SoundBuffer&& other) noexcept {
    if (this != &other) {
        release();
        id_ = std::exchange(other.id_, 0u);
        seconds_ = other.seconds_;
    }
    return *this;
}

bool SoundBuffer::load(const std::string& path) {
    release();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<short> samples;
    bool ok = file != nullptr && (info.channels == 1 || info.channels == 2) && info.frames > 0 &&
              info.samplerate > 0 && info.frames <= kMaxSeconds * info.samplerate;
    if (ok) {
        samples.resize(static_cast<size_t>(info.frames * info.channels));
        ok = sf_readf_short(file, samples.data(), info.frames) == info.frames;
    }
    if (file != nullptr) {
        sf_close(file);
    }
    if (ok) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     samples.data(), static_cast<ALsizei>(samples.size() * sizeof(short)),
                     info.samplerate);
        if (alGetError() == AL_NO_ERROR && buffer != 0) {
            id_ = buffer;
            seconds_ = static_cast<float>(info.frames) / static_cast<float>(info.samplerate);
        } else {
            alDeleteBuffers(1, &buffer);
            ok = false;
        }
    }
    if (!ok) {
        reportLine("ERROR::AUDIO: Failed to load sound " + path);
    }
    return ok;
}

void SoundBuffer::release() {
    if (id_ != 0) {
        alDeleteBuffers(1, &id_);
        id_ = 0;
    }
    seconds_ = 0.0f;
}
