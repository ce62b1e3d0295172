/*
 * Checks ParticleSystem against the global lastUsedParticle index that every system shares: which
 * pool slots each update fills, how living and dead particles age and move, and what its two
 * step-factor functions return for each remainder. Update tests seed rand() so they can predict
 * the three draws each living particle takes per update. The draw test renders into an
 * OffscreenTarget with a throwaway shader and reads pixels back. Because the index is global, the
 * fixture resets it around every test.
 */
#include "render/particle_system.h"

#include "render/render_test_util.h"
#include "support/gl_context.h"
#include "support/test_util.h"

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Each channel is below 0.5, so two particles added over one pixel stay under 255 (green: 2 × 255
// × 0.42 ≈ 214) and the draw test can read the sum exactly.
const glm::vec4 kSpawnColour(0.33f, 0.42f, 0.18f, 1.0f);

class ParticleSystemTest : public testing::Test {
protected:
    // Every system starts its slot search from this global, so a test that left it at 299 would
    // move the slots the next test expects to be filled.
    ParticleSystemTest() { lastUsedParticle = 0; }
    ~ParticleSystemTest() override { lastUsedParticle = 0; }

    GlContext context_;
    // Shader id 0: update() needs no program, and only the draw test builds a real one.
    ParticleSystem system_{0};
};

TEST_F(ParticleSystemTest, FirstUpdateSpawnsIntoSlotsZeroAndOneAndWalksThemOnce) {
    const float dt = 0.1f;
    const glm::vec3 emitter(2.0f, 1.0f, -4.0f);
    // Record the six draws the two spawned particles will use (a, b, c each), then reseed so
    // update() gets the same sequence.
    srand(1234);
    int draws[6];
    for (int& draw : draws) {
        draw = rand();
    }
    srand(1234);

    system_.update(dt, emitter);

    EXPECT_EQ(system_.amount, 300u);
    ASSERT_EQ(system_.pool.size(), 300u);
    // The index ends on the last slot filled: the search starts at 0 and takes slot 0, then starts
    // again at 0, finds it alive and takes slot 1.
    EXPECT_EQ(lastUsedParticle, 1u);
    for (int slot = 0; slot < 2; ++slot) {
        const Particle& p = system_.pool[slot];
        // Draws a, b, c in that order for each living particle.
        float a = horizontalStepFactor(draws[slot * 3] % 60);
        float b = horizontalStepFactor(draws[slot * 3 + 1] % 60);
        float c = verticalStepFactor(draws[slot * 3 + 2] % 40);
        // Spawned life 1.0 has already lost one dt, because new particles are aged in the same
        // update.
        EXPECT_EQ(p.life, 1.0f - dt);
        EXPECT_EQ(p.velocity, glm::vec2(3.5f, 0.5f));
        EXPECT_EQ(p.color, kSpawnColour);
        EXPECT_EQ(p.position.x, emitter.x + (3.5f * dt) * a);
        // The y spawn point is raised 0.5 above the emitter before the step is added.
        EXPECT_EQ(p.position.y, (emitter.y + 0.5f) + (0.5f * dt) * c);
        EXPECT_EQ(p.position.z, emitter.z + (3.5f * dt) * b);
    }
    for (size_t slot = 2; slot < system_.pool.size(); ++slot) {
        // Dead slots also lose dt (0 becomes -0.1) but are never moved.
        EXPECT_EQ(system_.pool[slot].life, -dt);
        EXPECT_EQ(system_.pool[slot].position, glm::vec3(0.0f));
    }
}

TEST_F(ParticleSystemTest, ZeroStepStillSpawnsTwoAndMovesNothing) {
    system_.update(0.1f, glm::vec3(0.0f));
    std::vector<Particle> before = system_.pool;
    const glm::vec3 emitter(7.0f, 0.0f, 3.0f);

    // A zero step still spawns two particles but moves and ages nobody.
    system_.update(0.0f, emitter);

    EXPECT_EQ(lastUsedParticle, 3u);
    for (int slot : {2, 3}) {
        // The raise of 0.5 is visible here because zero dt adds no step.
        EXPECT_EQ(system_.pool[slot].position, emitter + glm::vec3(0.0f, 0.5f, 0.0f));
        EXPECT_EQ(system_.pool[slot].life, 1.0f);
    }
    for (int slot : {0, 1}) {
        EXPECT_EQ(system_.pool[slot].position, before[slot].position);
        EXPECT_EQ(system_.pool[slot].life, before[slot].life);
    }
}

TEST_F(ParticleSystemTest, FullPoolOverwritesSlotZeroAndLaterTheFirstDeadSlot) {
    const float dt = 0.001f;
    // 150 updates × 2 spawns fill all 300 slots. With dt this small the oldest slot still has life
    // 1 − 0.15, so nothing has died yet.
    for (int update = 0; update < 150; ++update) {
        system_.update(dt, glm::vec3(0.0f));
    }
    EXPECT_EQ(lastUsedParticle, 299u);
    float secondOldest = system_.pool[1].life;

    system_.update(dt, glm::vec3(0.0f));

    // With no dead slot left, the spawn falls back to slot 0 and resets the index to 0. Slot 1
    // only ages, so slot 0 alone was overwritten.
    EXPECT_EQ(lastUsedParticle, 0u);
    EXPECT_EQ(system_.pool[0].life, 1.0f - dt);
    EXPECT_EQ(system_.pool[1].life, secondOldest - dt);

    // A life of exactly 0 counts as dead. The search from index 0 finds slot 5 first; the second
    // spawn then finds nothing and falls back to slot 0 again.
    system_.pool[5].life = 0.0f;
    system_.update(dt, glm::vec3(0.0f));

    EXPECT_EQ(system_.pool[5].life, 1.0f - dt);
    EXPECT_EQ(system_.pool[0].life, 1.0f - dt);
    EXPECT_EQ(lastUsedParticle, 0u);
}

TEST_F(ParticleSystemTest, SecondSystemSearchesFromTheSharedIndex) {
    ParticleSystem other(0);
    system_.update(0.1f, glm::vec3(0.0f));

    // The search in `other` starts at index 1, the value left by `system_`, so its slot 0 stays
    // dead and slots 1 and 2 are filled.
    other.update(0.1f, glm::vec3(0.0f));

    EXPECT_LE(other.pool[0].life, 0.0f);
    EXPECT_GT(other.pool[1].life, 0.0f);
    EXPECT_GT(other.pool[2].life, 0.0f);
    EXPECT_EQ(lastUsedParticle, 2u);
}

// One row of the factor table: the function, how many remainders it takes (the modulus used in
// update()), and how often each result must appear.
struct FactorCase {
    const char* name;
    float (*factor)(int);
    int remainders;
    std::map<float, int> counts;
};

void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << c.name;
}

class StepFactorTest : public testing::TestWithParam<FactorCase> {};

TEST_P(StepFactorTest, RemaindersGiveTheFactorTable) {
    const FactorCase& c = GetParam();
    std::map<float, int> counts;
    // Count results over every remainder. The map comparison catches a value outside the range as
    // well as a wrong share.
    for (int remainder = 0; remainder < c.remainders; ++remainder) {
        ++counts[c.factor(remainder)];
    }
    EXPECT_EQ(counts, c.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, StepFactorTest,
    testing::Values(FactorCase{"horizontal",
                               horizontalStepFactor,
                               60,
                               {{-3, 5}, {-2, 10}, {-1, 10}, {0, 10}, {1, 10}, {2, 10}, {3, 5}}},
                    FactorCase{"vertical",
                               verticalStepFactor,
                               40,
                               {{0, 5}, {1, 10}, {2, 10}, {3, 10}, {4, 5}}}),
    [](const testing::TestParamInfo<FactorCase>& info) { return info.param.name; });

// Remainders 5, 25 and 55 sit exactly on a half step; the expected results pin down which way ties
// go.
TEST(StepFactorHalves, RoundAwayFromZeroInSinglePrecision) {
    EXPECT_EQ(verticalStepFactor(5), 1.0f);
    EXPECT_EQ(horizontalStepFactor(25), 0.0f);
    EXPECT_EQ(horizontalStepFactor(4), -3.0f);
    EXPECT_EQ(horizontalStepFactor(55), 3.0f);
}

TEST_F(ParticleSystemTest, DrawAddsLivingParticlesAndRestoresTheBlendFunction) {
    TempDir dir;
    Shader shader = makeShader(dir, "particle",
                               "#version 430 core\nlayout (location = 0) in vec4 vertex;\n"
                               "uniform vec3 offset;\n"
                               "void main() { gl_Position = vec4(vertex.xy + offset.xy, 0, 1); }\n",
                               "#version 430 core\nout vec4 fragColor;\nuniform vec4 color;\n"
                               "void main() { fragColor = color; }\n");
    // Uses the shader built above, so draw() runs the trivial offset program and not the game's
    // particle shader.
    ParticleSystem particles(shader.id);
    // Two living particles over the centre, one dead one over the lower left.
    for (int slot = 0; slot < 3; ++slot) {
        particles.pool[slot].color = kSpawnColour;
        // The third particle has life 0 and must not be drawn.
        particles.pool[slot].life = slot < 2 ? 1.0f : 0.0f;
        particles.pool[slot].position =
            slot < 2 ? glm::vec3(-0.5f, -0.5f, 0) : glm::vec3(-1, -1, 0);
    }
    OffscreenTarget target(16, 16);
    glEnable(GL_BLEND);
    // Start from a blend function draw() does not use, so the check below shows draw() set the
    // state itself.
    glBlendFunc(GL_ONE, GL_ZERO);

    particles.draw();

    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    // draw() leaves standard alpha blending behind, whatever was set before.
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<unsigned char> image = target.pixels();
    // Row 8, column 8 of the 16×16 image, 4 bytes per pixel.
    const unsigned char* centre = &image[(8 * 16 + 8) * 4];
    // Pixel (1,1) lies under the dead particle at (-1,-1), since rows run bottom first.
    const unsigned char* corner = &image[(1 * 16 + 1) * 4];
    for (int channel = 0; channel < 3; ++channel) {
        // Two living particles at the same place add their colours, so the centre holds twice the
        // spawn colour, within rounding.
        EXPECT_NEAR(centre[channel], 2 * 255 * kSpawnColour[channel], 2);
        EXPECT_EQ(corner[channel], 0);
    }
}

}  // namespace
