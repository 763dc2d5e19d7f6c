// The Win32 clocks: the performance counter (a steady monotonic count with a fixed number
// of counts per second) and timeGetTime (milliseconds, wrapping at 2^32). Tests can replace
// both by a manual clock that only moves when they advance it.
#pragma once

#if !defined(CORVANE_WIN32_BASE_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32_BASE)
#error "platform/win32/clock.h is part of platform/win32_base.h: include that or platform/win32.h"
#endif

#include "platform/win32/types.h"

// Counts per second of the performance counter; TRUE when the machine has one. The manual
// clock without a performance counter answers FALSE and writes 0.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Current performance-counter reading; never decreases. FALSE for a null argument or when
// there is no performance counter.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

// Milliseconds of the same monotonic time, truncated to 32 bits.
DWORD timeGetTime();

// Switches both clocks to a manual time that starts at 0 and moves only by
// AdvanceManualClock, plus nanosecondsPerReading at every reading of either clock (so a
// loop that waits on the clock ends). The manual performance counter counts nanoseconds.
void UseManualClock(bool hasPerformanceCounter, int64_t nanosecondsPerReading = 0);
void AdvanceManualClock(int64_t nanoseconds);

// Back to the machine's steady clock.
void UseSystemClock();
