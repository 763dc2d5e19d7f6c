// Pixels of the world textures, drawn from simple shapes and a fixed-seed noise.
#include "tools/worldgen/WorldTextures.h"

#include <cmath>
#include <cstdint>

namespace {

// Draws each texture pixel by pixel: a few tests on x and y choose a base colour, and a little
// noise is added as grain. Each image function starts its own Noise with a fixed seed and draws
// from it in row order, so the pixels are the same on every run, and changing the number or order
// of draws changes the picture. HillHeight and SkyColour are shared by the sky faces to keep them
// alike.
constexpr double PI = 3.14159265358979323846;

class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    double Next() // -1 .. 1
    {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat after short periods in such a generator. The
        // remaining 24 bits divided by 2^23 give 0 to just under 2, so the result reaches -1 but
        // never 1.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    uint32_t state;
};

// Height of the hills above the horizon at t, 0..4 once around the four side faces.
double HillHeight(double t)
{
    double a = 2 * PI * t / 4;
    // The factors 3, 7 and 17 are whole numbers, so the curve at t = 4 meets its start at t = 0
    // and the last side joins the first. It never rises above 0.125.
    return 0.06 + 0.035 * std::sin(3 * a) + 0.02 * std::sin(7 * a + 1) + 0.01 * std::sin(17 * a + 2);
}

void SkyColour(double elevation, double& r, double& g, double& b) // elevation 0 horizon .. 1 zenith
{
    r = 0.75 - 0.45 * elevation;
    g = 0.85 - 0.3 * elevation;
    b = 1.0 - 0.1 * elevation;
}

} // namespace

RgbImage ShowroomFloorImage()
{
    // Two by two tiles, light and dark, with grout lines.
    RgbImage image(64, 64);
    Noise noise(7);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double grain = 0.02 * noise.Next();
            // Grout is one pixel wide at 0 and 32 only; the line at the far edge comes from the
            // next repeat. As the floor repeats every 10 units, a tile is 5 units wide.
            bool grout = x % 32 == 0 || y % 32 == 0;
            // Pixel (40, 10) lies in tile column 1, row 0; the sum is odd, so it is dark.
            bool dark = (x / 32 + y / 32) % 2 == 1;
            double level = grout ? 0.35 : dark ? 0.55 : 0.85;
            image.Set(x, y, level + grain, level + grain, level + 0.03 + grain);
        }
    }
    return image;
}

RgbImage ShowroomWallImage()
{
    // Vertical panels with a darker base strip.
    RgbImage image(64, 64);
    Noise noise(11);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double grain = 0.02 * noise.Next();
            bool seam = x % 32 < 2;
            bool base = y > 56;
            // The base is tested first, so the seams stop at the strip, which covers rows 57 to
            // 63.
            double level = base ? 0.3 : seam ? 0.55 : 0.8;
            image.Set(x, y, level + grain, level + 0.02 + grain, level + 0.06 + grain);
        }
    }
    return image;
}

RgbImage ShowroomBannerImage()
{
    // A yellow field with a red border and a red chevron pointing to the right.
    RgbImage image(128, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            bool border = x < 6 || x > 121 || y < 6 || y > 57;
            int d = std::abs(y - 32);
            // The band shifts left by one pixel for each row away from the middle: x is 65 to 87
            // at y = 32 but 39 to 61 at y = 6, which puts the tip on the right.
            bool chevron = x + d > 64 && x + d < 88;
            if (border || chevron) {
                image.Set(x, y, 0.85, 0.1, 0.08);
            } else {
                image.Set(x, y, 1.0, 0.85, 0.2);
            }
        }
    }
    return image;
}

RgbImage SkySideImage(int side)
{
    RgbImage image(128, 128);
    // A separate seed for each side keeps the same grain from showing up on all four.
    Noise noise(static_cast<uint32_t>(100 + side));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            double u = (x + 0.5) / 128, v = (y + 0.5) / 128;
            double above = 0.5 - v; // height above the horizon, the face spanning -0.5 .. 0.5
            double grain = 0.015 * noise.Next();
            // side + u runs on from one face to the next, so the hill line continues across the
            // edges; side must be 0 to 3 for the circle to close.
            if (above > HillHeight(side + u)) {
                double r, g, b;
                SkyColour(std::min(1.0, above * 2), r, g, b);
                image.Set(x, y, r + grain, g + grain, b + grain);
            } else if (above > 0) {
                image.Set(x, y, 0.3 + grain, 0.45 + grain, 0.35 + grain);
            } else {
                // The same base colour as SkyBottomImage, so the ground goes on below the side
                // faces.
                image.Set(x, y, 0.25 + grain, 0.4 + grain, 0.2 + grain);
            }
        }
    }
    return image;
}

RgbImage SkyTopImage()
{
    RgbImage image(128, 128);
    Noise noise(200);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            double dx = (x + 0.5) / 64 - 1, dy = (y + 0.5) / 64 - 1;
            // Elevation 0.5 at the edges of the face (45 degrees) to 1 at the zenith.
            double elevation = 1 - 0.5 * std::max(std::fabs(dx), std::fabs(dy));
            double r, g, b;
            SkyColour(elevation, r, g, b);
            double grain = 0.015 * noise.Next();
            image.Set(x, y, r + grain, g + grain, b + grain);
        }
    }
    return image;
}

RgbImage SkyBottomImage()
{
    RgbImage image(64, 64);
    Noise noise(300);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double grain = 0.03 * noise.Next();
            image.Set(x, y, 0.25 + grain, 0.4 + grain, 0.2 + grain);
        }
    }
    return image;
}

RgbImage TerrainGrassImage()
{
    RgbImage image(64, 64);
    Noise noise(400);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double grain = 0.08 * noise.Next();
            // Red and blue get half the grain, so the blades vary mostly in green, from 0.47 to
            // 0.63.
            image.Set(x, y, 0.25 + grain * 0.5, 0.55 + grain, 0.2 + grain * 0.5);
        }
    }
    return image;
}

RgbImage TerrainDirtImage()
{
    RgbImage image(64, 64);
    Noise noise(500);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double grain = 0.08 * noise.Next();
            // A second draw for each pixel, independent of the grain. Values above 0.96 are the
            // top 2 percent of the range -1 to 1, about 80 pebbles among 4096 pixels.
            bool pebble = noise.Next() > 0.96;
            double level = pebble ? 0.75 : 0.5;
            image.Set(x, y, level + grain, level * 0.8 + grain, level * 0.55 + grain);
        }
    }
    return image;
}
