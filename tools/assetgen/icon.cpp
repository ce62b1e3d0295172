#include "icon.h"

#include "image.h"

#include <glm/glm.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kSamples = 4;         // per pixel along each axis
constexpr float kOutline = 0.035f;  // ink width, icon units
constexpr float kCrease = 0.018f;   // ink where the head overlaps the ears, icon units
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The raccoon's own palette (raccoon.cpp), so the icon matches the model in the game.
const glm::vec3 kFur = rgb(152, 150, 150);
const glm::vec3 kDark = rgb(40, 38, 44);
const glm::vec3 kLight = rgb(238, 234, 228);
const glm::vec3 kEyeWhite = rgb(250, 250, 250);
const glm::vec3 kPupil = rgb(16, 16, 20);
const glm::vec3 kNose = rgb(28, 24, 28);
const glm::vec3 kEarInside = rgb(70, 62, 66);

// Shapes are signed distances in icon units (the icon is the unit square, y down), negative
// inside; the outline is then just the silhouette grown by the ink width.
float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float degrees = 0.0f) {
    glm::vec2 d = p - centre;
    float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    d = glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    // First-order distance: exact on the boundary, so ink and insets keep an even width.
    float k0 = glm::length(d / radii);
    float k1 = glm::length(d / (radii * radii));
    return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d = std::min({segment(p, a, b), segment(p, b, c), segment(p, c, a)});
    auto side = [&](glm::vec2 u, glm::vec2 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    bool inside =
        (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
    return inside ? -d : d;
}

// Blends two shapes over `k` so the joint has no notch for the ink to follow.
float smoothUnion(float a, float b, float k) {
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// These take the point mirrored into the left half: the face is symmetric, so only that half is
// described.
float head(glm::vec2 m) {
    float crown = ellipse(m, {0.5f, 0.48f}, {0.30f, 0.27f});
    float cheeks = ellipse(m, {0.5f, 0.62f}, {0.39f, 0.19f});
    float chin = ellipse(m, {0.5f, 0.70f}, {0.22f, 0.18f});
    float tuft = triangle(m, {0.15f, 0.55f}, {0.04f, 0.73f}, {0.24f, 0.76f}) + 0.012f;
    return smoothUnion(smoothUnion(smoothUnion(crown, cheeks, 0.08f), chin, 0.06f), tuft, 0.03f);
}

float ear(glm::vec2 m) {
    return triangle(m, {0.19f, 0.08f}, {0.12f, 0.40f}, {0.42f, 0.30f}) - 0.04f;
}

float mask(glm::vec2 m) {
    float patch = ellipse(m, {0.33f, 0.52f}, {0.20f, 0.105f}, 18.0f);
    float droop = ellipse(m, {0.19f, 0.60f}, {0.08f, 0.07f});
    float bridge = ellipse(m, {0.5f, 0.48f}, {0.10f, 0.04f});
    return smoothUnion(smoothUnion(patch, droop, 0.04f), bridge, 0.05f);
}

float muzzle(glm::vec2 m) {
    float snout = ellipse(m, {0.5f, 0.71f}, {0.17f, 0.13f});
    float cheek = ellipse(m, {0.31f, 0.72f}, {0.12f, 0.08f}, -15.0f);
    return smoothUnion(snout, cheek, 0.05f);
}

// Colour of one sample point, in painting order; alpha 0 beyond the ink.
glm::vec4 paint(glm::vec2 p) {
    const glm::vec2 m(std::min(p.x, 1.0f - p.x), p.y);
    float headShape = head(m);
    float earShape = ear(m);
    float silhouette = std::min(headShape, earShape);
    if (silhouette > kOutline) {
        return glm::vec4(0.0f);
    }
    if (silhouette > 0.0f) {
        return glm::vec4(kDark, 1.0f);
    }
    if (headShape > 0.0f) {
        return glm::vec4(earShape < -0.055f ? kEarInside : kFur, 1.0f);
    }
    // The head sits in front of the ears; ink the crease so they do not merge into it.
    if (headShape > -kCrease && earShape < 0.0f) {
        return glm::vec4(kDark, 1.0f);
    }
    glm::vec3 c = kFur;
    if (ellipse(m, {0.33f, 0.395f}, {0.12f, 0.045f}, 12.0f) < 0.0f) {
        c = kLight;
    }
    if (mask(m) < 0.0f) {
        c = kDark;
    }
    if (muzzle(m) < 0.0f) {
        c = kLight;
    }
    // Pupils and highlights are not mirrored: both eyes look the same way and catch one light.
    glm::vec2 eye(p.x < 0.5f ? 0.35f : 0.65f, 0.52f);
    if (ellipse(p, eye, glm::vec2(0.08f)) < 0.0f) {
        c = kEyeWhite;
    }
    if (ellipse(p, eye + glm::vec2(0.0f, 0.01f), glm::vec2(0.058f)) < 0.0f) {
        c = kPupil;
    }
    if (ellipse(p, eye + glm::vec2(-0.02f, -0.012f), glm::vec2(0.02f)) < 0.0f) {
        c = kEyeWhite;
    }
    // A short philtrum into two little arcs: the raccoon's smile.
    bool smile = m.y > 0.715f && std::abs(ellipse(m, {0.465f, 0.715f}, glm::vec2(0.035f))) < 0.011f;
    if (smile || segment(m, {0.5f, 0.66f}, {0.5f, 0.72f}) < 0.011f) {
        c = kNose;
    }
    if (ellipse(m, {0.5f, 0.64f}, {0.075f, 0.05f}) < 0.0f) {
        c = kNose;
    }
    if (ellipse(p, {0.48f, 0.625f}, {0.022f, 0.012f}) < 0.0f) {
        c = kLight;
    }
    return glm::vec4(c, 1.0f);
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

bool writeIcon(const std::string& path, int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const float step = 1.0f / static_cast<float>(size * kSamples);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Premultiplied sums, so transparent samples add no colour to the edge.
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    glm::vec2 p((static_cast<float>(x * kSamples + sx) + 0.5f) * step,
                                (static_cast<float>(y * kSamples + sy) + 0.5f) * step);
                    glm::vec4 s = paint(p);
                    sum += glm::vec4(glm::vec3(s) * s.a, s.a);
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            if (sum.a > 0.0f) {
                glm::vec3 colour = glm::vec3(sum) / sum.a;
                out[0] = toByte(colour.r);
                out[1] = toByte(colour.g);
                out[2] = toByte(colour.b);
                out[3] = toByte(sum.a / static_cast<float>(kSamples * kSamples));
            }
        }
    }
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int generateIcons(const std::string& folder) {
    int written = 0;
    for (int size : {48, 128, 256}) {
        if (!writeIcon(folder + "/kelvarn-" + std::to_string(size) + ".png", size)) {
            return -1;
        }
        ++written;
    }
    return written;
}
