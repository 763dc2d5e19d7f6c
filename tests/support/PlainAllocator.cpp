// The plain frame-hierarchy allocator.
#include "tests/support/PlainAllocator.h"

#include <cstdlib>
#include <cstring>

namespace corvane::testing {

// Builds frames and mesh containers whose destruction mirrors their creation: strdup is matched by
// free, new by delete, and the mesh's AddRef by Release.
HRESULT PlainAllocator::CreateFrame(LPCSTR name, LPD3DXFRAME* out)
{
    auto* frame = new D3DXFRAME{};
    frame->Name = name ? strdup(name) : nullptr;
    D3DXMatrixIdentity(&frame->TransformationMatrix);
    *out = frame;
    return S_OK;
}

HRESULT PlainAllocator::CreateMeshContainer(LPCSTR name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                            const D3DXEFFECTINSTANCE*, DWORD materialCount, const DWORD*,
                                            LPD3DXSKININFO, LPD3DXMESHCONTAINER* out)
{
    auto* container = new D3DXMESHCONTAINER{};
    container->Name = name ? strdup(name) : nullptr;
    // Copies the mesh pointer without counting it, so the AddRef that follows is what lets the
    // container outlive the caller's own reference; pMesh must not be null.
    container->MeshData = *meshData;
    container->MeshData.pMesh->AddRef();
    container->NumMaterials = materialCount;
    for (DWORD i = 0; i < materialCount; ++i) {
        // A material without a texture has a null name, from which no std::string can be built.
        if (materials[i].pTextureFilename) {
            textures.insert(materials[i].pTextureFilename);
        }
    }
    *out = container;
    return S_OK;
}

HRESULT PlainAllocator::DestroyFrame(LPD3DXFRAME frame)
{
    // An unnamed frame holds null, which free accepts.
    free(frame->Name);
    delete frame;
    return S_OK;
}

HRESULT PlainAllocator::DestroyMeshContainer(LPD3DXMESHCONTAINER container)
{
    container->MeshData.pMesh->Release();
    free(container->Name);
    delete container;
    return S_OK;
}

} // namespace corvane::testing
