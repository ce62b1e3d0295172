#pragma once

#include <cstdint>

/// A small fixed-seed generator (xorshift32), so every run paints the same pixels.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    /// Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

    /// Uniform in [low, high).
    float range(float low, float high) { return low + (high - low) * unit(); }

private:
    uint32_t state_;
};

/// Smooth value noise in [0, 1] over the plane, repeating every `period` lattice cells so that
/// textures tile; the same (seed, x, y) always gives the same value.
float valueNoise(uint32_t seed, float x, float y, int period);
