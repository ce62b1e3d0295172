#pragma once

#include <glm/glm.hpp>

#include <vector>

/// How far a placed sound carries; the defaults suit a street about 120 units long.
struct SourceRange {
    float referenceDistance = 4.0f;  ///< world units; full loudness within
    float rolloff =
        1.0f;  ///< inverse distance: gain = reference / (reference + rolloff·(d − reference))
    float maxDistance = 100.0f;  ///< world units; no quieter beyond
};

/// Gives a source its distance behaviour; the pool and the loops share it.
void applyRange(unsigned int source, const SourceRange& range);

/// A fixed set of OpenAL sources for one-shot sounds. When all of them are busy the one started
/// longest ago is cut short. Needs the device's context current.
class SourcePool {
public:
    /// Creates up to `count` sources (fewer when the device has no more).
    SourcePool(int count, const SourceRange& range);
    ~SourcePool();
    SourcePool(const SourcePool&) = delete;
    SourcePool& operator=(const SourcePool&) = delete;

    /// Plays buffer `buffer` once at `position` (world units) with `gain` (0..1). With
    /// `atListener` the position is taken relative to the listener, so (0, 0, 0) is inside the
    /// player's head.
    void play(unsigned int buffer, glm::vec3 position, float gain, bool atListener);
    /// How many of the sources are playing now.
    int playing() const;
    int size() const { return static_cast<int>(sources_.size()); }

private:
    std::vector<unsigned int> sources_;
    size_t next_ = 0;  // where the search for a free source starts: the oldest start
};
