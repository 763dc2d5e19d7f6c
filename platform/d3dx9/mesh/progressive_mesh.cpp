// ID3DXPMesh: a mesh whose faces and vertex count follow the level chosen, and
// D3DXGeneratePMesh, which simplifies a valid mesh and records its levels.
#include <algorithm>
#include <new>
#include <numeric>

#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/mesh_object.h"
#include "platform/d3dx9/mesh/progressive_levels.h"
#include "platform/d3dx9/mesh/validate.h"
#include "platform/d3dx9/mesh/vertex_cache.h"

namespace corvane::mesh {

namespace {

// Keeps the full mesh beside the shown one. Each level change rewrites the index and attribute
// data from the full arrays, while the vertices stay where they are and only their count changes.
// Adopt must run before the other methods, since they read levels_.
class ProgressiveMesh final : public MeshObject<ID3DXPMesh> {
public:
    using MeshObject::MeshObject;

    // Takes the full mesh: vertices already in level order, indices in that numbering, and
    // the source's cached adjacency in its face order (may be empty).
    void Adopt(ProgressiveLevels levels, std::vector<uint32_t> fullIndices, std::vector<DWORD> fullAttributes,
               std::vector<uint32_t> adjacency, float epsilon)
    {
        levels_ = std::move(levels);
        fullIndices_ = std::move(fullIndices);
        fullAttributes_ = std::move(fullAttributes);
        drawOrder_.resize(fullAttributes_.size());
        std::iota(drawOrder_.begin(), drawOrder_.end(), 0u);
        // Stable, so faces of one attribute id keep their source order: ids {2, 0, 2, 1} give the
        // draw order {1, 3, 0, 2}.
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                         [&](uint32_t a, uint32_t b) { return fullAttributes_[a] < fullAttributes_[b]; });
        // Shown before the adjacency is adopted, because ShowLevel replaces the faces and ends in
        // FacesChanged. The adjacency arrives in source face order and is permuted to match what
        // is now shown.
        ShowLevel(0);
        if (!adjacency.empty()) {
            data_.AdoptAdjacency(std::move(adjacency), epsilon);
            data_.PermuteAdjacency(drawOrder_); // every face is shown at full detail, in draw order
        }
    }

    HRESULT QueryInterface(REFIID riid, void** object) override { return QueryFor(riid, IID_ID3DXPMesh, object); }
    // The count reached may be lower than the one asked for: with levels of 10, 8 and 6 faces,
    // asking for 7 shows 6, asking for 12 shows 10, and asking for 3 stays at 6.
    HRESULT SetNumFaces(DWORD Faces) override { return ChangeLevel(levels_.LevelForFaces(Faces)); }
    HRESULT SetNumVertices(DWORD Vertices) override { return ChangeLevel(levels_.LevelForVertices(Vertices)); }
    DWORD GetMaxFaces() override { return levels_.FacesAt(0); }
    DWORD GetMinFaces() override { return levels_.FacesAt(levels_.LevelCount() - 1); }
    DWORD GetMaxVertices() override { return levels_.VerticesAt(0); }
    DWORD GetMinVertices() override { return levels_.VerticesAt(levels_.LevelCount() - 1); }
    HRESULT OptimizeBaseLOD(DWORD Flags, DWORD* pFaceRemap) override;

private:
    // Shared by both setters. Refuses while the vertices or indices are locked, as the rebuild
    // would change the data or the counts under the caller.
    HRESULT ChangeLevel(uint32_t level)
    {
        if (data_.vertexLocked || data_.indexLocked) {
            return D3DERR_INVALIDCALL;
        }
        try {
            ShowLevel(level);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    // The faces of the level in draw order (grouped by attribute id), then the others.
    std::vector<uint32_t> ShownOrder(uint32_t level) const
    {
        std::vector<uint32_t> shown(drawOrder_);
        // A face removed at step 4 is alive up to level 4 and gone from level 5, where steps 0 to
        // 4 have been applied. The living faces number exactly FacesAt(level), so that count cuts
        // the list at the right place.
        std::stable_partition(shown.begin(), shown.end(), [&](uint32_t f) { return levels_.FaceAlive(f, level); });
        return shown;
    }

    // Rebuilds from the full arrays, not from the level shown before, so going back to a finer
    // level loses nothing. The attributes must already have room for every face of the full mesh.
    void ShowLevel(uint32_t level)
    {
        level_ = level;
        std::vector<uint32_t> corners(fullIndices_.size());
        levels_.IndicesAt(level, fullIndices_.data(), corners.data());
        const std::vector<uint32_t> shown = ShownOrder(level);
        std::vector<uint32_t> ordered(corners.size());
        // Removed faces are written too, behind the living ones; the face count set below leaves
        // them out.
        for (size_t i = 0; i < shown.size(); ++i) {
            std::copy_n(corners.begin() + 3 * size_t(shown[i]), 3, ordered.begin() + 3 * i);
            data_.attributes[i] = fullAttributes_[shown[i]];
        }
        data_.StoreIndices(ordered);
        data_.faceCount = levels_.FacesAt(level);
        // Vertices that stay longest have the lowest numbers, so a smaller count is enough and no
        // vertex data moves.
        data_.vertexCount = levels_.VerticesAt(level);
        data_.RefreshAttributeTable();
        data_.FacesChanged();
    }

    ProgressiveLevels levels_;
    // Corners in level-order vertex numbering, three per face in source face order. Neither this
    // nor fullAttributes_ changes after Adopt; reordering touches drawOrder_ alone.
    std::vector<uint32_t> fullIndices_;
    std::vector<DWORD> fullAttributes_;
    std::vector<uint32_t> drawOrder_; // faces in the order they are drawn
    uint32_t level_ = 0;
};

// Reorders the faces of the current level and reports where each came from. Only the vertex cache
// flag changes the order; with the other accepted flags the remap is the identity.
HRESULT ProgressiveMesh::OptimizeBaseLOD(DWORD Flags, DWORD* pFaceRemap)
{
    constexpr DWORD kKnown = D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE;
    if ((Flags & ~kKnown) != 0 || data_.vertexLocked || data_.indexLocked) {
        return D3DERR_INVALIDCALL;
    }
    try {
        const std::vector<uint32_t> previous = ShownOrder(level_);
        float epsilon = 0;
        // Taken before ShowLevel replaces the faces, and put back in the new order at the end.
        std::vector<uint32_t> adjacency = data_.CachedAdjacency(&epsilon);
        if (Flags & D3DXMESHOPT_VERTEXCACHE) {
            // The faces of the current level, ordered for the cache within each attribute id;
            // faces of finer levels keep their order behind them.
            const std::vector<uint32_t> shown = data_.Indices32();
            const std::vector<uint32_t> order =
                FaceOrder({shown.data(), data_.faceCount}, data_.attributes.data(), data_.vertexCount, true);
            // FaceOrder numbers faces by their place in the index buffer, and previous turns that
            // into full mesh face numbers. With previous {1, 3, 0, 2}, two faces shown and order
            // {1, 0}, drawOrder_ becomes {3, 1, 0, 2}.
            for (uint32_t i = 0; i < order.size(); ++i) {
                drawOrder_[i] = previous[order[i]];
            }
            std::copy(previous.begin() + order.size(), previous.end(), drawOrder_.begin() + order.size());
            ShowLevel(level_);
        }
        // Old position of each shown face in the index buffer.
        std::vector<uint32_t> oldPosition(previous.size());
        for (uint32_t i = 0; i < previous.size(); ++i) {
            oldPosition[previous[i]] = i;
        }
        const std::vector<uint32_t> now = ShownOrder(level_);
        // For each new position, the position the face had before: the example above gives {1, 0}.
        // Both the caller's remap and the adjacency permutation use this direction.
        std::vector<uint32_t> moved(data_.faceCount);
        for (uint32_t i = 0; i < data_.faceCount; ++i) {
            moved[i] = oldPosition[now[i]];
        }
        // The caller's array needs one entry per face of the current level, not of the full mesh.
        if (pFaceRemap) {
            std::copy(moved.begin(), moved.end(), pFaceRemap);
        }
        if (!adjacency.empty()) {
            data_.AdoptAdjacency(std::move(adjacency), epsilon);
            data_.PermuteAdjacency(moved);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Null keeps the defaults of SimplifyWeights. Tangent and binormal weights are not carried over.
SimplifyWeights WeightsFrom(const D3DXATTRIBUTEWEIGHTS* given)
{
    SimplifyWeights weights;
    if (!given) {
        return weights;
    }
    weights.position = given->Position;
    weights.boundary = given->Boundary;
    weights.normal = given->Normal;
    weights.diffuse = given->Diffuse;
    weights.specular = given->Specular;
    std::copy_n(given->Texcoord, 8, weights.texcoord);
    return weights;
}

// Simplifies the source, then fills a new mesh with its vertices in level order and hands the
// renumbered faces to Adopt. The source must not be locked; D3DXGeneratePMesh checks that.
HRESULT Generate(MeshData& source, const DWORD* adjacency, const D3DXATTRIBUTEWEIGHTS* attributeWeights,
                 const float* vertexWeights, DWORD minValue, DWORD options, ID3DXPMesh** out)
{
    const std::vector<uint32_t> indices = source.Indices32();
    const TriangleArray triangles{indices.data(), source.faceCount};
    // Declared outside the block below because adjacency may point into it until the function
    // ends.
    std::vector<DWORD> generated;
    if (!adjacency) {
        if (!mesh::IndicesInRange(triangles, source.vertexCount)) {
            return D3DXERR_INVALIDMESH;
        }
        generated.resize(indices.size());
        // Without a given adjacency, faces are joined where their corners have equal positions,
        // with a tolerance of zero. The indices are checked first because they are used to look up
        // vertices.
        AdjacencyFromPointReps(triangles, PointRepsByPosition(source.Vertices(), 0.0f), generated.data());
        adjacency = generated.data();
    }
    std::vector<uint32_t> points; // as the adjacency joins them
    if (!CanSimplify(source.Vertices(), triangles, adjacency, &points)) {
        return D3DXERR_INVALIDMESH;
    }
    // Holds pointers into indices, points and the source, so all of them must outlive the Simplify
    // call.
    SimplifyInput input;
    input.vertices = source.Vertices();
    input.layout = &source.layout;
    input.triangles = triangles;
    input.attributes = source.attributes.data();
    input.pointReps = &points;
    input.weights = WeightsFrom(attributeWeights);
    // May be null, in which case each vertex weighs 1. Of the two minimums, only the one chosen by
    // options is set from minValue.
    input.vertexWeights = vertexWeights;
    (options == D3DXMESHSIMP_FACE ? input.minFaces : input.minVertices) = minValue;
    // The smallest level can stay above minValue: with 101 faces and a minimum of 100, a collapse
    // that removes two faces is refused. It also stays above when no allowed collapse is left.
    ProgressiveLevels levels(Simplify(input), source.vertexCount, source.faceCount);

    // Created after the simplification, so a failure up to here leaves no object to release.
    ProgressiveMesh* created = new ProgressiveMesh(source.device, source.options, source.fvf, source.layout);
    try {
        MeshData& target = created->Data();
        target.Resize(source.vertexCount, source.faceCount);
        const std::vector<uint32_t>& order = levels.VertexOrder();
        std::vector<uint32_t> newIndex(order.size());
        for (uint32_t v = 0; v < order.size(); ++v) {
            // The inverse of order, needed to renumber the indices: order {2, 0, 1} gives newIndex
            // {1, 2, 0}, and the triangle (0, 1, 2) becomes (1, 2, 0).
            newIndex[order[v]] = v;
            std::memcpy(target.vertices.data() + size_t(v) * target.layout.size,
                        source.vertices.data() + size_t(order[v]) * source.layout.size, source.layout.size);
        }
        float epsilon = 0;
        std::vector<uint32_t> reps = source.PermutedPointReps(order, &epsilon);
        if (!reps.empty()) {
            target.AdoptPointReps(std::move(reps), epsilon);
        }
        float adjacencyEpsilon = 0;
        std::vector<uint32_t> sourceAdjacency = source.CachedAdjacency(&adjacencyEpsilon);
        std::vector<uint32_t> full(indices.size());
        for (size_t i = 0; i < full.size(); ++i) {
            full[i] = newIndex[indices[i]];
        }
        // Moves levels away, and order refers into it, so order must not be used after this call.
        created->Adopt(std::move(levels), std::move(full),
                       std::vector<DWORD>(source.attributes.begin(), source.attributes.begin() + source.faceCount),
                       std::move(sourceAdjacency), adjacencyEpsilon);
    } catch (const std::bad_alloc&) {
        created->Release();
        return E_OUTOFMEMORY;
    }
    *out = created;
    return S_OK;
}

} // namespace

} // namespace corvane::mesh

HRESULT D3DXGeneratePMesh(ID3DXMesh* pMesh, const DWORD* pAdjacency, const D3DXATTRIBUTEWEIGHTS* pAttributeWeights,
                          const FLOAT* pVertexWeights, DWORD MinValue, DWORD Options, ID3DXPMesh** ppPMesh)
{
    if (!ppPMesh) {
        return D3DERR_INVALIDCALL;
    }
    *ppPMesh = nullptr;
    corvane::mesh::MeshData* data = pMesh ? corvane::mesh::DataOf(pMesh) : nullptr;
    // Exactly one of the two options must be given; a combination of both is refused.
    if (!data || (Options != D3DXMESHSIMP_FACE && Options != D3DXMESHSIMP_VERTEX)) {
        return D3DERR_INVALIDCALL;
    }
    if (data->vertexLocked || data->indexLocked || data->attributeLocked) {
        return D3DERR_INVALIDCALL;
    }
    try {
        // Running out of memory before the new mesh exists is caught here; later failures are
        // handled in Generate, which releases the mesh. Either way the caller's pointer stays
        // null.
        return corvane::mesh::Generate(*data, pAdjacency, pAttributeWeights, pVertexWeights, MinValue, Options,
                                       ppPMesh);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
