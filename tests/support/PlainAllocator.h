// A frame-hierarchy allocator for loading .x files in tests and benchmarks: frames and mesh
// containers as plain heap records with their names copied, each container holding one
// reference to its mesh, and the texture file names of every material noted.
#pragma once

#include <set>
#include <string>

#include "platform/d3dx9.h"

namespace corvane::testing {

class PlainAllocator : public ID3DXAllocateHierarchy {
public:
    HRESULT CreateFrame(LPCSTR name, LPD3DXFRAME* out) override;
    HRESULT CreateMeshContainer(LPCSTR name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                const D3DXEFFECTINSTANCE* effects, DWORD materialCount, const DWORD* adjacency,
                                LPD3DXSKININFO skinInfo, LPD3DXMESHCONTAINER* out) override;
    HRESULT DestroyFrame(LPD3DXFRAME frame) override;
    HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER container) override;

    std::set<std::string> textures;
};

} // namespace corvane::testing
