// D3DX frame hierarchies from DirectX .x files (text, binary and MSZIP-compressed, 32- or
// 64-bit floats), built through the caller's ID3DXAllocateHierarchy.
#pragma once

#if !defined(CORVANE_D3DX9_H_INSIDE) && !defined(CORVANE_INSIDE_D3DX9_XFILE_LOADER)
#error "platform/d3dx9/xfile/xfile.h is part of platform/d3dx9.h: include platform/d3dx9.h"
#endif

#include "platform/d3d9.h"
#include "platform/d3dx9/math/vector_math.h"
#include "platform/d3dx9/mesh/mesh.h"

// The file is not a well-formed .x file: bad header, bad token, counts larger than the
// data, indices out of range, unresolved references, nesting too deep.
#define D3DXFERR_PARSEERROR MAKE_HRESULT(1, 0x876, 901)
// The file cannot be opened.
#define D3DXFERR_FILENOTFOUND MAKE_HRESULT(1, 0x876, 902)

typedef struct _D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    LPSTR pTextureFilename; // as the file gives it; null when the material names none
} D3DXMATERIAL;
typedef D3DXMATERIAL* LPD3DXMATERIAL;

typedef enum _D3DXEFFECTDEFAULTTYPE {
    D3DXEDT_STRING = 1, // pValue: NUL-terminated string
    D3DXEDT_FLOATS = 2, // pValue: NumBytes / 4 floats
    D3DXEDT_DWORD = 3,  // pValue: one DWORD
    D3DXEDT_FORCEDWORD = 0x7fffffff
} D3DXEFFECTDEFAULTTYPE;

typedef struct _D3DXEFFECTDEFAULT {
    LPSTR pParamName;
    D3DXEFFECTDEFAULTTYPE Type;
    DWORD NumBytes;
    LPVOID pValue;
} D3DXEFFECTDEFAULT;

// One per material: the effect file and parameter defaults the material's
// EffectInstance names; pEffectFilename null and NumDefaults 0 when it has none.
typedef struct _D3DXEFFECTINSTANCE {
    LPSTR pEffectFilename;
    DWORD NumDefaults;
    D3DXEFFECTDEFAULT* pDefaults;
} D3DXEFFECTINSTANCE;
typedef D3DXEFFECTINSTANCE* LPD3DXEFFECTINSTANCE;

typedef enum _D3DXMESHDATATYPE {
    D3DXMESHTYPE_MESH = 1,
    D3DXMESHTYPE_PMESH = 2,
    D3DXMESHTYPE_PATCHMESH = 3,
    D3DXMESHTYPE_FORCE_DWORD = 0x7fffffff
} D3DXMESHDATATYPE;

class ID3DXPatchMesh;
class ID3DXSkinInfo;
class ID3DXLoadUserData;
class ID3DXAnimationController;
typedef ID3DXSkinInfo* LPD3DXSKININFO;
typedef ID3DXLoadUserData* LPD3DXLOADUSERDATA;
typedef ID3DXAnimationController* LPD3DXANIMATIONCONTROLLER;

typedef struct _D3DXMESHDATA {
    D3DXMESHDATATYPE Type;
    union {
        ID3DXMesh* pMesh;
        ID3DXPMesh* pPMesh;
        ID3DXPatchMesh* pPatchMesh;
    };
} D3DXMESHDATA;

typedef struct _D3DXMESHCONTAINER {
    LPSTR Name;
    D3DXMESHDATA MeshData;
    D3DXMATERIAL* pMaterials;
    D3DXEFFECTINSTANCE* pEffects;
    DWORD NumMaterials;
    DWORD* pAdjacency;
    ID3DXSkinInfo* pSkinInfo;
    struct _D3DXMESHCONTAINER* pNextMeshContainer;
} D3DXMESHCONTAINER;
typedef D3DXMESHCONTAINER* LPD3DXMESHCONTAINER;

typedef struct _D3DXFRAME {
    LPSTR Name;
    D3DXMATRIX TransformationMatrix;
    LPD3DXMESHCONTAINER pMeshContainer;
    struct _D3DXFRAME* pFrameSibling;
    struct _D3DXFRAME* pFrameFirstChild;
} D3DXFRAME;
typedef D3DXFRAME* LPD3DXFRAME;

// The caller's allocator of frames and mesh containers: four operations, no reference
// counting. The loader lends every argument for the duration of the call; what the
// allocator keeps it must copy or AddRef.
class ID3DXAllocateHierarchy {
public:
    // A new frame for the name (null for an unnamed frame) with its links null.
    virtual HRESULT CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) = 0;
    // A new container for one mesh: pMaterials and pEffectInstances hold NumMaterials
    // entries (null when 0), pAdjacency three entries per face.
    virtual HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData, const D3DXMATERIAL* pMaterials,
                                        const D3DXEFFECTINSTANCE* pEffectInstances, DWORD NumMaterials,
                                        const DWORD* pAdjacency, LPD3DXSKININFO pSkinInfo,
                                        LPD3DXMESHCONTAINER* ppNewMeshContainer) = 0;
    virtual HRESULT DestroyFrame(LPD3DXFRAME pFrameToFree) = 0;
    virtual HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER pMeshContainerToFree) = 0;

protected:
    ~ID3DXAllocateHierarchy() = default;
};
typedef ID3DXAllocateHierarchy* LPD3DXALLOCATEHIERARCHY;

// Loads an .x file (opened through OpenFileForReading) as a frame hierarchy:
// - every Frame becomes a frame from pAlloc->CreateFrame with the file's name and
//   FrameTransformMatrix, children and siblings in file order; when the file holds other
//   than exactly one top-level frame and no top-level mesh, an unnamed root frame holds
//   the top-level frames as children and the top-level meshes as containers;
// - every Mesh with at least one face becomes an ID3DXMesh (MeshOptions, plus
//   D3DXMESH_32BIT when it has more than 65,535 vertices; D3DFVF_XYZ and, as the file
//   gives them, D3DFVF_NORMAL, D3DFVF_DIFFUSE, D3DFVF_TEX1; polygons fanned to
//   triangles, vertices split where normals differ) passed to pAlloc->CreateMeshContainer
//   as D3DXMESHTYPE_MESH with its materials, effect instances and adjacency, no skin info;
//   the loader releases its own reference after the call;
// - skin weights, animation and objects of other types are read past; no animation
//   controller is made (*ppAnimController, when given, is set to null).
// On success *ppFrameHierarchy is the root. On any failure everything made so far is
// destroyed through pAlloc and *ppFrameHierarchy is null. Results: D3DERR_INVALIDCALL for
// a null file name, device, allocator or out pointer; D3DXFERR_FILENOTFOUND;
// D3DXFERR_PARSEERROR for a malformed file; E_FAIL for a file without any frame or mesh;
// E_OUTOFMEMORY; or the failure of the device, mesh creation or allocator unchanged.
HRESULT D3DXLoadMeshHierarchyFromXA(LPCSTR Filename, DWORD MeshOptions, IDirect3DDevice9* pDevice,
                                    LPD3DXALLOCATEHIERARCHY pAlloc, LPD3DXLOADUSERDATA pUserDataLoader,
                                    LPD3DXFRAME* ppFrameHierarchy, LPD3DXANIMATIONCONTROLLER* ppAnimController);

// Destroys a hierarchy through pAlloc: every container of every frame with
// DestroyMeshContainer, every frame with DestroyFrame, the siblings of pFrameRoot too.
// D3DERR_INVALIDCALL for a null allocator; nothing for a null frame.
HRESULT D3DXFrameDestroy(LPD3DXFRAME pFrameRoot, LPD3DXALLOCATEHIERARCHY pAlloc);
