// The clocks: a steady performance counter in step with the millisecond time, and the
// manual clock that tests drive.
#include "platform/win32_base.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
protected:
    // The chosen clock outlives a test, so the system clock is put back even after a failed
    // assertion.
    void TearDown() override { UseSystemClock(); }
};

// Each call is a reading of its own, so under a stepping manual clock it also moves the time.
LONGLONG ReadCounter()
{
    LARGE_INTEGER count{};
    EXPECT_TRUE(QueryPerformanceCounter(&count));
    return count.QuadPart;
}

TEST_F(ClockTest, SystemCounterRisesSteadilyAndAgreesWithMilliseconds)
{
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // One tick is a nanosecond, which is why the tests divide by 1000000 to get milliseconds.
    ASSERT_EQ(frequency.QuadPart, 1000000000);

    LONGLONG previous = ReadCounter();
    for (int i = 0; i < 1000; ++i) {
        const LONGLONG now = ReadCounter();
        // Equal readings are allowed; only a step backwards fails.
        ASSERT_GE(now, previous);
        previous = now;
    }

    // The millisecond reading is taken between two counter readings and must lie between them. The
    // casts cut the counter to 32 bits, like timeGetTime's result.
    const LONGLONG before = ReadCounter();
    const DWORD milliseconds = timeGetTime();
    const LONGLONG after = ReadCounter();
    EXPECT_GE(milliseconds, static_cast<DWORD>(before / 1000000));
    EXPECT_LE(milliseconds, static_cast<DWORD>(after / 1000000));
}

TEST_F(ClockTest, ManualClockMovesOnlyWhenAdvanced)
{
    UseManualClock(true);
    EXPECT_EQ(ReadCounter(), 0);
    AdvanceManualClock(1500000000);
    EXPECT_EQ(ReadCounter(), 1500000000);
    EXPECT_EQ(ReadCounter(), 1500000000);
    EXPECT_EQ(timeGetTime(), 1500u);
    // The total is now 1500999999 ns, one short of the next millisecond, so rounding up would show
    // here.
    AdvanceManualClock(999999);
    EXPECT_EQ(timeGetTime(), 1500u); // whole milliseconds only
    AdvanceManualClock(1);
    EXPECT_EQ(timeGetTime(), 1501u);
}

TEST_F(ClockTest, ManualClockStepsAtEveryReading)
{
    UseManualClock(true, 250);
    // The step is added before the value is returned, so the first reading is 250 and not 0.
    EXPECT_EQ(ReadCounter(), 250);
    EXPECT_EQ(ReadCounter(), 500);
    AdvanceManualClock(1000);
    // 500 + 1000 from the advance + 250 for this reading.
    EXPECT_EQ(ReadCounter(), 1750);
}

TEST_F(ClockTest, ManualClockWithoutPerformanceCounterKeepsMilliseconds)
{
    UseManualClock(false);
    LARGE_INTEGER value{};
    value.QuadPart = 77;
    EXPECT_FALSE(QueryPerformanceFrequency(&value));
    // A failed query overwrites the old 77 with zero.
    EXPECT_EQ(value.QuadPart, 0);
    EXPECT_FALSE(QueryPerformanceCounter(&value));
    AdvanceManualClock(42000000);
    EXPECT_EQ(timeGetTime(), 42u);

    UseSystemClock();
    EXPECT_TRUE(QueryPerformanceFrequency(&value));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

} // namespace
