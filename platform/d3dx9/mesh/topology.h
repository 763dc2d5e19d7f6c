// Topological checks shared by validation and cleaning.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/topology.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3dx9/mesh/geometry.h"

namespace corvane::mesh {

enum class FaceRepeat : uint8_t {
    kUnique,     // no earlier face uses the same three points
    kDuplicate,  // an earlier face uses the same points in the same turning order
    kBackFacing, // an earlier face uses the same points in the opposite order (a two-sided pair)
};

// Compares every face with the faces before it by their three point representatives.
// Faces whose corners are not three distinct points are kUnique here.
std::vector<FaceRepeat> FindRepeatedFaces(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps);

// Numbers the fans around every point: two faces at a point are in one fan when a chain
// of adjacency links across edges at that point joins them. Entry 3 f + c is the fan of
// corner c of face f, 0 for the fan that holds the point's first face; a point with a
// corner in fan 1 or above is a bowtie.
std::vector<uint32_t> NumberFans(const TriangleArray& triangles, const std::vector<uint32_t>& pointReps,
                                 const uint32_t* adjacency);

// True when two corners of the face name one point.
inline bool IsDegenerate(const uint32_t* face, const std::vector<uint32_t>& pointReps)
{
    const uint32_t a = pointReps[face[0]], b = pointReps[face[1]], c = pointReps[face[2]];
    return a == b || b == c || a == c;
}

} // namespace corvane::mesh
