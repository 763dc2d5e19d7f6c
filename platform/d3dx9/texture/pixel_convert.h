// Writing A8R8G8B8 pixels into a texture level of another format.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/pixel_convert.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include "platform/d3d9.h"

#include <cstddef>
#include <cstdint>

namespace corvane::texture {

// The formats a texture can be filled in: X8R8G8B8, A8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5,
// A4R4G4B4, DXT1, DXT3, DXT5.
bool CanConvertTo(D3DFORMAT format);

// Writes width x height pixels (rows packed) to dest, rows (or rows of 4x4 blocks for
// the DXT formats) pitch bytes apart. Alpha is dropped for formats without it and
// rounded to 1 or 4 bits where the format has so few.
void ConvertPixels(D3DFORMAT format, const uint32_t* pixels, uint32_t width, uint32_t height, uint8_t* dest,
                   size_t pitch);

} // namespace corvane::texture
