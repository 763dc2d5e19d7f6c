// Per-format writers; the DXT formats go through the block encoder.
#include "platform/d3dx9/texture/pixel_convert.h"

#include "platform/d3dx9/texture/dxt_codec.h"

#include <cstring>

namespace corvane::texture {
namespace {

// value (0..255) rounded to `bits` bits.
uint32_t Reduce(uint32_t value, uint32_t bits)
{
    // The largest value the field can hold, 31 for 5 bits and 63 for 6; To16 calls this for alpha
    // only when the format gives alpha at least one bit.
    const uint32_t maximum = (1u << bits) - 1;
    // Adding 127 before the division rounds to the nearest step instead of down. For 5 bits, 128
    // gives (3968 + 127) / 255 = 16, and 255 gives exactly 31, so no input overflows its field.
    return (value * maximum + 127) / 255;
}

// Packs one A8R8G8B8 pixel with blue in the lowest bits, then green, red and alpha, so the bit
// counts alone fix the layout. Opaque red, 0xFFFF0000, becomes 31 << 11 = 0xF800 in 5-6-5.
uint16_t To16(uint32_t p, uint32_t alphaBits, uint32_t redBits, uint32_t greenBits, uint32_t blueBits)
{
    // With no alpha bits, 5-5-5 still has a spare top bit, which is written as 1; 5-6-5 fills all
    // sixteen, so alpha must be 0. One-bit alpha turns on from 128: (128 + 127) / 255 = 1, while
    // 127 gives 0.
    const uint32_t a = alphaBits ? Reduce(p >> 24, alphaBits) : (redBits == 5 && greenBits == 5 ? 1 : 0);
    const uint32_t r = Reduce((p >> 16) & 255, redBits);
    const uint32_t g = Reduce((p >> 8) & 255, greenBits);
    const uint32_t b = Reduce(p & 255, blueBits);
    return static_cast<uint16_t>(a << (redBits + greenBits + blueBits) | r << (greenBits + blueBits) | g << blueBits |
                                 b);
}

template <typename Convert>
void WriteRows16(const uint32_t* pixels, uint32_t width, uint32_t height, uint8_t* dest, size_t pitch, Convert convert)
{
    for (uint32_t y = 0; y < height; ++y) {
        // The pitch counts bytes, so the row address is worked out before the cast; source rows
        // have no gap between them.
        uint16_t* row = reinterpret_cast<uint16_t*>(dest + y * pitch);
        const uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            row[x] = convert(src[x]);
        }
    }
}

} // namespace

// Keep this list equal to the cases of ConvertPixels: a format accepted here but not handled there
// would leave the level unwritten without an error.
bool CanConvertTo(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

void ConvertPixels(D3DFORMAT format, const uint32_t* pixels, uint32_t width, uint32_t height, uint8_t* dest,
                   size_t pitch)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        for (uint32_t y = 0; y < height; ++y) {
            // Copied row by row because the pitch may be larger than width * 4; bytes between rows
            // are left as they were.
            std::memcpy(dest + y * pitch, pixels + static_cast<size_t>(y) * width, width * 4u);
        }
        break;
    case D3DFMT_X8R8G8B8:
        for (uint32_t y = 0; y < height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(dest + y * pitch);
            const uint32_t* src = pixels + static_cast<size_t>(y) * width;
            for (uint32_t x = 0; x < width; ++x) {
                // The unused byte is set to 255, as ConvertAndHalveRows does for stored rows, so
                // both paths fill a level alike.
                row[x] = src[x] | 0xFF000000u;
            }
        }
        break;
    case D3DFMT_R5G6B5:
        WriteRows16(pixels, width, height, dest, pitch, [](uint32_t p) { return To16(p, 0, 5, 6, 5); });
        break;
    case D3DFMT_X1R5G5B5:
        WriteRows16(pixels, width, height, dest, pitch, [](uint32_t p) { return To16(p, 0, 5, 5, 5); });
        break;
    case D3DFMT_A1R5G5B5:
        WriteRows16(pixels, width, height, dest, pitch, [](uint32_t p) { return To16(p, 1, 5, 5, 5); });
        break;
    case D3DFMT_A4R4G4B4:
        WriteRows16(pixels, width, height, dest, pitch, [](uint32_t p) { return To16(p, 4, 4, 4, 4); });
        break;
    case D3DFMT_DXT1:
        EncodeDxtImage(DxtKind::Dxt1, pixels, width, height, dest, pitch);
        break;
    case D3DFMT_DXT3:
        EncodeDxtImage(DxtKind::Dxt3, pixels, width, height, dest, pitch);
        break;
    case D3DFMT_DXT5:
        EncodeDxtImage(DxtKind::Dxt5, pixels, width, height, dest, pitch);
        break;
    default:
        break;
    }
}

} // namespace corvane::texture
