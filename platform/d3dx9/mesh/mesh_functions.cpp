// The D3DX mesh functions over the mesh objects: welding, validation, cleaning, normals.
#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <string>

#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/clean.h"
#include "platform/d3dx9/mesh/mesh_object.h"
#include "platform/d3dx9/mesh/normals.h"
#include "platform/d3dx9/mesh/validate.h"
#include "platform/d3dx9/mesh/weld.h"

using corvane::mesh::MeshData;

namespace {

// Connects the public mesh calls to the algorithms: each call finds the MeshData behind the
// interface, refuses a mesh with a locked buffer, checks that the indices are in range and works
// from a 32-bit copy of them. Welding and normals change the mesh in place, validation only
// reports, and cleaning builds a new mesh. Failed allocations in the algorithms are caught at this
// boundary and returned as E_OUTOFMEMORY, so that callers deal with HRESULT values alone.
bool Locked(const MeshData& data) { return data.vertexLocked || data.indexLocked || data.attributeLocked; }

// Succeeds without a buffer if the caller wants no text or there is none, so a null result pointer
// does not hide the verdict of the calling function. The size includes the terminating zero: a
// message of 36 characters takes 37 bytes.
HRESULT TextBuffer(const std::string& text, ID3DXBuffer** out)
{
    if (!out) {
        return S_OK;
    }
    *out = nullptr;
    if (text.empty()) {
        return S_OK;
    }
    const HRESULT hr = D3DXCreateBuffer(DWORD(text.size() + 1), out);
    if (SUCCEEDED(hr)) {
        std::memcpy((*out)->GetBufferPointer(), text.c_str(), text.size() + 1);
    }
    return hr;
}

// Redirects each index to the vertex that stands for its group, then drops the others unless told
// to keep them. With weld map {0,1,0,3}, face (2,1,3) first becomes (0,1,3); the kept vertices are
// {0,1,3}, so compaction makes it (0,1,2). Tolerances and indices are checked before the mesh is
// changed.
HRESULT Weld(MeshData& data, DWORD flags, const D3DXWELDEPSILONS* epsilons, DWORD* adjacencyOut, DWORD* faceRemap,
             ID3DXBuffer** vertexRemap)
{
    using namespace corvane::mesh;
    WeldOptions options;
    if (epsilons) {
        // The structure consists of floats only and is read as one array, so the tolerance slots
        // must follow the order of its members.
        const float* given = &epsilons->Position;
        std::copy_n(given, kToleranceCount, options.tolerances);
    } else {
        std::fill_n(options.tolerances, kToleranceCount, 1e-6f);
    }
    for (float t : options.tolerances) {
        // The negated comparison also catches NaN; infinity needs the second test.
        if (!(t >= 0) || !std::isfinite(t)) {
            return D3DERR_INVALIDCALL;
        }
    }
    options.positionOnly = (flags & D3DXWELDEPSILONS_WELDALL) != 0;
    std::vector<uint32_t> indices = data.Indices32();
    if (!IndicesInRange({indices.data(), data.faceCount}, data.vertexCount)) {
        return D3DERR_INVALIDCALL;
    }

    const std::vector<uint32_t> weldMap = WeldMap(data.Vertices(), data.layout, options);
    for (uint32_t& index : indices) {
        index = weldMap[index];
    }
    // Indices must point at the surviving vertices before compaction, since ReorderVertices has no
    // new number for a dropped one.
    data.StoreIndices(indices);
    // Vertices keep their positions (and their points, carried through the compaction).
    data.FacesRemapped(weldMap);
    // If the vertices are kept, this identity order is also what the vertex remap reports.
    std::vector<uint32_t> order(data.vertexCount);
    std::iota(order.begin(), order.end(), 0u);
    if (!(flags & D3DXWELDEPSILONS_DONOTREMOVEVERTICES)) {
        order.clear();
        for (uint32_t v = 0; v < data.vertexCount; ++v) {
            // A vertex that maps to itself stands for its group and stays. Kept vertices retain
            // their relative order.
            if (weldMap[v] == v) {
                order.push_back(v);
            }
        }
        data.ReorderVertices(order);
    }
    // Needed in both cases: even without compaction the redirected indices can change the vertex
    // range of a run.
    data.RefreshAttributeTable();
    if (adjacencyOut) {
        // Runs after the weld, so it describes the new mesh, and can reuse the cached table if the
        // weld joined vertices only within their points.
        const HRESULT hr = data.GenerateAdjacency(options.tolerances[kTolerancePosition], adjacencyOut);
        if (FAILED(hr)) {
            return hr;
        }
    }
    if (faceRemap) {
        // Welding neither moves nor drops faces, even those whose corners have become equal, so
        // the map is the identity.
        std::iota(faceRemap, faceRemap + data.faceCount, 0u);
    }
    if (vertexRemap) {
        const HRESULT hr = D3DXCreateBuffer(DWORD(order.size() * 4), vertexRemap);
        if (FAILED(hr)) {
            return hr;
        }
        std::memcpy((*vertexRemap)->GetBufferPointer(), order.data(), order.size() * 4);
    }
    return S_OK;
}

// The adjacency the caller gave, or one generated with a tolerance of 0.
const DWORD* AdjacencyOrGenerated(MeshData& data, const DWORD* given, std::vector<DWORD>& storage)
{
    // The result may point into storage, which therefore has to outlive every use of it. Null
    // means that generation failed.
    if (given) {
        return given;
    }
    storage.resize(size_t(data.faceCount) * 3);
    return SUCCEEDED(data.GenerateAdjacency(0.0f, storage.data())) ? storage.data() : nullptr;
}

} // namespace

HRESULT D3DXWeldVertices(ID3DXMesh* pMesh, DWORD Flags, const D3DXWELDEPSILONS* pEpsilons, const DWORD*,
                         DWORD* pAdjacencyOut, DWORD* pFaceRemap, ID3DXBuffer** ppVertexRemap)
{
    if (ppVertexRemap) {
        *ppVertexRemap = nullptr;
    }
    MeshData* data = pMesh ? corvane::mesh::DataOf(pMesh) : nullptr;
    if (!data || Locked(*data)) {
        return D3DERR_INVALIDCALL;
    }
    try {
        return Weld(*data, Flags, pEpsilons, pAdjacencyOut, pFaceRemap, ppVertexRemap);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXValidMesh(ID3DXMesh* pMeshIn, const DWORD* pAdjacency, ID3DXBuffer** ppErrorsAndWarnings)
{
    if (ppErrorsAndWarnings) {
        *ppErrorsAndWarnings = nullptr;
    }
    MeshData* data = pMeshIn ? corvane::mesh::DataOf(pMeshIn) : nullptr;
    if (!data || Locked(*data)) {
        return D3DERR_INVALIDCALL;
    }
    try {
        const std::vector<uint32_t> indices = data->Indices32();
        std::vector<DWORD> storage;
        std::string problems;
        if (!corvane::mesh::IndicesInRange({indices.data(), data->faceCount}, data->vertexCount)) {
            // The geometric checks read positions through the indices, so they run only once the
            // indices are known to be in range.
            problems = "Face index beyond the vertex count.\n";
        } else {
            problems = corvane::mesh::DescribeMeshProblems(data->Vertices(), {indices.data(), data->faceCount},
                                                           AdjacencyOrGenerated(*data, pAdjacency, storage));
        }
        const HRESULT hr = TextBuffer(problems, ppErrorsAndWarnings);
        if (FAILED(hr)) {
            return hr;
        }
        // The result follows from the text alone: any reported problem makes the mesh invalid,
        // even if the caller asked for no messages.
        return problems.empty() ? S_OK : D3DXERR_INVALIDMESH;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXCleanMesh(D3DXCLEANTYPE CleanType, ID3DXMesh* pMeshIn, const DWORD* pAdjacencyIn, ID3DXMesh** ppMeshOut,
                      DWORD* pAdjacencyOut, ID3DXBuffer** ppErrorsAndWarnings)
{
    using namespace corvane::mesh;
    if (ppErrorsAndWarnings) {
        *ppErrorsAndWarnings = nullptr;
    }
    if (!ppMeshOut) {
        return D3DERR_INVALIDCALL;
    }
    *ppMeshOut = nullptr;
    MeshData* data = pMeshIn ? DataOf(pMeshIn) : nullptr;
    // Unknown bits are refused, for example 4, while 0 is accepted and asks for neither kind of
    // split.
    if (!data || Locked(*data) || (CleanType & ~D3DXCLEAN_SIMPLIFICATION) != 0) {
        return D3DERR_INVALIDCALL;
    }
    try {
        const std::vector<uint32_t> indices = data->Indices32();
        const TriangleArray triangles{indices.data(), data->faceCount};
        std::string fatal;
        if (!IndicesInRange(triangles, data->vertexCount)) {
            fatal = "Face index beyond the vertex count.\n";
        } else {
            for (uint32_t index : indices) {
                // Looks only at vertices that faces use, so a non-finite position in an unused
                // vertex does not reject the mesh.
                if (!IsFinite(data->Vertices().Position(index))) {
                    fatal = "Vertex position is not a finite number.\n";
                    break;
                }
            }
        }
        if (!fatal.empty()) {
            const HRESULT hr = TextBuffer(fatal, ppErrorsAndWarnings);
            // A failure to create the message buffer takes precedence over the verdict on the
            // mesh.
            return FAILED(hr) ? hr : D3DXERR_INVALIDMESH;
        }
        std::vector<DWORD> storage;
        const CleanOptions options{(CleanType & D3DXCLEAN_BACKFACING) != 0, (CleanType & D3DXCLEAN_BOWTIES) != 0};
        const CleanedMesh cleaned =
            CleanTriangles(triangles, data->vertexCount, AdjacencyOrGenerated(*data, pAdjacencyIn, storage), options);
        // The sizes come from the cleaned result, as faces can be dropped and vertices duplicated
        // by splitting. Both source arrays map new elements to the old ones they are copied from.
        const uint32_t faces = uint32_t(cleaned.faceSource.size());
        const uint32_t vertices = uint32_t(cleaned.vertexSource.size());
        if (faces == 0) {
            return D3DXERR_INVALIDMESH;
        }
        // Splitting can push a mesh past what 16-bit indices can name: 65536 vertices still fit,
        // with 65535 as the highest index. The check comes before StoreIndices, which would cut
        // larger numbers short.
        if (!(data->options & D3DXMESH_32BIT) && vertices > 65536) {
            return D3DXERR_INVALIDMESH;
        }
        ID3DXMesh* out = nullptr;
        HRESULT hr = CreatePlainMesh(data->device, data->options, data->fvf, vertices, faces, &out);
        if (FAILED(hr)) {
            return hr;
        }
        MeshData& target = *DataOf(out);
        for (uint32_t v = 0; v < vertices; ++v) {
            // Both meshes have the same vertex format, so whole vertices are copied, and the two
            // halves of a split vertex start out identical.
            std::memcpy(target.vertices.data() + size_t(v) * target.layout.size,
                        data->vertices.data() + size_t(cleaned.vertexSource[v]) * data->layout.size, data->layout.size);
        }
        target.StoreIndices(cleaned.indices);
        for (uint32_t f = 0; f < faces; ++f) {
            target.attributes[f] = data->attributes[cleaned.faceSource[f]];
        }
        target.RefreshAttributeTable();
        if (pAdjacencyOut) {
            std::copy(cleaned.adjacency.begin(), cleaned.adjacency.end(), pAdjacencyOut);
        }
        *ppMeshOut = out;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXComputeNormals(ID3DXBaseMesh* pMesh, const DWORD* pAdjacency)
{
    using namespace corvane::mesh;
    MeshData* data = pMesh ? DataOf(pMesh) : nullptr;
    // A negative offset means that the format has no normal to write to.
    if (!data || Locked(*data) || data->layout.normalOffset < 0) {
        return D3DERR_INVALIDCALL;
    }
    try {
        const std::vector<uint32_t> indices = data->Indices32();
        const TriangleArray triangles{indices.data(), data->faceCount};
        if (!IndicesInRange(triangles, data->vertexCount)) {
            return D3DERR_INVALIDCALL;
        }
        // Without adjacency each vertex stands for itself, so vertices that merely share a
        // position get separate normals. With it, joined vertices share one representative and so
        // one normal.
        std::vector<uint32_t> reps(data->vertexCount);
        std::iota(reps.begin(), reps.end(), 0u);
        if (pAdjacency) {
            reps = PointRepsFromAdjacency(triangles, data->vertexCount, pAdjacency);
        }
        ComputeVertexNormals(data->vertices.data(), data->vertexCount, data->layout.size,
                             uint32_t(data->layout.normalOffset), triangles, reps);
        data->vertexDirty = true; // positions are unchanged, so cached points stay
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
