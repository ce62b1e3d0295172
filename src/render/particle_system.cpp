/*
 * Keeps a fixed pool of particles drawn as one shared unit square. Each update first reuses two
 * slots, searching onward from the shared lastUsedParticle index and wrapping to the start. It
 * then ages every particle and moves the living ones by random steps. Drawing sends each living
 * particle's position and colour as uniforms and switches to additive blending only for that pass.
 */
#include "render/particle_system.h"

#include <glad/gl.h>

#include <cmath>
#include <cstdlib>

// Global rather than per system, so every pool starts its search at the same index;
// resetParticleSlots puts it back to 0.
unsigned int lastUsedParticle = 0;

namespace {

constexpr unsigned int kPoolSize = 300;
constexpr int kSpawnsPerUpdate = 2;
const glm::vec3 kSpawnOffset(0.0f, 0.5f, 0.0f);
const glm::vec2 kSpawnVelocity(3.5f, 0.5f);
const glm::vec4 kSpawnColor(0.33f, 0.42f, 0.18f, 1.0f);
constexpr float kSpawnLife = 1.0f;

// Two triangles of the unit square, (x, y, u, v) per vertex.
const float kQuadVertices[24] = {
    0.0f, 1.0f, 0.0f, 1.0f,  //
    1.0f, 0.0f, 1.0f, 0.0f,  //
    0.0f, 0.0f, 0.0f, 0.0f,  //
    0.0f, 1.0f, 0.0f, 1.0f,  //
    1.0f, 1.0f, 1.0f, 1.0f,  //
    1.0f, 0.0f, 1.0f, 0.0f,  //
};

}  // namespace

void resetParticleSlots() {
    lastUsedParticle = 0;
}

// Maps 0..59 to -3..3: remainder 0 gives roundf(-2.95) = -3, 5 gives roundf(-2.45) = -2, and 59
// gives roundf(2.95) = 3, so -3 covers five remainders while -2 covers ten.
float horizontalStepFactor(int remainder) {
    // Single precision throughout: the halves at the ends make -3 and 3 half as likely.
    return roundf(static_cast<float>(remainder) / 10.0f - 2.95f);
}

// Maps 0..39 to 0..4: remainder 25 gives 2.5, rounded away from zero to 3. No factor is negative,
// so particles never sink.
float verticalStepFactor(int remainder) {
    return roundf(static_cast<float>(remainder) / 10.0f);
}

ParticleSystem::ParticleSystem(unsigned int shader) : amount(kPoolSize), shader(shader) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadVertices), kQuadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);

    pool.assign(amount, Particle());
}

ParticleSystem::~ParticleSystem() {
    // Every new game makes its own systems: without this, each play again would leave two
    // squares behind in the driver.
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo_);
}

// Returns the first dead slot at or after lastUsedParticle, then one before it, so the search
// usually resumes where the last spawn stopped.
unsigned int ParticleSystem::firstUnusedParticle() const {
    for (unsigned int i = lastUsedParticle; i < amount; ++i) {
        if (pool[i].life <= 0.0f) {
            return i;
        }
    }
    for (unsigned int i = 0; i < lastUsedParticle; ++i) {
        if (pool[i].life <= 0.0f) {
            return i;
        }
    }
    // Every slot is alive: the first one is overwritten.
    return 0;
}

void ParticleSystem::respawnParticle(Particle& particle, glm::vec3 emitterPosition) {
    particle.position = emitterPosition + kSpawnOffset;
    particle.velocity = kSpawnVelocity;
    particle.color = kSpawnColor;
    particle.life = kSpawnLife;
}

void ParticleSystem::update(float dt, glm::vec3 emitterPosition) {
    for (int n = 0; n < kSpawnsPerUpdate; ++n) {
        lastUsedParticle = firstUnusedParticle();
        // Spawned particles are aged by the loop below in the same call, so they start with 1 - dt
        // seconds rather than a full second.
        respawnParticle(pool[lastUsedParticle], emitterPosition);
    }
    for (Particle& particle : pool) {
        // Dead particles keep counting down below zero; any value at or under 0 still reads as
        // dead, so the slot stays free for reuse.
        particle.life -= dt;
        if (particle.life <= 0.0f) {
            continue;
        }
        float a = horizontalStepFactor(rand() % 60);
        float b = horizontalStepFactor(rand() % 60);
        float c = verticalStepFactor(rand() % 40);
        // With velocity.x 3.5 and dt 0.02, a factor of -3 moves a particle 0.21 units; x and z
        // draw separate factors, so the drift covers the whole horizontal plane.
        float step = particle.velocity.x * dt;
        particle.position.x += step * a;
        particle.position.z += step * b;
        particle.position.y += (particle.velocity.y * dt) * c;
    }
}

void ParticleSystem::draw() {
    // Additive, so overlapping squares glow; blending itself is on since start-up.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUseProgram(shader);
    for (const Particle& particle : pool) {
        if (particle.life <= 0.0f) {
            continue;
        }
        glUniform3fv(glGetUniformLocation(shader, "offset"), 1, &particle.position.x);
        glUniform4fv(glGetUniformLocation(shader, "color"), 1, &particle.color.x);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
