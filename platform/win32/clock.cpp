// Both clocks read std::chrono::steady_clock in nanoseconds, or the manual time of tests.
#include "platform/win32/clock.h"

#include <atomic>
#include <chrono>

namespace {

constexpr LONGLONG kCountsPerSecond = 1000000000; // the counter counts nanoseconds

// These are atomics so that readings and clock changes may come from different threads.
std::atomic<bool> manualClock{false};
std::atomic<bool> manualHasPerformanceCounter{true};
std::atomic<int64_t> manualNanoseconds{0};
std::atomic<int64_t> manualStep{0};

int64_t ReadNanoseconds()
{
    if (manualClock) {
        // fetch_add returns the value before the addition, so the step is added again to return
        // the time after this reading: with a step of 5 from 0, the first two readings give 5 and
        // 10.
        return manualNanoseconds.fetch_add(manualStep) + manualStep;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool HasPerformanceCounter() { return !manualClock || manualHasPerformanceCounter; }

} // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency) {
        return FALSE;
    }
    frequency->QuadPart = HasPerformanceCounter() ? kCountsPerSecond : 0;
    return HasPerformanceCounter() ? TRUE : FALSE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (!count || !HasPerformanceCounter()) {
        return FALSE;
    }
    count->QuadPart = ReadNanoseconds();
    return TRUE;
}

// The cast to DWORD keeps the low 32 bits, so 4,294,967,296 ms reads as 0; unsigned subtraction of
// two readings still gives the right interval across one wrap.
DWORD timeGetTime() { return static_cast<DWORD>(static_cast<uint64_t>(ReadNanoseconds() / 1000000)); }

void UseManualClock(bool hasPerformanceCounter, int64_t nanosecondsPerReading)
{
    manualHasPerformanceCounter = hasPerformanceCounter;
    manualNanoseconds = 0;
    manualStep = nanosecondsPerReading;
    // Set last, so a reader that sees the switch from the system clock also finds the new start
    // time and step.
    manualClock = true;
}

void AdvanceManualClock(int64_t nanoseconds) { manualNanoseconds += nanoseconds; }

void UseSystemClock() { manualClock = false; }
