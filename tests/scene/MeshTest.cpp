// Tests of the scene's Mesh: growth of the arrays, building, adopting, welding,
// progressive meshes and drawing with and without attribute records and effects.
#include "scene/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/MeshTestSupport.h"
#include "tests/support/WorldVertex.h"

namespace corvane::testing {
namespace {

// Shows the fields of a Mesh to the tests.
class InspectedMesh : public Mesh {
public:
    uint32_t VertexCapacity() const { return vertexCapacity; }
    uint32_t FaceCapacity() const { return faceCapacity; }
    uint32_t IndexSize() const { return indexSize; }
    uint32_t AttributeCount() const { return attributeCount; }
    const uint32_t* FaceAttributes() const { return faceAttributes; }
    // Returned as stored, with no AddRef, as the other two interface getters below do; a caller
    // must not release the pointer or use it after the Mesh lets go of it.
    ID3DXMesh* Plain() const { return mesh; }
    ID3DXPMesh* Progressive() const { return pmesh; }
    ID3DXBuffer* Adjacency() const { return adjacency; }
};

// An effect with a chosen number of passes whose Begin or single passes can fail.
class TestEffect : public ID3DXEffect {
public:
    // A failingPass of -1 matches none of the passes counted up from 0, so by default every pass
    // succeeds.
    TestEffect(UINT passCount, HRESULT beginResult, int failingPass = -1)
        : passes_(passCount), begin_(beginResult), failingPass_(failingPass)
    {}
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Counts only and never deletes, so a test can keep the effect as a local and read the count
    // after the Mesh has released it.
    ULONG Release() override { return --references; }
    // The pass count is written even when Begin fails, so a caller that ignored the result would
    // go on to BeginPass and the log would show it.
    HRESULT Begin(UINT* passes, DWORD) override
    {
        log.push_back("Begin");
        *passes = passes_;
        return begin_;
    }
    // The call is logged before its result is chosen, so a failing pass also leaves its BeginPass
    // entry.
    HRESULT BeginPass(UINT pass) override
    {
        log.push_back("BeginPass" + std::to_string(pass));
        return int(pass) == failingPass_ ? E_FAIL : S_OK;
    }
    HRESULT EndPass() override
    {
        log.push_back("EndPass");
        return S_OK;
    }
    HRESULT End() override
    {
        log.push_back("End");
        return S_OK;
    }
    std::vector<std::string> log;
    ULONG references = 1;

private:
    UINT passes_;
    HRESULT begin_;
    int failingPass_;
};

// A quad strip of `quads` quads: 2 (quads + 1) vertices, 2 quads faces.
void AppendStrip(Mesh& mesh, uint32_t quads, uint32_t attributeId)
{
    // Both calls return the index of the first new element. Offsetting by it lets several strips
    // share one mesh: a second strip of one quad starts at vertex 4 and face 2.
    const int32_t firstVertex = mesh.AddVertices(2 * (quads + 1), nullptr);
    const int32_t firstFace = mesh.AddFaces(2 * quads, nullptr, attributeId);
    // A negative index reports a failed append and must not reach the pointer arithmetic below.
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_GE(firstVertex, 0);
    ASSERT_GE(firstFace, 0);
    auto* vertices = static_cast<WorldVertex*>(mesh.GetVertices()) + firstVertex;
    // One column more than there are quads, hence <=. Even vertices lie at y 0 and odd ones at y
    // 1, so column x owns vertices 2x and 2x + 1.
    for (uint32_t x = 0; x <= quads; ++x) {
        vertices[2 * x] = {float(x), 0, 0, 0, 0, -1, 0, 0};
        vertices[2 * x + 1] = {float(x), 1, 0, 0, 0, -1, 0, 1};
    }
    // Writes 16-bit indices, so the mesh must have been given index size 2. A face takes three
    // indices, hence the factor 3.
    auto* faces = static_cast<uint16_t*>(mesh.GetFaces()) + 3 * firstFace;
    for (uint32_t q = 0; q < quads; ++q) {
        const uint16_t a = uint16_t(firstVertex + 2 * q);
        // The two triangles share the edge a+1, a+2 and wind the same way, facing -z like the
        // vertex normals. With a = 4 they are 4,5,6 and 6,5,7.
        const uint16_t face[6] = {
            a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2), uint16_t(a + 1), uint16_t(a + 3)};
        std::memcpy(faces + 6 * q, face, sizeof face);
    }
}

class SceneMeshTest : public ::testing::Test {
protected:
    // Meshes are locals of the test bodies, so they are already destroyed here, and a count above
    // the device's initial 1 means that one of them kept a reference.
    void TearDown() override { EXPECT_EQ(device_.references, 1u) << "every device reference released"; }
    RecordingDevice device_;
};

// Capacity is the needed count rounded up to a multiple of 100: 50 + 101 = 151 gives 200, while 50
// + 50 fills 100 exactly and does not grow. Vertex and face arrays follow the same rule.
TEST_F(SceneMeshTest, ArraysGrowInStepsOfOneHundred)
{
    struct Case {
        uint32_t holding, append, capacityAfter;
    } cases[] = {{0, 0, 0}, {0, 1, 100}, {0, 250, 300}, {50, 101, 200}, {50, 50, 100}, {100, 1, 200}};
    for (const Case& c : cases) {
        InspectedMesh mesh;
        mesh.SetDataFormat(kWorldFvf, 2);
        std::vector<WorldVertex> first(c.holding);
        // Each held vertex carries its own index in x, so the last loop can tell that growth kept
        // both contents and order.
        for (uint32_t i = 0; i < c.holding; ++i) {
            first[i] = {float(i), 0, 0, 0, 0, 0, 0, 0};
        }
        if (c.holding) {
            ASSERT_EQ(mesh.AddVertices(c.holding, first.data()), 0);
            // Held faces get id 1 and appended ones id 2, so an append that overwrote old
            // attribute ids would be seen below.
            ASSERT_EQ(mesh.AddFaces(c.holding, nullptr, 1), 0);
        }
        // The result is the old count, which is the index of the first new element; appending
        // nothing to an empty mesh gives 0, not an error.
        EXPECT_EQ(mesh.AddVertices(c.append, nullptr), int32_t(c.holding));
        EXPECT_EQ(mesh.AddFaces(c.append, nullptr, 2), int32_t(c.holding));
        EXPECT_EQ(mesh.VertexCapacity(), c.capacityAfter) << c.holding << " + " << c.append;
        EXPECT_EQ(mesh.FaceCapacity(), c.capacityAfter) << c.holding << " + " << c.append;
        EXPECT_EQ(mesh.GetNumVertices(), c.holding + c.append);
        // Appending zero elements must not allocate an array.
        if (c.capacityAfter == 0) {
            EXPECT_EQ(mesh.GetVertices(), nullptr);
        }
        for (uint32_t i = 0; i < c.holding; ++i) {
            ASSERT_EQ(static_cast<WorldVertex*>(mesh.GetVertices())[i].x, float(i));
            ASSERT_EQ(mesh.FaceAttributes()[i], 1u);
        }
    }
}

// Faces can be added before any vertices exist. The second append brings no indices, yet it sets
// its id on its own three faces and leaves the first two as they were.
TEST_F(SceneMeshTest, NewTrianglesGetTheirAttributeId)
{
    InspectedMesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(mesh.AddFaces(2, indices, 4), 0);
    ASSERT_EQ(mesh.AddFaces(3, nullptr, 7), 2);
    const std::vector<uint32_t> ids(mesh.FaceAttributes(), mesh.FaceAttributes() + 5);
    EXPECT_EQ(ids, (std::vector<uint32_t>{4, 4, 7, 7, 7}));
    EXPECT_EQ(std::memcmp(mesh.GetFaces(), indices, sizeof indices), 0);
}

TEST_F(SceneMeshTest, AttributeTableGrowsExactlyAndKeepsRecords)
{
    InspectedMesh mesh;
    ASSERT_EQ(mesh.AddAttributes(6), 0);
    AttributeRecord* records = mesh.GetAttributeRecords();
    for (int i = 0; i < 6; ++i) {
        // New records are all zero bytes, so their texture and effect pointers start out null.
        const AttributeRecord zero{};
        EXPECT_EQ(std::memcmp(&records[i], &zero, sizeof zero), 0);
        records[i].material.Power = float(i);
    }
    // Returns the index of the first added record, as the vertex and face appends do. The records
    // are fetched again afterwards instead of through the earlier pointer, which need not survive
    // the growth.
    ASSERT_EQ(mesh.AddAttributes(2), 6);
    EXPECT_EQ(mesh.AttributeCount(), 8u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(mesh.GetAttributeRecords()[i].material.Power, float(i));
    }
    EXPECT_EQ(mesh.GetAttributeRecords()[7].texture, nullptr);
    // Adding none is a way to read the current count, not a failure.
    EXPECT_EQ(mesh.AddAttributes(0), 8);
}

TEST_F(SceneMeshTest, BuildNeedsArraysAndDevice)
{
    Mesh nothing;
    EXPECT_EQ(nothing.BuildMesh(D3DXMESH_MANAGED, &device_, true), D3DERR_INVALIDCALL);
    Mesh onlyVertices;
    onlyVertices.SetDataFormat(kWorldFvf, 2);
    onlyVertices.AddVertices(3, nullptr);
    EXPECT_EQ(onlyVertices.BuildMesh(D3DXMESH_MANAGED, &device_, true), D3DERR_INVALIDCALL);
    // The build was asked to free the arrays, but a failed build keeps them, so the caller still
    // has its data.
    EXPECT_NE(onlyVertices.GetVertices(), nullptr);
    Mesh complete;
    complete.SetDataFormat(kWorldFvf, 2);
    AppendStrip(complete, 2, 0);
    // The arrays are complete here, so the missing device alone causes the failure.
    EXPECT_EQ(complete.BuildMesh(D3DXMESH_MANAGED, nullptr, true), D3DERR_INVALIDCALL);
    EXPECT_EQ(complete.GetNumFaces(), 4u);
}

TEST_F(SceneMeshTest, BuiltMeshReportsTheD3DXCounts)
{
    InspectedMesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 3, 0);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    // The last argument of BuildMesh was true, so the arrays are gone and the counts and format
    // below come from the built mesh: 3 quads give 6 faces and 2 * (3 + 1) = 8 vertices.
    EXPECT_EQ(mesh.GetVertices(), nullptr);
    EXPECT_EQ(mesh.GetFaces(), nullptr);
    EXPECT_EQ(mesh.GetNumFaces(), 6u);
    EXPECT_EQ(mesh.GetNumVertices(), 8u);
    EXPECT_EQ(mesh.GetFVF(), kWorldFvf);
    EXPECT_EQ(mesh.Plain()->GetOptions(), DWORD(D3DXMESH_MANAGED));
    // GetDevice hands out a reference of the caller's own; without the Release below, the check in
    // TearDown would fail.
    IDirect3DDevice9* device = mesh.GetDevice();
    EXPECT_EQ(device, &device_);
    device->Release();
}

TEST_F(SceneMeshTest, FourByteIndicesBuildA32BitMesh)
{
    InspectedMesh mesh;
    // An index size of 4 makes BuildMesh add D3DXMESH_32BIT to the options it is given; the caller
    // does not pass that flag.
    mesh.SetDataFormat(kWorldFvf, 4);
    mesh.AddVertices(3, nullptr);
    const uint32_t face[3] = {0, 1, 2};
    mesh.AddFaces(1, face, 0);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, false), S_OK);
    EXPECT_EQ(mesh.Plain()->GetOptions(), DWORD(D3DXMESH_MANAGED | D3DXMESH_32BIT));
    EXPECT_EQ(IndicesOf(mesh.Plain()), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_NE(mesh.GetVertices(), nullptr); // arrays kept without freeArrays
}

TEST_F(SceneMeshTest, AttachTakesTheIndexSizeAndKind)
{
    const std::vector<TexturedVertex> vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
    for (DWORD options : {DWORD(D3DXMESH_MANAGED), DWORD(D3DXMESH_MANAGED | D3DXMESH_32BIT)}) {
        ID3DXMesh* loaded = MakeMesh(&device_, kTexturedFVF, vertices, {0, 1, 2}, {}, options);
        InspectedMesh mesh;
        // Attach works out the index size from the mesh's options and takes its format, so
        // SetDataFormat is not needed first.
        ASSERT_EQ(mesh.Attach(loaded, nullptr), S_OK);
        EXPECT_EQ(mesh.IndexSize(), (options & D3DXMESH_32BIT) ? 4u : 2u);
        EXPECT_EQ(mesh.GetFVF(), kTexturedFVF);
        EXPECT_EQ(mesh.Plain(), loaded);
        EXPECT_EQ(loaded->Release(), 1u); // the Mesh keeps a reference of its own
    }
    EXPECT_EQ(Mesh().Attach(nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SceneMeshTest, AttachedProgressiveMeshCannotBeWelded)
{
    std::vector<TexturedVertex> vertices;
    std::vector<uint32_t> indices;
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({float(i % 2), float(i / 2), 0, 0, 0});
    }
    indices = {0, 2, 1, 1, 2, 3};
    ID3DXMesh* plain = MakeMesh(&device_, kTexturedFVF, vertices, indices);
    ID3DXPMesh* progressive = nullptr;
    ASSERT_EQ(D3DXGeneratePMesh(plain, nullptr, nullptr, nullptr, 1, D3DXMESHSIMP_FACE, &progressive), S_OK);
    plain->Release();
    InspectedMesh mesh;
    ASSERT_EQ(mesh.Attach(progressive, nullptr), S_OK);
    // The Mesh holds its own reference from Attach, so the progressive mesh outlives this release.
    progressive->Release();
    EXPECT_EQ(mesh.Plain(), nullptr);
    EXPECT_EQ(mesh.Progressive(), progressive);
    // Welding, simplifying and GetMesh need a plain mesh, and an attached progressive mesh does
    // not stand in for one. Optimizing and counting faces work on either kind.
    EXPECT_EQ(mesh.WeldVertices(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh.GeneratePMesh(nullptr, nullptr, 1, D3DXMESHSIMP_FACE, true), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh.GetMesh(), nullptr);
    EXPECT_EQ(mesh.OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr), S_OK);
    EXPECT_EQ(mesh.GetNumFaces(), 2u);
}

TEST_F(SceneMeshTest, DefaultWeldUsesOneThousandthInEveryComponent)
{
    // Vertex 0 and its near copies: 1-3 within 0.001 in one component, 4-6 beyond it.
    const WorldVertex base{5, 5, 5, 0, 0, -1, 0.25f, 0.75f};
    std::vector<WorldVertex> copies = {base};
    // Adds three copies per delta, each moved in one component: position y, normal x or texture v.
    // Copies 1 to 3 come from 0.0009 and copies 4 to 6 from 0.0011.
    for (float delta : {0.0009f, 0.0011f}) {
        WorldVertex p = base, n = base, t = base;
        p.y += delta;
        n.nx += delta;
        t.v += delta;
        copies.insert(copies.end(), {p, n, t});
    }
    InspectedMesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    mesh.AddVertices(uint32_t(copies.size()), copies.data());
    // Each copy in a face of its own with two far vertices.
    const int32_t far = mesh.AddVertices(2, nullptr);
    auto* v = static_cast<WorldVertex*>(mesh.GetVertices());
    // The far vertices lie about 100 units away, so they merge with nothing and no face collapses
    // when its first corner is welded.
    v[far] = {100, 0, 0, 0, 0, -1, 0, 0};
    v[far + 1] = {0, 100, 0, 0, 0, -1, 0, 0};
    for (uint16_t c = 0; c < copies.size(); ++c) {
        const uint16_t face[3] = {c, uint16_t(far), uint16_t(far + 1)};
        mesh.AddFaces(1, face, 0);
    }
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    // Null tolerances select the default of 0.001 per component.
    ASSERT_EQ(mesh.WeldVertices(0, nullptr), S_OK);
    // Vertex 0 with copies 1 to 3 becomes one vertex, copies 4 to 6 stay three and the far pair
    // stays two. Copy 4 is only 0.0002 from copy 1, yet must not join the group through it.
    EXPECT_EQ(mesh.GetNumVertices(), 1u + 3u + 2u);
    const std::vector<uint32_t> indices = IndicesOf(mesh.Plain());
    // Face f was built with copy f as its first corner, so index 3 * f tells which vertex that
    // copy became.
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(indices[3 * f], indices[0]) << "within tolerance";
    }
    for (int f = 4; f <= 6; ++f) {
        EXPECT_NE(indices[3 * f], indices[0]) << "beyond tolerance";
    }
    ASSERT_NE(mesh.Adjacency(), nullptr);
    // Adjacency holds one DWORD per edge, 3 * 4 = 12 bytes a face. The weld leaves this buffer
    // behind although the test never called GenerateAdjacency.
    EXPECT_EQ(mesh.Adjacency()->GetBufferSize(), mesh.GetNumFaces() * 12);
}

TEST_F(SceneMeshTest, InvalidMeshIsSimplifiedFromACleanedCopy)
{
    // A strip and its exact duplicate face: invalid for simplification.
    InspectedMesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 4, 0);
    // Repeats the strip's first face, so the mesh has 2 * 4 + 1 = 9 faces.
    const uint16_t duplicate[3] = {0, 1, 2};
    mesh.AddFaces(1, duplicate, 0);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    const std::vector<uint32_t> before = IndicesOf(mesh.Plain());
    ASSERT_EQ(mesh.GenerateAdjacency(0.001f), S_OK);
    // Confirms the premise: if D3DX accepted this mesh, GeneratePMesh would have no need of a
    // cleaned copy and the test would prove nothing.
    ASSERT_EQ(D3DXValidMesh(mesh.Plain(), static_cast<DWORD*>(mesh.Adjacency()->GetBufferPointer()), nullptr),
              D3DXERR_INVALIDMESH);
    // The final false keeps the plain mesh beside the new progressive one.
    ASSERT_EQ(mesh.GeneratePMesh(nullptr, nullptr, 2, D3DXMESHSIMP_FACE, false), S_OK);
    ASSERT_NE(mesh.Progressive(), nullptr);
    ASSERT_NE(mesh.Plain(), nullptr);
    EXPECT_EQ(IndicesOf(mesh.Plain()), before); // the plain mesh is untouched
    EXPECT_EQ(mesh.Plain()->GetNumFaces(), 9u);
    EXPECT_EQ(mesh.GetNumFaces(), 8u); // the progressive mesh of the cleaned copy answers

    // Both exist: drawing uses the plain mesh (nine faces in one run).
    mesh.DrawSubset(0);
    ASSERT_EQ(device_.draws.size(), 1u);
    EXPECT_EQ(device_.draws[0].primitiveCount, 9u);
}

TEST_F(SceneMeshTest, ReleasingTheOriginalMakesTheProgressiveMeshDrawn)
{
    InspectedMesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 4, 0);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    // The strip's vertices lie at least 1 apart, so the weld merges none and all 8 faces remain.
    ASSERT_EQ(mesh.WeldVertices(0, nullptr), S_OK);
    ASSERT_EQ(mesh.OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr), S_OK);
    // The final true releases the plain mesh, so the second OptimizeInPlace and the draw below
    // have only the progressive mesh to work on.
    ASSERT_EQ(mesh.GeneratePMesh(nullptr, nullptr, 2, D3DXMESHSIMP_FACE, true), S_OK);
    EXPECT_EQ(mesh.Plain(), nullptr);
    ASSERT_EQ(mesh.OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr), S_OK);
    EXPECT_EQ(mesh.Adjacency()->GetBufferSize(), 8u * 12u); // regenerated from the progressive mesh
    mesh.DrawSubset(0);
    ASSERT_EQ(device_.draws.size(), 1u);
    // The 2 passed to GeneratePMesh is a lower limit for simplification, not the detail drawn.
    EXPECT_EQ(device_.draws[0].primitiveCount, 8u); // full detail
}

// Draw goes by the attribute table, so an empty table leads to no device call at all, not even
// SetFVF. DrawSubset takes the id directly and draws its faces without a record.
TEST_F(SceneMeshTest, DrawWithoutAttributeTableDrawsNothing)
{
    Mesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 1, 0);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    mesh.Draw();
    EXPECT_TRUE(device_.calls.empty());
    mesh.DrawSubset(0);
    EXPECT_EQ(device_.calls, (std::vector<std::string>{"Draw"}));
}

TEST_F(SceneMeshTest, SubsetBeyondTheTableIsDrawnWithoutRecord)
{
    Mesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    for (uint32_t id : {2u, 3u, 5u}) {
        AppendStrip(mesh, 1, id);
    }
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    // Three records cover ids 0 to 2, so of the ids in use only 2 has one.
    mesh.AddAttributes(3);
    struct Case {
        uint32_t id;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {5, {"Draw"}},
        {3, {"Draw"}}, // the first id past the table has no record either
        {2, {"SetMaterial", "SetTexture", "Draw"}},
        {1, {"SetMaterial", "SetTexture"}}, // a record but no faces: material and texture only
    };
    for (const Case& c : cases) {
        // Cleared so that each expected list holds the calls of one DrawSubset alone.
        device_.calls.clear();
        mesh.DrawSubset(c.id);
        EXPECT_EQ(device_.calls, c.calls) << c.id;
    }
}

TEST_F(SceneMeshTest, EffectPassesDrawTheirSubsetAndAFailedBeginSkipsIt)
{
    Mesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 1, 0);
    AppendStrip(mesh, 1, 1);
    AppendStrip(mesh, 1, 2);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    ASSERT_EQ(mesh.AddAttributes(3), 0);
    TestEffect failing(2, E_FAIL);
    // Three passes of which pass 1 fails: the failure skips that pass's draw and EndPass but
    // neither pass 2 nor the closing End.
    TestEffect twoPasses(3, S_OK, 1);
    AttributeRecord* records = mesh.GetAttributeRecords();
    records[0].material.Power = 3;
    records[1].effect = &failing;
    records[2].effect = &twoPasses;
    // The Mesh releases the effects in its records, so each record needs a reference of its own
    // besides the test's.
    failing.AddRef();
    twoPasses.AddRef();
    mesh.Draw();
    // After a failed Begin neither a pass nor End may follow.
    EXPECT_EQ(failing.log, (std::vector<std::string>{"Begin"}));
    EXPECT_EQ(twoPasses.log, (std::vector<std::string>{"Begin", "BeginPass0", "EndPass", "BeginPass1", "BeginPass2",
                                                       "EndPass", "End"}));
    ASSERT_EQ(device_.draws.size(), 3u); // subset 0 once, subset 1 never, subset 2 in two passes
    EXPECT_EQ(device_.draws[0].startIndex, 0u);
    // Each strip has 2 faces, so subset 2 starts at face 4, index 12. Both of its successful
    // passes draw that same range.
    EXPECT_EQ(device_.draws[1].startIndex, 12u);
    EXPECT_EQ(device_.draws[2].startIndex, 12u);
    EXPECT_EQ(device_.lastFVF, kWorldFvf);
    EXPECT_EQ(std::vector<std::string>(device_.calls.begin(), device_.calls.begin() + 4),
              (std::vector<std::string>{"SetFVF", "SetMaterial", "SetTexture", "Draw"}));
    // The effects are declared after the mesh and so are destroyed before it; releasing here lets
    // the Mesh drop them while they still exist.
    mesh.Release();
    EXPECT_EQ(failing.references, 1u);
    EXPECT_EQ(twoPasses.references, 1u);
}

TEST_F(SceneMeshTest, ReleaseTwiceIsHarmlessAndTheMeshCanBeReused)
{
    InspectedMesh mesh;
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 2, 0);
    mesh.AddAttributes(1);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    mesh.Release();
    mesh.Release();
    EXPECT_EQ(mesh.GetNumFaces(), 0u);
    // Release also clears the format, so SetDataFormat must come again before vertices can be
    // added.
    EXPECT_EQ(mesh.GetFVF(), 0u);
    EXPECT_EQ(mesh.AttributeCount(), 0u);
    mesh.SetDataFormat(kWorldFvf, 2);
    AppendStrip(mesh, 1, 0);
    ASSERT_EQ(mesh.BuildMesh(D3DXMESH_MANAGED, &device_, true), S_OK);
    // Only the new strip's 2 faces count; nothing of the first 4 carries over.
    EXPECT_EQ(mesh.GetNumFaces(), 2u);
}

TEST_F(SceneMeshTest, OperationsWithoutAMeshAreInvalidCalls)
{
    Mesh mesh;
    EXPECT_EQ(mesh.GenerateAdjacency(0.001f), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh.WeldVertices(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh.OptimizeInPlace(D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh.GeneratePMesh(nullptr, nullptr, 50, D3DXMESHSIMP_FACE, true), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh.GetDevice(), nullptr);
    EXPECT_EQ(mesh.GetMesh(), nullptr);
    // With no mesh and no table, both draws must simply return.
    mesh.Draw();
    mesh.DrawSubset(0);
    EXPECT_EQ(mesh.AddVertices(1, nullptr), -1); // no format, no room
}

} // namespace
} // namespace corvane::testing
