#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Clocks and a quantile for the programs that time frames: the benchmarks and the pacing tool.

/// A steady wall clock, milliseconds.
inline double wallMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

/// The calling thread's CPU time, milliseconds.
inline double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// All threads of the process, milliseconds: the software renderer's workers included. Steadier
/// than wall time on a busy machine, and with LP_NUM_THREADS=0 the whole cost of the drawing.
inline double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// The sample at fraction `q` (0..1) of the sorted samples; 0 for none.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto k = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(k), samples.end());
    return samples[k];
}
