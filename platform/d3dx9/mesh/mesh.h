// D3DX meshes: buffers, plain meshes and progressive meshes with their vertex, index and
// attribute buffers, and the mesh functions (creation, welding, validation, cleaning,
// normals, simplification). Data lives in system memory and is copied to device buffers
// of the managed pool when first drawn after a change.
#pragma once

#if !defined(CORVANE_D3DX9_H_INSIDE) && !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/mesh.h is part of platform/d3dx9.h: include platform/d3dx9.h"
#endif

#include "platform/d3d9.h"

// Interface identifiers (ours).
inline constexpr IID IID_ID3DXBuffer = {0xC0A70D00, 0x0001, 0x4D58, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x0D, 0x01}};
inline constexpr IID IID_ID3DXBaseMesh = {0xC0A70D00, 0x0002, 0x4D58, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x0D, 0x02}};
inline constexpr IID IID_ID3DXMesh = {0xC0A70D00, 0x0003, 0x4D58, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x0D, 0x03}};
inline constexpr IID IID_ID3DXPMesh = {0xC0A70D00, 0x0004, 0x4D58, {0x9A, 0x00, 0x43, 0x4F, 0x52, 0x56, 0x0D, 0x04}};

// A mesh that D3DXValidMesh rejects, or that an operation cannot work on.
#define D3DXERR_INVALIDMESH MAKE_HRESULT(1, 0x877, 2901)

// Mesh creation options (D3DXMESH_32BIT as given; the rest ours).
enum _D3DXMESH {
    D3DXMESH_32BIT = 0x001, // 32-bit indices, else 16-bit
    D3DXMESH_DONOTCLIP = 0x002,
    D3DXMESH_POINTS = 0x004,
    D3DXMESH_SOFTWAREPROCESSING = 0x008,
    D3DXMESH_SYSTEMMEM = 0x010,
    D3DXMESH_MANAGED = 0x020,
    D3DXMESH_WRITEONLY = 0x040,
    D3DXMESH_DYNAMIC = 0x080,
    D3DXMESH_USEHWONLY = 0x100,
};

// OptimizeInplace and OptimizeBaseLOD flags (ours).
enum _D3DXMESHOPT {
    D3DXMESHOPT_COMPACT = 0x01000000,     // drop vertices no face uses
    D3DXMESHOPT_ATTRSORT = 0x02000000,    // faces sorted by attribute id (stable)
    D3DXMESHOPT_VERTEXCACHE = 0x04000000, // ATTRSORT, faces of each id ordered for the vertex
                                          // cache, then vertices in the order of first use
};

// Weld flags (ours).
enum _D3DXWELDEPSILONSFLAGS {
    D3DXWELDEPSILONS_WELDALL = 0x1,             // join vertices by position alone
    D3DXWELDEPSILONS_DONOTREMOVEVERTICES = 0x2, // keep joined vertices in the buffer, unused
};

// Simplification targets (ours): MinValue of D3DXGeneratePMesh counts faces or vertices.
enum _D3DXMESHSIMP {
    D3DXMESHSIMP_VERTEX = 0x1,
    D3DXMESHSIMP_FACE = 0x2,
};

typedef enum _D3DXCLEANTYPE {
    D3DXCLEAN_BACKFACING = 0x1, // split two-sided pairs of faces into two sheets
    D3DXCLEAN_BOWTIES = 0x2,    // split points where separate fans of faces touch
    D3DXCLEAN_SIMPLIFICATION = D3DXCLEAN_BACKFACING | D3DXCLEAN_BOWTIES,
} D3DXCLEANTYPE;

// One run of faces with one attribute id and the vertices they use.
typedef struct _D3DXATTRIBUTERANGE {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
} D3DXATTRIBUTERANGE;

// Largest difference per vertex component at which two vertices are welded.
typedef struct _D3DXWELDEPSILONS {
    float Position;
    float BlendWeights;
    float Normal;
    float PSize;
    float Specular;
    float Diffuse;
    float Texcoord[8];
    float Tangent;
    float Binormal;
    float TessFactor;
} D3DXWELDEPSILONS;

// Weights of the simplification costs. Null weights mean Position 1, Boundary 1 and
// every other weight 0 (seams of normals and texture coordinates are kept in any case).
typedef struct _D3DXATTRIBUTEWEIGHTS {
    float Position; // distance to the planes of the original faces
    float Boundary; // distance of open borders and seams from where they were
    float Normal;   // change of normal where a corner moves onto another vertex
    float Diffuse;
    float Specular;
    float Texcoord[8];
    float Tangent;  // not in flexible vertex formats: unused
    float Binormal; // unused, as Tangent
} D3DXATTRIBUTEWEIGHTS;

class ID3DXBuffer : public IUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

class ID3DXMesh;

class ID3DXBaseMesh : public IUnknown {
public:
    // Draws the faces of one attribute id from the attribute table, one draw call per run;
    // an id without faces makes no device call. The caller sets the vertex format.
    virtual HRESULT DrawSubset(DWORD AttribId) = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    virtual DWORD GetOptions() = 0;
    // Adds a reference for the caller.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    // A new plain mesh with the faces and the vertices converted to FVF: components both
    // formats have are copied, new ones are zero.
    virtual HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh) = 0;
    // Locks give the system-memory data; a buffer that is locked cannot be locked again.
    // D3DLOCK_READONLY promises that nothing is written.
    virtual HRESULT LockVertexBuffer(DWORD Flags, void** ppData) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD Flags, void** ppData) = 0;
    // Unlocking the index buffer brings the attribute table up to date.
    virtual HRESULT UnlockIndexBuffer() = 0;
    // With a null table, *pAttribTableSize receives the number of entries; otherwise the
    // entries are written to pAttribTable, which must have room for all of them.
    virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) = 0;
    // Three entries per face (0xFFFFFFFF for none): the face across the edge from corner
    // e to corner e + 1. Vertices within Epsilon of each other in every coordinate count
    // as one point.
    virtual HRESULT GenerateAdjacency(float Epsilon, DWORD* pAdjacency) = 0;
};

class ID3DXMesh : public ID3DXBaseMesh {
public:
    virtual HRESULT LockAttributeBuffer(DWORD Flags, DWORD** ppData) = 0;
    // Unlocking brings the attribute table up to date.
    virtual HRESULT UnlockAttributeBuffer() = 0;
    // Reorders faces and vertices as the D3DXMESHOPT flags ask. pAdjacencyIn (may be
    // null) is carried to pAdjacencyOut (may be the same array); pFaceRemap receives the
    // old face of each new face, *ppVertexRemap a buffer with the old vertex of each new one.
    virtual HRESULT OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                    ID3DXBuffer** ppVertexRemap) = 0;
};

// A progressive mesh: levels of detail between the full mesh (GetMaxFaces) and the
// smallest one its simplification reached (GetMinFaces). It starts at full detail.
class ID3DXPMesh : public ID3DXBaseMesh {
public:
    // The finest level with at most Faces faces (clamped to the minimum and maximum).
    virtual HRESULT SetNumFaces(DWORD Faces) = 0;
    virtual HRESULT SetNumVertices(DWORD Vertices) = 0;
    virtual DWORD GetMaxFaces() = 0;
    virtual DWORD GetMinFaces() = 0;
    virtual DWORD GetMaxVertices() = 0;
    virtual DWORD GetMinVertices() = 0;
    // Reorders the faces of the current level for the vertex cache (D3DXMESHOPT flags);
    // pFaceRemap (may be null) receives, for each of the GetNumFaces faces, its old position.
    virtual HRESULT OptimizeBaseLOD(DWORD Flags, DWORD* pFaceRemap) = 0;
};
typedef ID3DXMesh* LPD3DXMESH;
typedef ID3DXPMesh* LPD3DXPMESH;

// A buffer of NumBytes zero bytes.
HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer** ppBuffer);

// Bytes per vertex of a flexible vertex format code; 0 for a code this library cannot lay out.
UINT D3DXGetFVFVertexSize(DWORD FVF);

// A mesh of NumFaces faces and NumVertices vertices, all zero. D3DERR_INVALIDCALL for a
// null device or output, no faces or vertices, a format without position, unknown
// options, or more than 65,536 vertices with 16-bit indices.
HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF, IDirect3DDevice9* pDevice,
                          ID3DXMesh** ppMesh);

// Welds in place the vertices that agree within every tolerance (null: 1e-6 each).
// pAdjacencyOut (may be pAdjacencyIn) receives the adjacency of the welded mesh with
// the position tolerance; pFaceRemap the old face of each face (faces keep their
// place); *ppVertexRemap the old vertex of each new vertex. Negative or non-finite
// tolerances and indices beyond the vertex count give D3DERR_INVALIDCALL.
HRESULT D3DXWeldVertices(ID3DXMesh* pMesh, DWORD Flags, const D3DXWELDEPSILONS* pEpsilons, const DWORD* pAdjacencyIn,
                         DWORD* pAdjacencyOut, DWORD* pFaceRemap, ID3DXBuffer** ppVertexRemap);

// S_OK for a mesh fit for simplification, else D3DXERR_INVALIDMESH with one line per
// kind of problem in *ppErrorsAndWarnings (may be null): indices beyond the vertex
// count, non-finite positions, inconsistent adjacency, degenerate, duplicate and
// back-facing faces, bowties. Null adjacency is generated with a tolerance of 0.
HRESULT D3DXValidMesh(ID3DXMesh* pMeshIn, const DWORD* pAdjacency, ID3DXBuffer** ppErrorsAndWarnings);

// A cleaned copy: degenerate and duplicate faces dropped, then back-facing pairs and
// bowties split as CleanType asks. pAdjacencyOut needs three entries per face of the
// input. Indices beyond the vertex count and non-finite positions cannot be cleaned:
// D3DXERR_INVALIDMESH.
HRESULT D3DXCleanMesh(D3DXCLEANTYPE CleanType, ID3DXMesh* pMeshIn, const DWORD* pAdjacencyIn, ID3DXMesh** ppMeshOut,
                      DWORD* pAdjacencyOut, ID3DXBuffer** ppErrorsAndWarnings);

// Vertex normals from the area-weighted normals of the faces around each point; with
// adjacency, vertices the adjacency joins share their normal. The format must have normals.
HRESULT D3DXComputeNormals(ID3DXBaseMesh* pMesh, const DWORD* pAdjacency);

// A progressive mesh of the mesh, simplified down to MinValue faces (D3DXMESHSIMP_FACE)
// or vertices (D3DXMESHSIMP_VERTEX) or as far as the rules allow. pVertexWeights (may be
// null) has one weight per vertex: a vertex's removal cost is multiplied by it. Indices
// beyond the vertex count, non-finite positions, inconsistent adjacency and degenerate
// faces give D3DXERR_INVALIDMESH; clean a mesh that D3DXValidMesh rejects first.
HRESULT D3DXGeneratePMesh(ID3DXMesh* pMesh, const DWORD* pAdjacency, const D3DXATTRIBUTEWEIGHTS* pAttributeWeights,
                          const FLOAT* pVertexWeights, DWORD MinValue, DWORD Options, ID3DXPMesh** ppPMesh);
