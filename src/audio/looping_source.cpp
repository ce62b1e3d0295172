/*
 * Wraps one OpenAL source bound to one buffer, with looping on. `update` starts it at the stored
 * offset when switched on and stops it when switched off. It tracks that state in `playing_`
 * rather than asking OpenAL.
 */
#include "audio/looping_source.h"

#include "audio/source_pool.h"

#include <AL/al.h>

LoopingSource::LoopingSource(unsigned int buffer, float startOffset, const SourceRange& range)
    : buffer_(buffer), startOffset_(startOffset) {
    // Clears any earlier error, so the check below sees only this generation's.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // A failed generation or an empty buffer leaves `source_` at 0, and every later call then does
    // nothing.
    if (alGetError() != AL_NO_ERROR || buffer == 0) {
        if (source != 0)
            alDeleteSources(1, &source);
        return;
    }
    source_ = source;
    applyRange(source_, range);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    alSourcei(source_, AL_LOOPING, AL_TRUE);
}

LoopingSource::~LoopingSource() {
    if (source_ != 0) {
        alSourceStop(source_);
        // Detached from its buffer before deletion, so that the buffer can itself be deleted
        // afterwards.
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
}

void LoopingSource::update(bool on, glm::vec3 position, float gain) {
    if (source_ == 0 || (!on && !playing_)) {
        return;
    }
    if (!on) {
        alSourceStop(source_);
        playing_ = false;
        return;
    }
    alSource3f(source_, AL_POSITION, position.x, position.y, position.z);
    alSourcef(source_, AL_GAIN, gain);
    if (!playing_) {
        // A stopped source takes the offset when it next plays.
        alSourcef(source_, AL_SEC_OFFSET, startOffset_);
        alSourcePlay(source_);
        playing_ = true;
    }
}
