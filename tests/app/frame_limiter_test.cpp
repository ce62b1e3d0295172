#include "app/frame_limiter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Time moves only when the limiter sleeps or the frame works; a yield costs 10 microseconds.
struct FakeClock {
    double time = 0.0;
    double slept = 0.0;  // seconds given away in real sleeps, not yields
    int yields = 0;

    LimiterClock clock() {
        return {[this] { return time; },
                [this](double seconds) {
                    if (seconds > 0.0) {
                        time += seconds;
                        slept += seconds;
                    } else {
                        time += 10e-6;
                        ++yields;
                    }
                }};
    }
};

constexpr double kPeriod30 = 1.0 / 30.0;
constexpr double kYield = 10e-6;

struct LimiterCase {
    std::string name;
    int maxFps;
    std::vector<double> work;          // seconds each frame takes before its wait
    std::vector<double> expectedWait;  // seconds waited after each frame
};

void PrintTo(const LimiterCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameLimiterWaits : public testing::TestWithParam<LimiterCase> {};

TEST_P(FrameLimiterWaits, UntilEachFramesDeadlineAndNoLonger) {
    const LimiterCase& c = GetParam();
    FakeClock fake;
    FrameLimiter limiter(c.maxFps, fake.clock());
    ASSERT_EQ(c.work.size(), c.expectedWait.size());
    for (size_t i = 0; i < c.work.size(); ++i) {
        fake.time += c.work[i];
        const double before = fake.time;
        limiter.wait();
        EXPECT_NEAR(fake.time - before, c.expectedWait[i], kYield) << "frame " << i + 1;
        EXPECT_NEAR(limiter.lastWait(), fake.time - before, 1e-12) << "frame " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameLimiter, FrameLimiterWaits,
    testing::Values(LimiterCase{"WithoutACapNothingWaits", 0, {0.01, 0.01, 0.5}, {0.0, 0.0, 0.0}},
                    // The first frame's start is unknown: it opens the schedule without waiting.
                    LimiterCase{"ShortFramesAreStretchedToTheDeadline",
                                30,
                                {0.01, 0.01, 0.01},
                                {0.0, kPeriod30 - 0.01, kPeriod30 - 0.01}},
                    LimiterCase{"AtFiveHundredAFrameTakesTwoMilliseconds",
                                500,
                                {0.0005, 0.0005, 0.0015},
                                {0.0, 0.0015, 0.0005}},
                    LimiterCase{"AFrameThatTakesTheWholePeriodDoesNotWait",
                                30,
                                {0.01, kPeriod30, kPeriod30},
                                {0.0, 0.0, 0.0}},
                    // Late by less than a period: no wait, and the next frame's deadline stays on
                    // the schedule, so the rate holds on average.
                    LimiterCase{"AFrameLateByLessThanAPeriodKeepsTheSchedule",
                                30,
                                {0.01, 0.01, 0.05, 0.01},
                                {0.0, kPeriod30 - 0.01, 0.0, 2 * kPeriod30 - 0.05 - 0.01}},
                    LimiterCase{"AFrameThatMissedItsDeadlineByAFrameStartsANewSchedule",
                                30,
                                {0.01, 0.01, 2 * kPeriod30, 0.01},
                                {0.0, kPeriod30 - 0.01, 0.0, kPeriod30 - 0.01}},
                    LimiterCase{"AVeryLongFrameDoesNotMakeTheNextOnesShort",
                                30,
                                {0.01, 0.01, 0.5, 0.01, 0.01, 0.01},
                                {0.0, kPeriod30 - 0.01, 0.0, kPeriod30 - 0.01, kPeriod30 - 0.01,
                                 kPeriod30 - 0.01}}),
    [](const testing::TestParamInfo<LimiterCase>& info) { return info.param.name; });

TEST(FrameLimiter, ByDefaultSleepsTheWholeWaitWithoutYielding) {
    FakeClock fake;
    FrameLimiter limiter(30, fake.clock());
    limiter.wait();
    for (int i = 0; i < 10; ++i) {
        fake.time += 0.005;
        limiter.wait();
    }
    EXPECT_NEAR(fake.slept, 10 * (kPeriod30 - 0.005), 1e-9);
    EXPECT_EQ(fake.yields, 0);
}

TEST(FrameLimiter, WakingEarlySleepsThroughAllButTheLastMomentOfAWait) {
    FakeClock fake;
    FrameLimiterSettings tuning;
    tuning.wakeEarly = 0.001;
    FrameLimiter limiter(30, fake.clock(), tuning);
    limiter.wait();
    for (int i = 0; i < 10; ++i) {
        fake.time += 0.005;
        limiter.wait();
    }
    const double waited = 10 * (kPeriod30 - 0.005);
    // Each wake may overshoot its deadline by a yield, which the next frame's wait gives back.
    EXPECT_NEAR(fake.slept, waited - 10 * tuning.wakeEarly, 10 * kYield);
    // The short wait at the end yields in small steps; it never takes more than its share.
    EXPECT_LE(fake.yields * kYield, 10 * (tuning.wakeEarly + kYield));
}

TEST(FrameLimiter, ANewCapStartsANewScheduleFromTheNextFrame) {
    FakeClock fake;
    FrameLimiter limiter(30, fake.clock());
    limiter.wait();
    fake.time += 0.001;
    limiter.wait();
    limiter.setMaxFps(100);
    fake.time += 0.001;
    const double before = fake.time;
    limiter.wait();
    EXPECT_EQ(fake.time, before);
    fake.time += 0.001;
    limiter.wait();
    EXPECT_NEAR(limiter.lastWait(), 0.01 - 0.001, kYield);
}

}  // namespace
