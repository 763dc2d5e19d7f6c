// Decoding of flexible vertex format codes.
#include "platform/d3d9/vertex_format.h"

#include "platform/d3d9/types.h"

namespace corvane::d3d9 {

// Turns a flexible vertex format code into the byte layout of one vertex. It first refuses codes
// it cannot lay out by returning a default VertexFormat, whose size is 0, then reads the position
// and blend values, and finally walks the optional elements in memory order with a running offset
// that ends as the vertex size.
VertexFormat DecodeVertexFormat(uint32_t fvf)
{
    constexpr uint32_t kKnownLowBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                                       D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 |
                                       D3DFVF_LASTBETA_D3DCOLOR;
    const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if ((fvf & 0xFFFF & ~kKnownLowBits) != 0 || sets > kMaxTexcoordSets) {
        return {};
    }
    // Coordinate-size bits beyond the sets in use must be clear.
    if (sets < kMaxTexcoordSets && (fvf >> (16 + 2 * sets)) != 0) {
        // With eight sets all sixteen high bits are in use and the shift would be by 32, undefined
        // for a 32-bit value, so the test above leaves that count out.
        return {};
    }

    VertexFormat format;
    uint32_t blendValues = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        format.positionFloats = 3;
        break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
        format.positionFloats = 4;
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        format.positionFloats = 3;
        // The blend codes follow XYZRHW (4) in steps of two: XYZB3 is 10, and (10 - 4) / 2 gives
        // 3.
        blendValues = ((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2;
        break;
    default:
        return {};
    }
    const bool ubyte4 = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
    const bool color = (fvf & D3DFVF_LASTBETA_D3DCOLOR) != 0;
    // A packed value replaces the last blend value, so there must be one to replace, and it cannot
    // be of both types.
    if ((ubyte4 || color) && (blendValues == 0 || (ubyte4 && color))) {
        return {};
    }
    format.packedLastBlend = ubyte4 || color;
    format.blendWeights = format.packedLastBlend ? blendValues - 1 : blendValues;

    // A packed blend value takes four bytes like a float, so blendValues counts it too.
    uint32_t offset = 4 * (format.positionFloats + blendValues);
    // Returns the element's offset and moves past it, so the calls below must stay in memory
    // order. XYZ, normal and one two-float set give 0, 12 and 24, size 32.
    auto place = [&offset](uint32_t bytes) {
        const int32_t at = static_cast<int32_t>(offset);
        offset += bytes;
        return at;
    };
    if (fvf & D3DFVF_NORMAL) {
        format.normalOffset = place(12);
    }
    if (fvf & D3DFVF_PSIZE) {
        format.pointSizeOffset = place(4);
    }
    if (fvf & D3DFVF_DIFFUSE) {
        format.diffuseOffset = place(4);
    }
    if (fvf & D3DFVF_SPECULAR) {
        format.specularOffset = place(4);
    }
    format.texcoordSets = sets;
    for (uint32_t set = 0; set < sets; ++set) {
        static constexpr uint32_t kFloatsOfSizeBits[4] = {2, 3, 4, 1};
        format.texcoordFloats[set] = kFloatsOfSizeBits[(fvf >> (16 + 2 * set)) & 3];
        format.texcoordOffset[set] = static_cast<uint32_t>(place(4 * format.texcoordFloats[set]));
    }
    format.size = offset;
    return format;
}

} // namespace corvane::d3d9
