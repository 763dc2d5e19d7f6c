// Monotone cubic Hermite interpolation (Fritsch and Carlson, "Monotone piecewise cubic
// interpolation", 1980).
#include "tools/cargen/Profile.h"

#include <cmath>
#include <stdexcept>

// Computes a slope for each key once, in the constructor, and evaluates the cubic between two
// neighbouring keys on each call. Keys and slopes run in parallel, and a call changes neither.
Profile::Profile(std::vector<std::pair<double, double>> keyPoints) : keys(std::move(keyPoints))
{
    if (keys.size() < 2) {
        throw std::invalid_argument("a profile needs two keys");
    }
    size_t n = keys.size();
    std::vector<double> secants(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        double width = keys[i + 1].first - keys[i].first;
        if (width <= 0) {
            throw std::invalid_argument("profile keys must increase");
        }
        secants[i] = (keys[i + 1].second - keys[i].second) / width;
    }
    slopes.resize(n);
    slopes[0] = secants[0];
    slopes[n - 1] = secants[n - 2];
    for (size_t i = 1; i + 1 < n; ++i) {
        // A key where the curve turns or goes flat gets slope 0, so the peak stays at the key
        // itself.
        slopes[i] = secants[i - 1] * secants[i] <= 0 ? 0 : (secants[i - 1] + secants[i]) / 2;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (secants[i] == 0) {
            slopes[i] = slopes[i + 1] = 0;
            continue;
        }
        double a = slopes[i] / secants[i];
        double b = slopes[i + 1] / secants[i];
        double sum = a * a + b * b;
        // Keys (0,0), (1,1), (2,9) give secants 1 and 8 and slopes 1, 4.5, 8. In the first
        // interval a = 1 and b = 4.5, so sum = 21.25 and the slopes shrink to about 0.65 and 2.93.
        // The next interval starts from the reduced slope.
        if (sum > 9) {
            double t = 3 / std::sqrt(sum);
            slopes[i] = t * a * secants[i];
            slopes[i + 1] = t * b * secants[i];
        }
    }
}

double Profile::operator()(double position) const
{
    if (position <= keys.front().first) {
        return keys.front().second;
    }
    if (position >= keys.back().first) {
        return keys.back().second;
    }
    size_t i = 0;
    // Stops in range, as the position is below the last key here.
    while (position > keys[i + 1].first) {
        ++i;
    }
    double width = keys[i + 1].first - keys[i].first;
    double t = (position - keys[i].first) / width;
    double t2 = t * t;
    double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * keys[i].second + (t3 - 2 * t2 + t) * width * slopes[i] +
           (-2 * t3 + 3 * t2) * keys[i + 1].second + (t3 - t2) * width * slopes[i + 1];
}
