// Images made in memory for the texture benchmarks: photograph-like scenes (noise over
// every scale, hard-edged shapes, sensor grain) and smooth gradients, the two kinds of
// content a block compressor finds hardest to keep (detail) and easiest to band (ramps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::bench {

// Pixels are 0xAARRGGBB, top row first.
struct GeneratedImage {
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

// A photograph-like scene of size x size, different for each seed; opaque.
GeneratedImage Photograph(uint32_t size, uint32_t seed);

// Linear, radial, hue and low-contrast sky gradients of size x size; opaque.
std::vector<GeneratedImage> Gradients(uint32_t size);

// A photograph whose alpha falls off from the centre and drops to 0 in a few cut-out
// holes: translucency for DXT3 and DXT5, transparent pixels for DXT1.
GeneratedImage PhotographWithAlpha(uint32_t size, uint32_t seed);

} // namespace corvane::bench
