// The objects behind ID3DXMesh and ID3DXPMesh: mesh data in system memory (vertices,
// indices, attribute ids, the attribute table) with device buffers filled on demand, and
// one implementation of the ID3DXBaseMesh methods for both interfaces.
#pragma once

#if !defined(CORVANE_INSIDE_D3DX9_MESH)
#error "platform/d3dx9/mesh/mesh_object.h is internal to corvane_d3dx9_mesh: include platform/d3dx9.h"
#endif

#include <cstdint>
#include <vector>

#include "platform/d3d9/object.h"
#include "platform/d3dx9/mesh/geometry.h"
#include "platform/d3dx9/mesh/mesh.h"
#include "platform/d3dx9/mesh/vertex_layout.h"

namespace corvane::mesh {

class MeshData {
public:
    MeshData(IDirect3DDevice9* device, DWORD options, DWORD fvf, const VertexLayout& layout);
    ~MeshData();
    MeshData(const MeshData&) = delete;
    MeshData& operator=(const MeshData&) = delete;

    // Sizes the arrays (contents zero). Throws std::bad_alloc.
    void Resize(uint32_t vertexCount, uint32_t faceCount);
    bool Uses32BitIndices() const { return (options & D3DXMESH_32BIT) != 0; }
    uint32_t IndexSize() const { return Uses32BitIndices() ? 4 : 2; }
    VertexArray Vertices() const { return {vertices.data(), vertexCount, layout.size}; }
    // The first faceCount faces as 32-bit indices, and back.
    std::vector<uint32_t> Indices32() const;
    void StoreIndices(const std::vector<uint32_t>& indices);
    bool IndicesInRange() const;

    // Runs of equal attribute ids over the first faceCount faces.
    void RefreshAttributeTable();
    HRESULT DrawSubset(DWORD attribute);
    HRESULT GenerateAdjacency(float epsilon, DWORD* adjacency);
    // Point representatives of the vertices with a tolerance, kept until the positions
    // change (a reordering carries them along).
    const std::vector<uint32_t>& PointReps(float epsilon);
    // Positions or faces changed: cached points and adjacency are gone.
    void PositionsChanged()
    {
        pointRepsValid_ = false;
        adjacencyValid_ = false;
    }
    // Faces changed, positions did not.
    void FacesChanged() { adjacencyValid_ = false; }
    // Faces now use vertex map[v] where they used v: the cached adjacency stays when every
    // vertex and its replacement are one point of the points it was made from.
    void FacesRemapped(const std::vector<uint32_t>& map);
    // Faces moved (new face i is old face order[i], first faceCount faces): the cached
    // adjacency follows them, unless its pairing depended on the old face order.
    void PermuteAdjacency(const std::vector<uint32_t>& order);
    // The cached adjacency and its tolerance, when it can follow the faces to any order;
    // else empty.
    std::vector<uint32_t> CachedAdjacency(float* epsilon) const;
    // Takes an adjacency that CachedAdjacency gave for these faces.
    void AdoptAdjacency(std::vector<uint32_t> adjacency, float epsilon);
    // The cached representatives carried to a vertex order (new vertex -> old vertex);
    // empty when none are cached.
    std::vector<uint32_t> PermutedPointReps(const std::vector<uint32_t>& order, float* epsilon) const;
    // Takes representatives computed for these positions by another mesh.
    void AdoptPointReps(std::vector<uint32_t> reps, float epsilon);
    // New face i is old face order[i]; new vertex i is old vertex order[i] (a prefix of
    // vertices may be dropped). Faces must only use vertices that the order keeps.
    void ReorderFaces(const std::vector<uint32_t>& order);
    void ReorderVertices(const std::vector<uint32_t>& order);

    IDirect3DDevice9* device; // one reference
    DWORD options, fvf;
    VertexLayout layout;
    uint32_t vertexCount = 0, faceCount = 0;
    std::vector<uint8_t> vertices, indices;
    std::vector<DWORD> attributes;
    std::vector<D3DXATTRIBUTERANGE> table;
    bool vertexLocked = false, indexLocked = false, attributeLocked = false;
    bool vertexDirty = true, indexDirty = true;

private:
    HRESULT Upload();
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    size_t vertexBufferBytes_ = 0, indexBufferBytes_ = 0;
    std::vector<uint32_t> pointReps_;
    float pointRepsEpsilon_ = 0;
    bool pointRepsValid_ = false;
    std::vector<uint32_t> adjacency_;
    float adjacencyEpsilon_ = 0;
    bool adjacencyValid_ = false;
    bool adjacencyFollowsFaces_ = true; // no pairing in it depends on the face order
};

// Reaches the data of a mesh object of this library from any of its interfaces.
class MeshDataOwner {
public:
    virtual MeshData& Data() = 0;

protected:
    ~MeshDataOwner() = default;
};

// The data behind a mesh interface, or null for an object of another kind.
MeshData* DataOf(ID3DXBaseMesh* mesh);

// A new plain mesh over a new MeshData; E_OUTOFMEMORY when it cannot be allocated.
HRESULT CreatePlainMesh(IDirect3DDevice9* device, DWORD options, DWORD fvf, uint32_t vertexCount, uint32_t faceCount,
                        ID3DXMesh** mesh);

// The name of each mesh interface in the report of objects still alive.
template <class Interface>
inline constexpr const char* kMeshKind = "ID3DXMesh";
template <>
inline constexpr const char* kMeshKind<ID3DXPMesh> = "ID3DXPMesh";

// Counted among the live objects of the platform like every Direct3D object.
template <class Interface>
class MeshObject : public d3d9::RefCounted<Interface>, public MeshDataOwner {
public:
    MeshObject(IDirect3DDevice9* device, DWORD options, DWORD fvf, const VertexLayout& layout)
        : d3d9::RefCounted<Interface>(kMeshKind<Interface>), data_(device, options, fvf, layout)
    {}

    MeshData& Data() override { return data_; }

    HRESULT DrawSubset(DWORD AttribId) override { return data_.DrawSubset(AttribId); }
    DWORD GetNumFaces() override { return data_.faceCount; }
    DWORD GetNumVertices() override { return data_.vertexCount; }
    DWORD GetFVF() override { return data_.fvf; }
    DWORD GetNumBytesPerVertex() override { return data_.layout.size; }
    DWORD GetOptions() override { return data_.options; }
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice) {
            return D3DERR_INVALIDCALL;
        }
        data_.device->AddRef();
        *ppDevice = data_.device;
        return S_OK;
    }
    HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pDevice, ID3DXMesh** ppCloneMesh) override;
    // A lock with D3DLOCK_READONLY promises no writes: its unlock keeps what is cached.
    HRESULT LockVertexBuffer(DWORD Flags, void** ppData) override
    {
        vertexReadOnly_ = (Flags & D3DLOCK_READONLY) != 0;
        return Lock(data_.vertexLocked, data_.vertices.data(), ppData);
    }
    HRESULT UnlockVertexBuffer() override
    {
        const HRESULT hr = Unlock(data_.vertexLocked);
        if (SUCCEEDED(hr) && !vertexReadOnly_) {
            data_.vertexDirty = true;
            data_.PositionsChanged();
        }
        return hr;
    }
    HRESULT LockIndexBuffer(DWORD Flags, void** ppData) override
    {
        indexReadOnly_ = (Flags & D3DLOCK_READONLY) != 0;
        return Lock(data_.indexLocked, data_.indices.data(), ppData);
    }
    HRESULT UnlockIndexBuffer() override
    {
        const HRESULT hr = Unlock(data_.indexLocked);
        if (SUCCEEDED(hr) && !indexReadOnly_) {
            data_.indexDirty = true;
            data_.PositionsChanged();
            data_.RefreshAttributeTable();
        }
        return hr;
    }
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) override
    {
        if (!pAttribTable && !pAttribTableSize) {
            return D3DERR_INVALIDCALL;
        }
        if (pAttribTableSize) {
            *pAttribTableSize = DWORD(data_.table.size());
        }
        if (pAttribTable) {
            std::copy(data_.table.begin(), data_.table.end(), pAttribTable);
        }
        return S_OK;
    }
    HRESULT GenerateAdjacency(float Epsilon, DWORD* pAdjacency) override
    {
        return data_.GenerateAdjacency(Epsilon, pAdjacency);
    }

protected:
    ~MeshObject() override = default;

    static HRESULT Lock(bool& locked, void* memory, void** out)
    {
        if (!out || locked) {
            return D3DERR_INVALIDCALL;
        }
        locked = true;
        *out = memory;
        return S_OK;
    }
    static HRESULT Unlock(bool& locked)
    {
        if (!locked) {
            return D3DERR_INVALIDCALL;
        }
        locked = false;
        return S_OK;
    }
    // Answers IUnknown, ID3DXBaseMesh and the interface of the object.
    HRESULT QueryFor(REFIID riid, const IID& own, void** object)
    {
        return this->Query(riid, object, {&IID_ID3DXBaseMesh, &own});
    }

    MeshData data_;
    bool vertexReadOnly_ = false, indexReadOnly_ = false;
};

// Copies the vertex components two layouts share; the rest of each target vertex stays zero.
void ConvertVertices(const MeshData& from, MeshData& to);

template <class Interface>
HRESULT MeshObject<Interface>::CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pDevice,
                                            ID3DXMesh** ppCloneMesh)
{
    if (!ppCloneMesh || !pDevice) {
        return D3DERR_INVALIDCALL;
    }
    *ppCloneMesh = nullptr;
    if (!(Options & D3DXMESH_32BIT) && data_.vertexCount > 65536) {
        return D3DERR_INVALIDCALL;
    }
    ID3DXMesh* clone = nullptr;
    const HRESULT hr = CreatePlainMesh(pDevice, Options, FVF, data_.vertexCount, data_.faceCount, &clone);
    if (FAILED(hr)) {
        return hr;
    }
    MeshData& target = *DataOf(clone);
    ConvertVertices(data_, target);
    target.StoreIndices(data_.Indices32());
    std::copy_n(data_.attributes.begin(), data_.faceCount, target.attributes.begin());
    target.RefreshAttributeTable();
    *ppCloneMesh = clone;
    return S_OK;
}

} // namespace corvane::mesh
