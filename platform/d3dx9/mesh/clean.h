// Cleaning a mesh for simplification: faces that cannot be simplified are dropped and
// points where separate sheets of faces touch are split.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/clean.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

struct CleanOptions {
    bool splitBackFacing = false; // give the back face of a two-sided pair vertices of its own
    bool splitBowties = false;    // give every fan of a bowtie point vertices of its own
};

struct CleanedMesh {
    std::vector<uint32_t> vertexSource; // new vertex -> the vertex it copies
    std::vector<uint32_t> faceSource;   // new face -> the face it was
    std::vector<uint32_t> indices;      // three per new face
    std::vector<uint32_t> adjacency;    // three per new face
};

// Drops degenerate faces and repeated faces of the same turning order, then splits as
// asked. Points are those of the adjacency (or vertex indices without one); the result's
// adjacency links exactly the faces that still share points. Indices must be in range.
CleanedMesh CleanTriangles(const TriangleArray& triangles, uint32_t vertexCount, const uint32_t* adjacency,
                           const CleanOptions& options);

} // namespace corvane::mesh
