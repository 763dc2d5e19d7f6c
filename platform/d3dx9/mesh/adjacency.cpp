// Edge matching over point representatives, bucketed by the smaller end of each edge.
#include "platform/d3dx9/mesh/adjacency.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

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
        if (!IsFinite(p)) {
            continue;
        }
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
            if (s.hash != hash) {
                continue;
            }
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
    if (tolerance == 0) {
        return reps;
    }
    uint32_t firsts = 0;
    for (uint32_t v = 0; v < vertices.count; ++v) {
        firsts += reps[v] == v;
    }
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
    if (a == b) {
        return; // the usual case across an edge of a welded mesh: nothing to walk
    }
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
            if (g >= triangles.count || g <= f) {
                continue; // each shared edge once, from its lower face
            }
            // Face f runs a -> b along the edge; face g runs the other way. When g names f
            // across more than one edge (a two-sided pair), the edge with the same two
            // vertices is the one; an ambiguous link joins nothing.
            const uint32_t a = idx[3 * f + e], b = idx[3 * f + (e + 1) % 3];
            uint32_t exact = kNoNeighbour, first = kNoNeighbour, candidates = 0;
            for (uint32_t k = 0; k < 3; ++k) {
                if (adjacency[3 * g + k] != f) {
                    continue;
                }
                ++candidates;
                if (first == kNoNeighbour) {
                    first = k;
                }
                if (idx[3 * g + k] == b && idx[3 * g + (k + 1) % 3] == a) {
                    exact = k;
                }
            }
            const uint32_t back = exact != kNoNeighbour ? exact : candidates == 1 ? first : kNoNeighbour;
            if (back == kNoNeighbour) {
                continue;
            }
            const uint32_t bOther = idx[3 * g + back], aOther = idx[3 * g + (back + 1) % 3];
            if (a < vertexCount && aOther < vertexCount) {
                Join(parent, a, aOther);
            }
            if (b < vertexCount && bOther < vertexCount) {
                Join(parent, b, bOther);
            }
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        parent[v] = FindRoot(parent, v);
    }
    return parent;
}

bool AdjacencyFromPointReps(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps, uint32_t* adjacency)
{
    const size_t corners = size_t(triangles.count) * 3;
    std::fill(adjacency, adjacency + corners, kNoNeighbour);
    // The point of every corner; the edge of corner c runs from its point to the next
    // corner's.
    std::vector<uint32_t> point(corners);
    for (size_t c = 0; c < corners; ++c) {
        point[c] = pointReps[triangles.indices[c]];
    }
    // visit(corner, from, to) for the edge of every corner.
    auto forEachEdge = [&](auto&& visit) {
        for (size_t c = 0; c < corners; c += 3) {
            const uint32_t p0 = point[c], p1 = point[c + 1], p2 = point[c + 2];
            visit(c, p0, p1);
            visit(c + 1, p1, p2);
            visit(c + 2, p2, p0);
        }
    };

    // Every edge whose ends are two points goes into the bucket of its smaller point (a
    // counting sort, so each bucket is in corner order); `end` ends as each bucket's end.
    const uint32_t points = uint32_t(pointReps.size());
    std::vector<uint32_t> end(size_t(points) + 1, 0);
    forEachEdge([&](size_t, uint32_t a, uint32_t b) {
        if (a != b) {
            ++end[std::min(a, b) + 1];
        }
    });
    std::partial_sum(end.begin(), end.end(), end.begin());
    std::vector<uint64_t> bucket(end[points]); // the larger point above the corner
    forEachEdge([&](size_t c, uint32_t a, uint32_t b) {
        if (a != b) {
            bucket[end[std::min(a, b)]++] = uint64_t(std::max(a, b)) << 32 | uint32_t(c);
        }
    });

    // Each unmatched edge pairs with the next unmatched edge of the opposite direction
    // between the same two points, in corner order. Short buckets are searched as they
    // are; long ones are sorted first so that each pair of points is a run.
    constexpr uint32_t kShortBucket = 16;
    bool repeatedEdge = false;
    for (uint32_t p = 0, first = 0; p < points; first = end[p++]) {
        const uint32_t last = end[p];
        const bool sorted = last - first > kShortBucket;
        auto other = [&](uint32_t entry) { return uint32_t(bucket[entry] >> 32); };
        auto forward = [&](uint32_t entry) { return point[uint32_t(bucket[entry])] == p; };
        if (sorted) {
            std::sort(bucket.begin() + first, bucket.begin() + last);
            // Each pair of points is a run: a direction seen twice in a run repeats.
            bool seen[2] = {false, false};
            for (uint32_t x = first; x < last && !repeatedEdge; ++x) {
                if (x > first && other(x) != other(x - 1)) {
                    seen[0] = seen[1] = false;
                }
                repeatedEdge = std::exchange(seen[forward(x)], true);
            }
        } else {
            for (uint32_t x = first; x < last && !repeatedEdge; ++x) {
                for (uint32_t y = x + 1; y < last && !repeatedEdge; ++y) {
                    repeatedEdge = other(y) == other(x) && forward(y) == forward(x);
                }
            }
        }
        for (uint32_t x = first; x < last; ++x) {
            const uint32_t cx = uint32_t(bucket[x]);
            if (adjacency[cx] != kNoNeighbour) {
                continue;
            }
            for (uint32_t y = x + 1; y < last; ++y) {
                if (other(y) != other(x)) {
                    if (sorted) {
                        break;
                    }
                    continue;
                }
                const uint32_t cy = uint32_t(bucket[y]);
                if (adjacency[cy] != kNoNeighbour || cy / 3 == cx / 3 || forward(y) == forward(x)) {
                    continue;
                }
                adjacency[cx] = cy / 3;
                adjacency[cy] = cx / 3;
                break;
            }
        }
    }
    return !repeatedEdge;
}

} // namespace corvane::mesh
