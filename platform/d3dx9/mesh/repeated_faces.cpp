// Repeated faces found by grouping faces on their sorted point triples: a counting sort on
// the smallest point, then a sort of each (short) bucket on the other two.
#include <algorithm>
#include <array>
#include <numeric>

#include "platform/d3dx9/mesh/topology.h"

namespace corvane::mesh {

namespace {

// The rotation of the face that starts at its smallest point.
std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    if (a <= b && a <= c) {
        return {a, b, c};
    }
    if (b <= a && b <= c) {
        return {b, c, a};
    }
    return {c, a, b};
}

} // namespace

std::vector<FaceRepeat> FindRepeatedFaces(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps)
{
    struct Key {
        uint32_t middle, last, face; // the sorted triple's second and third points
        bool operator<(const Key& k) const
        {
            return middle != k.middle ? middle < k.middle : last != k.last ? last < k.last : face < k.face;
        }
    };
    std::vector<FaceRepeat> result(triangles.count, FaceRepeat::kUnique);
    auto sorted = [&](uint32_t f) {
        const uint32_t* face = triangles.indices + 3 * size_t(f);
        std::array<uint32_t, 3> s = {pointReps[face[0]], pointReps[face[1]], pointReps[face[2]]};
        std::sort(s.begin(), s.end());
        return s;
    };
    std::vector<uint32_t> start(pointReps.size() + 1, 0);
    for (uint32_t f = 0; f < triangles.count; ++f) {
        if (!IsDegenerate(triangles.indices + 3 * size_t(f), pointReps)) {
            ++start[sorted(f)[0] + 1];
        }
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<Key> keys(start.back());
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (uint32_t f = 0; f < triangles.count; ++f) {
            if (IsDegenerate(triangles.indices + 3 * size_t(f), pointReps)) {
                continue;
            }
            const std::array<uint32_t, 3> s = sorted(f);
            keys[fill[s[0]]++] = {s[1], s[2], f};
        }
    }
    for (size_t p = 0; p + 1 < start.size(); ++p) {
        const auto first = keys.begin() + start[p], last = keys.begin() + start[p + 1];
        if (last - first < 2) {
            continue;
        }
        std::sort(first, last);
        for (auto i = first; i != last;) {
            auto j = i + 1;
            while (j != last && j->middle == i->middle && j->last == i->last) {
                ++j;
            }
            // Compare with the group's first face; a face of either order found earlier in
            // the group decides whether this one is a duplicate of it or its back.
            const uint32_t* head = triangles.indices + 3 * size_t(i->face);
            const auto a = Canonical(pointReps[head[0]], pointReps[head[1]], pointReps[head[2]]);
            bool sawBack = false;
            for (auto k = i + 1; k != j; ++k) {
                const uint32_t* face = triangles.indices + 3 * size_t(k->face);
                const auto b = Canonical(pointReps[face[0]], pointReps[face[1]], pointReps[face[2]]);
                // A second face of the opposite order is a duplicate of the first back face.
                result[k->face] = a == b || sawBack ? FaceRepeat::kDuplicate : FaceRepeat::kBackFacing;
                sawBack |= a != b;
            }
            i = j;
        }
    }
    return result;
}

} // namespace corvane::mesh
