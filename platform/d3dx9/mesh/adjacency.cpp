// Edge matching over point representatives, bucketed by the smaller end of each edge.
#include "platform/d3dx9/mesh/adjacency.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "platform/d3dx9/mesh/position_grid.h"

namespace corvane::mesh {

namespace {

// Every vertex gets the first vertex of exactly its position (-0 and +0 being equal), in
// one probe of a hash table a vertex.
std::vector<uint32_t> ExactPointReps(const VertexArray& vertices)
{
    struct Slot {
        uint32_t hash, vertex;
    };
    std::vector<uint32_t> reps(vertices.count);
    const int bits = std::max(4, int(std::bit_width(uint64_t(vertices.count) * 2)));
    std::vector<Slot> table(size_t(1) << bits, Slot{0, kNoNeighbour});
    const size_t mask = table.size() - 1;
    for (uint32_t v = 0; v < vertices.count; ++v) {
        const Vec3 p = vertices.Position(v);
        reps[v] = v;
        if (!IsFinite(p))
            continue;
        auto word = [](float c) { return uint64_t(std::bit_cast<uint32_t>(c == 0.0f ? 0.0f : c)); };
        uint64_t h =
            word(p.x) * 0x9E3779B97F4A7C15ull ^ word(p.y) * 0xC2B2AE3D27D4EB4Full ^ word(p.z) * 0x165667B19E3779F9ull;
        h = (h ^ h >> 31) * 0x9E3779B97F4A7C15ull;
        const uint32_t hash = uint32_t(h >> 32);
        for (size_t slot = size_t(h >> (64 - bits));; slot = (slot + 1) & mask) {
            Slot& s = table[slot];
            if (s.vertex == kNoNeighbour) {
                s = {hash, v};
                break;
            }
            if (s.hash != hash)
                continue;
            const Vec3 q = vertices.Position(s.vertex);
            if (q.x == p.x && q.y == p.y && q.z == p.z) {
                reps[v] = s.vertex;
                break;
            }
        }
    }
    return reps;
}

} // namespace

std::vector<uint32_t> PointRepsByPosition(const VertexArray& vertices, float tolerance,
                                          const std::vector<uint32_t>* exactReps)
{
    // Vertices of one position share their answer: only the first of each is searched for.
    std::vector<uint32_t> reps = exactReps ? *exactReps : ExactPointReps(vertices);
    if (tolerance == 0)
        return reps;
    uint32_t firsts = 0;
    for (uint32_t v = 0; v < vertices.count; ++v)
        firsts += reps[v] == v;
    PositionGrid grid(vertices, tolerance, firsts);
    for (uint32_t v = 0; v < vertices.count; ++v) {
        if (reps[v] != v) {
            reps[v] = reps[reps[v]];
            continue;
        }
        const uint32_t found = grid.Find(vertices.Position(v), [](uint32_t) { return true; });
        if (found == kNoNeighbour) {
            reps[v] = v;
            grid.Add(v);
        } else {
            reps[v] = found;
        }
    }
    return reps;
}

namespace {

uint32_t FindRoot(std::vector<uint32_t>& parent, uint32_t v)
{
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

void Join(std::vector<uint32_t>& parent, uint32_t a, uint32_t b)
{
    a = FindRoot(parent, a);
    b = FindRoot(parent, b);
    if (a < b) {
        parent[b] = a;
    } else {
        parent[a] = b;
    }
}

} // namespace

std::vector<uint32_t> PointRepsFromAdjacency(const TriangleArray& triangles, uint32_t vertexCount,
                                             const uint32_t* adjacency)
{
    std::vector<uint32_t> parent(vertexCount);
    std::iota(parent.begin(), parent.end(), 0u);
    const uint32_t* idx = triangles.indices;
    for (uint32_t f = 0; f < triangles.count; ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t g = adjacency[3 * f + e];
            if (g >= triangles.count || g <= f)
                continue; // each shared edge once, from its lower face
            // Face f runs a -> b along the edge; face g runs the other way. When g names f
            // across more than one edge (a two-sided pair), the edge with the same two
            // vertices is the one; an ambiguous link joins nothing.
            const uint32_t a = idx[3 * f + e], b = idx[3 * f + (e + 1) % 3];
            uint32_t exact = kNoNeighbour, first = kNoNeighbour, candidates = 0;
            for (uint32_t k = 0; k < 3; ++k) {
                if (adjacency[3 * g + k] != f)
                    continue;
                ++candidates;
                if (first == kNoNeighbour)
                    first = k;
                if (idx[3 * g + k] == b && idx[3 * g + (k + 1) % 3] == a)
                    exact = k;
            }
            const uint32_t back = exact != kNoNeighbour ? exact : candidates == 1 ? first : kNoNeighbour;
            if (back == kNoNeighbour)
                continue;
            const uint32_t bOther = idx[3 * g + back], aOther = idx[3 * g + (back + 1) % 3];
            if (a < vertexCount && aOther < vertexCount)
                Join(parent, a, aOther);
            if (b < vertexCount && bOther < vertexCount)
                Join(parent, b, bOther);
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        parent[v] = FindRoot(parent, v);
    return parent;
}

void AdjacencyFromPointReps(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps, uint32_t* adjacency)
{
    const uint32_t faces = triangles.count;
    const uint32_t* idx = triangles.indices;
    std::fill(adjacency, adjacency + size_t(faces) * 3, kNoNeighbour);

    // Bucket every non-degenerate edge by its smaller point (a counting sort); each entry
    // holds the other point above the corner, so sorting a bucket groups point pairs.
    const uint32_t points = uint32_t(pointReps.size());
    std::vector<uint32_t> start(size_t(points) + 1, 0);
    const size_t corners = size_t(faces) * 3;
    auto ends = [&](size_t corner, uint32_t& a, uint32_t& b) {
        const size_t f = corner / 3, e = corner % 3;
        a = pointReps[idx[3 * f + e]];
        b = pointReps[idx[3 * f + (e + 1) % 3]];
    };
    for (size_t c = 0; c < corners; ++c) {
        uint32_t a, b;
        ends(c, a, b);
        if (a != b)
            ++start[std::min(a, b) + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<uint64_t> bucket(start[points]);
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t c = 0; c < corners; ++c) {
            uint32_t a, b;
            ends(c, a, b);
            if (a != b)
                bucket[fill[std::min(a, b)]++] = uint64_t(std::max(a, b)) << 32 | uint32_t(c);
        }
    }

    for (uint32_t p = 0; p < points; ++p) {
        const uint32_t first = start[p], last = start[p + 1];
        if (last - first < 2)
            continue;
        std::sort(bucket.begin() + first, bucket.begin() + last);
        for (uint32_t i = first; i < last;) {
            uint32_t j = i;
            while (j < last && bucket[j] >> 32 == bucket[i] >> 32)
                ++j;
            // Pair each unmatched edge with the next unmatched edge of the opposite direction.
            for (uint32_t x = i; x < j; ++x) {
                const uint32_t cx = uint32_t(bucket[x]);
                if (adjacency[cx] != kNoNeighbour)
                    continue;
                uint32_t ax, bx;
                ends(cx, ax, bx);
                for (uint32_t y = x + 1; y < j; ++y) {
                    const uint32_t cy = uint32_t(bucket[y]);
                    if (adjacency[cy] != kNoNeighbour || cy / 3 == cx / 3)
                        continue;
                    uint32_t ay, by;
                    ends(cy, ay, by);
                    if (ay != bx || by != ax)
                        continue;
                    adjacency[cx] = cy / 3;
                    adjacency[cy] = cx / 3;
                    break;
                }
            }
            i = j;
        }
    }
}

} // namespace corvane::mesh
