// Decoding of flexible vertex format codes.
#include "platform/d3dx9/mesh/vertex_layout.h"

#include "platform/d3d9.h"

namespace corvane::mesh {

VertexLayout LayoutOfFVF(uint32_t fvf)
{
    VertexLayout layout;
    constexpr uint32_t kKnownLowBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                                       D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 |
                                       D3DFVF_LASTBETA_D3DCOLOR;
    const uint32_t texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if ((fvf & 0xFFFF & ~kKnownLowBits) != 0 || texCount > 8)
        return {};
    // Coordinate-size bits beyond the sets in use must be clear.
    if (texCount < 8 && (fvf >> (16 + 2 * texCount)) != 0)
        return {};

    uint32_t positionFloats = 0, blendValues = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        positionFloats = 3;
        break;
    case D3DFVF_XYZRHW:
        positionFloats = 4;
        break;
    case D3DFVF_XYZW:
        positionFloats = 4;
        break;
    case D3DFVF_XYZB1:
        positionFloats = 3;
        blendValues = 1;
        break;
    case D3DFVF_XYZB2:
        positionFloats = 3;
        blendValues = 2;
        break;
    case D3DFVF_XYZB3:
        positionFloats = 3;
        blendValues = 3;
        break;
    case D3DFVF_XYZB4:
        positionFloats = 3;
        blendValues = 4;
        break;
    case D3DFVF_XYZB5:
        positionFloats = 3;
        blendValues = 5;
        break;
    default:
        return {};
    }
    const bool packedLast = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
    if (packedLast && blendValues == 0)
        return {};
    if ((fvf & D3DFVF_LASTBETA_UBYTE4) && (fvf & D3DFVF_LASTBETA_D3DCOLOR))
        return {};

    uint32_t offset = 0;
    auto add = [&](uint32_t count, ComponentKind kind, uint32_t slot) {
        layout.components.push_back({offset, count, kind, slot});
        offset += 4 * (kind == ComponentKind::kFloats ? count : 1);
    };
    add(positionFloats, ComponentKind::kFloats, kTolerancePosition);
    if (blendValues > 0) {
        const uint32_t weights = packedLast ? blendValues - 1 : blendValues;
        if (weights > 0)
            add(weights, ComponentKind::kFloats, kToleranceBlendWeights);
        if (packedLast)
            add(4, ComponentKind::kBytes, kToleranceBlendWeights);
    }
    if (fvf & D3DFVF_NORMAL) {
        layout.normalOffset = int32_t(offset);
        add(3, ComponentKind::kFloats, kToleranceNormal);
    }
    if (fvf & D3DFVF_PSIZE)
        add(1, ComponentKind::kFloats, kTolerancePSize);
    if (fvf & D3DFVF_DIFFUSE)
        add(4, ComponentKind::kColor, kToleranceDiffuse);
    if (fvf & D3DFVF_SPECULAR)
        add(4, ComponentKind::kColor, kToleranceSpecular);
    for (uint32_t set = 0; set < texCount; ++set) {
        static constexpr uint32_t kFloatsOfFormat[4] = {2, 3, 4, 1};
        const uint32_t floats = kFloatsOfFormat[(fvf >> (16 + 2 * set)) & 3];
        if (set == 0) {
            layout.texcoordOffset = int32_t(offset);
            layout.texcoordFloats = floats;
        }
        add(floats, ComponentKind::kFloats, kToleranceTexcoord0 + set);
    }
    layout.size = offset;
    return layout;
}

} // namespace corvane::mesh
