// The frame timer: the time between frames, smoothed over up to 50 recent frames, and the
// frame rate counted over periods of a little more than one second. Runs on the
// performance counter, or on the millisecond system time where there is none.
#pragma once

#include <cstdint>

class Timer {
public:
    static constexpr uint32_t MAX_SAMPLES = 50;

    // Picks the clock and takes the first reading.
    Timer();
    virtual ~Timer();

    // Measures one frame. With lock > 0 it waits (spinning) until 1 / lock seconds have
    // passed since the previous tick; 0 or less: no wait.
    void Tick(float lock);
    // frameRate; when buffer is given, also writes it as "<rate> FPS". The buffer must hold
    // the digits of a 32-bit integer, four more characters and the terminator.
    int32_t GetFrameRate(char* buffer = nullptr) const;
    // The smoothed frame time in seconds.
    float GetTimeElapsed() const;

    bool usesPerformanceCounter;
    float secondsPerCount;
    float timeElapsed; // mean of the kept samples; 0 when there is none
    int64_t currentCount;
    int64_t lastCount;
    int64_t frequency;
    float samples[MAX_SAMPLES]; // frame times in seconds, newest first
    uint32_t sampleCount;
    int32_t frameRate;
    uint32_t framesThisSecond;
    float secondsThisSecond;

private:
    int64_t ReadClock() const;
};
