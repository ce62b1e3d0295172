#pragma once

#include <glm/glm.hpp>

#include <vector>

/// One square of a particle system.
struct Particle {
    glm::vec3 position{0.0f};  ///< World position, sent as "offset".
    glm::vec2 velocity{0.0f};  ///< x: horizontal step speed (x and z), y: rising speed; units/s.
    glm::vec4 color{1.0f};     ///< RGBA sent as "color".
    float life = 0.0f;         ///< Seconds left; alive while above 0.
};

/// Index where the last particle was spawned; shared by every system (all pools are equal size).
extern unsigned int lastUsedParticle;

/// Puts the shared spawn index back to its start, as for a new game.
void resetParticleSlots();

/// Horizontal step factor (-3 to 3) for a draw `remainder` of rand() mod 60.
float horizontalStepFactor(int remainder);

/// Vertical step factor (0 to 4) for a draw `remainder` of rand() mod 40.
float verticalStepFactor(int remainder);

/// A fixed pool of 300 small squares that rise and jitter above an emitter and live one second,
/// drawn with additive blending.
class ParticleSystem {
public:
    std::vector<Particle> pool;  ///< Fixed order; filled once at construction.
    unsigned int amount;         ///< Pool size: 300.
    unsigned int shader;         ///< Particle program: "offset" (vec3), "color" (vec4).
    unsigned int vao = 0;        ///< The unit square, (x, y, u, v) at location 0.

    /// Builds the unit square and the pool; needs a current GL context.
    explicit ParticleSystem(unsigned int shader);
    /// Deletes the square's vertex array and buffer; the context must still be current.
    ~ParticleSystem();
    // One owner per square: a copy would delete it a second time.
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    /// Spawns two particles at `emitterPosition` (world units) raised by 0.5 and moves every
    /// living particle by one random step of `dt` seconds.
    void update(float dt, glm::vec3 emitterPosition);

    /// Draws every living particle with additive blending, then restores (source alpha, one
    /// minus source alpha). The program's matrices must be set.
    void draw();

private:
    unsigned int firstUnusedParticle() const;
    void respawnParticle(Particle& particle, glm::vec3 emitterPosition);

    unsigned int vbo_ = 0;
};
