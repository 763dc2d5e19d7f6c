// S3TC encoder and decoder. The colour end points are fitted in dxt_color_fit.cpp; alpha
// here.
#include "platform/d3dx9/texture/dxt_codec.h"

#include "platform/d3dx9/texture/dxt_color_fit.h"

#include <cstdlib>

namespace corvane::texture {
namespace {

// Translates 4x4 blocks between their packed S3TC bytes and 32-bit pixels, and walks whole images
// block by block. Decoding fills all sixteen pixels from the colour block first; for DXT3 and DXT5
// the alpha half of the block then replaces each pixel's top byte. Encoding runs the two halves
// independently: alpha goes into the first 8 bytes, and EncodeColorBlock writes the last 8.
// AlphaPalette serves both directions, so the DXT5 encoder measures its error against exactly the
// levels the decoder will produce. No state is kept between calls.
uint32_t Unpack565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 255; }

// Weighted mean of each colour channel, rounded to nearest by the added total / 2; alpha is set
// opaque. wa + wb must equal total, or a channel could pass 255 and spill into the next. Channels
// 255 and 0 with weights 2 and 1 of 3 give (510 + 1) / 3 = 170.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= ((Channel(a, shift) * wa + Channel(b, shift) * wb + total / 2) / total) << shift;
    }
    return out;
}

void ColorPalette(uint16_t c0, uint16_t c1, bool fourColors, uint32_t palette[4])
{
    palette[0] = Unpack565(c0);
    palette[1] = Unpack565(c1);
    if (fourColors) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
        // The one entry with alpha 0: transparent black.
        palette[3] = 0;
    }
}

void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint32_t pixels[16])
{
    const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
    const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
    uint32_t palette[4];
    // The order of the end points is the mode flag. Equal end points count as three-colour mode
    // when transparency is allowed, so index 3 is then transparent.
    ColorPalette(c0, c1, c0 > c1 || !allowTransparent, palette);
    for (int i = 0; i < 16; ++i) {
        // One byte a row, the leftmost pixel in the lowest two bits: pixel 6 reads block[5]
        // shifted right by 4.
        pixels[i] = palette[(block[4 + i / 4] >> (2 * (i % 4))) & 3];
    }
}

void AlphaPalette(uint32_t a0, uint32_t a1, uint32_t palette[8])
{
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) {
            // Adding 3 rounds the division by 7 to nearest: for end points 255 and 0, entry 2 is
            // (6 * 255 + 3) / 7 = 219.
            palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        }
    } else {
        for (uint32_t i = 1; i < 5; ++i) {
            palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
}

// The alpha palette's indices for the end points a0, a1 and the squared error they give.
uint32_t AlphaIndices(const uint32_t pixels[16], uint32_t a0, uint32_t a1, uint64_t& indices)
{
    uint32_t palette[8];
    AlphaPalette(a0, a1, palette);
    indices = 0;
    uint32_t error = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = static_cast<int>(Channel(pixels[i], 24));
        uint64_t best = 0;
        int bestDistance = 1 << 30;
        for (int p = 0; p < 8; ++p) {
            const int distance = std::abs(a - static_cast<int>(palette[p]));
            // Strictly less, so the lowest index wins a tie.
            if (distance < bestDistance) {
                bestDistance = distance, best = static_cast<uint64_t>(p);
            }
        }
        indices |= best << (3 * i);
        // At most 16 * 255 * 255 = 1040400, well within 32 bits.
        error += static_cast<uint32_t>(bestDistance * bestDistance);
    }
    return error;
}

// Eight interpolated levels between the extremes (a0 > a1), or six between the extremes of
// the values other than 0 and 255, which that mode holds exactly (a0 <= a1): whichever
// decodes closer.
void EncodeInterpolatedAlpha(const uint32_t pixels[16], uint8_t* block)
{
    uint32_t highest = 0, lowest = 255, innerHighest = 0, innerLowest = 255;
    for (int i = 0; i < 16; ++i) {
        const uint32_t a = Channel(pixels[i], 24);
        highest = a > highest ? a : highest;
        lowest = a < lowest ? a : lowest;
        if (a != 0 && a != 255) {
            innerHighest = a > innerHighest ? a : innerHighest;
            innerLowest = a < innerLowest ? a : innerLowest;
        }
    }
    uint64_t indices = 0, sixIndices = 0;
    if (highest == lowest) {
        // One alpha (an opaque image, most often): both end points, every index 0.
        block[0] = block[1] = static_cast<uint8_t>(highest);
        for (int i = 0; i < 6; ++i) {
            block[2 + i] = 0;
        }
        return;
    }
    if (innerLowest > innerHighest) {
        innerLowest = innerHighest = 0; // only 0 and 255: the six-level mode's fixed entries
    }
    // highest > lowest here, since equal values returned above, so this order selects the
    // eight-level mode.
    uint32_t a0 = highest, a1 = lowest;
    uint32_t error = AlphaIndices(pixels, a0, a1, indices);
    // innerLowest <= innerHighest selects the six-level mode; a tie keeps eight levels. With
    // alphas 0, 100, 110 and 255 the six-level palette holds all four exactly, while the
    // eight-level one has 109 as its nearest entry to both 100 and 110.
    if (AlphaIndices(pixels, innerLowest, innerHighest, sixIndices) < error) {
        a0 = innerLowest, a1 = innerHighest, indices = sixIndices;
    }
    block[0] = static_cast<uint8_t>(a0);
    block[1] = static_cast<uint8_t>(a1);
    for (int i = 0; i < 6; ++i) {
        block[2 + i] = static_cast<uint8_t>(indices >> (8 * i));
    }
}

} // namespace

void DecodeDxtBlock(DxtKind kind, const uint8_t* block, uint32_t pixels[16])
{
    if (kind == DxtKind::Dxt1) {
        DecodeColorBlock(block, true, pixels);
        return;
    }
    // Colour has to come first: it writes whole pixels with alpha 255, which the alpha steps below
    // then overwrite.
    DecodeColorBlock(block + 8, false, pixels);
    if (kind == DxtKind::Dxt3) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 15;
            // Times 17 spreads 0 to 15 evenly over 0 to 255.
            pixels[i] = (pixels[i] & 0xFFFFFF) | (a * 17) << 24;
        }
        return;
    }
    uint32_t palette[8];
    AlphaPalette(block[0], block[1], palette);
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i) {
        indices |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        pixels[i] = (pixels[i] & 0xFFFFFF) | palette[(indices >> (3 * i)) & 7] << 24;
    }
}

void EncodeDxtBlock(DxtKind kind, const uint32_t pixels[16], uint8_t* block)
{
    switch (kind) {
    case DxtKind::Dxt1: {
        bool transparent = false;
        for (int i = 0; i < 16; ++i) {
            // The same threshold by which EncodeColorBlock leaves pixels out of the colour fit.
            transparent = transparent || Channel(pixels[i], 24) < 128;
        }
        EncodeColorBlock(
            pixels, transparent ? ColorFitMode::ThreeColorsAndTransparent : ColorFitMode::FourOrThreeColors, block);
        return;
    }
    case DxtKind::Dxt3:
        for (int i = 0; i < 8; ++i) {
            // Rounds to the nearest of 16 levels: alpha 128 gives 2047 / 255 = 8, which decodes to
            // 136. Even pixels take the low nibble, as the decoder expects.
            const uint32_t lo = (Channel(pixels[2 * i], 24) * 15 + 127) / 255;
            const uint32_t hi = (Channel(pixels[2 * i + 1], 24) * 15 + 127) / 255;
            block[i] = static_cast<uint8_t>(lo | hi << 4);
        }
        break;
    case DxtKind::Dxt5:
        EncodeInterpolatedAlpha(pixels, block);
        break;
    }
    // Four colours only, because the decoder reads this half as four colours whatever the order of
    // its end points.
    EncodeColorBlock(pixels, ColorFitMode::FourColors, block + 8);
}

void DecodeDxtImage(DxtKind kind, const uint8_t* blocks, size_t rowPitch, uint32_t width, uint32_t height,
                    uint32_t* pixels)
{
    const size_t blockBytes = DxtBlockBytes(kind);
    uint32_t decoded[16];
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            DecodeDxtBlock(kind, blocks + by * rowPitch + bx * blockBytes, decoded);
            // Blocks are decoded whole, but only pixels inside the image are stored: a width of 5
            // takes two blocks, and the second supplies one column.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x) {
                    pixels[static_cast<size_t>(by * 4 + y) * width + bx * 4 + x] = decoded[y * 4 + x];
                }
            }
        }
    }
}

void EncodeDxtImage(DxtKind kind, const uint32_t* pixels, uint32_t width, uint32_t height, uint8_t* blocks,
                    size_t rowPitch)
{
    const size_t blockBytes = DxtBlockBytes(kind);
    uint32_t gathered[16];
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            for (uint32_t y = 0; y < 4; ++y) {
                // Clamping keeps the reads inside the image. A zero height or width runs no
                // blocks, so the subtraction of 1 never wraps.
                const uint32_t sy = by * 4 + y < height ? by * 4 + y : height - 1;
                for (uint32_t x = 0; x < 4; ++x) {
                    const uint32_t sx = bx * 4 + x < width ? bx * 4 + x : width - 1;
                    gathered[y * 4 + x] = pixels[static_cast<size_t>(sy) * width + sx];
                }
            }
            EncodeDxtBlock(kind, gathered, blocks + by * rowPitch + bx * blockBytes);
        }
    }
}

} // namespace corvane::texture
