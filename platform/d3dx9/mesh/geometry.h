// Small geometry helpers shared by the mesh algorithms: a read-only view of an
// interleaved vertex array whose first three floats are the position, and 3-vectors.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/geometry.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cmath>
#include <cstdint>
#include <cstring>

namespace corvane::mesh {

// Marks a missing neighbour in adjacency arrays.
inline constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline bool IsFinite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// Interleaved vertices; the position is the first three floats of each vertex.
struct VertexArray {
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    uint32_t stride = 0;

    Vec3 Position(uint32_t vertex) const
    {
        Vec3 p;
        std::memcpy(&p, data + size_t(vertex) * stride, sizeof p);
        return p;
    }
};

// Triangles as three 32-bit vertex indices each.
struct TriangleArray {
    const uint32_t* indices = nullptr;
    uint32_t count = 0;
};

} // namespace corvane::mesh
