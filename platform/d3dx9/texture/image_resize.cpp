// Box filters over 8-bit ARGB channels; halving takes SSE2 where the compiler has it.
#include "platform/d3dx9/texture/image_resize.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::texture {
namespace {

// Scales 8-bit ARGB images by averaging source pixels, each channel on its own. For ResizeBox,
// AxisTaps lists the weighted source positions of each target column and row; one pass applies the
// columns into a float buffer, a second applies the rows and rounds back to bytes. The halving
// functions share Halve, which goes through the output rows and may let HalveColumnPairs start a
// row before HalveColumns finishes it with Average4. Both must round alike, since one row can mix
// them.
struct Tap {
    uint32_t index;
    float weight;
};

// For each target position along one axis: the source positions it covers and their
// share of the footprint, shares summing to 1.
std::vector<std::vector<Tap>> AxisTaps(uint32_t source, uint32_t target)
{
    std::vector<std::vector<Tap>> taps(target);
    const double scale = static_cast<double>(source) / target;
    for (uint32_t t = 0; t < target; ++t) {
        if (scale < 1.0) {
            // Enlarging: a source-pixel-wide box centred on the sample point, which
            // blends the two nearest source pixels.
            const double centre = std::clamp((t + 0.5) * scale - 0.5, 0.0, source - 1.0);
            // For 2 pixels to 4, scale is 0.5 and t = 1 gives centre 0.25: pixel 0 weighs 0.75 and
            // pixel 1 weighs 0.25. At t = 0 the centre is -0.25, clamped to 0, so the edge pixel
            // counts alone.
            const uint32_t first = static_cast<uint32_t>(centre);
            const float share = static_cast<float>(centre - first);
            taps[t].push_back({first, 1.0f - share});
            if (share > 0 && first + 1 < source) {
                taps[t].push_back({first + 1, share});
            }
            continue;
        }
        const double begin = t * scale;
        const double end = (t + 1) * scale;
        // For 3 pixels to 2, t = 0 covers 0 to 1.5: pixel 0 overlaps by 1 and pixel 1 by 0.5,
        // giving weights 2/3 and 1/3. Equal sizes give one tap of weight 1.
        for (uint32_t s = static_cast<uint32_t>(begin); s < source && s < end; ++s) {
            const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            if (overlap > 0) {
                taps[t].push_back({s, static_cast<float>(overlap / scale)});
            }
        }
    }
    return taps;
}

uint32_t Average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Two channels at a time in 16-bit lanes.
    const uint64_t mask = 0x00FF00FF;
    // The largest lane sum, 4 * 255 + 2 = 1022, cannot carry into the lane above. The added 2
    // makes 0, 0, 1, 1 average to 1; the mask after the shift drops bits that slid down from the
    // upper lane.
    const uint64_t even = (a & mask) + (b & mask) + (c & mask) + (d & mask) + 0x00020002;
    const uint64_t odd = ((a >> 8) & mask) + ((b >> 8) & mask) + ((c >> 8) & mask) + ((d >> 8) & mask) + 0x00020002;
    return static_cast<uint32_t>(((even >> 2) & mask) | (((odd >> 2) & mask) << 8));
}

} // namespace

void ResizeBox(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t targetWidth, uint32_t targetHeight,
               PixelBuffer& out)
{
    const auto columns = AxisTaps(width, targetWidth);
    const auto rows = AxisTaps(height, targetHeight);
    // Horizontal pass into floats, then vertical pass back to bytes.
    std::vector<float> across(static_cast<size_t>(targetWidth) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < targetWidth; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& tap : columns[x]) {
                const uint32_t p = pixels[static_cast<size_t>(y) * width + tap.index];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += static_cast<float>((p >> (8 * c)) & 255) * tap.weight;
                }
            }
            std::copy(sum, sum + 4, &across[(static_cast<size_t>(y) * targetWidth + x) * 4]);
        }
    }
    // The source is not read past this point, so out may be the very buffer that pixels points
    // into.
    out.resize(static_cast<size_t>(targetWidth) * targetHeight);
    for (uint32_t y = 0; y < targetHeight; ++y) {
        for (uint32_t x = 0; x < targetWidth; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& tap : rows[y]) {
                for (int c = 0; c < 4; ++c) {
                    sum[c] += across[(static_cast<size_t>(tap.index) * targetWidth + x) * 4 + c] * tap.weight;
                }
            }
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding 0.5 before the cast rounds to nearest: 127.5 becomes 128. The clamp keeps
                // a sum that drifted in float from reaching 256 and spilling into the next
                // channel.
                pixel |= static_cast<uint32_t>(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f)) << (8 * c);
            }
            out[static_cast<size_t>(y) * targetWidth + x] = pixel;
        }
    }
}

namespace {

// Output columns from `first` on, of one output row, by the general rule (odd edges, levels
// one pixel wide).
void HalveColumns(const uint32_t* top, const uint32_t* bottom, uint32_t width, uint32_t first, uint32_t halfWidth,
                  uint32_t* dst)
{
    for (uint32_t x = first; x < halfWidth; ++x) {
        // The limits act only at width 1, where left and right are both column 0 and the result
        // averages the two rows.
        const uint32_t left = std::min(2 * x, width - 1);
        const uint32_t right = std::min(2 * x + 1, width - 1);
        dst[x] = Average4(top[left], top[right], bottom[left], bottom[right]);
    }
}

// Pairs of output pixels whose 2x2 blocks lie inside the row, two at a time; gives the first
// column left for HalveColumns.
uint32_t HalveColumnPairs(const uint32_t* top, const uint32_t* bottom, uint32_t width, uint32_t* dst)
{
#if defined(__SSE2__)
    // Each step reads four source pixels and writes two. Width 7 gives 2 columns here, leaving the
    // third to HalveColumns.
    const uint32_t pairedColumns = width >= 4 ? (width / 4) * 2 : 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    for (uint32_t x = 0; x < pairedColumns; x += 2) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x));
        // Bytes are widened to 16 bits so that sums fit. low holds the two-row sums of source
        // pixels 0 and 1, high those of 2 and 3; the 8-byte shifts below add each right pixel to
        // its left one.
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
        const __m128i first = _mm_add_epi16(low, _mm_srli_si128(low, 8));
        const __m128i second = _mm_add_epi16(high, _mm_srli_si128(high, 8));
        __m128i sum = _mm_unpacklo_epi64(first, second);
        sum = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
        // Averages are at most 255, so the saturating pack changes nothing; the store writes
        // exactly two pixels.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(sum, zero));
    }
    return pairedColumns;
#else
    (void)top, (void)bottom, (void)width, (void)dst;
    return 0;
#endif
}

template <bool Vector>
void Halve(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* out)
{
    const uint32_t halfWidth = std::max(1u, width / 2);
    const uint32_t halfHeight = std::max(1u, height / 2);
    for (uint32_t y = 0; y < halfHeight; ++y) {
        // At height 1 both pointers name row 0, which then counts twice.
        const uint32_t* top = pixels + static_cast<size_t>(std::min(2 * y, height - 1)) * width;
        const uint32_t* bottom = pixels + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width;
        uint32_t* dst = out + static_cast<size_t>(y) * halfWidth;
        const uint32_t first = Vector ? HalveColumnPairs(top, bottom, width, dst) : 0;
        HalveColumns(top, bottom, width, first, halfWidth, dst);
    }
}

} // namespace

void HalveBox(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* out)
{
    Halve<true>(pixels, width, height, out);
}

void HalveBox(const uint32_t* pixels, uint32_t width, uint32_t height, PixelBuffer& out)
{
    // Resizing may move out's storage before the source is read, so pixels must not point into
    // out, unlike in ResizeBox.
    out.resize(static_cast<size_t>(std::max(1u, width / 2)) * std::max(1u, height / 2));
    HalveBox(pixels, width, height, out.data());
}

void HalveBoxPlain(const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t* out)
{
    Halve<false>(pixels, width, height, out);
}

uint32_t FullMipCount(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    // 8 x 2 goes through 4 x 1 and 2 x 1 to 1 x 1: 4 levels.
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

} // namespace corvane::texture
