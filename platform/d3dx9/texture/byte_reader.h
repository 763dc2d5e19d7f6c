// Little-endian reads at checked offsets, shared by the decoders of headered formats.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_TEXTURE_CODECS)
#error "platform/d3dx9/texture/byte_reader.h is internal to corvane_d3dx9_texture_codecs: include platform/d3dx9.h"
#endif

#include <cstddef>
#include <cstdint>

namespace corvane::texture {

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Scales a channel of `bits` bits (1 to 8) to 8 bits.
inline uint32_t Expand(uint32_t value, uint32_t bits)
{
    const uint32_t maximum = (1u << bits) - 1;
    return (value * 255 + maximum / 2) / maximum;
}

// A channel picked out by a bit mask, scaled to 8 bits; `fallback` when the mask is 0.
inline uint32_t MaskedChannel(uint32_t pixel, uint32_t mask, uint32_t fallback)
{
    if (mask == 0) {
        return fallback;
    }
    uint32_t shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    uint32_t bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) {
        ++bits;
    }
    uint32_t value = (pixel & mask) >> shift;
    if (bits > 8) {
        value >>= bits - 8;
        bits = 8;
    }
    return Expand(value, bits);
}

inline uint32_t MaskedPixel(uint32_t pixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return MaskedChannel(pixel, alpha, 255) << 24 | MaskedChannel(pixel, red, 0) << 16 |
           MaskedChannel(pixel, green, 0) << 8 | MaskedChannel(pixel, blue, 0);
}

} // namespace corvane::texture
