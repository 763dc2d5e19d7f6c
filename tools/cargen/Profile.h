// A smooth curve through key points (monotone cubic interpolation, so the curve never
// overshoots its keys): the side and plan outlines of generated shapes.
#pragma once

#include <utility>
#include <vector>

class Profile {
public:
    // Keys as (position, value), in increasing position.
    explicit Profile(std::vector<std::pair<double, double>> keys);
    // Clamped to the first and last key outside their range.
    double operator()(double position) const;

private:
    std::vector<std::pair<double, double>> keys;
    std::vector<double> slopes;
};
