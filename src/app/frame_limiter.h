#pragma once

#include <functional>

/// The clock a `FrameLimiter` reads and waits on; tests give it a fake one.
struct LimiterClock {
    std::function<double()> now;  ///< seconds, steady
    /// Gives the processor away for about `seconds`; 0 only yields to other threads.
    std::function<void(double seconds)> sleep;
};

/// The steady clock and the thread's own sleep.
LimiterClock systemLimiterClock();

/// How the limiter waits; the defaults are the game's.
struct FrameLimiterSettings {
    /// Seconds before the deadline at which sleeping stops and short yields take over. None by
    /// default: a sleep overshoots by some tens of microseconds, which the schedule gives back
    /// the next frame, while yielding through the last millisecond kept the core busy for it.
    double wakeEarly = 0.0;
};

/// Keeps frames at least 1 / `maxFps` apart by waiting out the rest of each frame's time,
/// sleeping rather than spinning. A frame late by less than a period keeps the schedule, so the
/// rate holds on average; one late by a whole period or more starts a new schedule from now, so
/// a long frame does not make the following ones short.
class FrameLimiter {
public:
    explicit FrameLimiter(int maxFps = 0, LimiterClock clock = systemLimiterClock(),
                          FrameLimiterSettings tuning = {});

    /// Frames per second at most; 0 (or less) waits for nothing. A change starts a new schedule.
    void setMaxFps(int maxFps);
    int maxFps() const { return maxFps_; }

    /// Called once a frame, after its swap: returns when the next frame may start.
    void wait();

    /// Seconds the last `wait` spent waiting.
    double lastWait() const { return lastWait_; }

private:
    LimiterClock clock_;
    FrameLimiterSettings tuning_;
    int maxFps_ = 0;
    double deadline_ = 0.0;  // when the next frame may start; seconds of the clock
    bool scheduled_ = false;
    double lastWait_ = 0.0;
};
