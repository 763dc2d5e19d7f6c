// Mesh: growable arrays, the D3DX objects built from them or adopted, and drawing.
#include "scene/Mesh.h"

#include <cstdlib>
#include <cstring>

namespace {

// Internal regenerations of the adjacency use this tolerance.
constexpr float kAdjacencyEpsilon = 0.001f;
// Rounding the growth up to 100 elements lets many small additions share one allocation.
constexpr uint32_t kGrowthStep = 100;

// The capacity raised in steps of 100 until it holds needed elements.
uint64_t GrownCapacity(uint32_t capacity, uint64_t needed)
{
    // From capacity 100, a need of 250 lacks 150, which rounds up to two steps and gives 300. A
    // capacity that already suffices comes back unchanged, which callers read as no reallocation
    // needed. The sum is 64-bit, so it cannot wrap before they check its range.
    uint64_t grown = capacity;
    if (grown < needed) {
        grown += (needed - grown + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    }
    return grown;
}

// Takes the pointer by reference and leaves it null, so a second release of the same member does
// nothing.
template <typename T>
void ReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
    }
    object = nullptr;
}

} // namespace

Mesh::Mesh()
    : adjacency(nullptr), mesh(nullptr), pmesh(nullptr), attributes(nullptr), attributeCount(0), vertexStride(0),
      fvf(0), indexSize(0), vertexCount(0), faceCount(0), vertexCapacity(0), faceCapacity(0), faceAttributes(nullptr),
      indices(nullptr), vertices(nullptr)
{}

Mesh::~Mesh() { Release(); }

// Gives up every reference and array the Mesh owns and returns it to its constructed state. Attach
// also calls this, so it must leave the object ready for reuse, not merely for destruction.
void Mesh::Release()
{
    ReleaseAndClear(adjacency);
    ReleaseAndClear(mesh);
    ReleaseAndClear(pmesh);
    // Each record holds its own references to a texture and an effect. They have to go before the
    // table is freed, because free knows nothing of them.
    for (uint32_t i = 0; i < attributeCount; ++i) {
        ReleaseAndClear(attributes[i].texture);
        ReleaseAndClear(attributes[i].effect);
    }
    std::free(attributes);
    attributes = nullptr;
    attributeCount = 0;
    std::free(faceAttributes);
    std::free(indices);
    std::free(vertices);
    faceAttributes = nullptr;
    indices = nullptr;
    vertices = nullptr;
    // With stride and index size at zero, AddVertices and AddFaces refuse to run until
    // SetDataFormat or Attach sets a format again.
    vertexStride = fvf = indexSize = 0;
    vertexCount = faceCount = vertexCapacity = faceCapacity = 0;
}

// Only records the format; elements already stored are not converted. Set it before adding
// anything, since offsets into the arrays are computed from the current stride and index size.
void Mesh::SetDataFormat(uint32_t newFvf, uint32_t newIndexSize)
{
    fvf = newFvf;
    vertexStride = D3DXGetFVFVertexSize(newFvf);
    indexSize = newIndexSize;
}

// Returns the index of the first new vertex, or -1 with the stored vertices unchanged. With 95
// vertices held in a capacity of 100, adding 10 needs 105, grows the capacity to 200 and returns
// 95. A null source reserves the vertices but leaves their contents uninitialised.
int32_t Mesh::AddVertices(uint32_t count, const void* source)
{
    // A format without a size cannot hold vertices.
    if (vertexStride == 0) {
        return -1;
    }
    const uint64_t needed = uint64_t(vertexCount) + count;
    const uint64_t capacity = GrownCapacity(vertexCapacity, needed);
    // The returned index is an int32_t with -1 kept for failure, so the count must stay within its
    // positive range.
    if (capacity > INT32_MAX) {
        return -1;
    }
    if (capacity != vertexCapacity) {
        // The old array is freed only after the new one is allocated and filled, so a failed
        // allocation loses nothing.
        uint8_t* grown = static_cast<uint8_t*>(std::malloc(size_t(capacity) * vertexStride));
        if (!grown) {
            return -1;
        }
        if (vertexCount) {
            std::memcpy(grown, vertices, size_t(vertexCount) * vertexStride);
        }
        std::free(vertices);
        vertices = grown;
        vertexCapacity = uint32_t(capacity);
    }
    if (source && count) {
        std::memcpy(vertices + size_t(vertexCount) * vertexStride, source, size_t(count) * vertexStride);
    }
    const int32_t first = int32_t(vertexCount);
    vertexCount += count;
    return first;
}

// Works like AddVertices, with three indices per face and one attribute id for the whole batch.
// Indices are copied as given, so a later batch must already be offset by the value AddVertices
// returned for its vertices.
int32_t Mesh::AddFaces(uint32_t count, const void* source, uint32_t attributeId)
{
    if (indexSize != 2 && indexSize != 4) {
        return -1;
    }
    const uint64_t needed = uint64_t(faceCount) + count;
    const uint64_t capacity = GrownCapacity(faceCapacity, needed);
    if (capacity > INT32_MAX) {
        return -1;
    }
    if (capacity != faceCapacity) {
        uint8_t* grownIndices = static_cast<uint8_t*>(std::malloc(size_t(capacity) * indexSize * 3));
        if (!grownIndices) {
            return -1;
        }
        // Both arrays share faceCapacity, so both allocations must succeed before either old array
        // is replaced.
        uint32_t* grownAttributes = static_cast<uint32_t*>(std::malloc(size_t(capacity) * sizeof(uint32_t)));
        if (!grownAttributes) {
            std::free(grownIndices);
            return -1;
        }
        if (faceCount) {
            std::memcpy(grownIndices, indices, size_t(faceCount) * indexSize * 3);
            std::memcpy(grownAttributes, faceAttributes, size_t(faceCount) * sizeof(uint32_t));
        }
        std::free(indices);
        std::free(faceAttributes);
        indices = grownIndices;
        faceAttributes = grownAttributes;
        faceCapacity = uint32_t(capacity);
    }
    if (source && count) {
        std::memcpy(indices + size_t(faceCount) * indexSize * 3, source, size_t(count) * indexSize * 3);
    }
    // Ids are written even when source is null; only the indices are then left for the caller to
    // fill.
    for (uint32_t i = 0; i < count; ++i) {
        faceAttributes[faceCount + i] = attributeId;
    }
    const int32_t first = int32_t(faceCount);
    faceCount += count;
    return first;
}

// Appends empty records and returns the index of the first, or -1. A record's index is the
// attribute id it serves in DrawSubset and Draw. Attach discards the table, so records for an
// adopted mesh are added after it.
int32_t Mesh::AddAttributes(uint32_t count)
{
    const uint64_t total = uint64_t(attributeCount) + count;
    if (total > INT32_MAX) {
        return -1;
    }
    // Exact growth; calloc zero-fills the new records (and gives a table for a count of 0).
    AttributeRecord* grown = static_cast<AttributeRecord*>(std::calloc(size_t(total) + 1, sizeof(AttributeRecord)));
    if (!grown) {
        return -1;
    }
    if (attributeCount) {
        // The byte copy moves the texture and effect references into the new table, so the old one
        // is freed without releasing them. Pointers into the old table become invalid.
        std::memcpy(grown, attributes, size_t(attributeCount) * sizeof(AttributeRecord));
    }
    std::free(attributes);
    attributes = grown;
    const int32_t first = int32_t(attributeCount);
    attributeCount = uint32_t(total);
    return first;
}

// Copies the arrays into a new D3DX mesh that replaces any current one; the attribute table is
// untouched. The arrays exist only once vertices and faces have been added, so an empty Mesh is
// refused before anything is released.
HRESULT Mesh::BuildMesh(uint32_t options, IDirect3DDevice9* device, bool freeArrays)
{
    if (!vertices || !indices || !faceAttributes || !device) {
        return D3DERR_INVALIDCALL;
    }
    ReleaseAndClear(mesh);
    // Current prefers pmesh, so one left over from the old mesh would answer for the new one.
    ReleaseAndClear(pmesh);
    // An adjacency of the replaced mesh would describe faces that no longer exist.
    ReleaseAndClear(adjacency);
    // The index buffer must have 4-byte elements to match the array copied into it below.
    if (indexSize == 4) {
        options |= D3DXMESH_32BIT;
    }
    HRESULT hr = D3DXCreateMeshFVF(faceCount, vertexCount, options, fvf, device, &mesh);
    if (FAILED(hr)) {
        return hr;
    }

    void* data = nullptr;
    if (FAILED(hr = mesh->LockVertexBuffer(0, &data))) {
        return hr;
    }
    // The sizes agree because vertexStride was derived from the same fvf the mesh is created with.
    std::memcpy(data, vertices, size_t(vertexCount) * vertexStride);
    mesh->UnlockVertexBuffer();
    if (FAILED(hr = mesh->LockIndexBuffer(0, &data))) {
        return hr;
    }
    std::memcpy(data, indices, size_t(faceCount) * 3 * indexSize);
    mesh->UnlockIndexBuffer();
    DWORD* ids = nullptr;
    if (FAILED(hr = mesh->LockAttributeBuffer(0, &ids))) {
        return hr;
    }
    std::memcpy(ids, faceAttributes, size_t(faceCount) * sizeof(uint32_t));
    mesh->UnlockAttributeBuffer();

    if (freeArrays) {
        std::free(vertices);
        std::free(indices);
        std::free(faceAttributes);
        vertices = nullptr;
        indices = nullptr;
        faceAttributes = nullptr;
        // The capacities must drop to zero with the arrays, or the next AddVertices or AddFaces
        // would skip allocation and write through a null pointer. The format stays, so new data
        // can be added at once.
        vertexCount = faceCount = vertexCapacity = faceCapacity = 0;
    }
    return S_OK;
}

// The caller receives its own reference and must release it. Null when there is no plain mesh,
// even if a progressive one exists.
ID3DXMesh* Mesh::GetMesh()
{
    if (mesh) {
        mesh->AddRef();
    }
    return mesh;
}

// The object that queries, adjacency and optimisation work on: the progressive mesh when there is
// one. No reference is added.
ID3DXBaseMesh* Mesh::Current() { return pmesh ? static_cast<ID3DXBaseMesh*>(pmesh) : mesh; }

// Drawing prefers the plain mesh instead, so the two choices differ while both objects exist, as
// after GeneratePMesh without releaseOriginal.
ID3DXBaseMesh* Mesh::Drawn() { return mesh ? static_cast<ID3DXBaseMesh*>(mesh) : pmesh; }

// A non-null result carries a reference the caller must release, as DrawSubset and Draw do. Null
// when no D3DX object exists yet.
IDirect3DDevice9* Mesh::GetDevice()
{
    ID3DXBaseMesh* object = Current();
    IDirect3DDevice9* device = nullptr;
    if (object && FAILED(object->GetDevice(&device))) {
        return nullptr;
    }
    return device;
}

// The array count answers only until an object exists; afterwards vertices added to the arrays do
// not show here until BuildMesh runs again.
uint32_t Mesh::GetNumVertices()
{
    ID3DXBaseMesh* object = Current();
    return object ? object->GetNumVertices() : vertexCount;
}

uint32_t Mesh::GetNumFaces()
{
    ID3DXBaseMesh* object = Current();
    return object ? object->GetNumFaces() : faceCount;
}

uint32_t Mesh::GetFVF()
{
    ID3DXBaseMesh* object = Current();
    return object ? object->GetFVF() : fvf;
}

// Adopts a plain or progressive mesh, whichever interface the object answers to. The old contents
// go first, so a failed query leaves the Mesh empty, and object and newAdjacency must be held by
// references other than this Mesh's own.
HRESULT Mesh::Attach(IUnknown* object, ID3DXBuffer* newAdjacency)
{
    if (!object) {
        return D3DERR_INVALIDCALL;
    }
    Release();
    ID3DXMesh* plain = nullptr;
    ID3DXPMesh* progressive = nullptr;
    HRESULT hr = object->QueryInterface(IID_ID3DXMesh, reinterpret_cast<void**>(&plain));
    if (FAILED(hr)) {
        hr = object->QueryInterface(IID_ID3DXPMesh, reinterpret_cast<void**>(&progressive));
        if (FAILED(hr)) {
            return hr;
        }
    }
    ID3DXBaseMesh* base = plain ? static_cast<ID3DXBaseMesh*>(plain) : progressive;
    fvf = base->GetFVF();
    vertexStride = base->GetNumBytesPerVertex();
    indexSize = (base->GetOptions() & D3DXMESH_32BIT) ? 4 : 2;
    if (newAdjacency) {
        newAdjacency->AddRef();
        adjacency = newAdjacency;
    }
    // QueryInterface already added the reference kept here, so the caller's own reference to
    // object is unaffected. One of the two pointers is null.
    mesh = plain;
    pmesh = progressive;
    return S_OK;
}

HRESULT Mesh::GenerateAdjacency(float epsilon)
{
    ID3DXBaseMesh* object = Current();
    if (!object) {
        return D3DERR_INVALIDCALL;
    }
    ReleaseAndClear(adjacency);
    // Three DWORDs per face, one neighbour for each edge: 100 faces take 1200 bytes.
    HRESULT hr = D3DXCreateBuffer(object->GetNumFaces() * 12, &adjacency);
    if (FAILED(hr)) {
        adjacency = nullptr;
        return hr;
    }
    hr = object->GenerateAdjacency(epsilon, static_cast<DWORD*>(adjacency->GetBufferPointer()));
    if (FAILED(hr)) {
        // A buffer the generation did not fill would pass for adjacency later.
        ReleaseAndClear(adjacency);
        return hr;
    }
    return S_OK;
}

namespace {

// An adjacency too small for the object's faces (one adopted with another mesh) cannot
// be used; it is regenerated instead.
bool AdjacencyFits(ID3DXBuffer* adjacency, ID3DXBaseMesh* object)
{
    // Compares sizes only: a buffer larger than needed passes, and its contents are not checked.
    // The product is 64-bit so that a large face count cannot wrap.
    return adjacency && adjacency->GetBufferSize() >= uint64_t(object->GetNumFaces()) * 12;
}

} // namespace

// Merges vertices that match within the epsilons; plain meshes only. Null epsilons mean 0.001 for
// every component.
HRESULT Mesh::WeldVertices(uint32_t flags, const D3DXWELDEPSILONS* epsilons)
{
    if (!mesh) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT hr;
    if (!AdjacencyFits(adjacency, mesh) && FAILED(hr = GenerateAdjacency(kAdjacencyEpsilon))) {
        return hr;
    }
    D3DXWELDEPSILONS defaults;
    if (!epsilons) {
        // The structure consists of 17 consecutive floats, eight of them for texture coordinates,
        // so it is filled as an array starting from its first member.
        float* values = &defaults.Position;
        for (int i = 0; i < 17; ++i) {
            values[i] = kAdjacencyEpsilon;
        }
        epsilons = &defaults;
    }
    DWORD* data = static_cast<DWORD*>(adjacency->GetBufferPointer());
    if (FAILED(hr = D3DXWeldVertices(mesh, flags, epsilons, data, data, nullptr, nullptr))) {
        return hr;
    }
    return GenerateAdjacency(kAdjacencyEpsilon);
}

// Reorders the current object and then rebuilds the adjacency, since face numbers may have
// changed. A faceRemap buffer is created here and belongs to the caller, including when the
// optimisation itself fails. For a progressive mesh vertexRemap is not written.
HRESULT Mesh::OptimizeInPlace(uint32_t flags, ID3DXBuffer** faceRemap, ID3DXBuffer** vertexRemap)
{
    ID3DXBaseMesh* object = Current();
    if (!object) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT hr;
    if (!AdjacencyFits(adjacency, object) && FAILED(hr = GenerateAdjacency(kAdjacencyEpsilon))) {
        return hr;
    }
    DWORD* faceRemapData = nullptr;
    if (faceRemap) {
        if (FAILED(hr = D3DXCreateBuffer(object->GetNumFaces() * 4, faceRemap))) {
            return hr;
        }
        faceRemapData = static_cast<DWORD*>((*faceRemap)->GetBufferPointer());
    }
    if (pmesh) {
        hr = pmesh->OptimizeBaseLOD(flags, faceRemapData);
    } else {
        DWORD* data = static_cast<DWORD*>(adjacency->GetBufferPointer());
        hr = mesh->OptimizeInplace(flags, data, data, faceRemapData, vertexRemap);
    }
    if (FAILED(hr)) {
        return hr;
    }
    return GenerateAdjacency(kAdjacencyEpsilon);
}

// Builds a progressive mesh from the plain one, first cleaning a copy if validation fails. The
// plain mesh itself is not modified.
HRESULT Mesh::GeneratePMesh(const D3DXATTRIBUTEWEIGHTS* attributeWeights, const float* vertexWeights, uint32_t minValue,
                            uint32_t options, bool releaseOriginal)
{
    if (!mesh) {
        return D3DERR_INVALIDCALL;
    }
    // Must come before the adjacency check: GenerateAdjacency works on Current, which would
    // otherwise be the old progressive mesh.
    ReleaseAndClear(pmesh);
    HRESULT hr;
    if (!AdjacencyFits(adjacency, mesh) && FAILED(hr = GenerateAdjacency(kAdjacencyEpsilon))) {
        return hr;
    }

    ID3DXMesh* source = nullptr;
    ID3DXBuffer* sourceAdjacency = nullptr;
    if (SUCCEEDED(D3DXValidMesh(mesh, static_cast<DWORD*>(adjacency->GetBufferPointer()), nullptr))) {
        source = mesh;
        // The extra references let both branches end with the same two Release calls, whether
        // source is the member mesh or a cleaned copy.
        source->AddRef();
        sourceAdjacency = adjacency;
        sourceAdjacency->AddRef();
    } else {
        if (FAILED(hr = D3DXCreateBuffer(adjacency->GetBufferSize(), &sourceAdjacency))) {
            return hr;
        }
        hr = D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh, static_cast<DWORD*>(adjacency->GetBufferPointer()), &source,
                           static_cast<DWORD*>(sourceAdjacency->GetBufferPointer()), nullptr);
        if (FAILED(hr)) {
            sourceAdjacency->Release();
            return hr;
        }
    }
    hr = D3DXGeneratePMesh(source, static_cast<DWORD*>(sourceAdjacency->GetBufferPointer()), attributeWeights,
                           vertexWeights, minValue, options, &pmesh);
    source->Release();
    sourceAdjacency->Release();
    if (FAILED(hr)) {
        pmesh = nullptr;
        return hr;
    }
    // If the original is kept, Drawn goes on choosing it, and the progressive mesh is drawn only
    // once mesh is gone.
    if (releaseOriginal) {
        ReleaseAndClear(mesh);
    }
    return hr;
}

// Draws once without an effect, otherwise once per pass of it. If Begin fails the subset is not
// drawn at all; a pass that fails to begin is skipped without EndPass, and End still closes the
// effect.
void Mesh::DrawWithRecord(ID3DXBaseMesh* object, uint32_t attributeId, const AttributeRecord* record)
{
    if (!record || !record->effect) {
        object->DrawSubset(attributeId);
        return;
    }
    UINT passes = 0;
    if (FAILED(record->effect->Begin(&passes, 0))) {
        return;
    }
    for (UINT pass = 0; pass < passes; ++pass) {
        if (FAILED(record->effect->BeginPass(pass))) {
            continue;
        }
        object->DrawSubset(attributeId);
        record->effect->EndPass();
    }
    record->effect->End();
}

// An id beyond the table is still drawn, with whatever material and texture the device already
// has. The vertex format is not set here, unlike in Draw; HierarchyModel sets it before calling.
void Mesh::DrawSubset(uint32_t attributeId)
{
    ID3DXBaseMesh* object = Drawn();
    if (!object) {
        return;
    }
    const AttributeRecord* record = nullptr;
    if (attributes && attributeId < attributeCount) {
        record = &attributes[attributeId];
        if (IDirect3DDevice9* device = GetDevice()) {
            device->SetMaterial(&record->material);
            device->SetTexture(0, record->texture);
            device->Release();
        }
    }
    DrawWithRecord(object, attributeId, record);
}

// Draws one subset per attribute record, so without a table nothing is drawn, and faces whose id
// is at or above attributeCount are left out.
void Mesh::Draw()
{
    ID3DXBaseMesh* object = Drawn();
    if (!object || !attributes) {
        return;
    }
    IDirect3DDevice9* device = GetDevice();
    if (!device) {
        return;
    }
    for (uint32_t id = 0; id < attributeCount; ++id) {
        const AttributeRecord& record = attributes[id];
        device->SetFVF(GetFVF());
        device->SetMaterial(&record.material);
        device->SetTexture(0, record.texture);
        DrawWithRecord(object, id, &record);
    }
    device->Release();
}
