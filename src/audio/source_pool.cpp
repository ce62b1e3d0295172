/*
 * Keeps a fixed set of OpenAL sources for one-shot sounds, made once in the constructor with the
 * shared distance settings from applyRange. play hands them out in turn and cuts the one started
 * longest ago when all are busy, with next_ carrying the search start from one call to the next.
 * Before starting a source, play sets its buffer, looping, relativity, position and gain again.
 */
#include "audio/source_pool.h"

#include <AL/al.h>

void applyRange(unsigned int source, const SourceRange& range) {
    alSourcef(source, AL_REFERENCE_DISTANCE, range.referenceDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, range.rolloff);
    alSourcef(source, AL_MAX_DISTANCE, range.maxDistance);
}

SourcePool::SourcePool(int count, const SourceRange& range) {
    // Clears any earlier error, so the check after alGenSources reports only this call's failure.
    alGetError();
    for (int i = 0; i < count; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // Stops at the first failure, so the pool may keep fewer than count sources, or none; play
        // then does nothing.
        if (alGetError() != AL_NO_ERROR || source == 0) {
            break;
        }
        applyRange(source, range);
        sources_.push_back(source);
    }
}

SourcePool::~SourcePool() {
    for (ALuint source : sources_) {
        alSourceStop(source);
        // Detaching each buffer lets those buffers be deleted later without a source still holding
        // them.
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!sources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
}

void SourcePool::play(unsigned int buffer, glm::vec3 position, float gain, bool atListener) {
    if (sources_.empty() || buffer == 0) {
        return;
    }
    // Sources are taken in turn, so the first busy one met is the one started longest ago.
    size_t chosen = next_;
    for (size_t i = 0; i < sources_.size(); ++i) {
        const size_t at = (next_ + i) % sources_.size();
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[at], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = at;
            break;
        }
    }
    // Moving past the chosen source keeps search order equal to start order: with 4 sources and
    // source 2 chosen, the next search begins at 3.
    next_ = (chosen + 1) % sources_.size();
    const ALuint source = sources_[chosen];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, atListener ? AL_TRUE : AL_FALSE);
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSourcef(source, AL_GAIN, gain);
    alSourcePlay(source);
}

int SourcePool::playing() const {
    int count = 0;
    for (ALuint source : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        count += state == AL_PLAYING ? 1 : 0;
    }
    return count;
}
