#pragma once

/// The least and the most of the window's framebuffer, each way, that the street is drawn at.
/// Below half, the outlines and the facades' windows break up into blocks.
inline constexpr float kMinRenderScale = 0.5f;
inline constexpr float kMaxRenderScale = 1.0f;

/// A picture's size, in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize& other) const {
        return width == other.width && height == other.height;
    }
};

/// `scale` kept between `kMinRenderScale` and `kMaxRenderScale`; 1 when it is not a number.
float clampedRenderScale(float scale);

/// The size of the off-screen picture for a window framebuffer of `width` x `height` pixels drawn
/// at `scale` (clamped as above): each side times the scale, rounded to the nearest pixel with
/// halves rounded up, and never under 1 pixel.
PictureSize scaledPictureSize(int width, int height, float scale);
