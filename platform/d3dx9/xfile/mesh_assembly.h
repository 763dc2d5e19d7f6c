// Turns a mesh as an .x file stores it (polygons of any size over a vertex array, with
// normals indexed separately per corner) into triangles over one vertex array.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_XFILE)
#error "platform/d3dx9/xfile/mesh_assembly.h is internal to corvane_d3dx9_xfile: include platform/d3dx9.h"
#endif

#include "platform/d3dx9/xfile/model.h"

#include <cstdint>
#include <vector>

namespace corvane::xfile {

// A Mesh object and its children as read, indices already checked against their arrays.
struct RawMesh {
    uint32_t vertexCount = 0;
    std::vector<float> positions;        // 3 per vertex
    std::vector<uint32_t> faceStarts;    // first corner of each face, then the corner count
    std::vector<uint32_t> corners;       // vertex index of each corner
    std::vector<float> normals;          // MeshNormals: 3 per normal
    std::vector<uint32_t> normalCorners; // MeshNormals: normal index of each corner, or empty
    std::vector<float> vertexNormals;    // DeclData/FVFData: 3 per vertex, or empty
    std::vector<float> texcoords;        // 2 per vertex, or empty
    std::vector<uint32_t> colors;        // ARGB per vertex, or empty
    std::vector<uint32_t> faceMaterials; // per face, or empty
};

// Fans every face into triangles (corner 0 with each following pair, so winding is
// kept) and splits a vertex wherever a corner's normal index differs from the one the
// vertex already carries; split vertices take every other attribute from their source.
void AssembleMesh(const RawMesh& raw, MeshData& out);

} // namespace corvane::xfile
