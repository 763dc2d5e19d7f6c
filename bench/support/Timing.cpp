// Median timings of the benchmarks.
#include "bench/support/Timing.h"

#include <algorithm>
#include <chrono>

namespace corvane::bench {

// Reduces repeated steady-clock timings to their median, so one slow run barely moves the figure.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Seven values give index 3, four give index 2.
    return values[values.size() / 2];
}

double MedianSeconds(int runs, const std::function<bool()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            // One failed run discards the times already taken; no real duration is negative.
            return -1.0;
        }
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(std::move(times));
}

} // namespace corvane::bench
