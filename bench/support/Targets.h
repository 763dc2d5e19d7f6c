// The verdict lines a benchmark prints last: one line per figure with its target and
// "met" or "missed", and an exit status that scripts/bench reads. Figures are ratios or
// amounts measured in the same run, so a loaded machine moves both sides of a ratio.
#pragma once

#include <string>
#include <vector>

namespace corvane::bench {

class TargetReport {
public:
    // value must be at most limit (a ratio, a time, an amount of memory).
    void AtMost(const std::string& figure, double value, double limit, const char* unit = "");
    // value must be at least floor.
    void AtLeast(const std::string& figure, double value, double floor, const char* unit = "");
    // A figure that could not be measured (a peer that is not installed, a file that is
    // missing): printed as "not measured" and counted neither way.
    void NotMeasured(const std::string& figure, const std::string& reason);

    // Prints the verdict lines, "target: <figure> = <value> (at most <limit>): met", and
    // returns the process exit status: 0 when every measured target is met, 1 otherwise.
    int Finish() const;

private:
    struct Line {
        std::string text;
        bool missed;
    };
    void Add(const std::string& figure, double value, const char* relation, double bound, const char* unit,
             bool met);
    std::vector<Line> lines;
};

} // namespace corvane::bench
