// Colour end points by least squares over the pixels' palette entries. Given which entry each
// pixel takes, the best pair of end points has a closed form; the fit alternates that with
// giving each pixel its nearest entry of the rounded end points (as stb_dxt's refinement
// does), starting from the entries the pixels' places between their extremes along the
// principal axis give (power iteration on the colours' covariance). Blocks of a few colours
// (gradients, blocks that were themselves decoded from DXT) instead search the splits of
// their colours in order along the axis into runs, one run an entry, as libsquish's cluster
// fit does for every block: every split for up to three colours, else one boundary moved at a
// time while the error falls. Each channel of the end points found is rounded down or up,
// whichever gives the lower error; errors are judged with the entries evenly spaced between
// the end points, which the decoder's rounding moves by less than a level. A block of one
// colour takes the end points whose palette, as the decoder rounds it, holds that colour most
// nearly.
//
// The per-pixel work runs on 4-lane vectors of the compiler's vector extension (SSE2 on x86,
// NEON on ARM, plain code elsewhere).
#include "platform/d3dx9/texture/dxt_color_fit.h"

#include <cstdint>
#include <cstring>

namespace corvane::texture {
namespace {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using UInt4 = uint32_t __attribute__((vector_size(16)));

inline Float4 Splat(float value) { return Float4{value, value, value, value}; }
inline float Sum(Float4 v) { return (v[0] + v[1]) + (v[2] + v[3]); }
inline Float4 Select(Int4 mask, Float4 yes, Float4 no)
{
    return reinterpret_cast<Float4>((mask & reinterpret_cast<Int4>(yes)) | (~mask & reinterpret_cast<Int4>(no)));
}
inline Float4 ToFloat(Int4 v) { return __builtin_convertvector(v, Float4); }
// Truncates toward zero: the floor of values that are not negative.
inline Int4 ToInt(Float4 v) { return __builtin_convertvector(v, Int4); }

constexpr int kChannelBits[3] = {5, 6, 5}; // red, green, blue

// Blocks of up to this many colours try every split of their colours into the palette's
// entries; blocks of more take refinement.
constexpr int kFewColorsMax = 3;

inline int ExpandChannel(int value, int bits)
{
    return bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4);
}

inline Int4 ExpandChannel(Int4 value, int bits)
{
    return bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4);
}

inline float Clamp255(float value) { return value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value); }

// The decoder's second palette entry of the (8-bit) end points low and high: a third of the
// way from low for four colours, halfway for three, rounded to nearest. The entries of a
// palette lie evenly from the low end point (entry 0) to the high one (entry n - 1).
template <int Entries>
int SecondEntry(int low, int high)
{
    return Entries == 4 ? (2 * low + high + 1) / 3 : (low + high + 1) / 2;
}

// End points per channel, in 5 or 6 bits.
struct EndPoints {
    int low[3];
    int high[3];
};

// A block's pixels: channels apart in four vectors of four, with weight 1 for a pixel that
// takes a colour and 0 for one that does not (transparent in DXT1), so every loop runs over
// all 16; the counted pixels' colour sums and count.
struct Lanes {
    Float4 channel[3][4];
    Float4 weight[4];
    float total[3];
    float count;
};

// The normal equations of the end points: over the counted pixels, with w a pixel's weight
// of the low end point in its palette entry (1 - w of the high one), the sums of w^2,
// (1 - w)^2 and w (1 - w), and of w and 1 - w times each channel; and the colour sums.
struct Normal {
    float aa = 0, bb = 0, ab = 0;
    float ax[3] = {0, 0, 0}, bx[3];
    float count;
    float total[3];
};

// The least-squares end points (0 to 255 a channel, before rounding); both at the mean when
// all pixels take one entry.
void Solve(const Normal& normal, float low[3], float high[3])
{
    const float determinant = normal.aa * normal.bb - normal.ab * normal.ab;
    if (determinant < 1e-3f) {
        for (int c = 0; c < 3; ++c) {
            low[c] = high[c] = normal.total[c] / normal.count;
        }
        return;
    }
    const float inverse = 1.0f / determinant;
    for (int c = 0; c < 3; ++c) {
        low[c] = Clamp255((normal.ax[c] * normal.bb - normal.bx[c] * normal.ab) * inverse);
        high[c] = Clamp255((normal.bx[c] * normal.aa - normal.ax[c] * normal.ab) * inverse);
    }
}

// The part of a channel's squared error that depends on the end points a and b (8-bit), the
// palette entries taken as exact thirds (or halves).
inline Float4 ChannelError(const Normal& normal, int c, Float4 a, Float4 b)
{
    return a * (a * normal.aa + 2 * b * normal.ab - 2 * normal.ax[c]) + b * (b * normal.bb - 2 * normal.bx[c]);
}

// Rounds each channel of the least-squares end points down or up, whichever of the four
// choices (one a vector lane) gives the least error.
void RoundEndPoints(const Normal& normal, const float lowPoint[3], const float highPoint[3], EndPoints& points)
{
    for (int c = 0; c < 3; ++c) {
        const int bits = kChannelBits[c], maximum = (1 << bits) - 1;
        const float scale = static_cast<float>(maximum) / 255.0f;
        const int lowFloor = static_cast<int>(lowPoint[c] * scale), highFloor = static_cast<int>(highPoint[c] * scale);
        Int4 low = Int4{0, 1, 0, 1} + lowFloor, high = Int4{0, 0, 1, 1} + highFloor;
        const Int4 lowOver = low > maximum, highOver = high > maximum;
        low = (lowOver & maximum) | (~lowOver & low);
        high = (highOver & maximum) | (~highOver & high);
        const Float4 error =
            ChannelError(normal, c, ToFloat(ExpandChannel(low, bits)), ToFloat(ExpandChannel(high, bits)));
        int best = 0;
        for (int choice = 1; choice < 4; ++choice) {
            best = error[choice] < error[best] ? choice : best;
        }
        points.low[c] = low[best];
        points.high[c] = high[best];
    }
}

// Least-squares end points, rounded.
void FitEndPoints(const Normal& normal, EndPoints& points)
{
    float low[3], high[3];
    Solve(normal, low, high);
    RoundEndPoints(normal, low, high, points);
}

// Gives each pixel its nearest palette entry of the end points (in order from the low end
// point); returns the sum of squared distances over the counted pixels. The entries lie
// evenly on the line between the end points (to within the decoder's rounding), so a pixel's
// nearest entry is its place along that line, rounded.
template <int Entries>
float NearestEntries(const Lanes& lanes, const EndPoints& points, Float4 entryOf[4])
{
    float low[3], step[3], length = 0;
    for (int c = 0; c < 3; ++c) {
        low[c] = static_cast<float>(ExpandChannel(points.low[c], kChannelBits[c]));
        step[c] = (static_cast<float>(ExpandChannel(points.high[c], kChannelBits[c])) - low[c]) / (Entries - 1);
        length += step[c] * step[c];
    }
    const float scale = length > 0 ? 1.0f / length : 0.0f;
    Float4 total = Splat(0);
    for (int j = 0; j < 4; ++j) {
        const Float4 dr = lanes.channel[0][j] - low[0], dg = lanes.channel[1][j] - low[1],
                     db = lanes.channel[2][j] - low[2];
        Float4 place = (dr * step[0] + dg * step[1] + db * step[2]) * scale + 0.5f;
        place = Select(place < 0, Splat(0), Select(place > Entries - 0.5f, Splat(Entries - 0.5f), place));
        const Float4 entry = ToFloat(ToInt(place));
        const Float4 er = dr - entry * step[0], eg = dg - entry * step[1], eb = db - entry * step[2];
        entryOf[j] = entry;
        total += (er * er + eg * eg + eb * eb) * lanes.weight[j];
    }
    return Sum(total);
}

// The normal equations for the pixels' entries.
template <int Entries>
Normal NormalOfEntries(const Lanes& lanes, const Float4 entryOf[4])
{
    Float4 aa = Splat(0), bb = Splat(0), ab = Splat(0), ax[3] = {Splat(0), Splat(0), Splat(0)};
    for (int j = 0; j < 4; ++j) {
        const Float4 w = 1.0f - entryOf[j] * (1.0f / (Entries - 1)), v = 1.0f - w;
        const Float4 weighted = lanes.weight[j] * w;
        aa += weighted * w, ab += weighted * v, bb += lanes.weight[j] * v * v;
        for (int c = 0; c < 3; ++c) {
            ax[c] += weighted * lanes.channel[c][j];
        }
    }
    Normal normal;
    normal.aa = Sum(aa), normal.bb = Sum(bb), normal.ab = Sum(ab);
    normal.count = lanes.count;
    for (int c = 0; c < 3; ++c) {
        normal.ax[c] = Sum(ax[c]);
        normal.bx[c] = lanes.total[c] - normal.ax[c];
        normal.total[c] = lanes.total[c];
    }
    return normal;
}

// Rounds of "solve the end points for the pixels' entries, then give each pixel its nearest
// entry" after the first from the extremes along the axis; they stop when the error no
// longer falls.
constexpr int kRefinements = 1;

// The fit of blocks of many colours. entryOf receives the pixels' entries for the end points.
template <int Entries>
void RefineFit(const Lanes& lanes, const float axis[3], EndPoints& points, Float4 entryOf[4])
{
    Float4 t[4], lowest = Splat(1e30f), highest = Splat(-1e30f);
    for (int j = 0; j < 4; ++j) {
        t[j] = lanes.channel[0][j] * axis[0] + lanes.channel[1][j] * axis[1] + lanes.channel[2][j] * axis[2];
        const Int4 counted = lanes.weight[j] > 0;
        lowest = Select(counted & (t[j] < lowest), t[j], lowest);
        highest = Select(counted & (t[j] > highest), t[j], highest);
    }
    float low = lowest[0], high = highest[0];
    for (int i = 1; i < 4; ++i) {
        low = lowest[i] < low ? lowest[i] : low;
        high = highest[i] > high ? highest[i] : high;
    }
    const float scale = high - low > 1e-3f ? static_cast<float>(Entries - 1) / (high - low) : 0.0f;
    for (int j = 0; j < 4; ++j) {
        Float4 place = (t[j] - low) * scale + 0.5f;
        place = Select(place < 0, Splat(0), Select(place > Entries - 0.5f, Splat(Entries - 0.5f), place));
        entryOf[j] = ToFloat(ToInt(place));
    }
    FitEndPoints(NormalOfEntries<Entries>(lanes, entryOf), points);
    float error = NearestEntries<Entries>(lanes, points, entryOf);
    for (int round = 0; round < kRefinements; ++round) {
        EndPoints candidate;
        FitEndPoints(NormalOfEntries<Entries>(lanes, entryOf), candidate);
        Float4 candidateEntries[4];
        const float candidateError = NearestEntries<Entries>(lanes, candidate, candidateEntries);
        if (candidateError >= error) {
            break;
        }
        error = candidateError, points = candidate;
        std::memcpy(entryOf, candidateEntries, sizeof candidateEntries);
    }
}

// A block's colours in order along its axis, each with its pixels (a split never parts
// pixels of one colour): running pixel counts and colour sums (red, green, blue, 0) over the
// first g colours.
struct Ordered {
    int groups = 0;
    float count[kFewColorsMax + 1];
    Float4 prefix[kFewColorsMax + 1];
};

// The normal equations for a split of the ordered colours: boundary[k] is the first colour of
// the run after run k, the runs taking the palette entries in order.
template <int Entries>
Normal NormalOfSplit(const Ordered& ordered, const int boundary[Entries - 1])
{
    Normal normal;
    normal.count = ordered.count[ordered.groups];
    int begin = 0;
    for (int k = 0; k < Entries; ++k) {
        const int end = k + 1 < Entries ? boundary[k] : ordered.groups;
        const float n = ordered.count[end] - ordered.count[begin];
        const float w = 1.0f - static_cast<float>(k) / (Entries - 1), v = 1.0f - w;
        normal.aa += n * w * w, normal.bb += n * v * v, normal.ab += n * w * v;
        for (int c = 0; c < 3; ++c) {
            normal.ax[c] += w * (ordered.prefix[end][c] - ordered.prefix[begin][c]);
        }
        begin = end;
    }
    for (int c = 0; c < 3; ++c) {
        normal.total[c] = ordered.prefix[ordered.groups][c];
        normal.bx[c] = normal.total[c] - normal.ax[c];
    }
    return normal;
}

// The error of a split with its end points rounded to nearest: the part of the squared error
// that depends on the split, the pixels' own sum of squares being the same for every split.
// The channels are the lanes of one vector (the fourth lane stays 0).
template <int Entries>
float SplitError(const Ordered& ordered, const int boundary[Entries - 1])
{
    float aa = 0, bb = 0, ab = 0;
    Float4 ax = Splat(0);
    int begin = 0;
    for (int k = 0; k < Entries; ++k) {
        const int end = k + 1 < Entries ? boundary[k] : ordered.groups;
        const float n = ordered.count[end] - ordered.count[begin];
        const float w = 1.0f - static_cast<float>(k) / (Entries - 1), v = 1.0f - w;
        aa += n * w * w, bb += n * v * v, ab += n * w * v;
        ax += w * (ordered.prefix[end] - ordered.prefix[begin]);
        begin = end;
    }
    const Float4 total = ordered.prefix[ordered.groups];
    const Float4 bx = total - ax;
    const float determinant = aa * bb - ab * ab;
    Float4 low, high;
    if (determinant < 1e-3f) {
        low = high = total * (1.0f / ordered.count[ordered.groups]);
    } else {
        const float inverse = 1.0f / determinant;
        low = (ax * bb - bx * ab) * inverse;
        high = (bx * aa - ax * ab) * inverse;
        low = Select(low < 0, Splat(0), Select(low > 255, Splat(255), low));
        high = Select(high < 0, Splat(0), Select(high > 255, Splat(255), high));
    }
    const Float4 scale{31.0f / 255.0f, 63.0f / 255.0f, 31.0f / 255.0f, 0.0f};
    const Int4 green{0, -1, 0, 0};
    const auto expand = [&](Float4 value) {
        const Int4 q = ToInt(value * scale + 0.5f);
        return ToFloat((green & (q << 2 | q >> 4)) | (~green & (q << 3 | q >> 2)));
    };
    const Float4 a = expand(low), b = expand(high);
    return Sum(a * (a * aa + 2 * b * ab - 2 * ax) + b * (b * bb - 2 * bx));
}

// The least-squares end points of the best of every split of a few colours, as an exhaustive
// fit tries them. colors and counts: the block's colours (0xRRGGBB) and their pixels.
template <int Entries>
void SplitFit(const uint32_t colors[], const int counts[], int distinct, const float axis[3], EndPoints& points)
{
    // The colours in order along the axis.
    float t[kFewColorsMax];
    int order[kFewColorsMax];
    for (int g = 0; g < distinct; ++g) {
        t[g] = static_cast<float>(colors[g] >> 16 & 255) * axis[0] +
               static_cast<float>(colors[g] >> 8 & 255) * axis[1] + static_cast<float>(colors[g] & 255) * axis[2];
        int at = g;
        while (at > 0 && t[order[at - 1]] > t[g]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = g;
    }
    Ordered ordered;
    ordered.groups = distinct;
    ordered.count[0] = 0;
    ordered.prefix[0] = Splat(0);
    for (int g = 0; g < distinct; ++g) {
        const uint32_t color = colors[order[g]];
        const float n = static_cast<float>(counts[order[g]]);
        ordered.count[g + 1] = ordered.count[g] + n;
        ordered.prefix[g + 1] =
            ordered.prefix[g] + n * Float4{static_cast<float>(color >> 16 & 255), static_cast<float>(color >> 8 & 255),
                                           static_cast<float>(color & 255), 0.0f};
    }
    float best = 0;
    bool first = true;
    int split[3] = {0, 0, 0}, bestSplit[3] = {0, 0, 0};
    for (split[0] = 0; split[0] <= distinct; ++split[0]) {
        for (split[1] = split[0]; split[1] <= distinct; ++split[1]) {
            for (split[2] = Entries == 4 ? split[1] : distinct; split[2] <= distinct; ++split[2]) {
                const float error = SplitError<Entries>(ordered, split);
                if (first || error < best) {
                    best = error, first = false;
                    for (int i = 0; i < 3; ++i) {
                        bestSplit[i] = split[i];
                    }
                }
            }
        }
    }
    FitEndPoints(NormalOfSplit<Entries>(ordered, bestSplit), points);
}

// For every 8-bit value, the end points whose second palette entry decodes nearest to it.
struct SingleColorTable {
    uint8_t low[256];
    uint8_t high[256];
};

template <int Entries>
SingleColorTable MakeSingleColorTable(int bits)
{
    SingleColorTable table{};
    int reached[256];
    for (int& r : reached) {
        r = -1;
    }
    const int maximum = (1 << bits) - 1;
    for (int low = 0; low <= maximum; ++low) {
        for (int high = 0; high <= maximum; ++high) {
            const int value = SecondEntry<Entries>(ExpandChannel(low, bits), ExpandChannel(high, bits));
            if (reached[value] < 0) {
                reached[value] = low << 8 | high;
            }
        }
    }
    for (int v = 0; v < 256; ++v) {
        for (int distance = 0; distance < 256; ++distance) {
            const int below = v - distance, above = v + distance;
            const int found = below >= 0 && reached[below] >= 0    ? reached[below]
                              : above < 256 && reached[above] >= 0 ? reached[above]
                                                                   : -1;
            if (found >= 0) {
                table.low[v] = static_cast<uint8_t>(found >> 8);
                table.high[v] = static_cast<uint8_t>(found & 255);
                break;
            }
        }
    }
    return table;
}

struct SingleColorTables {
    SingleColorTable four[2]; // 5 and 6 bits
    SingleColorTable three[2];
};

const SingleColorTables& Tables()
{
    static const SingleColorTables tables{
        {MakeSingleColorTable<4>(5), MakeSingleColorTable<4>(6)},
        {MakeSingleColorTable<3>(5), MakeSingleColorTable<3>(6)},
    };
    return tables;
}

uint16_t Pack(const int channel[3]) { return static_cast<uint16_t>(channel[0] << 11 | channel[1] << 5 | channel[2]); }

// Writes the block for the end points and each pixel's palette entry (in order from the low
// end point): c0 > c1 for four colours (equal end points decode as one colour either way),
// c0 <= c1 for three, where pixels not counted take index 3, transparent black.
void WriteBlock(const Lanes& lanes, const EndPoints& points, const Float4 entryOf[4], bool fourColors, uint8_t* block)
{
    uint16_t c0 = Pack(points.low), c1 = Pack(points.high);
    const bool swapped = fourColors ? c0 < c1 : c0 > c1;
    if (swapped) {
        const uint16_t swap = c0;
        c0 = c1, c1 = swap;
    }
    // Palette index of each entry, low end point first.
    static const uint32_t kFourIndex[2][4] = {{0, 2, 3, 1}, {1, 3, 2, 0}};
    static const uint32_t kThreeIndex[2][3] = {{0, 2, 1}, {1, 2, 0}};
    const uint32_t* index = fourColors ? kFourIndex[swapped] : kThreeIndex[swapped];
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        const uint32_t value = lanes.weight[i / 4][i % 4] == 0 ? 3
                               : c0 == c1                      ? 0
                                                               : index[static_cast<int>(entryOf[i / 4][i % 4])];
        indices |= value << (2 * i);
    }
    block[0] = static_cast<uint8_t>(c0), block[1] = static_cast<uint8_t>(c0 >> 8);
    block[2] = static_cast<uint8_t>(c1), block[3] = static_cast<uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i) {
        block[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
    }
}

// The principal axis of the colours by power iteration on their covariance (xx, xy, xz, yy,
// yz, zz), started from the covariance row of the widest channel (never orthogonal to the
// axis, unlike a fixed start).
void PrincipalAxis(const float covariance[6], float axis[3])
{
    const int widest = covariance[0] >= covariance[3] ? (covariance[0] >= covariance[5] ? 0 : 2)
                                                      : (covariance[3] >= covariance[5] ? 1 : 2);
    const int rows[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
    for (int c = 0; c < 3; ++c) {
        axis[c] = covariance[rows[widest][c]];
    }
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float x = covariance[0] * axis[0] + covariance[1] * axis[1] + covariance[2] * axis[2];
        const float y = covariance[1] * axis[0] + covariance[3] * axis[1] + covariance[4] * axis[2];
        const float z = covariance[2] * axis[0] + covariance[4] * axis[1] + covariance[5] * axis[2];
        const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y, az = z < 0 ? -z : z;
        const float length = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
        if (length < 1e-6f) {
            break;
        }
        const float inverse = 1.0f / length;
        axis[0] = x * inverse, axis[1] = y * inverse, axis[2] = z * inverse;
    }
}

} // namespace

void EncodeColorBlock(const uint32_t pixels[16], ColorFitMode mode, uint8_t* block)
{
    bool four = mode != ColorFitMode::ThreeColorsAndTransparent;
    Lanes lanes;
    Float4 sum[3] = {Splat(0), Splat(0), Splat(0)}, products[6], count = Splat(0);
    for (Float4& product : products) {
        product = Splat(0);
    }
    for (int j = 0; j < 4; ++j) {
        UInt4 packed;
        std::memcpy(&packed, pixels + 4 * j, sizeof packed);
        lanes.weight[j] = four ? Splat(1) : Select(reinterpret_cast<Int4>(packed >> 24) >= 128, Splat(1), Splat(0));
        for (int c = 0; c < 3; ++c) {
            lanes.channel[c][j] = ToFloat(reinterpret_cast<Int4>((packed >> (16 - 8 * c)) & 255));
        }
        const Float4 r = lanes.channel[0][j], g = lanes.channel[1][j], b = lanes.channel[2][j], w = lanes.weight[j];
        count += w;
        sum[0] += w * r, sum[1] += w * g, sum[2] += w * b;
        products[0] += w * r * r, products[1] += w * r * g, products[2] += w * r * b;
        products[3] += w * g * g, products[4] += w * g * b, products[5] += w * b * b;
    }
    lanes.count = Sum(count);
    for (int c = 0; c < 3; ++c) {
        lanes.total[c] = Sum(sum[c]);
    }

    // The counted pixels' colours and how many pixels take each, up to one more than few.
    uint32_t seen[kFewColorsMax + 1];
    int counts[kFewColorsMax + 1] = {};
    int distinct = 0;
    for (int i = 0; i < 16 && distinct <= kFewColorsMax; ++i) {
        if (!four && (pixels[i] >> 24) < 128) {
            continue;
        }
        const uint32_t color = pixels[i] & 0xFFFFFF;
        int known = 0;
        while (known < distinct && seen[known] != color) {
            ++known;
        }
        if (known == distinct) {
            seen[distinct++] = color;
        }
        ++counts[known];
    }
    EndPoints points{};
    Float4 entryOf[4];
    if (distinct <= 1) {
        // One colour (or none): the second entry of the table's end points.
        if (distinct == 1) {
            const SingleColorTables& tables = Tables();
            for (int c = 0; c < 3; ++c) {
                const SingleColorTable& table = (four ? tables.four : tables.three)[kChannelBits[c] == 6 ? 1 : 0];
                const uint32_t value = (seen[0] >> (16 - 8 * c)) & 255;
                points.low[c] = table.low[value];
                points.high[c] = table.high[value];
            }
        }
        for (Float4& entry : entryOf) {
            entry = Splat(1);
        }
        WriteBlock(lanes, points, entryOf, four, block);
        return;
    }

    const int pairs[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    float covariance[6];
    for (int i = 0; i < 6; ++i) {
        covariance[i] = Sum(products[i]) - lanes.total[pairs[i][0]] * lanes.total[pairs[i][1]] / lanes.count;
    }
    float axis[3];
    PrincipalAxis(covariance, axis);
    if (distinct > kFewColorsMax) {
        if (four) {
            RefineFit<4>(lanes, axis, points, entryOf);
        } else {
            RefineFit<3>(lanes, axis, points, entryOf);
        }
    } else if (four) {
        SplitFit<4>(seen, counts, distinct, axis, points);
        const float error = NearestEntries<4>(lanes, points, entryOf);
        if (mode == ColorFitMode::FourOrThreeColors) {
            EndPoints three;
            SplitFit<3>(seen, counts, distinct, axis, three);
            Float4 threeEntries[4];
            if (NearestEntries<3>(lanes, three, threeEntries) < error) {
                points = three, four = false;
                std::memcpy(entryOf, threeEntries, sizeof threeEntries);
            }
        }
    } else {
        SplitFit<3>(seen, counts, distinct, axis, points);
        NearestEntries<3>(lanes, points, entryOf);
    }
    WriteBlock(lanes, points, entryOf, four, block);
}

} // namespace corvane::texture
