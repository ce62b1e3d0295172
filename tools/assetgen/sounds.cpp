#include "sounds.h"

#include "random.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDt = 1.0f / kSoundRate;

using Samples = std::vector<float>;

int samplesFor(float seconds) {
    return static_cast<int>(std::lround(seconds * kSoundRate));
}

// Band-pass biquad (constant peak gain), the usual cookbook form.
class BandPass {
public:
    BandPass(float centre, float q) {
        const float w = 2.0f * kPi * centre / kSoundRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class LowPass {
public:
    explicit LowPass(float cutoff) : k_(1.0f - std::exp(-2.0f * kPi * cutoff / kSoundRate)) {}
    float operator()(float x) { return y_ += k_ * (x - y_); }

private:
    float k_;
    float y_ = 0.0f;
};

// Sharp attack, exponential fall: the shape of every hit, tap and crunch.
float strike(float t, float attack, float decay) {
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Short fades at both ends so a one-shot starts and stops without a click.
void fadeEnds(Samples& s, float seconds) {
    const int n = std::min(samplesFor(seconds), static_cast<int>(s.size()) / 2);
    for (int i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// A loop rendered one crossfade longer than its period: the tail is blended into the head, so
// the last sample runs on into the first as the signal itself would.
Samples closeLoop(const Samples& longer, int period) {
    const int fade = static_cast<int>(longer.size()) - period;
    Samples loop(longer.begin(), longer.begin() + period);
    for (int i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        loop[i] = longer[i] * g + longer[period + i] * (1.0f - g);
    }
    return loop;
}

Samples shot() {
    Samples s(samplesFor(0.16f));
    Random random(11);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i * kDt;
        const float freq = 700.0f + 1900.0f * std::exp(-t / 0.04f);
        phase += freq * kDt;
        const float square = std::sin(2.0f * kPi * phase) > 0.0f ? 1.0f : -1.0f;
        const float tone = 0.55f * square + 0.45f * std::sin(2.0f * kPi * phase * 1.5f);
        s[i] = (0.85f * tone + 0.15f * random.range(-1.0f, 1.0f)) * strike(t, 0.003f, 0.05f);
    }
    fadeEnds(s, 0.004f);
    return s;
}

Samples pop() {
    Samples s(samplesFor(0.3f));
    Random random(23);
    LowPass click(900.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i * kDt;
        const float freq = 60.0f + 170.0f * std::exp(-t / 0.05f);
        phase += freq * kDt;
        const float body = std::sin(2.0f * kPi * phase) * strike(t, 0.004f, 0.08f);
        const float snap = click(random.range(-1.0f, 1.0f)) * 2.5f * strike(t, 0.001f, 0.012f);
        s[i] = 0.9f * body + snap;
    }
    fadeEnds(s, 0.004f);
    return s;
}

// Loops: bursts of filtered noise at fixed times in the period; each burst has died away
// before the period ends, so the loop repeats without a seam.
struct Burst {
    float start, attack, decay, gain;
};

Samples bursts(float period, const std::vector<Burst>& hits, uint32_t seed, float centre, float q,
               float body) {
    Samples s(samplesFor(period));
    Random random(seed);
    BandPass band(centre, q);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i * kDt;
        float envelope = 0.0f;
        for (const Burst& b : hits) envelope += b.gain * strike(t - b.start, b.attack, b.decay);
        phase += body * kDt;
        const float noise = band(random.range(-1.0f, 1.0f));
        s[i] =
            envelope * (noise * 3.0f + (body > 0.0f ? 0.6f * std::sin(2.0f * kPi * phase) : 0.0f));
    }
    // Whatever is left of the filter's ring at the end fades into the start.
    const int tail = samplesFor(0.01f);
    for (int i = 0; i < tail; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / tail;
    return s;
}

Samples munch() {
    // Four crunches a second, unevenly spaced and weighted, like chewing.
    return bursts(1.0f,
                  {{0.02f, 0.006f, 0.06f, 1.0f},
                   {0.27f, 0.005f, 0.05f, 0.8f},
                   {0.49f, 0.008f, 0.07f, 0.95f},
                   {0.76f, 0.005f, 0.045f, 0.75f}},
                  37, 700.0f, 1.2f, 0.0f);
}

Samples patter() {
    return bursts(0.5f,
                  {{0.01f, 0.001f, 0.012f, 1.0f},
                   {0.13f, 0.001f, 0.01f, 0.7f},
                   {0.26f, 0.001f, 0.012f, 0.9f},
                   {0.38f, 0.001f, 0.01f, 0.65f}},
                  41, 3800.0f, 1.5f, 0.0f);
}

Samples footsteps() {
    return bursts(0.8f, {{0.01f, 0.004f, 0.06f, 1.0f}, {0.41f, 0.004f, 0.06f, 0.9f}}, 43, 350.0f,
                  0.9f, 95.0f);
}

Samples scrape() {
    // Continuous rough noise, swelling twice a period as the crate catches and slips.
    const float period = 1.0f;
    const int n = samplesFor(period);
    const int fade = samplesFor(0.1f);
    Samples longer(n + fade);
    Random random(47);
    BandPass band(520.0f, 0.8f);
    LowPass grit(30.0f);
    for (size_t i = 0; i < longer.size(); ++i) {
        const float t = i * kDt;
        const float swell = 0.7f + 0.3f * std::sin(2.0f * kPi * 2.0f * t / period);
        const float rough = 0.6f + 4.0f * std::fabs(grit(random.range(-1.0f, 1.0f)));
        longer[i] = band(random.range(-1.0f, 1.0f)) * 2.2f * swell * rough;
    }
    return closeLoop(longer, n);
}

// Notes with a few harmonics, each struck and left to ring under the next.
Samples jingle(const std::vector<float>& notes, float spacing, float ring, float detune) {
    Samples s(samplesFor(spacing * (notes.size() - 1) + ring));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i * kDt;
        float sum = 0.0f;
        for (size_t k = 0; k < notes.size(); ++k) {
            const float local = t - spacing * k;
            if (local < 0.0f)
                continue;
            const float f = notes[k] * (1.0f + detune * local);
            const float w = 2.0f * kPi * f * local;
            const float tone =
                std::sin(w) + 0.35f * std::sin(2.0f * w) + 0.15f * std::sin(3.0f * w);
            sum += tone * strike(local, 0.01f, ring * 0.35f);
        }
        s[i] = 0.35f * sum;
    }
    fadeEnds(s, 0.01f);
    return s;
}

Samples win() {
    return jingle({523.25f, 659.25f, 783.99f, 1046.5f}, 0.14f, 0.6f, 0.0f);
}

Samples loss() {
    return jingle({392.0f, 311.13f, 261.63f, 196.0f}, 0.24f, 0.7f, -0.04f);
}

// Scaled to a common peak and written as 16-bit PCM; libsndfile adds no date or tool name to a
// plain WAV, so the bytes depend on the samples alone.
bool writeWav(const std::string& path, const Samples& samples, float peak) {
    float highest = 1e-9f;
    for (float v : samples) highest = std::max(highest, std::fabs(v));
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = samples[i] / highest * peak * 32767.0f;
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -32767.0f, 32767.0f)));
    }
    SF_INFO info{};
    info.samplerate = kSoundRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    const sf_count_t written =
        sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(pcm.size());
}

}  // namespace

int generateSounds(const std::string& folder) {
    struct Sound {
        const char* name;
        Samples samples;
        float peak;  // loudness relative to full scale; the game sets the rest per source
    };
    const Sound sounds[] = {
        {"shot.wav", shot(), 0.7f},
        {"pop.wav", pop(), 0.9f},
        {"munch.wav", munch(), 0.8f},
        {"patter.wav", patter(), 0.6f},
        {"footsteps.wav", footsteps(), 0.6f},
        {"scrape.wav", scrape(), 0.7f},
        {"win.wav", win(), 0.8f},
        {"loss.wav", loss(), 0.8f},
    };
    int count = 0;
    for (const Sound& sound : sounds) {
        if (!writeWav(folder + "/" + sound.name, sound.samples, sound.peak))
            return -1;
        ++count;
    }
    return count;
}
