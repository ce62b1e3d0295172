/*
 * Paces frames against a schedule of deadlines held in the limiter. setMaxFps turns the cap into a
 * period and drops the schedule whenever the cap changes. Each wait then either starts a new
 * schedule from now or sleeps to the current deadline and moves it one period on. The clock is
 * passed in, so the steady clock and thread sleep built here can be swapped out.
 */
#include "app/frame_limiter.h"

#include <chrono>
#include <thread>
#include <utility>

LimiterClock systemLimiterClock() {
    LimiterClock clock;
    clock.now = [] {
        using Clock = std::chrono::steady_clock;
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    };
    clock.sleep = [](double seconds) {
        if (seconds > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        } else {
            std::this_thread::yield();
        }
    };
    return clock;
}

FrameLimiter::FrameLimiter(int maxFps, LimiterClock clock, FrameLimiterSettings tuning)
    : clock_(std::move(clock)), tuning_(tuning) {
    setMaxFps(maxFps);
}

void FrameLimiter::setMaxFps(int maxFps) {
    // Negative caps are stored as 0, so a change from 0 to -5 compares equal and keeps the
    // schedule.
    const int cap = maxFps > 0 ? maxFps : 0;
    if (cap != maxFps_) {
        scheduled_ = false;
    }
    maxFps_ = cap;
}

void FrameLimiter::wait() {
    lastWait_ = 0.0;
    if (maxFps_ <= 0) {
        return;
    }
    const double period = 1.0 / static_cast<double>(maxFps_);
    const double start = clock_.now();
    if (!scheduled_ || start - deadline_ >= period) {
        // The first frame, or one so late that catching up would rush the frames after it.
        deadline_ = start + period;
        scheduled_ = true;
        return;
    }
    if (start < deadline_) {
        // With the default wakeEarly of 0, the sleep aims straight at the deadline, and the yield
        // loop runs only if that sleep came back early.
        const double sleepUntil = deadline_ - tuning_.wakeEarly;
        double now = start;
        if (now < sleepUntil) {
            clock_.sleep(sleepUntil - now);
            now = clock_.now();
        }
        while (now < deadline_) {
            clock_.sleep(0.0);
            now = clock_.now();
        }
        lastWait_ = now - start;
    }
    // Advancing from the old deadline, not from now, keeps the average rate: at 60 FPS a frame
    // starting 5 ms late still gets its next deadline 16.7 ms after the one it missed.
    deadline_ += period;
}
