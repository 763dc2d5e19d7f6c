// Vertex normals from face normals.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/normals.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

// Writes a unit normal at normalOffset of every vertex used by a face: the sum of the
// area-weighted normals of the faces around its point (vertices with one representative
// share one normal). Vertices of no face, or whose faces have no area, get (0, 0, 0).
// Indices must be in range.
void ComputeVertexNormals(uint8_t* vertices, uint32_t vertexCount, uint32_t stride, uint32_t normalOffset,
                          const TriangleArray& triangles, const std::vector<uint32_t>& pointReps);

} // namespace corvane::mesh
