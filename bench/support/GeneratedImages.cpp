// Photograph-like scenes from layered value noise, and gradients.
#include "bench/support/GeneratedImages.h"

#include <algorithm>
#include <cmath>

namespace corvane::bench {
namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps modulo 2^32, and the result depends on the arguments alone, so the
    // same size and seed give the same picture in each run.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smoothly interpolated lattice noise in [0, 1] with cells `cell` pixels wide.
double ValueNoise(double x, double y, double cell, uint32_t seed)
{
    const double fx = x / cell, fy = y / cell;
    const double ix = std::floor(fx), iy = std::floor(fy);
    const double tx = fx - ix, ty = fy - iy;
    // The curve is flat at both ends, so cells join without creases. With x = 10 and cell = 8, fx
    // is 1.25, tx 0.25 and sx 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const auto at = [&](double dx, double dy) {
        // Drops the low 8 bits and divides by 2^24, giving a corner value from 0 to just below 1.
        return (Hash(static_cast<uint32_t>(ix + dx), static_cast<uint32_t>(iy + dy), seed) >> 8) / 16777216.0;
    };
    const double top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Noise over every scale from `largest` pixels down to 2, amplitudes halving with scale
// (the 1/f spectrum of natural images); about [0, 1].
double Fractal(double x, double y, double largest, uint32_t seed)
{
    double sum = 0, weight = 0, amplitude = 1;
    // Moving the seed on gives each scale its own lattice. For largest = 8 the cells are 8, 4 and
    // 2 with weights 1, 0.55 and 0.3025, and dividing by their sum, 1.8525, keeps the range.
    // largest must be at least 2: below that no cell is summed and the result is 0/0.
    for (double cell = largest; cell >= 2; cell /= 2, amplitude *= 0.55, ++seed) {
        sum += amplitude * ValueNoise(x, y, cell, seed);
        weight += amplitude;
    }
    return sum / weight;
}

uint32_t Pack(double r, double g, double b, double a = 255)
{
    // Adding 0.5 makes the truncating cast round to nearest (99.6 gives 100). The clamp comes
    // before the cast because callers pass sums below 0 or above 255.
    const auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

} // namespace

GeneratedImage Photograph(uint32_t size, uint32_t seed)
{
    GeneratedImage image{"photograph " + std::to_string(seed), size, size, {}};
    image.pixels.reserve(static_cast<size_t>(size) * size);
    // Feature sizes are given for 512 pixels and grow with the image: a disc radius of 20 to 110
    // becomes 40 to 220 at size 1024.
    const double scale = size / 512.0;
    // A few hard-edged discs, lit from one side, over the noise ground.
    struct Disc {
        double x, y, radius, r, g, b;
    };
    std::vector<Disc> discs;
    for (uint32_t i = 0; i < 6; ++i) {
        // k selects the property and i the disc, so each property has its own repeatable number.
        const auto unit = [&](uint32_t k) { return (Hash(i, k, seed) >> 8) / 16777216.0; };
        discs.push_back({unit(1) * size, unit(2) * size, (20 + unit(3) * 90) * scale, 40 + unit(4) * 200,
                         40 + unit(5) * 200, 40 + unit(6) * 200});
    }
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const double light = Fractal(x, y, 128 * scale, seed);
            const double warm = Fractal(x, y, 256 * scale, seed + 100);
            double r = 30 + 200 * light * (0.6 + 0.6 * warm);
            double g = 30 + 190 * light;
            double b = 40 + 180 * light * (1.2 - 0.6 * warm);
            // There is no early exit, so where discs overlap the last one in the list sets the
            // colour.
            for (const Disc& disc : discs) {
                const double dx = x - disc.x, dy = y - disc.y;
                const double distance = std::sqrt(dx * dx + dy * dy);
                if (distance < disc.radius) {
                    // The factor is 1 at the centre, about 1.32 at the upper left rim and about
                    // 0.68 at the lower right.
                    const double shade = 0.55 + 0.45 * (1 - (dx + dy) / (2 * disc.radius));
                    const double grain = Fractal(x, y, 8 * scale, seed + 7 + static_cast<uint32_t>(disc.r));
                    r = disc.r * shade * (0.85 + 0.3 * grain);
                    g = disc.g * shade * (0.85 + 0.3 * grain);
                    b = disc.b * shade * (0.85 + 0.3 * grain);
                }
            }
            // One offset between -3 and 3 goes to all three channels, so it shifts brightness
            // rather than hue, on discs and ground alike.
            const double noise = ((Hash(x, y, seed + 999) >> 24) / 255.0 - 0.5) * 6;
            image.pixels.push_back(Pack(r + noise, g + noise, b + noise));
        }
    }
    return image;
}

std::vector<GeneratedImage> Gradients(uint32_t size)
{
    std::vector<GeneratedImage> images;
    const auto make = [&](const char* name, auto colour) {
        GeneratedImage image{name, size, size, {}};
        image.pixels.reserve(static_cast<size_t>(size) * size);
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                image.pixels.push_back(
                    colour(static_cast<double>(x) / (size - 1), static_cast<double>(y) / (size - 1)));
            }
        }
        images.push_back(std::move(image));
    };
    make("linear gradient",
         [](double u, double v) { return Pack(20 + 230 * u, 40 + 140 * u + 40 * v, 120 - 60 * u + 20 * v); });
    make("radial gradient", [](double u, double v) {
        const double d = std::min(1.0, std::hypot(u - 0.4, v - 0.6) * 1.4);
        return Pack(250 - 200 * d, 220 - 120 * d, 60 + 150 * d);
    });
    make("hue sweep", [](double u, double v) {
        const double hue = u * 6;
        // A trapezoid over the six-unit hue circle: 1 within one unit of 0, 0 between 2 and 4,
        // sloping between. At u = 0 the offsets 0, 4 and 2 give pure red; at u = 1/3 hue is 2 and
        // only green is 1. fmod brings u = 1 back to red.
        const auto wave = [&](double offset) {
            const double h = std::fmod(hue + offset, 6.0);
            return std::clamp(std::fabs(h - 3) - 1, 0.0, 1.0);
        };
        const double brightness = 0.25 + 0.75 * v;
        return Pack(255 * brightness * wave(0), 255 * brightness * wave(4), 255 * brightness * wave(2));
    });
    make("sky gradient", [](double u, double v) { return Pack(90 + 70 * v + 6 * u, 140 + 55 * v, 210 + 30 * v); });
    return images;
}

GeneratedImage PhotographWithAlpha(uint32_t size, uint32_t seed)
{
    GeneratedImage image = Photograph(size, seed);
    image.name = "photograph " + std::to_string(seed) + " with alpha";
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const double dx = x / (size - 1.0) - 0.5, dy = y / (size - 1.0) - 0.5;
            // Opaque out to about 0.11 from the centre, then falling to 0 at about 0.67, so the
            // corners (0.71) are fully transparent and the middle of a side gets 76.
            double alpha = 255 * std::clamp(1.2 - 1.8 * std::hypot(dx, dy), 0.0, 1.0);
            if (Fractal(x, y, size / 8.0, seed + 55) > 0.62) {
                alpha = 0; // holes with ragged edges
            }
            uint32_t& pixel = image.pixels[static_cast<size_t>(y) * size + x];
            // The old alpha of 255 must be masked off first, or the OR would leave it at 255.
            // Colour stays as it was even where alpha is 0.
            pixel = (pixel & 0xFFFFFFu) | static_cast<uint32_t>(alpha) << 24;
        }
    }
    return image;
}

} // namespace corvane::bench
