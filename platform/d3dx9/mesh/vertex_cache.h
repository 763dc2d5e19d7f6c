// Reordering for the post-transform vertex cache and for vertex fetch.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/vertex_cache.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

// New face order (new face -> old face): faces sorted by attribute id, stable, and, when
// forCache is set, each attribute's faces ordered for a 16-entry FIFO vertex cache
// (Sander, Nehab and Barczak, "Fast Triangle Reordering for Vertex Locality and Reduced
// Overdraw", 2007, as meshoptimizer implements it).
std::vector<uint32_t> FaceOrder(const TriangleArray& triangles, const uint32_t* attributes, uint32_t vertexCount,
                                bool forCache);

// New vertex order (new vertex -> old vertex): vertices in the order the faces first use
// them; unused vertices follow in their old order unless dropUnused is set.
std::vector<uint32_t> VertexOrderOfFirstUse(const TriangleArray& triangles, uint32_t vertexCount, bool dropUnused);

// Average cache miss ratio (transformed vertices per face) of a FIFO cache of the size.
double AverageCacheMissRatio(const TriangleArray& triangles, uint32_t vertexCount, uint32_t cacheSize);

} // namespace corvane::mesh
