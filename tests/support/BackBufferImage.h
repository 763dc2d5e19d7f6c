// Reading what a device drew: its back buffer as 0xRRGGBB pixels (rows from the top), and
// those pixels kept as a PNG file for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9.h"

namespace corvane::testing {

struct BackBufferImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

// The back buffer (X8R8G8B8 or A8R8G8B8) of the device; empty on failure.
BackBufferImage ReadBackBuffer(IDirect3DDevice9* device);

// Writes the image as a PNG file, making its folder; false when it cannot be written.
bool WritePngArtifact(const BackBufferImage& image, const std::string& path);

} // namespace corvane::testing
