// S3TC encoder and decoder. The encoder follows the range fit of the common fast
// compressors: principal axis by power iteration, extremes projected onto it.
#include "platform/d3dx9/texture/DxtCodec.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace texture {
namespace {

// Converts between 32-bit pixels, with alpha in the top byte and blue in the lowest, and 4x4 DXT
// blocks. The image functions walk the blocks and crop or pad at the edges; the block functions
// split a block into a colour half and, for DXT3 and DXT5, an alpha half stored before it. Encoder
// and decoder share ColorPalette and AlphaPalette, so the encoder measures error against the
// values the decoder will produce, and a change to either palette affects both directions.
uint32_t Unpack565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeating the top bits in the low ones stretches each channel over the full range: red 16
    // gives 128 | 4 = 132, and 31 gives 248 | 7 = 255.
    return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

uint16_t Pack565(float r, float g, float b)
{
    // Adding 0.5 rounds to nearest: 128 in 5 bits is 15.56 + 0.5, so 16. The clamp is needed
    // because a fitted end point can fall outside 0..255, and an oversized value would spill into
    // the next channel's bits.
    auto quantize = [](float v, int maximum) {
        int q = static_cast<int>(v * maximum / 255.0f + 0.5f);
        return q < 0 ? 0 : (q > maximum ? maximum : q);
    };
    return static_cast<uint16_t>(quantize(r, 31) << 11 | quantize(g, 63) << 5 | quantize(b, 31));
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 255; }

// Adding half the total rounds to nearest: 100 and 51 weighted 2 to 1 give (251 + 1) / 3 = 84,
// where plain division would give 83. The result is opaque whatever alpha the inputs have.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((Channel(a, shift) * wa + Channel(b, shift) * wb + total / 2) / total) << shift;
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
        // Entry 3 is transparent black, the only palette entry with zero alpha.
        palette[3] = 0;
    }
}

void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint32_t pixels[16])
{
    const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
    const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
    uint32_t palette[4];
    // In DXT1 the order of the end points selects the mode. The colour half of DXT3 and DXT5 has
    // four colours in either order.
    ColorPalette(c0, c1, c0 > c1 || !allowTransparent, palette);
    // Each index byte holds one row, leftmost pixel in the low bits: pixel 6 is in byte 5, bits 4
    // and 5.
    for (int i = 0; i < 16; ++i)
        pixels[i] = palette[(block[4 + i / 4] >> (2 * (i % 4))) & 3];
}

// The order of the end points selects the mode: a0 > a1 gives six steps between them, otherwise
// there are four steps plus exact 0 and 255. With 255 and 0, entry 2 is (6 * 255 + 3) / 7 = 219.
void AlphaPalette(uint32_t a0, uint32_t a1, uint32_t palette[8])
{
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
}

uint32_t ColorDistance(uint32_t a, uint32_t b)
{
    uint32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>(Channel(a, shift)) - static_cast<int>(Channel(b, shift));
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}

// Colour half of a block (8 bytes). transparentMode: pixels with alpha below 128 take
// the transparent index of DXT1's three-colour mode.
void EncodeColorBlock(const uint32_t pixels[16], bool transparentMode, uint8_t* block)
{
    float mean[3] = {0, 0, 0};
    int counted = 0;
    for (int i = 0; i < 16; ++i) {
        // Pixels that will decode as transparent stay out of the mean, the covariance and the
        // extremes, so their unseen colours do not pull the end points.
        if (transparentMode && Channel(pixels[i], 24) < 128)
            continue;
        for (int c = 0; c < 3; ++c)
            mean[c] += static_cast<float>(Channel(pixels[i], 16 - 8 * c));
        ++counted;
    }
    // When every pixel is transparent both end points stay 0, which still selects three-colour
    // mode.
    uint16_t c0 = 0, c1 = 0;
    if (counted > 0) {
        for (float& m : mean)
            m /= static_cast<float>(counted);
        float covariance[6] = {0, 0, 0, 0, 0, 0}; // xx, xy, xz, yy, yz, zz
        for (int i = 0; i < 16; ++i) {
            if (transparentMode && Channel(pixels[i], 24) < 128)
                continue;
            float d[3];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<float>(Channel(pixels[i], 16 - 8 * c)) - mean[c];
            covariance[0] += d[0] * d[0], covariance[1] += d[0] * d[1], covariance[2] += d[0] * d[2];
            covariance[3] += d[1] * d[1], covariance[4] += d[1] * d[2], covariance[5] += d[2] * d[2];
        }
        // Start from the covariance row of the widest channel: never orthogonal to the
        // principal axis, unlike a fixed start such as the grey diagonal.
        const int widest = covariance[0] >= covariance[3] ? (covariance[0] >= covariance[5] ? 0 : 2)
                                                          : (covariance[3] >= covariance[5] ? 1 : 2);
        // Only six elements of the symmetric matrix are stored; this table finds each full row
        // among them.
        const int rows[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
        float axis[3] = {covariance[rows[widest][0]], covariance[rows[widest][1]], covariance[rows[widest][2]]};
        for (int iteration = 0; iteration < 8; ++iteration) {
            const float x = covariance[0] * axis[0] + covariance[1] * axis[1] + covariance[2] * axis[2];
            const float y = covariance[1] * axis[0] + covariance[3] * axis[1] + covariance[4] * axis[2];
            const float z = covariance[2] * axis[0] + covariance[4] * axis[1] + covariance[5] * axis[2];
            const float length = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
            // A block of one colour has zero covariance. Stopping here avoids a division by zero,
            // and the zero axis then puts both end points at the mean.
            if (length < 1e-6f)
                break;
            axis[0] = x / length, axis[1] = y / length, axis[2] = z / length;
        }
        float low = 1e30f, high = -1e30f;
        for (int i = 0; i < 16; ++i) {
            if (transparentMode && Channel(pixels[i], 24) < 128)
                continue;
            float t = 0;
            for (int c = 0; c < 3; ++c)
                t += (static_cast<float>(Channel(pixels[i], 16 - 8 * c)) - mean[c]) * axis[c];
            low = std::fmin(low, t);
            high = std::fmax(high, t);
        }
        // The axis is scaled by its largest component, not to unit length, so projections carry
        // its squared length. With axis (1, 1, 0), an offset of (10, 10, 0) projects to 20, and
        // dividing by 2 restores 10.
        const float norm = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
        const float scale = norm > 0 ? 1.0f / norm : 0.0f;
        c0 = Pack565(mean[0] + axis[0] * high * scale, mean[1] + axis[1] * high * scale,
                     mean[2] + axis[2] * high * scale);
        c1 = Pack565(mean[0] + axis[0] * low * scale, mean[1] + axis[1] * low * scale, mean[2] + axis[2] * low * scale);
    }
    // Four-colour mode needs c0 > c1, three-colour mode c0 <= c1.
    if (transparentMode ? c0 > c1 : c0 < c1) {
        const uint16_t swap = c0;
        c0 = c1;
        c1 = swap;
    }
    const bool fourColors = c0 > c1;
    uint32_t palette[4];
    ColorPalette(c0, c1, fourColors || !transparentMode, palette);
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        // Equal end points leave opaque pixels at index 0. DXT1 decodes such a block in
        // three-colour mode, where index 3 would make them transparent.
        uint32_t best = 0;
        if (transparentMode && Channel(pixels[i], 24) < 128) {
            best = 3;
        } else if (c0 != c1) {
            uint32_t bestDistance = UINT32_MAX;
            // In three-colour mode entry 3 is withheld from opaque pixels; a dark one would
            // otherwise match its black and vanish.
            const uint32_t choices = fourColors || !transparentMode ? 4 : 3;
            for (uint32_t p = 0; p < choices; ++p) {
                const uint32_t distance = ColorDistance(pixels[i], palette[p]);
                if (distance < bestDistance)
                    bestDistance = distance, best = p;
            }
        }
        indices |= best << (2 * i);
    }
    block[0] = static_cast<uint8_t>(c0), block[1] = static_cast<uint8_t>(c0 >> 8);
    block[2] = static_cast<uint8_t>(c1), block[3] = static_cast<uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i)
        block[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

// The end points are the largest and smallest alpha, so a block with differing alphas gets the
// eight-level mode. If all are equal, the other mode applies, but index 0 already holds the exact
// value and is the only one tried.
void EncodeInterpolatedAlpha(const uint32_t pixels[16], uint8_t* block)
{
    uint32_t a0 = 0, a1 = 255;
    for (int i = 0; i < 16; ++i) {
        const uint32_t a = Channel(pixels[i], 24);
        a0 = a > a0 ? a : a0;
        a1 = a < a1 ? a : a1;
    }
    block[0] = static_cast<uint8_t>(a0);
    block[1] = static_cast<uint8_t>(a1);
    uint32_t palette[8];
    AlphaPalette(a0, a1, palette);
    uint64_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = static_cast<int>(Channel(pixels[i], 24));
        uint64_t best = 0;
        int bestDistance = 1 << 30;
        for (int p = 0; p < (a0 > a1 ? 8 : 1); ++p) {
            const int distance = std::abs(a - static_cast<int>(palette[p]));
            if (distance < bestDistance)
                bestDistance = distance, best = static_cast<uint64_t>(p);
        }
        // Sixteen 3-bit indices fill 48 bits and cross byte borders: pixel 2 takes bits 6 to 8.
        // Hence the 64-bit accumulator.
        indices |= best << (3 * i);
    }
    for (int i = 0; i < 6; ++i)
        block[2 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

} // namespace

void DecodeDxtBlock(DxtKind kind, const uint8_t* block, uint32_t pixels[16])
{
    if (kind == DxtKind::Dxt1) {
        DecodeColorBlock(block, true, pixels);
        return;
    }
    // Colour must be decoded first: it writes whole pixels with alpha 255, which the alpha half
    // then replaces.
    DecodeColorBlock(block + 8, false, pixels);
    if (kind == DxtKind::Dxt3) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 15;
            // Multiplying by 17 widens 4 bits to 8 exactly: 8 becomes 136 and 15 becomes 255.
            pixels[i] = (pixels[i] & 0xFFFFFF) | (a * 17) << 24;
        }
        return;
    }
    uint32_t palette[8];
    AlphaPalette(block[0], block[1], palette);
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0xFFFFFF) | palette[(indices >> (3 * i)) & 7] << 24;
}

void EncodeDxtBlock(DxtKind kind, const uint32_t pixels[16], uint8_t* block)
{
    switch (kind) {
    case DxtKind::Dxt1: {
        // One pixel with alpha below 128 puts the whole block in three-colour mode, so its opaque
        // pixels lose one palette colour.
        bool transparent = false;
        for (int i = 0; i < 16; ++i)
            transparent = transparent || Channel(pixels[i], 24) < 128;
        EncodeColorBlock(pixels, transparent, block);
        return;
    }
    case DxtKind::Dxt3:
        for (int i = 0; i < 8; ++i) {
            // Rounds to the nearest of 16 levels: alpha 128 gives 2047 / 255 = 8, which decodes as
            // 136.
            const uint32_t lo = (Channel(pixels[2 * i], 24) * 15 + 127) / 255;
            const uint32_t hi = (Channel(pixels[2 * i + 1], 24) * 15 + 127) / 255;
            block[i] = static_cast<uint8_t>(lo | hi << 4);
        }
        break;
    case DxtKind::Dxt5:
        EncodeInterpolatedAlpha(pixels, block);
        break;
    }
    EncodeColorBlock(pixels, false, block + 8);
}

void DecodeDxtImage(DxtKind kind, const uint8_t* blocks, size_t rowPitch, uint32_t width, uint32_t height,
                    uint32_t* pixels)
{
    const size_t blockBytes = DxtBlockBytes(kind);
    uint32_t decoded[16];
    for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
        for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
            DecodeDxtBlock(kind, blocks + by * rowPitch + bx * blockBytes, decoded);
            // Edge blocks are decoded whole, but only pixels inside the image are copied: at width
            // 6, the second block supplies two columns.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                    pixels[static_cast<size_t>(by * 4 + y) * width + bx * 4 + x] = decoded[y * 4 + x];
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
                // Past the edge the last row or column is repeated: at width 6, the second block
                // reads columns 4, 5, 5, 5. The padding thus adds no colour that the block lacks.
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

} // namespace texture
