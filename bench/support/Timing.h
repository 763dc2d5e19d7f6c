// Medians of repeated timings: the figure the benchmarks print, steady under a loaded machine.
#pragma once

#include <functional>
#include <vector>

namespace corvane::bench {

// The middle value (the upper one of an even count); values must not be empty.
double Median(std::vector<double> values);

// Runs work runs times and gives the median wall time of one run in seconds, or -1 as soon
// as a run reports failure.
double MedianSeconds(int runs, const std::function<bool()>& work);

} // namespace corvane::bench
