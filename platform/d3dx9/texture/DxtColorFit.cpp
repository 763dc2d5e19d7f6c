// Colour end points by a local search over runs of pixels along the block's principal axis.
// The axis (power iteration on the colours' covariance) orders the pixels; a split of that
// order into runs, one run a palette entry, has a least-squares pair of end points in closed
// form. libsquish's cluster fit tries every split; here the search starts from the split
// that the pixels' extremes along the axis give and moves one run boundary at a time (never
// parting pixels of one colour) while the error of the rounded end points falls, which keeps
// nearly all of the exhaustive fit's quality at a small part of its cost (and finds the end
// points of a block that was itself decoded from DXT). Each channel of the end points found
// is then rounded down or up, whichever decodes closer with the decoder's rounding, and every
// pixel takes its nearest palette entry. A block of one colour takes the end points whose
// palette holds that colour most nearly.
#include "platform/d3dx9/texture/DxtColorFit.h"

#include "platform/d3dx9/texture/DxtCodec.h"

#include <cstdint>

namespace texture {
namespace {

constexpr int kChannelBits[3] = {5, 6, 5}; // red, green, blue

inline int ExpandChannel(int value, int bits)
{
    return bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4);
}

inline float Clamp255(float value) { return value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value); }

// The palette entries in order from the low end point to the high one: each entry's weight
// of the low end point, and the decoder's rounding of the entry.
template <int Entries>
struct Palette;

template <>
struct Palette<4> {
    static constexpr float kLowWeight[4] = {1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    static int Entry(int k, int low, int high)
    {
        return k == 0 ? low : k == 1 ? (2 * low + high + 1) / 3 : k == 2 ? (low + 2 * high + 1) / 3 : high;
    }
};

template <>
struct Palette<3> {
    static constexpr float kLowWeight[3] = {1.0f, 0.5f, 0.0f};
    static int Entry(int k, int low, int high) { return k == 0 ? low : k == 1 ? (low + high + 1) / 2 : high; }
};

// End points per channel, in 5 or 6 bits.
struct EndPoints {
    int low[3];
    int high[3];
};

// A block's counted pixels in order along its axis: running colour sums, and the groups of
// equal colour, which a split never parts.
struct Ordered {
    int count = 0;
    int groups = 0;
    int groupStart[17]; // first pixel of each group; groupStart[groups] == count
    int prefix[17][3];  // colour sums of the first m pixels
};

// The least-squares end points of pixels given their palette entries, before rounding, and
// the sums they come from: each entry's pixel count and colour sum; over all pixels, the
// squared weights of the low and high end points and their product (aa, bb, ab), and each
// weight times the colour (ax, bx).
template <int Entries>
struct Solution {
    float count[Entries];
    float sum[Entries][3];
    float aa, bb, ab;
    float ax[3], bx[3];
    float low[3], high[3];
};

// Solves from count and sum. Both end points are at the mean when all pixels take one entry.
template <int Entries>
void Solve(Solution<Entries>& s)
{
    s.aa = s.bb = s.ab = 0;
    float total[3] = {0, 0, 0}, n = 0;
    for (int c = 0; c < 3; ++c)
        s.ax[c] = 0;
    for (int k = 0; k < Entries; ++k) {
        const float w = Palette<Entries>::kLowWeight[k], v = 1.0f - w;
        s.aa += s.count[k] * w * w, s.bb += s.count[k] * v * v, s.ab += s.count[k] * w * v;
        n += s.count[k];
        for (int c = 0; c < 3; ++c) {
            s.ax[c] += w * s.sum[k][c];
            total[c] += s.sum[k][c];
        }
    }
    const float determinant = s.aa * s.bb - s.ab * s.ab;
    const float inverse = determinant > 1e-3f ? 1.0f / determinant : 0.0f;
    for (int c = 0; c < 3; ++c) {
        s.bx[c] = total[c] - s.ax[c];
        if (inverse == 0.0f) {
            s.low[c] = s.high[c] = total[c] / n;
            continue;
        }
        s.low[c] = Clamp255((s.ax[c] * s.bb - s.bx[c] * s.ab) * inverse);
        s.high[c] = Clamp255((s.bx[c] * s.aa - s.ax[c] * s.ab) * inverse);
    }
}

// The solution for a split of the ordered pixels: boundary[k] is the first pixel of the run
// after run k.
template <int Entries>
void SolveSplit(const Ordered& ordered, const int boundary[Entries - 1], Solution<Entries>& s)
{
    int begin = 0;
    for (int k = 0; k < Entries; ++k) {
        const int end = k + 1 < Entries ? boundary[k] : ordered.count;
        s.count[k] = static_cast<float>(end - begin);
        for (int c = 0; c < 3; ++c)
            s.sum[k][c] = static_cast<float>(ordered.prefix[end][c] - ordered.prefix[begin][c]);
        begin = end;
    }
    Solve<Entries>(s);
}

// The error of a split with its end points rounded to nearest, taking the palette entries as
// exact thirds (or halves): the part of the squared error that depends on the split, the
// pixels' own sum of squares being the same for every split.
template <int Entries>
float SplitError(const Ordered& ordered, const int boundary[Entries - 1])
{
    Solution<Entries> s;
    SolveSplit<Entries>(ordered, boundary, s);
    float error = 0;
    for (int c = 0; c < 3; ++c) {
        const int bits = kChannelBits[c];
        const float scale = static_cast<float>((1 << bits) - 1) / 255.0f;
        const float a = static_cast<float>(ExpandChannel(static_cast<int>(s.low[c] * scale + 0.5f), bits));
        const float b = static_cast<float>(ExpandChannel(static_cast<int>(s.high[c] * scale + 0.5f), bits));
        error += a * (a * s.aa + 2 * b * s.ab - 2 * s.ax[c]) + b * (b * s.bb - 2 * s.bx[c]);
    }
    return error;
}

// Rounds each channel of the least-squares end points down or up, whichever of the four
// choices decodes closest with the decoder's rounding of the palette entries.
template <int Entries>
void RoundEndPoints(const Solution<Entries>& s, EndPoints& points)
{
    for (int c = 0; c < 3; ++c) {
        const int bits = kChannelBits[c], maximum = (1 << bits) - 1;
        const float scale = static_cast<float>(maximum) / 255.0f;
        const int lowFloor = static_cast<int>(s.low[c] * scale), highFloor = static_cast<int>(s.high[c] * scale);
        float best = 0;
        for (int choice = 0; choice < 4; ++choice) {
            const int l = lowFloor + (choice & 1), h = highFloor + (choice >> 1);
            if (l > maximum || h > maximum)
                continue;
            const int a = ExpandChannel(l, bits), b = ExpandChannel(h, bits);
            float error = 0;
            for (int k = 0; k < Entries; ++k) {
                const float p = static_cast<float>(Palette<Entries>::Entry(k, a, b));
                error += p * (s.count[k] * p - 2.0f * s.sum[k][c]);
            }
            if (choice == 0 || error < best)
                best = error, points.low[c] = l, points.high[c] = h;
        }
    }
}

template <int Entries>
void PixelBoundaries(const Ordered& ordered, const int groupBoundary[Entries - 1], int boundary[Entries - 1])
{
    for (int k = 0; k < Entries - 1; ++k)
        boundary[k] = ordered.groupStart[groupBoundary[k]];
}

// Moves one boundary of the split (counted in groups) by one group, to the neighbour of
// lowest error below `error`; false when no neighbour is lower.
template <int Entries>
bool ImproveSplit(const Ordered& ordered, int groupBoundary[Entries - 1], float& error)
{
    int best[Entries - 1];
    bool improved = false;
    for (int k = 0; k < Entries - 1; ++k)
        for (int delta = -1; delta <= 1; delta += 2) {
            int moved[Entries - 1], boundary[Entries - 1];
            for (int i = 0; i < Entries - 1; ++i)
                moved[i] = groupBoundary[i];
            moved[k] += delta;
            if (moved[k] < (k > 0 ? moved[k - 1] : 0) || moved[k] > (k + 2 < Entries ? moved[k + 1] : ordered.groups))
                continue;
            PixelBoundaries<Entries>(ordered, moved, boundary);
            const float candidate = SplitError<Entries>(ordered, boundary);
            if (candidate < error - 1e-3f) {
                error = candidate, improved = true;
                for (int i = 0; i < Entries - 1; ++i)
                    best[i] = moved[i];
            }
        }
    if (improved)
        for (int i = 0; i < Entries - 1; ++i)
            groupBoundary[i] = best[i];
    return improved;
}

// Steps of the search: the first ones gain the most, later ones little for their cost.
constexpr int kSearchSteps = 2;

// Blocks of up to kFewColors colours (gradients, blocks decoded from DXT) take the search
// over splits, trying every split where they have no more than kColorsForEverySplit; blocks
// of more take refinement, which costs less.
constexpr int kFewColors = 4;
constexpr int kColorsForEverySplit = 3;

// Every split of a few groups, as an exhaustive fit would try them.
template <int Entries>
void BestOfAllSplits(const Ordered& ordered, int groupBoundary[Entries - 1])
{
    float best = 0;
    bool first = true;
    int split[3] = {0, 0, 0};
    const int groups = ordered.groups;
    for (split[0] = 0; split[0] <= groups; ++split[0])
        for (split[1] = split[0]; split[1] <= groups; ++split[1])
            for (split[2] = Entries == 4 ? split[1] : groups; split[2] <= groups; ++split[2]) {
                int boundary[Entries - 1];
                PixelBoundaries<Entries>(ordered, split, boundary);
                const float error = SplitError<Entries>(ordered, boundary);
                if (first || error < best) {
                    best = error, first = false;
                    for (int i = 0; i < Entries - 1; ++i)
                        groupBoundary[i] = split[i];
                }
            }
}

template <int Entries>
void FitSplit(const Ordered& ordered, const float projection[16], EndPoints& points)
{
    int groupBoundary[Entries - 1] = {};
    int boundary[Entries - 1];
    if (ordered.groups <= kColorsForEverySplit) {
        BestOfAllSplits<Entries>(ordered, groupBoundary);
    } else {
        // Start from the pixels nearest each palette entry when the end points are the
        // extremes.
        const float first = projection[0], range = projection[ordered.count - 1] - first;
        int group = 0;
        for (int k = 0; k < Entries - 1; ++k) {
            const float threshold = first + range * static_cast<float>(2 * k + 1) / (2.0f * (Entries - 1));
            while (group < ordered.groups && projection[ordered.groupStart[group]] < threshold)
                ++group;
            groupBoundary[k] = group;
        }
        PixelBoundaries<Entries>(ordered, groupBoundary, boundary);
        float error = SplitError<Entries>(ordered, boundary);
        for (int step = 0; step < kSearchSteps && ImproveSplit<Entries>(ordered, groupBoundary, error); ++step) {
        }
    }
    PixelBoundaries<Entries>(ordered, groupBoundary, boundary);
    Solution<Entries> s;
    SolveSplit<Entries>(ordered, boundary, s);
    RoundEndPoints<Entries>(s, points);
}

// Gives each pixel its nearest palette entry of the end points (in order from the low end
// point, with the decoder's rounding) and the sum of the squared distances.
template <int Entries>
int NearestEntries(const int colors[16][3], int count, const EndPoints& points, int entryOf[16])
{
    int entry[Entries][3];
    for (int c = 0; c < 3; ++c) {
        const int a = ExpandChannel(points.low[c], kChannelBits[c]);
        const int b = ExpandChannel(points.high[c], kChannelBits[c]);
        for (int k = 0; k < Entries; ++k)
            entry[k][c] = Palette<Entries>::Entry(k, a, b);
    }
    int total = 0;
    for (int i = 0; i < count; ++i) {
        int best = 1 << 30, bestEntry = 0;
        for (int k = 0; k < Entries; ++k) {
            const int dr = colors[i][0] - entry[k][0], dg = colors[i][1] - entry[k][1], db = colors[i][2] - entry[k][2];
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < best)
                best = distance, bestEntry = k;
        }
        entryOf[i] = bestEntry;
        total += best;
    }
    return total;
}

template <int Entries>
void SolveEntries(const int colors[16][3], int count, const int entryOf[16], Solution<Entries>& s)
{
    for (int k = 0; k < Entries; ++k) {
        s.count[k] = 0;
        for (int c = 0; c < 3; ++c)
            s.sum[k][c] = 0;
    }
    for (int i = 0; i < count; ++i) {
        s.count[entryOf[i]] += 1.0f;
        for (int c = 0; c < 3; ++c)
            s.sum[entryOf[i]][c] += static_cast<float>(colors[i][c]);
    }
    Solve<Entries>(s);
}

// Rounds of "solve the end points for the pixels' entries, then give each pixel its nearest
// entry" after the first from the extremes along the axis; they stop when the error no
// longer falls.
constexpr int kRefinements = 2;

// The fit of blocks of many colours: entries from the pixels' places between the extremes
// along the axis, then refinement.
template <int Entries>
void RefineFit(const int colors[16][3], int count, const float t[16], EndPoints& points)
{
    float lowest = t[0], highest = t[0];
    for (int i = 1; i < count; ++i) {
        lowest = t[i] < lowest ? t[i] : lowest;
        highest = t[i] > highest ? t[i] : highest;
    }
    const float scale = highest - lowest > 1e-3f ? static_cast<float>(Entries - 1) / (highest - lowest) : 0.0f;
    int entryOf[16];
    for (int i = 0; i < count; ++i)
        entryOf[i] = static_cast<int>((t[i] - lowest) * scale + 0.5f);
    Solution<Entries> s;
    SolveEntries<Entries>(colors, count, entryOf, s);
    RoundEndPoints<Entries>(s, points);
    int error = NearestEntries<Entries>(colors, count, points, entryOf);
    for (int round = 0; round < kRefinements; ++round) {
        EndPoints candidate;
        SolveEntries<Entries>(colors, count, entryOf, s);
        RoundEndPoints<Entries>(s, candidate);
        int candidateEntries[16];
        const int candidateError = NearestEntries<Entries>(colors, count, candidate, candidateEntries);
        if (candidateError >= error)
            break;
        error = candidateError, points = candidate;
        for (int i = 0; i < count; ++i)
            entryOf[i] = candidateEntries[i];
    }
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
    for (int& r : reached)
        r = -1;
    const int maximum = (1 << bits) - 1;
    for (int low = 0; low <= maximum; ++low)
        for (int high = 0; high <= maximum; ++high) {
            const int value = Palette<Entries>::Entry(1, ExpandChannel(low, bits), ExpandChannel(high, bits));
            if (reached[value] < 0)
                reached[value] = low << 8 | high;
        }
    for (int v = 0; v < 256; ++v)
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

inline int ChannelOf(uint32_t pixel, int c) { return static_cast<int>((pixel >> (16 - 8 * c)) & 255); }

uint16_t Pack(const int channel[3]) { return static_cast<uint16_t>(channel[0] << 11 | channel[1] << 5 | channel[2]); }

// Writes the block for the end points: c0 > c1 for four colours (equal end points decode as
// one colour either way), c0 <= c1 for three; each counted pixel takes its nearest entry.
void WriteBlock(const uint32_t pixels[16], const bool counted[16], const EndPoints& points, bool fourColors,
                uint8_t* block)
{
    uint16_t c0 = Pack(points.low), c1 = Pack(points.high);
    if (fourColors ? c0 < c1 : c0 > c1) {
        const uint16_t swap = c0;
        c0 = c1, c1 = swap;
    }
    uint32_t palette[4];
    DxtColorPalette(c0, c1, fourColors, palette);
    int entries[4][3];
    for (int p = 0; p < 4; ++p)
        for (int c = 0; c < 3; ++c)
            entries[p][c] = ChannelOf(palette[p], c);
    const int choices = c0 == c1 ? 1 : (fourColors ? 4 : 3);
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t best = 3;
        if (counted[i]) {
            const int r = ChannelOf(pixels[i], 0), g = ChannelOf(pixels[i], 1), b = ChannelOf(pixels[i], 2);
            int bestDistance = 1 << 30;
            for (int p = 0; p < choices; ++p) {
                const int dr = r - entries[p][0], dg = g - entries[p][1], db = b - entries[p][2];
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance)
                    bestDistance = distance, best = static_cast<uint32_t>(p);
            }
        }
        indices |= best << (2 * i);
    }
    block[0] = static_cast<uint8_t>(c0), block[1] = static_cast<uint8_t>(c0 >> 8);
    block[2] = static_cast<uint8_t>(c1), block[3] = static_cast<uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i)
        block[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

// The principal axis of the colours by power iteration on their covariance, started from the
// covariance row of the widest channel (never orthogonal to the axis, unlike a fixed start).
void PrincipalAxis(const float covariance[6], float axis[3])
{
    // covariance: xx, xy, xz, yy, yz, zz
    const int widest = covariance[0] >= covariance[3] ? (covariance[0] >= covariance[5] ? 0 : 2)
                                                      : (covariance[3] >= covariance[5] ? 1 : 2);
    const int rows[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
    for (int c = 0; c < 3; ++c)
        axis[c] = covariance[rows[widest][c]];
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float x = covariance[0] * axis[0] + covariance[1] * axis[1] + covariance[2] * axis[2];
        const float y = covariance[1] * axis[0] + covariance[3] * axis[1] + covariance[4] * axis[2];
        const float z = covariance[2] * axis[0] + covariance[4] * axis[1] + covariance[5] * axis[2];
        const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y, az = z < 0 ? -z : z;
        const float length = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
        if (length < 1e-6f)
            break;
        const float inverse = 1.0f / length;
        axis[0] = x * inverse, axis[1] = y * inverse, axis[2] = z * inverse;
    }
}

} // namespace

void EncodeColorBlock(const uint32_t pixels[16], ColorFitMode mode, uint8_t* block)
{
    const bool four = mode == ColorFitMode::FourColors;
    bool counted[16];
    int colors[16][3];
    uint32_t keys[16];
    int count = 0;
    int sum[3] = {0, 0, 0}, products[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        counted[i] = four || (pixels[i] >> 24) >= 128;
        if (!counted[i])
            continue;
        keys[count] = pixels[i] & 0xFFFFFF;
        int* color = colors[count++];
        for (int c = 0; c < 3; ++c) {
            color[c] = ChannelOf(pixels[i], c);
            sum[c] += color[c];
        }
        products[0] += color[0] * color[0], products[1] += color[0] * color[1], products[2] += color[0] * color[2];
        products[3] += color[1] * color[1], products[4] += color[1] * color[2], products[5] += color[2] * color[2];
    }
    EndPoints points{};
    bool oneColor = true;
    for (int i = 1; i < count; ++i)
        oneColor = oneColor && keys[i] == keys[0];
    if (count == 0 || oneColor) {
        if (count > 0) {
            const SingleColorTables& tables = Tables();
            for (int c = 0; c < 3; ++c) {
                const SingleColorTable& table = (four ? tables.four : tables.three)[kChannelBits[c] == 6 ? 1 : 0];
                points.low[c] = table.low[colors[0][c]];
                points.high[c] = table.high[colors[0][c]];
            }
        }
        WriteBlock(pixels, counted, points, four, block);
        return;
    }

    const float n = static_cast<float>(count);
    const int pairs[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    float covariance[6];
    for (int i = 0; i < 6; ++i)
        covariance[i] = static_cast<float>(products[i]) -
                        static_cast<float>(sum[pairs[i][0]]) * static_cast<float>(sum[pairs[i][1]]) / n;
    float axis[3];
    PrincipalAxis(covariance, axis);
    float t[16];
    for (int i = 0; i < count; ++i)
        t[i] = static_cast<float>(colors[i][0]) * axis[0] + static_cast<float>(colors[i][1]) * axis[1] +
               static_cast<float>(colors[i][2]) * axis[2];
    // Colours of the block, counted up to one more than few.
    uint32_t seen[kFewColors + 1];
    int distinct = 0;
    for (int i = 0; i < count && distinct <= kFewColors; ++i) {
        bool known = false;
        for (int d = 0; d < distinct; ++d)
            known = known || seen[d] == keys[i];
        if (!known)
            seen[distinct++] = keys[i];
    }
    if (distinct > kFewColors) {
        if (four)
            RefineFit<4>(colors, count, t, points);
        else
            RefineFit<3>(colors, count, t, points);
        WriteBlock(pixels, counted, points, four, block);
        return;
    }
    // Rank along the axis by keys of the projection and pixel number (distinct, and in a
    // fixed-length loop the compiler vectorises); equal colours project alike, so they end
    // up side by side. Pixels not counted rank last.
    int32_t key[16];
    for (int i = 0; i < 16; ++i)
        key[i] = i < count ? static_cast<int32_t>((t[i] + 1024.0f) * 1024.0f) << 4 | i : INT32_MAX; // |t| <= 765
    int order[16];
    for (int i = 0; i < 16; ++i) {
        int rank = 0;
        for (int j = 0; j < 16; ++j)
            rank += key[j] < key[i];
        order[rank] = i;
    }
    Ordered ordered;
    ordered.count = count;
    float projection[16];
    for (int c = 0; c < 3; ++c)
        ordered.prefix[0][c] = 0;
    for (int i = 0; i < count; ++i) {
        const int pixel = order[i];
        projection[i] = t[pixel];
        if (i == 0 || keys[pixel] != keys[order[i - 1]])
            ordered.groupStart[ordered.groups++] = i;
        for (int c = 0; c < 3; ++c)
            ordered.prefix[i + 1][c] = ordered.prefix[i][c] + colors[pixel][c];
    }
    ordered.groupStart[ordered.groups] = count;
    if (four)
        FitSplit<4>(ordered, projection, points);
    else
        FitSplit<3>(ordered, projection, points);
    WriteBlock(pixels, counted, points, four, block);
}

} // namespace texture
