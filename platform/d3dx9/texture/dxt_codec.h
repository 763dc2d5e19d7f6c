// S3TC block compression (DXT1, DXT3, DXT5): 4x4 pixel blocks of 8 or 16 bytes.
// Pixels are 0xAARRGGBB.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/dxt_codec.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <cstdint>

namespace corvane::texture {

enum class DxtKind : uint8_t { Dxt1, Dxt3, Dxt5 };

inline size_t DxtBlockBytes(DxtKind kind) { return kind == DxtKind::Dxt1 ? 8 : 16; }

// Decodes one block into a 4x4 array of pixels, row by row.
void DecodeDxtBlock(DxtKind kind, const uint8_t* block, uint32_t pixels[16]);

// Encodes a 4x4 array of pixels. The colour end points are fitted to keep the decoded
// colours' squared error small (dxt_color_fit.h); DXT1 uses its transparent mode where a
// pixel's alpha is below 128, DXT3 stores 4-bit alpha, DXT5 interpolates alpha between its
// extremes (or, where closer, between the extremes other than 0 and 255).
void EncodeDxtBlock(DxtKind kind, const uint32_t pixels[16], uint8_t* block);

// Whole images: width and height in pixels, blocks row by row, rowPitch bytes apart.
// Edge blocks of sizes that are not multiples of 4 repeat the last row and column.
void DecodeDxtImage(DxtKind kind, const uint8_t* blocks, size_t rowPitch, uint32_t width, uint32_t height,
                    uint32_t* pixels);
void EncodeDxtImage(DxtKind kind, const uint32_t* pixels, uint32_t width, uint32_t height, uint8_t* blocks,
                    size_t rowPitch);

} // namespace corvane::texture
