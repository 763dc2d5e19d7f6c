// Timer: clock choice, the smoothed frame time and the frame-rate count.
#include "app/Timer.h"

#include <cmath>
#include <cstring>

#include "platform/win32_base.h"

Timer::Timer()
    : usesPerformanceCounter(false), secondsPerCount(0.001f), timeElapsed(0.0f), currentCount(0), lastCount(0),
      frequency(0), samples{}, sampleCount(0), frameRate(0), framesThisSecond(0), secondsThisSecond(0.0f)
{
    LARGE_INTEGER value{};
    // A counter that reports no counts per second could not measure anything.
    usesPerformanceCounter = QueryPerformanceFrequency(&value) && value.QuadPart > 0;
    frequency = value.QuadPart;
    if (usesPerformanceCounter) {
        // A frequency of 10,000,000 counts gives 0.0000001 s per count. Without the counter the
        // initial 0.001 stays, which fits the milliseconds that ReadClock then returns.
        secondsPerCount = static_cast<float>(1.0 / static_cast<double>(frequency));
    }
    // The first Tick measures from here, so its frame time includes whatever the program does
    // between construction and that call.
    lastCount = ReadClock();
}

Timer::~Timer() = default;

int64_t Timer::ReadClock() const
{
    if (usesPerformanceCounter) {
        LARGE_INTEGER value;
        QueryPerformanceCounter(&value);
        return value.QuadPart;
    }
    return static_cast<int64_t>(timeGetTime());
}

void Timer::Tick(float lock)
{
    currentCount = ReadClock();
    // The subtraction is done on 64-bit integers and only the small difference becomes a float. A
    // float keeps about 24 significant bits, so converting the raw counts first would lose short
    // frame times.
    float elapsed = static_cast<float>(currentCount - lastCount) * secondsPerCount;
    if (lock > 0.0f) {
        const float minimum = 1.0f / lock;
        while (elapsed < minimum) {
            currentCount = ReadClock();
            elapsed = static_cast<float>(currentCount - lastCount) * secondsPerCount;
        }
    }
    lastCount = currentCount;

    // A stall of a second or more beyond the mean is left out, so nothing jumps after it.
    if (std::fabs(elapsed - timeElapsed) < 1.0f) {
        // Drops the oldest sample and frees slot 0. The ranges overlap, so this has to be memmove.
        std::memmove(&samples[1], &samples[0], (MAX_SAMPLES - 1) * sizeof(samples[0]));
        samples[0] = elapsed;
        if (sampleCount < MAX_SAMPLES) {
            ++sampleCount;
        }
    }

    ++framesThisSecond;
    // Stalls left out of the samples still count here, so the rate period follows real time.
    secondsThisSecond += elapsed;
    if (secondsThisSecond > 1.0f) {
        // The frames are not divided by the period's length: 61 frames in 1.01 s are reported as
        // 61.
        frameRate = static_cast<int32_t>(framesThisSecond);
        framesThisSecond = 0;
        secondsThisSecond = 0.0f;
    }

    timeElapsed = 0.0f;
    if (sampleCount > 0) {
        for (uint32_t i = 0; i < sampleCount; ++i) {
            timeElapsed += samples[i];
        }
        timeElapsed /= static_cast<float>(sampleCount);
    }
}

int32_t Timer::GetFrameRate(char* buffer) const
{
    if (buffer) {
        _itoa(frameRate, buffer, 10);
        std::strcat(buffer, " FPS");
    }
    return frameRate;
}

float Timer::GetTimeElapsed() const { return timeElapsed; }
