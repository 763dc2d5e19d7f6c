// The vertex of world meshes, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 (0x112), as the
// Scene's meshes and the Direct3D tests lay it out.
#pragma once

#include "platform/d3d9.h"

namespace corvane::testing {

struct WorldVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
inline constexpr DWORD kWorldFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

} // namespace corvane::testing
