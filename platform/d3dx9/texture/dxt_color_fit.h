// The colour half of an S3TC block: two 5:6:5 end points and a 2-bit palette index a pixel,
// fitted to 16 pixels (0xAARRGGBB). Used by the DXT1, DXT3 and DXT5 encoders.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/dxt_color_fit.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include <cstdint>

namespace corvane::texture {

enum class ColorFitMode : uint8_t {
    // Four colours (c0 > c1): the end points and the two colours at thirds between them.
    // DXT3 and DXT5 always decode so.
    FourColors,
    // DXT1 without transparent pixels: four colours, or for a block of up to three colours
    // three (the end points and their midpoint, c0 <= c1) where that decodes closer, as it
    // does a block that was itself decoded from such a DXT1 block.
    FourOrThreeColors,
    // DXT1 with transparent pixels: three colours (the end points and their midpoint,
    // c0 <= c1), and pixels with alpha below 128 take the fourth index, transparent black.
    ThreeColorsAndTransparent,
};

// Writes the 8 bytes of the colour block for pixels. The fit keeps the squared error of
// the decoded colours small: see dxt_color_fit.cpp.
void EncodeColorBlock(const uint32_t pixels[16], ColorFitMode mode, uint8_t* block);

} // namespace corvane::texture
