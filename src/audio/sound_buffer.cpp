#include "audio/sound_buffer.h"

#include "common/console.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

// Long enough for any effect or loop; a larger file is not meant for this game.
constexpr sf_count_t kMaxSeconds = 60;
// Enough for any surround layout; bounds what a damaged header can make us allocate.
constexpr int kMaxChannels = 8;

std::uint32_t readSize(const unsigned char* bytes, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[bigEndian ? 3 - i : i]) << (8 * i);
    }
    return value;
}

// libsndfile quietly shortens a cut WAV's frame count to what is left, so the only sign of the
// loss is the data chunk's declared size against the bytes the file still has after it.
bool wavDataCutShort(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) {
        return false;
    }
    const bool bigEndian = std::memcmp(riff, "RIFX", 4) == 0;
    if ((!bigEndian && std::memcmp(riff, "RIFF", 4) != 0) ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) {
        return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(end);
    std::uint64_t offset = sizeof riff;
    while (offset + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
            return false;
        }
        const std::uint64_t size = readSize(chunk + 4, bigEndian);
        const std::uint64_t body = offset + sizeof chunk;
        if (std::memcmp(chunk, "data", 4) == 0) {
            return size > fileSize - body;
        }
        // Chunks start on even offsets.
        offset = body + size + (size & 1);
    }
    return false;
}

// OpenAL places only mono buffers: anything wider would play inside the listener's head.
void mixToMono(std::vector<short>& samples, int channels) {
    if (channels == 1) {
        return;
    }
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t f = 0; f < frames; ++f) {
        std::int32_t sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        }
        const long mixed = std::lround(static_cast<double>(sum) / channels);
        // Written behind the frames still to be read.
        samples[f] = static_cast<short>(std::clamp(mixed, -32768L, 32767L));
    }
    samples.resize(frames);
}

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

bool SoundBuffer::decode(const std::string& path, Samples& samples) {
    samples = Samples{};
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    bool ok = file != nullptr && info.channels >= 1 && info.channels <= kMaxChannels &&
              info.frames > 0 && info.samplerate > 0 &&
              info.frames <= kMaxSeconds * info.samplerate;
    if (ok) {
        samples.data.resize(static_cast<size_t>(info.frames * info.channels));
        ok = sf_readf_short(file, samples.data.data(), info.frames) == info.frames;
    }
    if (file != nullptr) {
        sf_close(file);
    }
    ok = ok && !wavDataCutShort(path);
    if (!ok) {
        samples = Samples{};
        return false;
    }
    mixToMono(samples.data, info.channels);
    samples.rate = info.samplerate;
    return true;
}

bool SoundBuffer::load(const std::string& path) {
    release();
    Samples samples;
    bool ok = decode(path, samples);
    if (ok) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data.data(),
                     static_cast<ALsizei>(samples.data.size() * sizeof(short)), samples.rate);
        if (alGetError() == AL_NO_ERROR && buffer != 0) {
            id_ = buffer;
            seconds_ = static_cast<float>(samples.data.size()) / static_cast<float>(samples.rate);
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
