#pragma once

#include <string>
#include <vector>

// The test binary never plays to a sound card: before main, its OpenAL goes to the library's
// file-writing backend, which records everything an open device mixes into one WAV file,
// in real time, and completes the file when the device closes. The game itself never does this.

/// The file the open device is recording into (rewritten by each device opened).
const std::string& waveCapturePath();

/// A finished recording: interleaved samples, -1..1.
struct Recording {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    /// Seconds recorded.
    double seconds() const;
    /// Root-mean-square level of `channel` (-1: all channels) from `from` to `to` seconds.
    double rms(int channel, double from, double to) const;
    /// The first moment, seconds, from which a 10 ms window is louder than `level` (rms); -1
    /// when the whole recording is quieter.
    double onset(double level, double after = 0.0) const;
};

/// Reads a WAV file; an empty recording when it cannot be read.
Recording readRecording(const std::string& path);

/// A mono 16-bit WAV at 22050 Hz: `tones` of a 1 kHz sine, half of full scale, as (start,
/// length) pairs in seconds, silence elsewhere, `seconds` long.
void writeToneFile(const std::string& path, double seconds,
                   const std::vector<std::pair<double, double>>& tones);
