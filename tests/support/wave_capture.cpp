/*
 * Routes OpenAL's output to a file before main, and reads back or makes WAV files for sound tests.
 * One namespace-level WaveCapture writes an OpenAL Soft configuration into a fresh temp folder,
 * naming a 44100 Hz stereo 16-bit wave output file there, and points ALSOFT_CONF and
 * ALSOFT_DRIVERS at it. readRecording loads such a file through libsndfile as floats. Recording
 * then measures its length, loudness over a span and the first loud moment. writeToneFile makes
 * mono 1 kHz inputs whose timing a test can compare with what is recorded.
 */
#include "support/wave_capture.h"

#include "support/test_util.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Made before main, so OpenAL reads this configuration when the first device opens.
class WaveCapture {
public:
    WaveCapture() {
        dir_ = makeTempFolder("kelvarn-sound");
        path_ = (dir_ / "recording.wav").string();
        const std::string config = (dir_ / "alsoft.conf").string();
        std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\n"
                                 "frequency = 44100\nsample-type = int16\nhrtf = false\n"
                                 "[wave]\nfile = "
                              << path_ << "\n";
        // These are process-wide environment variables, so every OpenAL device opened later in
        // this process reads them.
        putEnvironment("ALSOFT_CONF", config.c_str());
        putEnvironment("ALSOFT_DRIVERS", "wave");
    }
    ~WaveCapture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// A namespace-scope object: built before main and destroyed after it returns, taking the folder
// and the recording with it.
WaveCapture capture;

}  // namespace

const std::string& waveCapturePath() {
    return capture.path();
}

double Recording::seconds() const {
    // Frames divided by the rate: 88200 stereo samples at 44100 Hz give 1 s. Zero channels, as in
    // a recording that could not be read, give 0 instead of dividing by zero.
    return channels > 0 ? static_cast<double>(samples.size()) / channels / rate : 0.0;
}

double Recording::rms(int channel, double from, double to) const {
    if (channels == 0)
        return 0.0;
    // Times become frame indices by truncation and are clamped. Negative times start at frame 0,
    // and an end past the recording stops at the last frame; 1.0 to 2.0 s at 44100 Hz covers
    // frames 44100 to 88199.
    const size_t frames = samples.size() / channels;
    const size_t first = static_cast<size_t>(std::max(0.0, from) * rate);
    const size_t last = std::min(frames, static_cast<size_t>(std::max(0.0, to) * rate));
    double sum = 0.0;
    size_t count = 0;
    for (size_t f = first; f < last; ++f) {
        for (int c = 0; c < channels; ++c) {
            // A negative channel counts every channel's sample in each interleaved frame;
            // otherwise only that channel's slot counts.
            if (channel >= 0 && c != channel)
                continue;
            const double v = samples[f * channels + c];
            sum += v * v;
            ++count;
        }
    }
    // An empty span, from at or after to, or starting past the end, gives 0.
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

double Recording::onset(double level, double after) const {
    const double window = 0.01;
    // Slides a 10 ms window forward 2.5 ms at a time from `after`, so the answer is exact to 2.5
    // ms. The last start tried still leaves a whole window inside the recording.
    for (double t = after; t + window <= seconds(); t += window / 4) {
        if (rms(-1, t, t + window) > level)
            return t;
    }
    return -1.0;
}

Recording readRecording(const std::string& path) {
    Recording recording;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return recording;
    recording.rate = info.samplerate;
    recording.channels = info.channels;
    // Sized for the frames the header claims, then cut to the frames actually read, so a short
    // read leaves no trailing zeros.
    recording.samples.resize(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, recording.samples.data(), info.frames);
    recording.samples.resize(static_cast<size_t>(read * info.channels));
    sf_close(file);
    return recording;
}

void writeToneFile(const std::string& path, double seconds,
                   const std::vector<std::pair<double, double>>& tones) {
    const int rate = 22050;
    // Zero-filled, so everything outside the tones is silence. A tone running past the end is cut
    // off: with seconds 1, a tone (0.9, 0.5) fills samples 19845 up to 22050.
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate));
    for (const auto& [start, length] : tones) {
        const size_t first = static_cast<size_t>(start * rate);
        const size_t last = std::min(pcm.size(), static_cast<size_t>((start + length) * rate));
        for (size_t i = first; i < last; ++i) {
            // The phase restarts at each tone's own start, so every tone begins at zero amplitude.
            const double t = static_cast<double>(i - first) / rate;
            pcm[i] = static_cast<int16_t>(16000.0 * std::sin(2.0 * M_PI * 1000.0 * t));
        }
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A file that cannot be opened is left unwritten, with no report.
    if (file == nullptr)
        return;
    sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
}
