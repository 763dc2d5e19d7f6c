// Tests of the D3DX mesh objects and functions on a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "tests/support/MeshTestSupport.h"

namespace corvane::testing {
namespace {

// A strip of four quads along x (eight faces) on the z = 0 plane.
std::vector<TexturedVertex> StripVertices()
{
    std::vector<TexturedVertex> v;
    for (int x = 0; x <= 4; ++x) {
        v.push_back({float(x), 0, 0, float(x) / 4, 0});
        v.push_back({float(x), 1, 0, float(x) / 4, 1});
    }
    return v;
}
std::vector<uint32_t> StripIndices()
{
    std::vector<uint32_t> i;
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t a = 2 * q;
        i.insert(i.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return i;
}

class MeshObjectTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (IUnknown* object : owned_) {
            object->Release();
        }
        EXPECT_EQ(device_.references, 1u) << "every mesh released its device";
    }
    template <typename T>
    T* Own(T* object)
    {
        if (object) {
            owned_.push_back(object);
        }
        return object;
    }
    ID3DXMesh* Strip(std::vector<DWORD> attributes = {}, DWORD options = D3DXMESH_MANAGED)
    {
        return Own(MakeMesh(&device_, kTexturedFVF, StripVertices(), StripIndices(), attributes, options));
    }

    RecordingDevice device_;
    std::vector<IUnknown*> owned_;
};

TEST_F(MeshObjectTest, CreateMeshRejectsBadArguments)
{
    ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
    struct Case {
        const char* what;
        DWORD faces, vertices, options, fvf;
        IDirect3DDevice9* device;
    } cases[] = {
        {"no device", 1, 3, 0, kTexturedFVF, nullptr},
        {"no faces", 0, 3, 0, kTexturedFVF, &device_},
        {"no vertices", 1, 0, 0, kTexturedFVF, &device_},
        {"no position", 1, 3, 0, D3DFVF_NORMAL, &device_},
        {"unknown option", 1, 3, 0x80000000u, kTexturedFVF, &device_},
        {"too many vertices for 16-bit indices", 1, 70000, 0, kTexturedFVF, &device_},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D3DXCreateMeshFVF(c.faces, c.vertices, c.options, c.fvf, c.device, &mesh), D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(mesh, nullptr) << c.what;
    }
    EXPECT_EQ(D3DXCreateMeshFVF(1, 3, 0, kTexturedFVF, &device_, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(MeshObjectTest, NewMeshReportsItsFormat)
{
    ID3DXMesh* mesh = Strip({}, D3DXMESH_MANAGED | D3DXMESH_32BIT);
    EXPECT_EQ(mesh->GetNumFaces(), 8u);
    EXPECT_EQ(mesh->GetNumVertices(), 10u);
    EXPECT_EQ(mesh->GetFVF(), kTexturedFVF);
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), sizeof(TexturedVertex));
    EXPECT_EQ(mesh->GetOptions(), DWORD(D3DXMESH_MANAGED | D3DXMESH_32BIT));
    EXPECT_EQ(D3DXGetFVFVertexSize(kTexturedFVF), sizeof(TexturedVertex));
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(mesh->GetDevice(&device), S_OK);
    EXPECT_EQ(device, &device_);
    device->Release();
}

TEST_F(MeshObjectTest, QueryInterfaceAnswersOnlyTheMeshKind)
{
    ID3DXMesh* mesh = Strip();
    void* object = nullptr;
    for (const IID* iid : {&IID_IUnknown, &IID_ID3DXBaseMesh, &IID_ID3DXMesh}) {
        ASSERT_EQ(mesh->QueryInterface(*iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<void*>(mesh));
        mesh->Release();
    }
    EXPECT_EQ(mesh->QueryInterface(IID_ID3DXPMesh, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(MeshObjectTest, LocksCannotNestOrUnlockTwice)
{
    ID3DXMesh* mesh = Strip();
    void* data = nullptr;
    DWORD* ids = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(0, &data), S_OK);
    EXPECT_EQ(mesh->LockVertexBuffer(0, &data), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->DrawSubset(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->UnlockVertexBuffer(), S_OK);
    EXPECT_EQ(mesh->UnlockVertexBuffer(), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->UnlockIndexBuffer(), D3DERR_INVALIDCALL);
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &ids), S_OK);
    EXPECT_EQ(mesh->LockAttributeBuffer(0, &ids), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->UnlockAttributeBuffer(), S_OK);
}

TEST_F(MeshObjectTest, AttributeTableFollowsEveryUnlock)
{
    ID3DXMesh* mesh = Strip({0, 0, 1, 1, 1, 0, 0, 0});
    std::vector<D3DXATTRIBUTERANGE> table = TableOf(mesh);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 2u);
    EXPECT_EQ(table[1].FaceCount, 3u);
    EXPECT_EQ(table[1].VertexStart, 2u);
    EXPECT_EQ(table[1].VertexCount, 5u);
    DWORD* ids = nullptr;
    mesh->LockAttributeBuffer(0, &ids);
    std::fill(ids, ids + 8, 4u);
    mesh->UnlockAttributeBuffer();
    table = TableOf(mesh);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].AttribId, 4u);
    EXPECT_EQ(table[0].FaceCount, 8u);
}

TEST_F(MeshObjectTest, AdjacencyFollowsWritesButNotReadOnlyLocks)
{
    ID3DXMesh* mesh = Strip();
    std::vector<DWORD> before(24), after(24);
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, before.data()), S_OK);
    EXPECT_EQ(before[3 * 1 + 2], 2u); // face 1 meets face 2 across the edge from vertex 3 to 2
    void* data = nullptr;
    ASSERT_EQ(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data), S_OK);
    mesh->UnlockIndexBuffer();
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, after.data()), S_OK);
    EXPECT_EQ(after, before);
    // Moving vertex 3 away separates faces 1 and 2.
    ASSERT_EQ(mesh->LockVertexBuffer(0, &data), S_OK);
    static_cast<TexturedVertex*>(data)[3].x = 1.5f;
    static_cast<TexturedVertex*>(data)[2].z = 1.0f;
    mesh->UnlockVertexBuffer();
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, after.data()), S_OK);
    EXPECT_EQ(after, before); // indices still share vertices 2 and 3
    // Giving face 2 a vertex of its own does.
    ASSERT_EQ(mesh->LockIndexBuffer(0, &data), S_OK);
    static_cast<uint16_t*>(data)[3 * 2] = 9;
    mesh->UnlockIndexBuffer();
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, after.data()), S_OK);
    EXPECT_EQ(after[3 * 1 + 2], 0xFFFFFFFFu);
    // With a tolerance, positions decide: vertex 9 moved onto vertex 2 joins them again.
    ASSERT_EQ(mesh->LockVertexBuffer(0, &data), S_OK);
    static_cast<TexturedVertex*>(data)[9] = static_cast<TexturedVertex*>(data)[2];
    mesh->UnlockVertexBuffer();
    ASSERT_EQ(mesh->GenerateAdjacency(0.01f, after.data()), S_OK);
    EXPECT_EQ(after[3 * 1 + 2], 2u);
}

TEST_F(MeshObjectTest, DrawSubsetDrawsEachRunOfTheAttributeOnce)
{
    ID3DXMesh* mesh = Strip({0, 0, 1, 1, 1, 0, 0, 0});
    const std::vector<uint32_t> indices = StripIndices();
    EXPECT_EQ(mesh->DrawSubset(0), S_OK);
    ASSERT_EQ(device_.draws.size(), 2u);
    std::vector<std::array<uint32_t, 3>> drawn;
    for (const RecordedDraw& d : device_.draws) {
        drawn.insert(drawn.end(), d.triangles.begin(), d.triangles.end());
    }
    std::vector<std::array<uint32_t, 3>> expected;
    for (uint32_t f : {0u, 1u, 5u, 6u, 7u}) {
        expected.push_back({indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]});
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(device_.draws[1].minIndex, 5u);
    EXPECT_EQ(device_.draws[1].numVertices, 5u);
}

TEST_F(MeshObjectTest, AttributeWithoutFacesMakesNoDeviceCall)
{
    ID3DXMesh* mesh = Strip({0, 0, 1, 1, 1, 0, 0, 0});
    EXPECT_EQ(mesh->DrawSubset(9), S_OK);
    EXPECT_TRUE(device_.calls.empty());
    EXPECT_TRUE(device_.draws.empty());
}

TEST_F(MeshObjectTest, DrawSkipsRunsWithIndicesBeyondTheVertices)
{
    std::vector<uint32_t> indices = StripIndices();
    indices[3 * 6] = 40; // face 6 of attribute 1 names a vertex that does not exist
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, StripVertices(), indices, {0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(mesh->DrawSubset(1), S_OK);
    EXPECT_TRUE(device_.draws.empty());
    EXPECT_EQ(mesh->DrawSubset(0), S_OK);
    EXPECT_EQ(device_.draws.size(), 1u);
}

TEST_F(MeshObjectTest, OperationsRejectIndicesBeyondTheVertices)
{
    std::vector<uint32_t> indices = StripIndices();
    indices[5] = 10;
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, StripVertices(), indices));
    std::vector<DWORD> adjacency(24);
    ID3DXMesh* cleaned = nullptr;
    ID3DXPMesh* pmesh = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXWeldVertices(mesh, 0, nullptr, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXComputeNormals(mesh, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXValidMesh(mesh, nullptr, &errors), D3DXERR_INVALIDMESH);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<char*>(errors->GetBufferPointer())).find("beyond"), std::string::npos);
    errors->Release();
    EXPECT_EQ(D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh, nullptr, &cleaned, adjacency.data(), nullptr),
              D3DXERR_INVALIDMESH);
    EXPECT_EQ(cleaned, nullptr);
    EXPECT_EQ(D3DXGeneratePMesh(mesh, nullptr, nullptr, nullptr, 4, D3DXMESHSIMP_FACE, &pmesh), D3DXERR_INVALIDMESH);
    EXPECT_EQ(pmesh, nullptr);
}

TEST_F(MeshObjectTest, NonFinitePositionsMakeTheMeshInvalid)
{
    std::vector<TexturedVertex> vertices = StripVertices();
    vertices[3].y = NAN;
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, vertices, StripIndices()));
    ID3DXMesh* cleaned = nullptr;
    ID3DXPMesh* pmesh = nullptr;
    EXPECT_EQ(D3DXValidMesh(mesh, nullptr, nullptr), D3DXERR_INVALIDMESH);
    EXPECT_EQ(D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh, nullptr, &cleaned, nullptr, nullptr), D3DXERR_INVALIDMESH);
    EXPECT_EQ(D3DXGeneratePMesh(mesh, nullptr, nullptr, nullptr, 4, D3DXMESHSIMP_FACE, &pmesh), D3DXERR_INVALIDMESH);
}

TEST_F(MeshObjectTest, OptimizeReordersFacesAndVerticesWithRemaps)
{
    // An unused vertex at the end; faces in reverse order with alternating attributes.
    std::vector<TexturedVertex> vertices = StripVertices();
    vertices.push_back({9, 9, 9, 0, 0});
    std::vector<uint32_t> indices = StripIndices();
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, vertices, indices, {1, 0, 1, 0, 1, 0, 1, 0}));
    std::vector<DWORD> adjacency(24);
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), S_OK);
    std::vector<DWORD> faceRemap(8);
    ID3DXBuffer* vertexRemap = nullptr;
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_COMPACT, adjacency.data(), adjacency.data(),
                                    faceRemap.data(), &vertexRemap),
              S_OK);
    ASSERT_NE(vertexRemap, nullptr);
    EXPECT_EQ(mesh->GetNumVertices(), 10u);
    ASSERT_EQ(vertexRemap->GetBufferSize(), 40u);
    const DWORD* oldVertex = static_cast<DWORD*>(vertexRemap->GetBufferPointer());
    const std::vector<uint32_t> now = IndicesOf(mesh);
    const std::vector<TexturedVertex> moved = VerticesOf<TexturedVertex>(mesh);
    // Every new face is its old face: same corner positions through both remaps.
    for (uint32_t f = 0; f < 8; ++f) {
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(oldVertex[now[3 * f + k]], indices[3 * faceRemap[f] + k]);
            EXPECT_EQ(moved[now[3 * f + k]].x, vertices[indices[3 * faceRemap[f] + k]].x);
        }
    }
    // Sorted by attribute: one run each.
    ASSERT_EQ(TableOf(mesh).size(), 2u);
    // The carried adjacency equals a fresh one.
    std::vector<DWORD> fresh(24);
    mesh->GenerateAdjacency(0.0f, fresh.data());
    EXPECT_EQ(adjacency, fresh);
    vertexRemap->Release();
}

TEST_F(MeshObjectTest, CloneConvertsTheVertexFormat)
{
    ID3DXMesh* mesh = Strip({}, D3DXMESH_32BIT);
    ID3DXMesh* clone = nullptr;
    const DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_MANAGED, fvf, &device_, &clone), S_OK);
    Own(clone);
    EXPECT_EQ(clone->GetFVF(), fvf);
    EXPECT_EQ(clone->GetOptions(), DWORD(D3DXMESH_MANAGED));
    EXPECT_EQ(IndicesOf(clone), StripIndices());
    struct Lit {
        float x, y, z, nx, ny, nz, u, v;
    };
    const std::vector<Lit> converted = VerticesOf<Lit>(clone);
    const std::vector<TexturedVertex> original = StripVertices();
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(converted[i].x, original[i].x);
        EXPECT_EQ(converted[i].u, original[i].u);
        EXPECT_EQ(converted[i].nz, 0.0f);
    }
    ASSERT_EQ(D3DXComputeNormals(clone, nullptr), S_OK);
    EXPECT_NEAR(std::fabs(VerticesOf<Lit>(clone)[0].nz), 1.0f, 1e-6);
}

TEST_F(MeshObjectTest, WeldJoinsDuplicatesAndRemapsVertices)
{
    // Each quad of the strip with vertices of its own: 16 vertices, 10 distinct.
    std::vector<TexturedVertex> vertices;
    std::vector<uint32_t> indices;
    const std::vector<TexturedVertex> shared = StripVertices();
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t base = uint32_t(vertices.size());
        for (uint32_t k = 0; k < 4; ++k) {
            vertices.push_back(shared[2 * q + k]);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, vertices, indices));
    D3DXWELDEPSILONS epsilons{};
    std::vector<DWORD> adjacency(24);
    ID3DXBuffer* remap = nullptr;
    ASSERT_EQ(D3DXWeldVertices(mesh, 0, &epsilons, nullptr, adjacency.data(), nullptr, &remap), S_OK);
    EXPECT_EQ(mesh->GetNumVertices(), 10u);
    ASSERT_EQ(remap->GetBufferSize(), 40u);
    const std::vector<uint32_t> welded = IndicesOf(mesh);
    const std::vector<TexturedVertex> now = VerticesOf<TexturedVertex>(mesh);
    for (size_t i = 0; i < indices.size(); ++i) {
        EXPECT_EQ(now[welded[i]].x, vertices[indices[i]].x);
    }
    EXPECT_EQ(std::count(adjacency.begin(), adjacency.end(), 0xFFFFFFFFu), 10); // only the outline is open
    remap->Release();
    D3DXWELDEPSILONS negative{};
    negative.Normal = -1;
    EXPECT_EQ(D3DXWeldVertices(mesh, 0, &negative, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(MeshObjectTest, AdjacencyAfterAWeldMatchesAFreshMeshOfTheWeldedBuffers)
{
    // With a tolerance of 1 along x: r (1.5) is a point of its own, and a (2.4) and b (1.2)
    // are found within 1 of r, but lie 1.2 apart. The weld (tolerance 2) moves r onto u, so
    // a and b must not stay one point: face A (over a) and face B (over b) meet only
    // through that point.
    const std::vector<TexturedVertex> vertices = {
        {0, 0, 0, 0, 0},    {1.5f, 0, 0, 0, 0},    {2.4f, 0, 0, 0.5f, 0}, {1.2f, 0, 0, 0.7f, 0}, // u, r, a, b
        {0, 5, 0, 0, 0.9f}, {1, 5, 0, 0.2f, 0.9f}, {2, 5, 0, 0.4f, 0.9f},                        // p, q, s
    };
    const std::vector<uint32_t> indices = {2, 4, 5, 3, 5, 6};
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, vertices, indices));
    std::vector<DWORD> before(6), welded(6), fresh(6);
    ASSERT_EQ(mesh->GenerateAdjacency(1.0f, before.data()), S_OK);
    EXPECT_EQ(before[2], 1u) << "a and b are one point before the weld";
    D3DXWELDEPSILONS epsilons{};
    epsilons.Position = 2;
    ASSERT_EQ(D3DXWeldVertices(mesh, 0, &epsilons, nullptr, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(mesh->GetNumVertices(), 6u);
    ASSERT_EQ(mesh->GenerateAdjacency(1.0f, welded.data()), S_OK);
    ID3DXMesh* copy = Own(MakeMesh(&device_, kTexturedFVF, VerticesOf<TexturedVertex>(mesh), IndicesOf(mesh)));
    ASSERT_EQ(copy->GenerateAdjacency(1.0f, fresh.data()), S_OK);
    EXPECT_EQ(welded, fresh);
}

// The adjacency of faces over vertices by the plain rule: a vertex is the point of the
// first earlier point within the tolerance; each edge pairs with the first later unpaired
// edge of another face that runs the other way between the same two points.
std::vector<DWORD> PlainAdjacency(const std::vector<TexturedVertex>& vertices, const std::vector<uint32_t>& indices,
                                  float tolerance)
{
    std::vector<uint32_t> point(vertices.size());
    for (uint32_t v = 0; v < vertices.size(); ++v) {
        point[v] = v;
        for (uint32_t r = 0; r < v; ++r) {
            const TexturedVertex &a = vertices[v], &b = vertices[r];
            if (point[r] == r && std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
                std::fabs(a.z - b.z) <= tolerance) {
                point[v] = r;
                break;
            }
        }
    }
    auto ends = [&](size_t c) { return std::pair{point[indices[c]], point[indices[c - c % 3 + (c + 1) % 3]]}; };
    std::vector<DWORD> adjacency(indices.size(), 0xFFFFFFFFu);
    for (size_t x = 0; x < indices.size(); ++x) {
        const auto [a, b] = ends(x);
        for (size_t y = x + 1; a != b && adjacency[x] == 0xFFFFFFFFu && y < indices.size(); ++y) {
            if (adjacency[y] == 0xFFFFFFFFu && y / 3 != x / 3 && ends(y) == std::pair{b, a}) {
                adjacency[x] = DWORD(y / 3);
                adjacency[y] = DWORD(x / 3);
            }
        }
    }
    return adjacency;
}

TEST_F(MeshObjectTest, AdjacencyFollowsThePlainRuleThroughReordersAndWelds)
{
    // Small meshes with what makes adjacency hard, each put through the operations that
    // carry a cached adjacency or cached points along; after each, the adjacency at every
    // tolerance (asked in an order that reuses caches) is that of the plain rule over the
    // buffers as they are. Distinct positions lie 1 apart or within 0.0004, so that the
    // points do not depend on the vertex order.
    std::vector<TexturedVertex> strip = StripVertices();
    const std::vector<uint32_t> stripIndices = StripIndices();
    struct Case {
        const char* what;
        std::vector<TexturedVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<DWORD> attributes;
    };
    std::vector<Case> cases;
    {
        // A texture seam down x = 2: the faces right of it use copies with other u; the
        // attribute ids are not in order, so that a sort moves the faces.
        Case c{"seam", strip, stripIndices, {1, 1, 0, 0, 1, 1, 0, 0}};
        c.vertices.push_back({2, 0, 0, 0.9f, 0});
        c.vertices.push_back({2, 1, 0, 0.9f, 1});
        for (size_t i = 12; i < c.indices.size(); ++i) {
            c.indices[i] = c.indices[i] == 4 ? 10 : c.indices[i] == 5 ? 11 : c.indices[i];
        }
        cases.push_back(c);
    }
    {
        // A duplicate of the first face, its back, and the back again through a copy.
        Case c{"repeated faces", strip, stripIndices, {}};
        c.vertices.push_back({0, 1, 0, 0.3f, 1});
        c.indices.insert(c.indices.end(), {0, 1, 2, 2, 1, 0, 2, 10, 0});
        cases.push_back(c);
    }
    {
        // Two corners at one point through a copy, a face of three points on a line, and
        // a face whose three corners are one vertex.
        Case c{"degenerate faces", strip, stripIndices, {}};
        c.vertices.push_back({1, 1, 0, 0.6f, 1});
        c.indices.insert(c.indices.end(), {2, 3, 10, 0, 2, 4, 6, 6, 6});
        cases.push_back(c);
    }
    {
        // Two fins on the edge between the first two quads: four faces on one edge, in
        // both directions; and a bowtie point shared by a far triangle.
        Case c{"edges of many faces", strip, stripIndices, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2}};
        c.vertices.push_back({1.0f, 0.5f, 1.0f, 0, 0});
        c.vertices.push_back({1.0f, 0.5f, -1.0f, 0, 0});
        c.vertices.push_back({5, 2, 0, 0, 0});
        c.vertices.push_back({6, 2, 0, 0, 0});
        c.indices.insert(c.indices.end(), {2, 3, 10, 3, 2, 11, 8, 12, 13});
        cases.push_back(c);
    }
    {
        // The third quad uses copies of its left column moved by 0.0004 along x (one point
        // with them within 0.001, two at 0), and an unused vertex sits among the others.
        Case c{"near positions", strip, stripIndices, {}};
        c.vertices.insert(c.vertices.begin() + 3, {7, 7, 7, 0, 0});
        for (uint32_t& i : c.indices) {
            i += i >= 3;
        }
        c.vertices.push_back({2.0004f, 0, 0, 0.5f, 0});
        c.vertices.push_back({2.0004f, 1, 0, 0.5f, 1});
        for (size_t i = 12; i < 18; ++i) {
            c.indices[i] = c.indices[i] == 5 ? 11 : c.indices[i] == 6 ? 12 : c.indices[i];
        }
        cases.push_back(c);
    }

    // Each operation runs with an adjacency cached at its tolerance; the check asks that
    // tolerance first, so that a cache the operation should have dropped is seen.
    D3DXWELDEPSILONS epsilons{};
    epsilons.Position = 0.001f;
    struct Step {
        const char* what;
        float cachedTolerance;
        std::function<HRESULT(ID3DXMesh*, DWORD*)> operation;
    };
    const Step steps[] = {
        {"as made", 0.001f, [](ID3DXMesh*, DWORD*) { return S_OK; }},
        {"after a vertex-cache order with compaction", 0.001f,
         [](ID3DXMesh* mesh, DWORD* adjacency) {
             return mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_COMPACT,
                                          adjacency, adjacency, nullptr, nullptr);
         }},
        {"after a weld", 0.0f,
         [&](ID3DXMesh* mesh, DWORD*) {
             return D3DXWeldVertices(mesh, 0, &epsilons, nullptr, nullptr, nullptr, nullptr);
         }},
        {"after a weld of positions alone", 0.001f,
         [&](ID3DXMesh* mesh, DWORD*) {
             return D3DXWeldVertices(mesh, D3DXWELDEPSILONS_WELDALL, &epsilons, nullptr, nullptr, nullptr, nullptr);
         }},
        {"after an attribute sort", 0.0f,
         [](ID3DXMesh* mesh, DWORD*) {
             return mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, c.vertices, c.indices, c.attributes));
        for (const Step& step : steps) {
            const std::string when = std::string(c.what) + ", " + step.what;
            std::vector<DWORD> adjacency(size_t(mesh->GetNumFaces()) * 3);
            ASSERT_EQ(mesh->GenerateAdjacency(step.cachedTolerance, adjacency.data()), S_OK) << when;
            ASSERT_EQ(step.operation(mesh, adjacency.data()), S_OK) << when;
            const std::vector<TexturedVertex> vertices = VerticesOf<TexturedVertex>(mesh);
            const std::vector<uint32_t> indices = IndicesOf(mesh);
            for (float tolerance : {step.cachedTolerance, 0.0f, 0.001f, 0.5f, step.cachedTolerance}) {
                adjacency.resize(indices.size());
                ASSERT_EQ(mesh->GenerateAdjacency(tolerance, adjacency.data()), S_OK);
                EXPECT_EQ(adjacency, PlainAdjacency(vertices, indices, tolerance))
                    << when << ", tolerance " << tolerance;
            }
        }
    }
}

TEST_F(MeshObjectTest, ValidMeshFindsABowtieAndCleanMeshSplitsIt)
{
    const std::vector<TexturedVertex> vertices = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {-1, 0, 0, 0, 0}, {-1, -1, 0, 0, 0}};
    ID3DXMesh* mesh = Own(MakeMesh(&device_, kTexturedFVF, vertices, {0, 1, 2, 0, 3, 4}, {3, 5}));
    std::vector<DWORD> adjacency(6), cleanedAdjacency(6);
    mesh->GenerateAdjacency(0.0f, adjacency.data());
    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXValidMesh(mesh, adjacency.data(), &errors), D3DXERR_INVALIDMESH);
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(std::string(static_cast<char*>(errors->GetBufferPointer())).find("bowtie"), std::string::npos);
    errors->Release();
    ID3DXMesh* cleaned = nullptr;
    ASSERT_EQ(
        D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, mesh, adjacency.data(), &cleaned, cleanedAdjacency.data(), nullptr),
        S_OK);
    Own(cleaned);
    EXPECT_EQ(cleaned->GetNumVertices(), 6u);
    EXPECT_EQ(TableOf(cleaned).size(), 2u); // attribute ids travel with their faces
    EXPECT_EQ(D3DXValidMesh(cleaned, cleanedAdjacency.data(), nullptr), S_OK);
    EXPECT_EQ(mesh->GetNumVertices(), 5u); // the input is not changed
}

TEST_F(MeshObjectTest, BuffersHoldTheirSize)
{
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(12, &buffer), S_OK);
    EXPECT_EQ(buffer->GetBufferSize(), 12u);
    const auto* bytes = static_cast<unsigned char*>(buffer->GetBufferPointer());
    EXPECT_TRUE(std::all_of(bytes, bytes + 12, [](unsigned char b) { return b == 0; }));
    buffer->Release();
    EXPECT_EQ(D3DXCreateBuffer(4, nullptr), D3DERR_INVALIDCALL);
}

} // namespace
} // namespace corvane::testing
