// What a flexible vertex format code puts where in a vertex, as the weld and the
// simplifier need it: each component with its offset, its kind and the slot of its
// tolerance among the 17 weld tolerances.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/vertex_layout.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

namespace corvane::mesh {

// The order of the 17 weld tolerances.
enum ToleranceSlot : uint32_t {
    kTolerancePosition = 0,
    kToleranceBlendWeights = 1,
    kToleranceNormal = 2,
    kTolerancePSize = 3,
    kToleranceSpecular = 4,
    kToleranceDiffuse = 5,
    kToleranceTexcoord0 = 6, // texture coordinate set i uses slot 6 + i
    kToleranceCount = 17,
};

enum class ComponentKind : uint8_t {
    kFloats, // `count` 32-bit floats
    kColor,  // four bytes compared as channels of 0..1
    kBytes,  // four bytes compared exactly (packed blend indices)
};

struct VertexComponent {
    uint32_t offset = 0;
    uint32_t count = 0; // floats for kFloats; 4 for the byte kinds
    ComponentKind kind = ComponentKind::kFloats;
    uint32_t toleranceSlot = 0;
};

struct VertexLayout {
    uint32_t size = 0; // bytes per vertex; 0 for a code this library cannot lay out
    int32_t normalOffset = -1;
    int32_t texcoordOffset = -1;             // first set
    uint32_t texcoordFloats = 0;             // floats of the first set
    std::vector<VertexComponent> components; // position first
};

// The layout of the codes that the platform's vertex format decoder lays out (those that
// begin with a position and use only known bits; see platform/d3d9/vertex_format.h), at
// the offsets the device reads; size 0 otherwise.
VertexLayout LayoutOfFVF(uint32_t fvf);

} // namespace corvane::mesh
