// Mesh data: index conversion, the attribute table, reordering, adjacency and drawing.
#include <algorithm>
#include <new>

#include "platform/d3dx9/mesh/adjacency.h"
#include "platform/d3dx9/mesh/mesh_object.h"
#include "platform/d3dx9/mesh/validate.h"

namespace corvane::mesh {

// Keeps one triangle mesh in system memory and derives the rest from it: the attribute table, the
// point groups, the adjacency and the device buffers. Writers change the vertex or index arrays
// and set a dirty flag, and drawing copies changed arrays to the device just before the first draw
// call that needs them. Point groups (vertices that count as one position) and adjacency are
// cached with the tolerance they were made for, and the reordering methods carry them along or
// invalidate them. Index writers do not rebuild the attribute table, so callers refresh it after
// changing indices or attributes and before the next draw.
MeshData::MeshData(IDirect3DDevice9* dev, DWORD opts, DWORD format, const VertexLayout& vertexLayout)
    : device(dev), options(opts), fvf(format), layout(vertexLayout)
{
    device->AddRef();
}

MeshData::~MeshData()
{
    if (vertexBuffer_) {
        vertexBuffer_->Release();
    }
    if (indexBuffer_) {
        indexBuffer_->Release();
    }
    // Pairs with the AddRef in the constructor: the mesh holds the device for its whole life and
    // gives it up after the buffers made from it.
    device->Release();
}

// Old contents are not kept, since assign overwrites every element. Each face then has the corners
// 0, 0, 0 and attribute 0. With 32-byte vertices and 16-bit indices, 4 vertices and 2 faces take
// 128 and 12 bytes.
void MeshData::Resize(uint32_t newVertexCount, uint32_t newFaceCount)
{
    vertices.assign(size_t(newVertexCount) * layout.size, 0);
    indices.assign(size_t(newFaceCount) * 3 * IndexSize(), 0);
    attributes.assign(newFaceCount, 0);
    vertexCount = newVertexCount;
    faceCount = newFaceCount;
    vertexDirty = indexDirty = true;
    PositionsChanged();
}

// Gives for each stored vertex the vertex that names its point. The result refers to the cache
// itself, so a later call with another tolerance overwrites it; GenerateAdjacency copies the old
// groups first for that reason.
const std::vector<uint32_t>& MeshData::PointReps(float epsilon)
{
    // Over every stored vertex: a progressive mesh shows a prefix of them.
    const uint32_t stored = uint32_t(vertices.size() / layout.size);
    const bool cached = pointRepsValid_ && pointReps_.size() == stored;
    if (!cached || pointRepsEpsilon_ != epsilon) {
        // Groups made with tolerance 0 are handed on when another tolerance is asked for. The
        // pointer leads into the cache being replaced, which works because the new vector is
        // complete before it is assigned.
        const bool exact = cached && pointRepsEpsilon_ == 0.0f;
        pointReps_ =
            PointRepsByPosition({vertices.data(), stored, layout.size}, epsilon, exact ? &pointReps_ : nullptr);
        pointRepsEpsilon_ = epsilon;
        pointRepsValid_ = true;
    }
    return pointReps_;
}

// Element v of order is the old vertex that becomes new vertex v. With groups {0,1,0,1} and order
// {1,0,2}, the new groups are {0,1,1}. Order {2,3} drops vertex 0, which names the point of vertex
// 2, so the result is empty, meaning that the groups must be computed again. The tolerance is
// written only on success.
std::vector<uint32_t> MeshData::PermutedPointReps(const std::vector<uint32_t>& order, float* epsilon) const
{
    if (!pointRepsValid_ || pointReps_.size() != vertices.size() / layout.size) {
        return {};
    }
    // Groups of points survive a reordering; each group is named by its first member. When
    // vertices are dropped, the groups hold only while every kept vertex keeps the vertex
    // it was found within the tolerance of.
    std::vector<uint32_t> label(pointReps_.size(), kNoNeighbour);
    if (order.size() != pointReps_.size()) {
        for (uint32_t old : order) {
            label[old] = 0;
        }
        for (uint32_t old : order) {
            if (label[pointReps_[old]] == kNoNeighbour) {
                return {};
            }
        }
        // The array held marks for kept vertices and now holds new group names. A leftover 0 would
        // put its group under new vertex 0.
        std::fill(label.begin(), label.end(), kNoNeighbour);
    }
    std::vector<uint32_t> reps(order.size());
    for (uint32_t v = 0; v < order.size(); ++v) {
        uint32_t& name = label[pointReps_[order[v]]];
        if (name == kNoNeighbour) {
            name = v;
        }
        reps[v] = name;
    }
    *epsilon = pointRepsEpsilon_;
    return reps;
}

// Takes groups computed elsewhere for the vertices now stored. A vector of another length leaves
// the cache invalid, so the vertex array must already have its final size.
void MeshData::AdoptPointReps(std::vector<uint32_t> reps, float epsilon)
{
    pointReps_ = std::move(reps);
    pointRepsEpsilon_ = epsilon;
    pointRepsValid_ = pointReps_.size() == vertices.size() / layout.size;
}

// Covers the first faceCount faces and returns a copy, so callers can edit it freely but must pass
// it to StoreIndices for a change to take effect.
std::vector<uint32_t> MeshData::Indices32() const
{
    std::vector<uint32_t> out(size_t(faceCount) * 3);
    if (Uses32BitIndices()) {
        std::memcpy(out.data(), indices.data(), out.size() * 4);
    } else {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(indices.data());
        std::copy(in, in + out.size(), out.begin());
    }
    return out;
}

// Overwrites in place without resizing, so the input must fit the index array. With 16-bit indices
// the high bits are dropped (65536 would become 0), hence vertex numbers must stay below 65536.
// The attribute table and cached adjacency are left to the caller.
void MeshData::StoreIndices(const std::vector<uint32_t>& in)
{
    if (Uses32BitIndices()) {
        std::memcpy(indices.data(), in.data(), in.size() * 4);
    } else {
        uint16_t* out = reinterpret_cast<uint16_t*>(indices.data());
        for (size_t i = 0; i < in.size(); ++i) {
            out[i] = uint16_t(in[i]);
        }
    }
    indexDirty = true;
}

bool MeshData::IndicesInRange() const
{
    const std::vector<uint32_t> all = Indices32();
    return mesh::IndicesInRange({all.data(), faceCount}, vertexCount);
}

namespace {

// Runs of equal attribute ids over the faces, read in the stored index width.
template <typename Index>
void FillAttributeTable(const Index* all, const std::vector<DWORD>& attributes, uint32_t faceCount,
                        std::vector<D3DXATTRIBUTERANGE>& table)
{
    // The inner loop advances f past the whole run. Attributes {0,0,1,0} give three entries, not
    // two: an id gets one entry per separate run, and DrawSubset visits them all.
    for (uint32_t f = 0; f < faceCount;) {
        D3DXATTRIBUTERANGE range{attributes[f], f, 0, 0xFFFFFFFFu, 0};
        uint32_t highest = 0;
        for (; f < faceCount && attributes[f] == range.AttribId; ++f) {
            for (uint32_t k = 0; k < 3; ++k) {
                range.VertexStart = std::min<uint32_t>(range.VertexStart, all[3 * f + k]);
                highest = std::max<uint32_t>(highest, all[3 * f + k]);
            }
            ++range.FaceCount;
        }
        // The range spans lowest to highest index, including vertices in between that the run does
        // not use. Faces (4,5,6) and (5,6,9) give VertexStart 4 and VertexCount 6.
        range.VertexCount = highest - range.VertexStart + 1;
        table.push_back(range);
    }
}

} // namespace

void MeshData::RefreshAttributeTable()
{
    table.clear();
    if (Uses32BitIndices()) {
        FillAttributeTable(reinterpret_cast<const uint32_t*>(indices.data()), attributes, faceCount, table);
    } else {
        FillAttributeTable(reinterpret_cast<const uint16_t*>(indices.data()), attributes, faceCount, table);
    }
}

// Brings both device buffers in line with system memory, each only if its data changed, it does
// not exist yet or its byte size differs. A device buffer has a fixed size, so another size means
// a new buffer, while changed data alone is copied into the old one.
HRESULT MeshData::Upload()
{
    const size_t vertexBytes = size_t(vertexCount) * layout.size;
    const size_t indexBytes = size_t(faceCount) * 3 * IndexSize();
    if (vertexDirty || !vertexBuffer_ || vertexBufferBytes_ != vertexBytes) {
        if (!vertexBuffer_ || vertexBufferBytes_ != vertexBytes) {
            if (vertexBuffer_) {
                vertexBuffer_->Release();
            }
            // Cleared before the create call, so that a failure leaves no pointer to the released
            // buffer for the destructor to release again.
            vertexBuffer_ = nullptr;
            const HRESULT hr = device->CreateVertexBuffer(UINT(vertexBytes), D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED,
                                                          &vertexBuffer_, nullptr);
            if (FAILED(hr)) {
                return hr;
            }
            vertexBufferBytes_ = vertexBytes;
        }
        void* target = nullptr;
        HRESULT hr = vertexBuffer_->Lock(0, 0, &target, 0);
        if (FAILED(hr)) {
            return hr;
        }
        std::memcpy(target, vertices.data(), vertexBytes);
        vertexBuffer_->Unlock();
        vertexDirty = false;
    }
    if (indexDirty || !indexBuffer_ || indexBufferBytes_ != indexBytes) {
        if (!indexBuffer_ || indexBufferBytes_ != indexBytes) {
            if (indexBuffer_) {
                indexBuffer_->Release();
            }
            indexBuffer_ = nullptr;
            const HRESULT hr = device->CreateIndexBuffer(UINT(indexBytes), D3DUSAGE_WRITEONLY,
                                                         Uses32BitIndices() ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                                         D3DPOOL_MANAGED, &indexBuffer_, nullptr);
            if (FAILED(hr)) {
                return hr;
            }
            indexBufferBytes_ = indexBytes;
        }
        void* target = nullptr;
        HRESULT hr = indexBuffer_->Lock(0, 0, &target, 0);
        if (FAILED(hr)) {
            return hr;
        }
        std::memcpy(target, indices.data(), indexBytes);
        indexBuffer_->Unlock();
        indexDirty = false;
    }
    return S_OK;
}

HRESULT MeshData::DrawSubset(DWORD attribute)
{
    // While a lock is held the caller may be halfway through writing, and the table is refreshed
    // only on unlock, so arrays and table may disagree.
    if (vertexLocked || indexLocked || attributeLocked) {
        return D3DERR_INVALIDCALL;
    }
    bool bound = false;
    for (const D3DXATTRIBUTERANGE& range : table) {
        if (range.AttribId != attribute || range.FaceCount == 0) {
            continue;
        }
        // A run that names vertices beyond the buffer is not drawn.
        if (uint64_t(range.VertexStart) + range.VertexCount > vertexCount) {
            continue;
        }
        // Upload and binding wait for the first run that is really drawn, and happen once however
        // many runs the id has.
        if (!bound) {
            HRESULT hr = Upload();
            if (FAILED(hr)) {
                return hr;
            }
            device->SetStreamSource(0, vertexBuffer_, 0, layout.size);
            device->SetIndices(indexBuffer_);
            bound = true;
        }
        const HRESULT hr = device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                                        range.FaceStart * 3, range.FaceCount);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT MeshData::GenerateAdjacency(float epsilon, DWORD* adjacency)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with negative values.
    if (!adjacency || !(epsilon >= 0) || !std::isfinite(epsilon)) {
        return D3DERR_INVALIDCALL;
    }
    const size_t entries = size_t(faceCount) * 3;
    const bool haveAdjacency = adjacencyValid_ && adjacency_.size() == entries;
    // A cached adjacency was made from these faces, whose indices were in range then.
    if (!haveAdjacency || adjacencyEpsilon_ != epsilon) {
        const std::vector<uint32_t> all = Indices32();
        const TriangleArray triangles{all.data(), faceCount};
        if (!mesh::IndicesInRange(triangles, vertexCount)) {
            return D3DERR_INVALIDCALL;
        }
        try {
            // An adjacency made from the cached points serves every tolerance that joins
            // the same points (as 0 and 0.001 mostly do).
            std::vector<uint32_t> joined;
            // The copy must be taken before PointReps overwrites the cache. It is meaningful only
            // if the cached adjacency came from these very groups, which the equal tolerances
            // show.
            if (haveAdjacency && pointRepsValid_ && pointRepsEpsilon_ == adjacencyEpsilon_) {
                joined = pointReps_;
            }
            const std::vector<uint32_t>& reps = PointReps(epsilon);
            if (joined.empty() || joined != reps) {
                adjacency_.resize(entries);
                // The returned flag decides whether PermuteAdjacency may later move this table
                // with the faces or has to drop it.
                adjacencyFollowsFaces_ = AdjacencyFromPointReps(triangles, reps, adjacency_.data());
            }
            // Recorded even if the old table was kept, so that it matches the tolerance of the
            // cached points again; FacesRemapped relies on the two being equal.
            adjacencyEpsilon_ = epsilon;
            adjacencyValid_ = true;
        } catch (const std::bad_alloc&) {
            // The table may be resized but not filled at this point, so it must not be served
            // later.
            adjacencyValid_ = false;
            return E_OUTOFMEMORY;
        }
    }
    std::copy(adjacency_.begin(), adjacency_.end(), adjacency);
    return S_OK;
}

// Tells the caches that each corner v now refers to map[v]. Adjacency depends on a vertex only
// through its point, so it stays true if every vertex moved within its own point. One vertex sent
// to another point invalidates it, as does a cache whose points and adjacency have different
// tolerances.
void MeshData::FacesRemapped(const std::vector<uint32_t>& map)
{
    const bool fromCachedPoints =
        adjacencyValid_ && pointRepsValid_ && pointRepsEpsilon_ == adjacencyEpsilon_ && map.size() <= pointReps_.size();
    for (uint32_t v = 0; fromCachedPoints && v < map.size(); ++v) {
        if (map[v] >= pointReps_.size() || pointReps_[map[v]] != pointReps_[v]) {
            adjacencyValid_ = false;
            return;
        }
    }
    adjacencyValid_ = fromCachedPoints;
}

// Element f of order is the old face now at place f. Both the rows and the face numbers inside
// them must change: with order {2,0,1}, row 0 comes from old face 2, and a neighbour 0 in it
// becomes 1.
void MeshData::PermuteAdjacency(const std::vector<uint32_t>& order)
{
    if (!adjacencyValid_ || !adjacencyFollowsFaces_ || adjacency_.size() != order.size() * 3) {
        adjacencyValid_ = false;
        return;
    }
    std::vector<uint32_t> newFace(order.size());
    for (uint32_t f = 0; f < order.size(); ++f) {
        newFace[order[f]] = f;
    }
    std::vector<uint32_t> moved(adjacency_.size());
    for (uint32_t f = 0; f < order.size(); ++f) {
        for (uint32_t e = 0; e < 3; ++e) {
            const uint32_t g = adjacency_[3 * size_t(order[f]) + e];
            // The missing-neighbour mark is larger than any face number, so it fails the test and
            // is kept as it is.
            moved[3 * size_t(f) + e] = g < order.size() ? newFace[g] : kNoNeighbour;
        }
    }
    adjacency_ = std::move(moved);
}

// Returns a copy, or an empty vector if there is no table that can move with the faces; the
// tolerance is then left unwritten.
std::vector<uint32_t> MeshData::CachedAdjacency(float* epsilon) const
{
    if (!adjacencyValid_ || !adjacencyFollowsFaces_ || adjacency_.size() != size_t(faceCount) * 3) {
        return {};
    }
    *epsilon = adjacencyEpsilon_;
    return adjacency_;
}

// The caller vouches that the table belongs to the current faces; only its length is checked, so
// faceCount must be final before the call.
void MeshData::AdoptAdjacency(std::vector<uint32_t> adjacency, float epsilon)
{
    adjacency_ = std::move(adjacency);
    adjacencyEpsilon_ = epsilon;
    adjacencyFollowsFaces_ = true;
    adjacencyValid_ = adjacency_.size() == size_t(faceCount) * 3;
}

// The order must name each of the faceCount faces once. Attributes move with their faces, and the
// adjacency is permuted last.
void MeshData::ReorderFaces(const std::vector<uint32_t>& order)
{
    const std::vector<uint32_t> old = Indices32();
    std::vector<uint32_t> reordered(old.size());
    std::vector<DWORD> oldAttributes(attributes.begin(), attributes.begin() + faceCount);
    for (uint32_t f = 0; f < order.size(); ++f) {
        std::copy_n(old.begin() + 3 * size_t(order[f]), 3, reordered.begin() + 3 * size_t(f));
        attributes[f] = oldAttributes[order[f]];
    }
    StoreIndices(reordered);
    PermuteAdjacency(order);
}

// Order lists the old vertices to keep, in their new sequence. Order {2,0} turns index 2 into 0
// and index 0 into 1. A dropped vertex has no new number and its entry stays 0, so each vertex
// that a face uses must be listed.
void MeshData::ReorderVertices(const std::vector<uint32_t>& order)
{
    std::vector<uint32_t> newIndex(vertexCount, 0);
    std::vector<uint8_t> reordered(order.size() * layout.size);
    for (uint32_t v = 0; v < order.size(); ++v) {
        newIndex[order[v]] = v;
        std::memcpy(reordered.data() + size_t(v) * layout.size, vertices.data() + size_t(order[v]) * layout.size,
                    layout.size);
    }
    std::vector<uint32_t> all = Indices32();
    for (uint32_t& index : all) {
        index = newIndex[index];
    }
    float epsilon = 0;
    // Must run before the vertex array is replaced, because the groups are checked against the old
    // array's length. An empty result marks the points as invalid.
    pointReps_ = PermutedPointReps(order, &epsilon);
    pointRepsValid_ = !pointReps_.empty();
    // Faces keep their places and neighbours, so a cached adjacency stays true.
    vertices = std::move(reordered);
    vertexCount = uint32_t(order.size());
    vertexDirty = true;
    StoreIndices(all);
}

// Copies components by matching slot and kind. Those without a match keep what the target holds,
// which is zero after Resize. The source needs at least as many vertices as the target.
void ConvertVertices(const MeshData& from, MeshData& to)
{
    for (const VertexComponent& target : to.layout.components) {
        for (const VertexComponent& source : from.layout.components) {
            if (source.toleranceSlot != target.toleranceSlot || source.kind != target.kind) {
                continue;
            }
            // A float component copies the smaller count: from 2 to 3 floats, 8 bytes are copied
            // and the third float is untouched. Other kinds take 4 bytes.
            const uint32_t bytes =
                4 * (target.kind == ComponentKind::kFloats ? std::min(source.count, target.count) : 1);
            for (uint32_t v = 0; v < to.vertexCount; ++v) {
                std::memcpy(to.vertices.data() + size_t(v) * to.layout.size + target.offset,
                            from.vertices.data() + size_t(v) * from.layout.size + source.offset, bytes);
            }
            break;
        }
    }
    to.vertexDirty = true;
    to.PositionsChanged();
}

// An interface implemented by some other class gives null, which the public functions turn into
// D3DERR_INVALIDCALL.
MeshData* DataOf(ID3DXBaseMesh* mesh)
{
    MeshDataOwner* owner = dynamic_cast<MeshDataOwner*>(mesh);
    return owner ? &owner->Data() : nullptr;
}

} // namespace corvane::mesh
