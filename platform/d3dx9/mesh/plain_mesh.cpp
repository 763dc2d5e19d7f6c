// ID3DXMesh: attribute buffer access and in-place optimisation; mesh creation.
#include <algorithm>
#include <new>
#include <numeric>

#include "platform/d3dx9/mesh/mesh_object.h"
#include "platform/d3dx9/mesh/vertex_cache.h"

namespace corvane::mesh {

namespace {

// Creates plain meshes and reorders them in place. D3DXCreateMeshFVF and CloneMeshFVF both end in
// CreatePlainMesh, which checks format, options and index width before it allocates.
// OptimizeInplace needs all three buffers unlocked and runs in a fixed order: faces first, then
// vertices based on the new face order, then the attribute table, and last the adjacency and
// remaps it reports in the new numbering.
constexpr DWORD kKnownOptions = D3DXMESH_32BIT | D3DXMESH_DONOTCLIP | D3DXMESH_POINTS | D3DXMESH_SOFTWAREPROCESSING |
                                D3DXMESH_SYSTEMMEM | D3DXMESH_MANAGED | D3DXMESH_WRITEONLY | D3DXMESH_DYNAMIC |
                                D3DXMESH_USEHWONLY;

class PlainMesh final : public MeshObject<ID3DXMesh> {
public:
    using MeshObject::MeshObject;

    HRESULT QueryInterface(REFIID riid, void** object) override { return QueryFor(riid, IID_ID3DXMesh, object); }
    HRESULT LockAttributeBuffer(DWORD, DWORD** ppData) override
    {
        if (!ppData || data_.attributeLocked) {
            return D3DERR_INVALIDCALL;
        }
        data_.attributeLocked = true;
        *ppData = data_.attributes.data();
        return S_OK;
    }
    HRESULT UnlockAttributeBuffer() override
    {
        if (!data_.attributeLocked) {
            return D3DERR_INVALIDCALL;
        }
        data_.attributeLocked = false;
        // The caller may have rewritten the ids through the pointer, so the runs are rebuilt on
        // every unlock; unlike the vertex and index locks, the flags are not looked at.
        data_.RefreshAttributeTable();
        return S_OK;
    }
    HRESULT OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                            ID3DXBuffer** ppVertexRemap) override;
};

HRESULT PlainMesh::OptimizeInplace(DWORD Flags, const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                   ID3DXBuffer** ppVertexRemap)
{
    constexpr DWORD kKnown = D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE;
    if (ppVertexRemap) {
        *ppVertexRemap = nullptr;
    }
    // A held lock means the caller still has a pointer into arrays that are about to be reordered.
    if ((Flags & ~kKnown) != 0 || data_.vertexLocked || data_.indexLocked || data_.attributeLocked) {
        return D3DERR_INVALIDCALL;
    }
    // The indices are used below as subscripts, for example into used, so one out of range would
    // write outside the array.
    if (!data_.IndicesInRange()) {
        return D3DERR_INVALIDCALL;
    }
    try {
        // Starts as the identity, so the adjacency and face remap outputs stay right when no flag
        // asks for a face sort.
        std::vector<uint32_t> faceOrder(data_.faceCount);
        std::iota(faceOrder.begin(), faceOrder.end(), 0u);
        if (Flags & (D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE)) {
            const std::vector<uint32_t> all = data_.Indices32();
            faceOrder = FaceOrder({all.data(), data_.faceCount}, data_.attributes.data(), data_.vertexCount,
                                  (Flags & D3DXMESHOPT_VERTEXCACHE) != 0);
            data_.ReorderFaces(faceOrder);
        }
        std::vector<uint32_t> vertexOrder(data_.vertexCount);
        std::iota(vertexOrder.begin(), vertexOrder.end(), 0u);
        const bool compact = (Flags & D3DXMESHOPT_COMPACT) != 0;
        if (Flags & D3DXMESHOPT_VERTEXCACHE) {
            // Read again because the faces may just have moved: first use has to follow the new
            // face order.
            const std::vector<uint32_t> all = data_.Indices32();
            vertexOrder = VertexOrderOfFirstUse({all.data(), data_.faceCount}, data_.vertexCount, compact);
        } else if (compact) {
            // Compaction alone keeps the surviving vertices in their old order: if only 0, 2 and 4
            // of five are used, the order is {0, 2, 4} and old vertex 4 becomes vertex 2.
            std::vector<uint8_t> used(data_.vertexCount, 0);
            for (uint32_t index : data_.Indices32()) {
                used[index] = 1;
            }
            vertexOrder.clear();
            for (uint32_t v = 0; v < data_.vertexCount; ++v) {
                if (used[v]) {
                    vertexOrder.push_back(v);
                }
            }
        }
        if (vertexOrder.empty()) {
            vertexOrder.push_back(0); // a mesh keeps at least one vertex
        }
        data_.ReorderVertices(vertexOrder);
        data_.RefreshAttributeTable();

        if (pAdjacencyOut) {
            if (pAdjacencyIn) {
                // Carry the links to the new face numbers; the input may be the output array.
                const std::vector<DWORD> in(pAdjacencyIn, pAdjacencyIn + size_t(data_.faceCount) * 3);
                // The inverse of faceOrder, old face to new face. With faceOrder {2, 0, 1} it is
                // {1, 2, 0}: new face 0 takes the links of old face 2, and a link to old face 0
                // becomes 1.
                std::vector<uint32_t> newFace(data_.faceCount);
                for (uint32_t f = 0; f < data_.faceCount; ++f) {
                    newFace[faceOrder[f]] = f;
                }
                for (uint32_t f = 0; f < data_.faceCount; ++f) {
                    for (uint32_t e = 0; e < 3; ++e) {
                        const DWORD g = in[3 * size_t(faceOrder[f]) + e];
                        // Values that are not a face, the no-neighbour marker among them, must not
                        // index newFace.
                        pAdjacencyOut[3 * size_t(f) + e] = g < data_.faceCount ? newFace[g] : kNoNeighbour;
                    }
                }
            } else {
                // The faces are already in their final order, so this result needs no renumbering.
                const HRESULT hr = data_.GenerateAdjacency(0.0f, pAdjacencyOut);
                if (FAILED(hr)) {
                    return hr;
                }
            }
        }
        if (pFaceRemap) {
            std::copy(faceOrder.begin(), faceOrder.end(), pFaceRemap);
        }
        if (ppVertexRemap) {
            // One 4-byte entry per kept vertex, holding its old index; after compaction the buffer
            // can be shorter than the old vertex count.
            const HRESULT hr = D3DXCreateBuffer(DWORD(vertexOrder.size() * 4), ppVertexRemap);
            if (FAILED(hr)) {
                return hr;
            }
            std::memcpy((*ppVertexRemap)->GetBufferPointer(), vertexOrder.data(), vertexOrder.size() * 4);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace

// Expects non-null device and mesh pointers, which its callers check. On success the caller owns
// the one reference; on failure *mesh stays null.
HRESULT CreatePlainMesh(IDirect3DDevice9* device, DWORD options, DWORD fvf, uint32_t vertexCount, uint32_t faceCount,
                        ID3DXMesh** mesh)
{
    *mesh = nullptr;
    const VertexLayout layout = LayoutOfFVF(fvf);
    if (layout.size == 0 || (options & ~kKnownOptions) != 0) {
        return D3DERR_INVALIDCALL;
    }
    // 16-bit indices reach 0 to 65535, so 65536 vertices still fit and 65537 do not.
    if (!(options & D3DXMESH_32BIT) && vertexCount > 65536) {
        return D3DERR_INVALIDCALL;
    }
    PlainMesh* created = nullptr;
    try {
        created = new PlainMesh(device, options, fvf, layout);
        created->Data().Resize(vertexCount, faceCount);
        created->Data().RefreshAttributeTable();
    } catch (const std::bad_alloc&) {
        // Resize can throw once the object exists, and Release then frees it; if the allocation
        // itself threw, created is still null.
        if (created) {
            created->Release();
        }
        return E_OUTOFMEMORY;
    }
    *mesh = created;
    return S_OK;
}

} // namespace corvane::mesh

UINT D3DXGetFVFVertexSize(DWORD FVF) { return corvane::mesh::LayoutOfFVF(FVF).size; }

HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF, IDirect3DDevice9* pDevice,
                          ID3DXMesh** ppMesh)
{
    if (!ppMesh) {
        return D3DERR_INVALIDCALL;
    }
    *ppMesh = nullptr;
    // Empty meshes are refused here only; CreatePlainMesh has no such check.
    if (!pDevice || NumFaces == 0 || NumVertices == 0) {
        return D3DERR_INVALIDCALL;
    }
    return corvane::mesh::CreatePlainMesh(pDevice, Options, FVF, NumVertices, NumFaces, ppMesh);
}
