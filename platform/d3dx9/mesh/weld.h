// Welding: vertices that agree in every component, each within its own tolerance,
// become one vertex.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/weld.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"
#include "platform/d3dx9/mesh/vertex_layout.h"

namespace corvane::mesh {

struct WeldOptions {
    float tolerances[kToleranceCount] = {};
    bool positionOnly = false; // join vertices whose positions match, whatever else differs
};

// For every vertex, the vertex it is welded to: the lowest-index surviving vertex whose
// every component lies within its tolerance of this one's (positions compare coordinate
// by coordinate, colours channel by channel in 0..1, packed bytes exactly). A vertex
// welded to nothing maps to itself. Tolerances must be >= 0; a non-finite value in a
// vertex never matches, so such a vertex is never joined.
std::vector<uint32_t> WeldMap(const VertexArray& vertices, const VertexLayout& layout, const WeldOptions& options);

} // namespace corvane::mesh
