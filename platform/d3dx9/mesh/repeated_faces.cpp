// Repeated faces found by sorting faces on their sorted point triples.
#include <algorithm>
#include <array>

#include "platform/d3dx9/mesh/topology.h"

namespace corvane::mesh {

namespace {

// The rotation of the face that starts at its smallest point.
std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    if (a <= b && a <= c)
        return {a, b, c};
    if (b <= a && b <= c)
        return {b, c, a};
    return {c, a, b};
}

} // namespace

std::vector<FaceRepeat> FindRepeatedFaces(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps)
{
    struct Key {
        std::array<uint32_t, 3> sorted;
        uint32_t face;
    };
    std::vector<FaceRepeat> result(triangles.count, FaceRepeat::kUnique);
    std::vector<Key> keys;
    keys.reserve(triangles.count);
    for (uint32_t f = 0; f < triangles.count; ++f) {
        const uint32_t* face = triangles.indices + 3 * f;
        if (IsDegenerate(face, pointReps))
            continue;
        std::array<uint32_t, 3> s = {pointReps[face[0]], pointReps[face[1]], pointReps[face[2]]};
        std::sort(s.begin(), s.end());
        keys.push_back({s, f});
    }
    std::sort(keys.begin(), keys.end(),
              [](const Key& x, const Key& y) { return x.sorted != y.sorted ? x.sorted < y.sorted : x.face < y.face; });
    for (size_t i = 0; i < keys.size();) {
        size_t j = i + 1;
        while (j < keys.size() && keys[j].sorted == keys[i].sorted)
            ++j;
        for (size_t k = i + 1; k < j; ++k) {
            // Compare with the group's first face; a face of either order found earlier in
            // the group decides whether this one is a duplicate of it or its back.
            const uint32_t* first = triangles.indices + 3 * keys[i].face;
            const uint32_t* face = triangles.indices + 3 * keys[k].face;
            const auto a = Canonical(pointReps[first[0]], pointReps[first[1]], pointReps[first[2]]);
            const auto b = Canonical(pointReps[face[0]], pointReps[face[1]], pointReps[face[2]]);
            result[keys[k].face] = a == b ? FaceRepeat::kDuplicate : FaceRepeat::kBackFacing;
        }
        // A second face of the opposite order is a duplicate of the first back face.
        bool sawBack = false;
        for (size_t k = i + 1; k < j; ++k) {
            FaceRepeat& r = result[keys[k].face];
            if (r == FaceRepeat::kBackFacing) {
                if (sawBack)
                    r = FaceRepeat::kDuplicate;
                sawBack = true;
            }
        }
        i = j;
    }
    return result;
}

} // namespace corvane::mesh
