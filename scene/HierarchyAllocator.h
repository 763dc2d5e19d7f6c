// HierarchyAllocator: the frames and mesh containers of a HierarchyModel, made and
// destroyed for the platform's .x loader. Each container wraps its mesh in a Mesh with
// normals added when missing, welded and vertex-cache optimised, and its materials either
// in the Mesh's attribute table or mapped into the scene's attribute ids.
#pragma once

#if !defined(CORVANE_INSIDE_SCENE)
#error "scene/HierarchyAllocator.h is internal to corvane_scene: include scene/Scene.h"
#endif

#include "platform/d3dx9.h"

class HierarchyModel;

class HierarchyAllocator : public ID3DXAllocateHierarchy {
public:
    explicit HierarchyAllocator(HierarchyModel* owner) : model(owner) {}

    HRESULT CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) override;
    HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData, const D3DXMATERIAL* pMaterials,
                                const D3DXEFFECTINSTANCE* pEffectInstances, DWORD NumMaterials, const DWORD* pAdjacency,
                                LPD3DXSKININFO pSkinInfo, LPD3DXMESHCONTAINER* ppNewMeshContainer) override;
    HRESULT DestroyFrame(LPD3DXFRAME pFrameToFree) override;
    HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER pMeshContainerToFree) override;

private:
    HierarchyModel* model;
};
