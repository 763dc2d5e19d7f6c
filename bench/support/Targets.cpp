// Verdict lines of the benchmarks.
#include "bench/support/Targets.h"

#include <cstdio>

namespace corvane::bench {

// Turns each figure into a finished text line and a missed flag, kept in call order until Finish
// prints them. AtMost and AtLeast decide the verdict and Add formats it, while NotMeasured stores
// its line directly with the flag clear.
void TargetReport::AtMost(const std::string& figure, double value, double limit, const char* unit)
{
    // The bound itself passes; a NaN value compares false and so counts as missed.
    Add(figure, value, "at most", limit, unit, value <= limit);
}

void TargetReport::AtLeast(const std::string& figure, double value, double floor, const char* unit)
{
    Add(figure, value, "at least", floor, unit, value >= floor);
}

void TargetReport::NotMeasured(const std::string& figure, const std::string& reason)
{
    lines.push_back({"target: " + figure + ": not measured (" + reason + ")", false});
}

void TargetReport::Add(const std::string& figure, double value, const char* relation, double bound,
                       const char* unit, bool met)
{
    char text[512];
    // Rounding affects the text alone: 1.40004 against at most 1.4 prints as 1.4, yet is missed.
    std::snprintf(text, sizeof text, "target: %s = %.4g%s (%s %.4g%s): %s", figure.c_str(), value, unit, relation,
                  bound, unit, met ? "met" : "missed");
    lines.push_back({text, !met});
}

int TargetReport::Finish() const
{
    bool anyMissed = false;
    for (const Line& line : lines) {
        std::printf("%s\n", line.text.c_str());
        anyMissed = anyMissed || line.missed;
    }
    std::fflush(stdout);
    return anyMissed ? 1 : 0;
}

} // namespace corvane::bench
