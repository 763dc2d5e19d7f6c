// What a flexible vertex format code puts where in a vertex. The device reads its vertex
// streams with it and the D3DX meshes lay out, convert and weld their vertices with it, so
// the two always agree on every code.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/vertex_format.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include <cstdint>

namespace corvane::d3d9 {

inline constexpr uint32_t kMaxTexcoordSets = 8;

struct VertexFormat {
    uint32_t size = 0;           // bytes per vertex; 0 for a code that cannot be laid out
    uint32_t positionFloats = 0; // 3, or 4 for XYZRHW and XYZW; always at offset 0
    uint32_t blendWeights = 0;   // floats right after the position (XYZB1 to XYZB5)
    // A last blend value of four bytes (D3DFVF_LASTBETA_UBYTE4 or _D3DCOLOR) in place of a
    // weight, right after the weights.
    bool packedLastBlend = false;
    int32_t normalOffset = -1; // three floats
    int32_t pointSizeOffset = -1;
    int32_t diffuseOffset = -1; // four bytes, B G R A in memory
    int32_t specularOffset = -1;
    uint32_t texcoordSets = 0;
    uint32_t texcoordOffset[kMaxTexcoordSets] = {};
    uint32_t texcoordFloats[kMaxTexcoordSets] = {}; // 1 to 4
};

// Decodes codes that begin with a position (XYZ, XYZRHW, XYZW or XYZB1 to XYZB5) and use
// only known bits, with at most eight coordinate sets, no coordinate-size bits beyond the
// sets in use, and a packed last blend value only after blend values. Any other code
// gives size 0.
VertexFormat DecodeVertexFormat(uint32_t fvf);

} // namespace corvane::d3d9
