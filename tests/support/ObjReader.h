// A small reader of Wavefront OBJ meshes (positions, texture coordinates, polygons) for
// the mesh benchmark and the mesh tests, producing vertices in the world-mesh layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::testing {

// Position, normal, u, v: the 32-byte layout D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct ObjVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

struct ObjMesh {
    std::vector<ObjVertex> vertices; // one per distinct (position, texture coordinate) pair
    std::vector<uint32_t> indices;   // polygons split into fans of triangles
};

// Reads path; faces index from 1 (negative indices count back from the last entry).
// Normals are left zero. Returns false when the file cannot be read or names an index
// that does not exist.
bool ReadObj(const std::string& path, ObjMesh* mesh);

} // namespace corvane::testing
