// Face adjacency and point representatives. A point representative names one position
// of the surface: vertices with the same representative are treated as one point when
// edges are matched, so split vertices (texture or normal seams) still join their faces.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/adjacency.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

// Every vertex gets the lowest-index vertex whose position lies within tolerance of its
// own (no coordinate differs by more); vertices with a non-finite coordinate stand alone.
// exactReps, when given, are these vertices' representatives for a tolerance of 0, which
// spares finding them again.
std::vector<uint32_t> PointRepsByPosition(const VertexArray& vertices, float tolerance,
                                          const std::vector<uint32_t>* exactReps = nullptr);

// Point representatives implied by an adjacency array: the end vertices of every edge
// that two faces share (both naming each other) are one point. Entries naming no valid
// face are ignored. Each representative is the lowest vertex index of its point.
std::vector<uint32_t> PointRepsFromAdjacency(const TriangleArray& triangles, uint32_t vertexCount,
                                             const uint32_t* adjacency);

// Writes three entries per face: entry e names the face across the edge from corner e to
// corner e + 1, or kNoNeighbour. Two faces are neighbours when they use the edge in
// opposite directions; an edge used by more than two faces pairs its faces in face order,
// and an edge whose two ends are one point has no neighbour. Returns false when some two
// edges run the same way between the same two points: then which of them pairs depends
// on the face order, and the adjacency cannot follow the faces to another order.
bool AdjacencyFromPointReps(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps,
                            uint32_t* adjacency);

} // namespace corvane::mesh
