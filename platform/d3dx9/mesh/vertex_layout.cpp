// Vertex layouts of flexible vertex format codes, from the platform's one decoder.
#include "platform/d3dx9/mesh/vertex_layout.h"

#include "platform/d3d9/vertex_format.h"

namespace corvane::mesh {

// Turns the offsets that the platform's decoder reports into a list of components, each tagged
// with the slot of its weld tolerance. The position goes in first because the weld skips component
// 0 in its general comparison and reads the position's float count from it. A code that the
// decoder gives size 0 yields an empty layout.
VertexLayout LayoutOfFVF(uint32_t fvf)
{
    const d3d9::VertexFormat format = d3d9::DecodeVertexFormat(fvf);
    if (format.size == 0) {
        return {};
    }
    VertexLayout layout;
    // A negative offset marks a component the vertex lacks, and add leaves it out.
    auto add = [&layout](int32_t offset, uint32_t count, ComponentKind kind, uint32_t slot) {
        if (offset >= 0) {
            layout.components.push_back({uint32_t(offset), count, kind, slot});
        }
    };
    add(0, format.positionFloats, ComponentKind::kFloats, kTolerancePosition);
    const int32_t weightsOffset = int32_t(4 * format.positionFloats);
    add(format.blendWeights > 0 ? weightsOffset : -1, format.blendWeights, ComponentKind::kFloats,
        kToleranceBlendWeights);
    // Packed indices follow the float weights: with 3 position floats and 2 weights they start at
    // 12 + 8 = 20.
    add(format.packedLastBlend ? weightsOffset + int32_t(4 * format.blendWeights) : -1, 4, ComponentKind::kBytes,
        kToleranceBlendWeights);
    add(format.normalOffset, 3, ComponentKind::kFloats, kToleranceNormal);
    add(format.pointSizeOffset, 1, ComponentKind::kFloats, kTolerancePSize);
    add(format.diffuseOffset, 4, ComponentKind::kColor, kToleranceDiffuse);
    add(format.specularOffset, 4, ComponentKind::kColor, kToleranceSpecular);
    for (uint32_t set = 0; set < format.texcoordSets; ++set) {
        add(int32_t(format.texcoordOffset[set]), format.texcoordFloats[set], ComponentKind::kFloats,
            kToleranceTexcoord0 + set);
    }
    layout.size = format.size;
    layout.normalOffset = format.normalOffset;
    if (format.texcoordSets > 0) {
        layout.texcoordOffset = int32_t(format.texcoordOffset[0]);
        layout.texcoordFloats = format.texcoordFloats[0];
    }
    return layout;
}

} // namespace corvane::mesh
