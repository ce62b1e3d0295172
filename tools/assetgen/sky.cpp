/*
 * Computes a sky colour for each view direction from a height gradient, noise clouds on an
 * overhead layer and a sun glow, then bakes it into six cube-map JPEG faces. generateSky maps
 * every pixel centre to a direction through faceDirection and calls skyColor. Because all faces
 * sample that one function, shared edges agree, and the fixed noise seeds give the same images on
 * every run.
 */
#include "sky.h"

#include "image.h"
#include "random.h"

#include <algorithm>
#include <cmath>

namespace {

const glm::vec3 kHaze(0.78f, 0.89f, 0.96f);  // hazeColor in celShader.frag
const glm::vec3 kZenith(0.30f, 0.58f, 0.92f);
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.35f, 0.85f, 0.45f));

// Clamped Hermite ease; for example, x halfway between the edges gives t 0.5 and a result of 0.5.
float smoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float cloudDensity(const glm::vec3& d) {
    // Clouds live on a flat layer overhead: project the direction onto it.
    glm::vec2 p = glm::vec2(d.x, d.z) / std::max(d.y, 0.05f) * 1.3f + glm::vec2(40.0f, 40.0f);
    // The octave weights add up to 1, so n stays within [0, 1]. The final factor removes clouds
    // below d.y 0.1 and gives full density above 0.35.
    float n = 0.55f * valueNoise(11, p.x, p.y, 4096) +
              0.30f * valueNoise(12, p.x * 2.1f, p.y * 2.1f, 4096) +
              0.15f * valueNoise(13, p.x * 4.3f, p.y * 4.3f, 4096);
    // Soft edges: the outline pass must see no line around a cloud.
    return smoothStep(0.52f, 0.78f, n) * smoothStep(0.1f, 0.35f, d.y);
}

// Face pixel (s, t in [-1, 1], t downwards) to direction, per OpenGL's cube-map table.
glm::vec3 faceDirection(int face, float sc, float tc) {
    // Face indices 0 to 5 follow the names array in generateSky.
    switch (face) {
        case 0:
            return glm::vec3(1.0f, -tc, -sc);
        case 1:
            return glm::vec3(-1.0f, -tc, sc);
        case 2:
            return glm::vec3(sc, 1.0f, tc);
        case 3:
            return glm::vec3(sc, -1.0f, -tc);
        case 4:
            return glm::vec3(sc, -tc, 1.0f);
        default:
            return glm::vec3(-sc, -tc, -1.0f);
    }
}

}  // namespace

glm::vec3 skyColor(const glm::vec3& direction) {
    glm::vec3 d = glm::normalize(direction);
    // Below the horizon there are no clouds and no sun, only haze.
    if (d.y <= 0.0f) {
        return kHaze;
    }
    // The 0.8 power brings the blue in sooner: d.y 0.375 gives 0.5, then about 0.57.
    float height = std::pow(smoothStep(0.0f, 0.75f, d.y), 0.8f);
    glm::vec3 color = kHaze + (kZenith - kHaze) * height;
    float cloud = cloudDensity(d);
    glm::vec3 cloudColor(0.97f, 0.98f, 1.0f);
    // At full density, the colour moves 85% of the way towards the cloud white.
    color += (cloudColor - color) * (0.85f * cloud);
    float sun = std::max(glm::dot(d, kSunDirection), 0.0f);
    color += glm::vec3(1.0f, 0.95f, 0.8f) * (0.35f * std::pow(sun, 48.0f));
    // Adds a small sun disc with a soft rim on top of the broad glow above.
    color += glm::vec3(1.0f, 0.98f, 0.9f) * smoothStep(0.9965f, 0.9992f, sun);
    // The glow terms can push channels above 1.
    return glm::clamp(color, glm::vec3(0.0f), glm::vec3(1.0f));
}

void generateSky(const std::string& folder, int size) {
    const char* names[6] = {"right", "left", "top", "bottom", "back", "front"};
    for (int face = 0; face < 6; ++face) {
        Image image(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples pixel centres; with size 512, x = 0 gives about −0.998.
                float sc = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 1.0f;
                float tc = 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 1.0f;
                image.set(x, y, skyColor(faceDirection(face, sc, tc)));
            }
        }
        image.writeJpg(folder + "/" + names[face] + ".jpg", 95);
    }
}
