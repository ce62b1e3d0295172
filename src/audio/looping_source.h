#pragma once

#include <glm/glm.hpp>

struct SourceRange;

/// One sound repeated without a gap for as long as its cause lasts (an animal walking, a crate
/// sliding). Needs the device's context current.
class LoopingSource {
public:
    /// A source for buffer `buffer`; each time it starts it begins `startOffset` seconds into
    /// the sound, so several loops of one sound do not beat in step.
    LoopingSource(unsigned int buffer, float startOffset, const SourceRange& range);
    ~LoopingSource();
    LoopingSource(const LoopingSource&) = delete;
    LoopingSource& operator=(const LoopingSource&) = delete;

    /// While `on`, plays at `position` (world units) with `gain` (0..1); when `on` turns false
    /// it stops. Cheap to call every frame.
    void update(bool on, glm::vec3 position, float gain);
    bool playing() const { return playing_; }

private:
    unsigned int source_ = 0;
    unsigned int buffer_ = 0;
    float startOffset_ = 0.0f;
    bool playing_ = false;
};
