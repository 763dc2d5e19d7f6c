// Area-weighted vertex normals: each face adds its unnormalised cross product.
#include "platform/d3dx9/mesh/normals.h"

namespace corvane::mesh {

// Adds up the raw cross products of the faces in one slot per point representative, then
// normalises each slot and writes it to the vertices that share it. Every entry of pointReps must
// be below vertexCount, since it indexes the sums directly.
void ComputeVertexNormals(uint8_t* vertices, uint32_t vertexCount, uint32_t stride, uint32_t normalOffset,
                          const TriangleArray& triangles, const std::vector<uint32_t>& pointReps)
{
    const VertexArray view{vertices, vertexCount, stride};
    std::vector<Vec3> sums(vertexCount);
    for (uint32_t f = 0; f < triangles.count; ++f) {
        const uint32_t* face = triangles.indices + 3 * f;
        const Vec3 a = view.Position(face[0]), b = view.Position(face[1]), c = view.Position(face[2]);
        const Vec3 n = Cross(b - a, c - a);
        // One NaN or infinite face would otherwise spoil the sum of every point it touches.
        if (!IsFinite(n)) {
            continue;
        }
        for (uint32_t k = 0; k < 3; ++k) {
            Vec3& sum = sums[pointReps[face[k]]];
            sum = sum + n;
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const Vec3 sum = sums[pointReps[v]];
        const float length = Length(sum);
        // A zero or overflowing length gives (0, 0, 0) instead of a bad division.
        const Vec3 n = length > 0 && std::isfinite(length) ? sum * (1.0f / length) : Vec3{};
        std::memcpy(vertices + size_t(v) * stride + normalOffset, &n, sizeof n);
    }
}

} // namespace corvane::mesh
