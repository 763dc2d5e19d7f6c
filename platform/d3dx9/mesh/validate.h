// Validation of a triangle list with its adjacency, as the simplifier needs it.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/validate.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

// Checks, in this order: indices below the vertex count; finite positions of the
// vertices in use; adjacency entries that name existing faces and are returned by them;
// faces whose corners are three distinct points; faces repeated with the same or the
// opposite turning order; bowtie points (only with adjacency). The points are those the adjacency implies
// (PointRepsFromAdjacency), or vertex indices without adjacency. Returns an empty string
// for a valid mesh, else one line per kind of problem found.
std::string DescribeMeshProblems(const VertexArray& vertices, const TriangleArray& triangles,
                                 const uint32_t* adjacency);

// The checks the simplifier relies on: indices in range, finite positions, consistent
// adjacency and no degenerate faces (repeated and bowtie faces it can work around).
// When it passes, points (if given) receives the point of every vertex that it found.
bool CanSimplify(const VertexArray& vertices, const TriangleArray& triangles, const uint32_t* adjacency,
                 std::vector<uint32_t>* points = nullptr);

// True when every index is below vertexCount.
bool IndicesInRange(const TriangleArray& triangles, uint32_t vertexCount);

} // namespace corvane::mesh
