// Pixels of the car's textures, drawn from simple shapes and a fixed-seed noise.
#include "tools/cargen/CarTextures.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double PI = 3.14159265358979323846;

// A small linear congruential generator: the same speckle on every run.
class Noise {
public:
    double Next() // -1 .. 1
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    uint32_t state = 12345;
};

} // namespace

RgbImage CarPaintImage()
{
    RgbImage image(128, 128);
    Noise noise;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            double u = (x + 0.5) / image.width;
            double speckle = 0.03 * noise.Next();
            bool stripe = u > 0.66 && u < 0.80;
            // The door's front and rear edges, on the flanks only (u near 0).
            bool seam = u < 0.06 && (y == 51 || y == 52 || y == 86 || y == 87);
            if (seam) {
                image.Set(x, y, 0.3, 0.03, 0.02);
            } else if (stripe) {
                image.Set(x, y, 0.93 + speckle, 0.93 + speckle, 0.92 + speckle);
            } else {
                image.Set(x, y, 0.78 + speckle, 0.07 + speckle * 0.5, 0.05 + speckle * 0.5);
            }
        }
    }
    return image;
}

RgbImage CarLightsImage()
{
    RgbImage image(64, 64);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Headlight: two round lamps in a chrome housing, an amber indicator outside.
            double r1 = std::hypot(x - 10.5, y - 15.5), r2 = std::hypot(x - 22.5, y - 15.5);
            double r = std::min(r1, r2);
            if (x < 2 || x > 29 || y < 3 || y > 28) {
                image.Set(x, y, 0.25, 0.25, 0.27);
            } else if (x > 27) {
                image.Set(x, y, 1.0, 0.6, 0.1);
            } else if (r < 3) {
                image.Set(x, y, 1.0, 1.0, 1.0);
            } else if (r < 7) {
                image.Set(x, y, 0.82 - 0.04 * r, 0.88 - 0.04 * r, 0.98 - 0.03 * r);
            } else {
                image.Set(x, y, 0.55, 0.57, 0.60);
            }

            // Tail light: red bands, a white reversing lamp toward the centre line.
            int tx = 32 + x;
            if (x < 2 || x > 29 || y < 3 || y > 28) {
                image.Set(tx, y, 0.2, 0.05, 0.05);
            } else if (x < 9 && y > 17) {
                image.Set(tx, y, 0.95, 0.95, 0.95);
            } else if ((y / 4) % 2 == 0) {
                image.Set(tx, y, 0.95, 0.1, 0.08);
            } else {
                image.Set(tx, y, 0.6, 0.02, 0.02);
            }
        }
    }
    // Licence plate: white with a black border and dark blocks for its characters.
    for (int y = 32; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool border = x < 3 || x > 60 || y < 36 || y > 59;
            int column = (x - 6) % 8;
            bool character = x >= 6 && x < 58 && column < 6 && y > 41 && y < 55;
            if (border || character) {
                image.Set(x, y, 0.08, 0.08, 0.1);
            } else {
                image.Set(x, y, 0.95, 0.95, 0.9);
            }
        }
    }
    return image;
}

RgbImage CarWheelImage()
{
    RgbImage image(128, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Tread: chevron grooves eight times around the tyre, plain side walls.
            double v = (y + 0.5) / 64;
            bool wall = v < 0.15 || v > 0.85;
            bool groove = (x + std::abs(y - 32) / 2) % 8 < 2 || std::abs(y - 32) < 2;
            if (wall) {
                image.Set(x, y, 0.13, 0.13, 0.14);
            } else if (groove) {
                image.Set(x, y, 0.04, 0.04, 0.04);
            } else {
                image.Set(x, y, 0.22, 0.22, 0.23);
            }

            // Rim face: five spokes between dark openings, a hub with five bolts.
            double dx = x - 31.5, dy = y - 31.5;
            double radius = std::hypot(dx, dy) / 32;
            double angle = std::atan2(dy, dx) * 180 / PI + 360;
            double inSpoke = std::fmod(angle, 72.0);
            bool opening = radius > 0.3 && radius < 0.84 && inSpoke > 14 && inSpoke < 58;
            double boltAngle = std::fmod(angle + 36, 72.0) - 36;
            bool bolt = std::fabs(radius - 0.16) < 0.04 && std::fabs(boltAngle) < 10;
            if (radius > 1) {
                image.Set(64 + x, y, 0.2, 0.2, 0.2);
            } else if (opening) {
                image.Set(64 + x, y, 0.06, 0.06, 0.07);
            } else if (bolt) {
                image.Set(64 + x, y, 0.3, 0.3, 0.32);
            } else if (radius > 0.9) {
                image.Set(64 + x, y, 0.92, 0.92, 0.95);
            } else {
                image.Set(64 + x, y, 0.72 + 0.1 * radius, 0.73 + 0.1 * radius, 0.76 + 0.1 * radius);
            }
        }
    }
    return image;
}
