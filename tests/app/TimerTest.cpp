// The frame timer on a manual clock: which frame times enter the mean, the 50-sample
// window, the frame-rate periods and text, the millisecond fallback and the frame lock.
#include "app/Timer.h"

#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

constexpr int64_t kMillisecond = 1000000; // nanoseconds
// Absolute and in seconds for frame times, so a frame or a mean may be off by one microsecond.
constexpr float kTolerance = 1e-6f;

class TimerTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so each test installs its own and TearDown puts
    // the system clock back. A fresh manual clock reads zero, which the exact counts in
    // PerformanceCounterIsPreferred rely on.
    void SetUp() override { UseManualClock(true); }
    void TearDown() override { UseSystemClock(); }

    // One frame of the given length, in milliseconds.
    static void Frame(Timer& timer, double milliseconds)
    {
        // The clock moves before Tick reads it, so this advance is the length Tick measures. The
        // cast drops fractions of a nanosecond: 0.5 ms becomes 500000.
        AdvanceManualClock(static_cast<int64_t>(milliseconds * kMillisecond));
        timer.Tick(0.0f);
    }
};

TEST_F(TimerTest, FrameTimesWithinASecondOfTheMeanAreAveraged)
{
    struct Case {
        const char* name;
        std::initializer_list<double> frames; // milliseconds
        float mean;                           // seconds
        uint32_t samples;
    };
    // A frame enters the mean only if it differs from the current mean by less than one second,
    // and the mean starts at 0. For {10, 800, 1300} the mean after two frames is 405 ms, and 1300
    // is 895 ms away, so it counts: 2110 / 3 = 703.3 ms. For {10, 10, 1200, ...} the gap stays
    // 1190 ms.
    const Case cases[] = {
        {"start-up of a second or more is left out", {1500}, 0.0f, 0},
        {"start-up of exactly one second is left out", {1000}, 0.0f, 0},
        {"a start-up just under a second counts", {999}, 0.999f, 1},
        {"steady frames", {10, 20, 30}, 0.02f, 3},
        {"one long frame keeps the mean", {10, 10, 10, 1500, 20}, 0.0125f, 4},
        {"long frames are never taken in", {10, 10, 1200, 1200, 1200}, 0.01f, 2},
        {"frames within a second of the risen mean are taken in", {10, 800, 1300}, 0.7033333f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so the clock is restarted here, before the Timer
        // takes its first reading from it.
        UseManualClock(true);
        Timer timer;
        for (double frame : c.frames) {
            Frame(timer, frame);
        }
        EXPECT_NEAR(timer.GetTimeElapsed(), c.mean, kTolerance);
        EXPECT_EQ(timer.sampleCount, c.samples);
    }
}

TEST_F(TimerTest, MeanCoversTheLatestFiftyFrames)
{
    Timer timer;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame(timer, frame);
    }
    EXPECT_EQ(timer.sampleCount, 50u);
    // Frames of 11 to 60 ms.
    EXPECT_NEAR(timer.GetTimeElapsed(), 0.0355f, kTolerance);
    // The newest frame sits at index 0 and the oldest kept one at index 49; the frames of 1 to 10
    // ms have dropped out.
    EXPECT_NEAR(timer.samples[0], 0.060f, kTolerance);
    EXPECT_NEAR(timer.samples[49], 0.011f, kTolerance);
}

TEST_F(TimerTest, PeriodEndsWhenAccumulatedTimeIsStrictlyAboveOneSecond)
{
    Timer timer;
    EXPECT_EQ(timer.GetFrameRate(), 0);
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(timer, 250);
    }
    EXPECT_EQ(timer.GetFrameRate(), 0); // exactly 1.0 s so far
    Frame(timer, 250);
    // The rate is the count of frames in the period, not a quotient: five frames over 1.25 s read
    // 5, not 4.
    EXPECT_EQ(timer.GetFrameRate(), 5);
    // Both counters restart at zero; the 0.25 s beyond the second is not carried over.
    EXPECT_EQ(timer.framesThisSecond, 0u);
    EXPECT_EQ(timer.secondsThisSecond, 0.0f);

    // A stall that is not sampled still counts toward the period.
    Frame(timer, 100);
    Frame(timer, 1500);
    EXPECT_EQ(timer.GetFrameRate(), 2);
}

TEST_F(TimerTest, SteadyHundredFramesPerSecondReadsHundredOrHundredOne)
{
    Timer timer;
    for (int frame = 1; frame <= 99; ++frame) {
        Frame(timer, 10);
    }
    EXPECT_EQ(timer.GetFrameRate(), 0);
    // The hundredth frame brings the sum to about 1.0 s, and float rounding decides whether that
    // is already above it. The period thus ends at frame 100 or 101, and the frames left over
    // cannot end another one.
    for (int frame = 0; frame < 3; ++frame) {
        Frame(timer, 10);
    }
    EXPECT_GE(timer.GetFrameRate(), 100);
    EXPECT_LE(timer.GetFrameRate(), 101);
}

TEST_F(TimerTest, FrameRateTextIsTheNumberAndFps)
{
    struct Case {
        int frames; // frames in the first period
        const char* text;
    };
    const Case cases[] = {{0, "0 FPS"}, {60, "60 FPS"}, {1, "1 FPS"}, {1000, "1000 FPS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UseManualClock(true);
        Timer timer;
        if (c.frames > 0) {
            for (int frame = 1; frame < c.frames; ++frame) {
                // Even 999 of these add up to only 499.5 ms, so the period cannot end before the
                // long last frame.
                Frame(timer, 0.5);
            }
            Frame(timer, 1001); // ends the period
        }
        char buffer[32];
        // The filler shows how far the text reaches: the byte after its terminator must still be
        // '#'.
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(timer.GetFrameRate(buffer), c.frames);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[std::strlen(c.text) + 1], '#');
    }
}

TEST_F(TimerTest, MillisecondClockMeasuresWholeMilliseconds)
{
    // False takes the performance counter away, which makes the Timer fall back to milliseconds.
    UseManualClock(false);
    Timer timer;
    EXPECT_FALSE(timer.usesPerformanceCounter);
    EXPECT_FLOAT_EQ(timer.secondsPerCount, 0.001f);
    AdvanceManualClock(kMillisecond * 3 / 2);
    timer.Tick(0.0f);
    EXPECT_NEAR(timer.samples[0], 0.001f, kTolerance);
    AdvanceManualClock(kMillisecond * 4 / 10); // now at 1.9 ms: still the same millisecond
    timer.Tick(0.0f);
    // A frame of zero length is still a sample, so the mean halves to 0.5 ms.
    EXPECT_EQ(timer.samples[0], 0.0f);
    EXPECT_EQ(timer.sampleCount, 2u);
    EXPECT_NEAR(timer.GetTimeElapsed(), 0.0005f, kTolerance);
}

TEST_F(TimerTest, PerformanceCounterIsPreferred)
{
    Timer timer;
    EXPECT_TRUE(timer.usesPerformanceCounter);
    EXPECT_EQ(timer.frequency, 1000000000);
    EXPECT_FLOAT_EQ(timer.secondsPerCount, 1e-9f);
    AdvanceManualClock(1234);
    timer.Tick(0.0f);
    EXPECT_EQ(timer.currentCount, 1234);
    EXPECT_EQ(timer.lastCount, 1234);
    // kTolerance would be nearly as large as the value itself, hence the tighter bound.
    EXPECT_NEAR(timer.GetTimeElapsed(), 1.234e-6f, 1e-10f);
}

TEST_F(TimerTest, FrameLockWaitsForTheMinimumFrameTime)
{
    struct Case {
        float lock;
        float elapsed; // seconds, with the clock moving 1 ms at every reading
    };
    // A lock of 100 asks for at least 10 ms. At 400 the minimum is 2.5 ms, which readings 1 ms
    // apart first reach at 3 ms. Zero and negative locks do not wait, so one reading of 1 ms is
    // the whole frame.
    const Case cases[] = {{100.0f, 0.010f}, {0.0f, 0.001f}, {-5.0f, 0.001f}, {400.0f, 0.003f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        UseManualClock(true, kMillisecond);
        Timer timer; // its first reading is at 1 ms
        timer.Tick(c.lock);
        EXPECT_NEAR(timer.samples[0], c.elapsed, kTolerance);
    }
}

} // namespace
