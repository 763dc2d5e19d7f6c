// Box filtering: scaling an image to another size, and the 2x2 halving that makes each
// mip level from the one above.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/image_resize.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include "platform/d3dx9/texture/image.h"

#include <cstdint>

namespace corvane::texture {

// Scales width x height pixels to targetWidth x targetHeight; each target pixel is the
// area-weighted average of the source pixels its footprint covers (so enlarging blends
// neighbours and shrinking averages whole boxes).
void ResizeBox(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t targetWidth, uint32_t targetHeight,
               PixelBuffer& out);

// The next mip level: max(1, width / 2) x max(1, height / 2), each pixel the average of
// the 2x2 (or 2x1 where one side is already 1) block above it, rounded (sum + 2) / 4; an odd
// last row or column has no share. out must hold the next level's pixels (rows packed) and
// is written whole.
void HalveBox(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* out);
void HalveBox(const uint32_t* pixels, uint32_t width, uint32_t height, PixelBuffer& out);

// HalveBox without vector instructions: what it does where the compiler has no SSE2, built
// everywhere so that both give the same result under the same test.
void HalveBoxPlain(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* out);

// Levels of a full chain down to 1 x 1.
uint32_t FullMipCount(uint32_t width, uint32_t height);

} // namespace corvane::texture
