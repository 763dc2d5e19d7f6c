// Simplification by half-edge collapses ordered by quadric error, recorded so that a
// progressive mesh can move between every level it passed through.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/simplify.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"
#include "platform/d3dx9/mesh/vertex_layout.h"

namespace corvane::mesh {

inline constexpr uint32_t kNeverRemoved = 0xFFFFFFFFu;

struct SimplifyWeights {
    float position = 1.0f; // scales the quadric (distance) error
    float boundary = 1.0f; // scales the planes that hold open borders and seams in place
    float normal = 0.0f;   // cost of moving a corner onto one with another normal
    float diffuse = 0.0f;
    float specular = 0.0f;
    float texcoord[8] = {};
};

struct SimplifyInput {
    VertexArray vertices;
    const VertexLayout* layout = nullptr;
    TriangleArray triangles;                          // indices in range, no degenerate faces
    const uint32_t* attributes = nullptr;             // one id per face
    const std::vector<uint32_t>* pointReps = nullptr; // one point per vertex
    SimplifyWeights weights;
    const float* vertexWeights = nullptr; // per vertex, may be null; higher keeps longer
    uint32_t minFaces = 0;                // stop at or above this many faces
    uint32_t minVertices = 0;             // and at or above this many vertices
};

// The collapse sequence: step s moves every vertex with vertexStep s onto its parent
// (a vertex that outlives it) and removes every face with faceStep s.
struct CollapseSequence {
    uint32_t stepCount = 0;
    std::vector<uint32_t> parent;     // per vertex; kNeverRemoved for vertices that stay
    std::vector<uint32_t> vertexStep; // per vertex; kNeverRemoved for vertices that stay
    std::vector<uint32_t> faceStep;   // per face; kNeverRemoved for faces that stay
};

// Collapses edges, cheapest first, in passes of independent collapses (Garland and
// Heckbert, "Surface Simplification Using Quadric Error Metrics", 1997, with half-edge
// collapses so that no vertex is moved or made). A collapse costs the quadric error of
// the point that moves per unit of the face area its quadric gathered. Rules that keep
// the surface:
// - a point inside the surface may move onto any neighbour;
// - a point on an open border moves only along the border, and a point on a seam (where
//   texture coordinates, normals or attribute ids change between neighbouring faces) only
//   along the seam, each side of the seam onto the same side; points where borders or
//   seams meet, end or branch, and points of edges shared by more than two faces, stay;
// - a collapse that would turn a face by about 84 degrees or more from its current normal or
//   by 90 or more from its original one, or join two neighbours that share no face with the
//   collapsed edge, is refused.
CollapseSequence Simplify(const SimplifyInput& input);

} // namespace corvane::mesh
