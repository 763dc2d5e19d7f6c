// World files that the reader accepts but that are hostile to the conversion: indices
// beyond their surface, coordinates that are not finite or are huge, coordinate layouts
// that change from one vertex list to the next, short or overlong entity blocks. Each
// loads to a scene that draws safely, or fails, and leaves nothing alive after Release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "camera/OrbitCamera.h"
#include "platform/d3d9/testing.h"
#include "scene/SceneEntityData.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cargen/ImageFiles.h"

namespace corvane::testing {
namespace {

// Builds world files with ZolWriter or from WorldFileContent, loads them into one Scene and checks
// the result, mainly by counts of faces, lights and objects. The fixture writes the bytes to a
// file beside the picture they name, and the load reads them from there. After its checks a test
// calls DrawAndRelease, which draws whatever the load left, also after a failed one, releases it
// and compares the number of live Direct3D objects with liveWithoutScene. It ends with Reset, so
// the next case can use the same scene at once.
constexpr std::array<float, 16> IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class SceneBadInputTest : public HeadlessDeviceTest {
protected:
    // The depth format is needed because DrawAndRelease clears the depth buffer too, which
    // Direct3D refuses on a device without one.
    SceneBadInputTest() : HeadlessDeviceTest(64, 64, D3DFMT_D24S8) {}

    void SetUp() override
    {
        HeadlessDeviceTest::SetUp();
        ASSERT_TRUE(WriteBmpFile((folder.Path() / "a.bmp").string(), RgbImage(4, 4)));
        // Counted once the device exists and before Reset hands it to the scene, so the baseline
        // holds nothing of a load.
        liveWithoutScene = D3D9LiveObjectCount();
        Reset();
    }
    // The Scene object lives until the fixture is destroyed, which comes after this, so it has to
    // give up its Direct3D objects here, before the base class takes its turn.
    void TearDown() override
    {
        scene->Release();
        HeadlessDeviceTest::TearDown();
    }
    // Release comes first so that nothing of an earlier load stays; the device and the texture
    // format are then given anew for the next one.
    void Reset()
    {
        scene->Release();
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(D3DFMT_X8R8G8B8);
    }

    bool LoadBytes(const std::string& bytes)
    {
        // The name is the same each time, so a later case overwrites the earlier file. The folder
        // matters as well: the worlds name a.bmp and model.x without a path, and the world that
        // refers to itself relies on this name.
        const std::string path = folder.Write("world.zol", bytes);
        return scene->LoadWorldFile(path.c_str(), 8);
    }
    bool Load(const WorldFileContent& content) { return LoadBytes(WorldFileBytes(content)); }

    // Draws a frame from inside and above whatever was loaded, then checks that Release
    // leaves no Direct3D object behind.
    void DrawAndRelease()
    {
        D3DXMATRIX view, projection;
        const D3DXVECTOR3 eye(0, 20, -20), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 1.2f, 1, 1, 1000);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        // No pixel is checked for these inputs, only that the frame begins, that Render returns
        // and that the frame ends.
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        OrbitCamera camera(nullptr);
        camera.position = eye;
        scene->Render(&camera);
        EXPECT_EQ(device->EndScene(), D3D_OK);
        scene->Release();
        // The device holds a reference to the texture, vertex buffer and index buffer last set on
        // it. Left bound, they would still count as live after Release and the comparison below
        // would fail.
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        EXPECT_EQ(D3D9LiveObjectCount(), liveWithoutScene);
        Reset();
    }

    ScratchFolder folder;
    std::unique_ptr<Scene> scene = NewScene();
    unsigned liveWithoutScene = 0;
};

TEST_F(SceneBadInputTest, IndicesBeyondTheirSurfaceLeaveOnlyTheirTriangles)
{
    WorldSurface surface = FloorSurface(-1, -1, 10, 0);
    // The list needs entries this wide: a 16-bit entry holds at most 65535, so neither 65536 nor
    // 0xFFFFFFFF could be written as it stands.
    surface.indices.flags = ZolWriter::PRIMITIVE_LIST; // 32-bit entries
    surface.indices.indices[4] = 81;                   // the 81 vertices are 0..80
    surface.indices.indices[7] = 65536;                // 0 in its low 16 bits: a vertex that exists
    surface.indices.indices[200] = 0xFFFFFFFF;
    WorldFileContent content;
    content.meshes = {{surface}};
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->meshCount, 1u);
    EXPECT_EQ(scene->meshes[0]->GetNumFaces(), 128u - 2);
    DrawAndRelease();
}

TEST_F(SceneBadInputTest, CoordinatesThatAreNotFiniteOrAreHugeDrawSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // What the damaged vertices get: each case spoils one of position, normal and u and keeps the
    // other two ordinary. 3e38 is finite, just under the largest float of about 3.4e38, but adding
    // two such values gives infinity.
    struct {
        const char* name;
        std::array<float, 3> position, normal;
        float u;
        bool loads;
    } cases[] = {
        {"NaNPosition", {nan, 0, 0}, {0, 1, 0}, 0, true},
        {"InfinitePosition", {0, -inf, 0}, {0, 1, 0}, 0, true},
        {"HugePosition", {3e38f, 3e38f, -3e38f}, {0, 1, 0}, 0, true},
        {"NaNNormal", {1, 0, 1}, {nan, nan, nan}, 0, true},
        {"NaNCoordinate", {1, 0, 1}, {0, 1, 0}, nan, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorldSurface surface = FloorSurface(-1, -1, 10, 0);
        // The first, the middle and the last of the 81 vertices, so the damage sits at both ends
        // of the list and inside it.
        for (int v : {0, 40, 80}) {
            surface.vertices.vertices[size_t(v)].position = c.position;
            surface.vertices.vertices[size_t(v)].normal = c.normal;
            surface.vertices.vertices[size_t(v)].texCoords[0] = c.u;
        }
        WorldFileContent content;
        // A second, sound surface shares the mesh with the damaged one.
        content.meshes = {{surface, FloorSurface(-1, -1, 10, 1)}};
        EXPECT_EQ(Load(content), c.loads);
        DrawAndRelease();
    }
}

// A mesh chunk whose one surface gets its vertices from two vertices chunks with other
// coordinate layouts: the first has dims first, the second second.
std::string TwoLayoutWorld(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    // Makes 60 vertices, which as a plain triangle list are 20 triangles. A vertex gets as many
    // coordinate floats as dims adds up to: {3, 1} gives 4 and {} none, though the flags announce
    // coordinates in either case.
    auto list = [](const std::vector<uint8_t>& dims, float y) {
        ZolVertexList vertices;
        vertices.primitive = ZolWriter::PRIMITIVE_LIST;
        vertices.vertexFlags = ZolWriter::VERTEX_POSITION | ZolWriter::VERTEX_TEXCOORDS | ZolWriter::VERTEX_LAYOUT;
        vertices.texCoordDims = dims;
        size_t floats = 0;
        for (uint8_t d : dims) {
            floats += d;
        }
        for (int i = 0; i < 60; ++i) {
            ZolVertex vertex;
            // Every third vertex moves one row on, so that no triangle collapses to a line:
            // vertices 0, 1 and 2 lie at (0, 0), (1, 0) and (2, 1) in x and z.
            vertex.position = {float(i % 10), y, float(i / 10 + (i % 3 == 2 ? 1 : 0))};
            vertex.texCoords.assign(floats, 0.5f);
            vertices.vertices.push_back(vertex);
        }
        return vertices;
    };
    ZolWriter writer;
    writer.BeginChunk(ZolWriter::CHUNK_MESH);
    writer.MeshPayload(ZolMesh());
    writer.BeginChildren();
    writer.BeginChunk(ZolWriter::CHUNK_SURFACES);
    writer.SurfacesPayload({ZolSurface()});
    writer.BeginChildren();
    // Both vertices chunks are children of the same surfaces chunk, so their lists, one in each,
    // belong to its single surface. The lists lie at heights 0 and 1.
    writer.BeginChunk(ZolWriter::CHUNK_VERTICES);
    writer.VerticesPayload({list(first, 0)});
    writer.EndChunk();
    writer.BeginChunk(ZolWriter::CHUNK_VERTICES);
    writer.VerticesPayload({list(second, 1)});
    writer.EndChunk();
    writer.EndChunk();
    writer.EndChunk();
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

TEST_F(SceneBadInputTest, VertexListsOfOtherCoordinateLayoutsNeverReadPastASet)
{
    // The pairs make sets wider and narrower, add and remove sets, and include sets of width 0 and
    // lists without a set. The last pair has 4 floats on both sides, so only the split differs and
    // comparing totals would not show it.
    const std::vector<uint8_t> layouts[][2] = {
        {{2}, {1}},       {{1}, {2}},       {{2, 2}, {2}}, {{2}, {2, 2}}, {{1, 0}, {2, 0}},
        {{0, 2}, {2, 2}}, {{2, 0}, {0, 2}}, {{}, {2}},     {{2}, {}},     {{3, 1}, {2, 2}},
    };
    for (const auto& pair : layouts) {
        SCOPED_TRACE(::testing::PrintToString(pair[0]) + " then " + ::testing::PrintToString(pair[1]));
        ASSERT_TRUE(LoadBytes(TwoLayoutWorld(pair[0], pair[1])));
        ASSERT_EQ(scene->meshCount, 1u);
        // 60 / 3 = 20 triangles from each of the two lists: a change of layout may cost none.
        EXPECT_EQ(scene->meshes[0]->GetNumFaces(), 40u);
        DrawAndRelease();
    }
}

// Lays out the data of a sky box entity: four zero bytes, then for each name its length as two
// bytes, low byte first, and its characters without a terminator. Six times a.bmp gives 4 + 6 * (2
// + 5) = 46 bytes. keep cuts the block to that many bytes and never lengthens it.
std::vector<uint8_t> SkyBlock(const std::vector<std::string>& names, size_t keep = SIZE_MAX)
{
    std::vector<uint8_t> block(4, 0);
    for (const std::string& name : names) {
        block.push_back(uint8_t(name.size()));
        block.push_back(uint8_t(name.size() >> 8));
        block.insert(block.end(), name.begin(), name.end());
    }
    if (keep < block.size()) {
        block.resize(keep);
    }
    return block;
}

TEST_F(SceneBadInputTest, ShortOrOverlongEntityBlocksAreReadWithinThemselves)
{
    const std::vector<std::string> six(6, "a.bmp");
    const std::vector<uint8_t> fullSky = SkyBlock(six);
    const std::vector<uint8_t> reference = ReferenceEntityData("model.x");
    folder.Write("model.x", WheeledModelText(WHEEL_FRAMES));

    // The type tells how the data is to be read: the cases use 16 for lights, 514 for sky boxes
    // and 515 for references.
    auto entity = [](uint16_t type, std::vector<uint8_t> data) {
        ZolEntity e;
        e.typeId = type;
        e.transform = IDENTITY;
        e.data = std::move(data);
        return e;
    };
    WorldLight light;
    light.type = 2;
    const std::vector<uint8_t> lightBlock = LightEntityData(light);
    // A light cut short, or a block that ends inside a name, is passed over and the world still
    // loads; a reference lacking only its last 12 bytes still counts. A reference whose name is
    // empty or too long fails the load. In the last row the explicit length 12 keeps the zero
    // inside the string: 7 characters, the zero, 4 more.
    struct {
        const char* name;
        ZolEntity entity;
        bool loads;
        // A world that loads without a usable light of its own is expected to have 4 lights; a
        // valid one takes their place, which gives 1. A failed load leaves all three counts at 0.
        uint32_t lights, skyFaces, objects;
    } cases[] = {
        {"LightOf79Bytes", entity(16, {lightBlock.begin(), lightBlock.end() - 1}), true, 4, 0, 0},
        {"LightOf80Bytes", entity(16, lightBlock), true, 1, 0, 0},
        {"LightOfMoreBytes",
         entity(16,
                [&] {
                    auto b = lightBlock;
                    b.resize(200, 7);
                    return b;
                }()),
         true, 1, 0, 0},
        {"SkyBoxEndingInsideItsLastName", entity(514, SkyBlock(six, fullSky.size() - 1)), true, 4, 0, 0},
        {"SkyBoxEndingInsideALength", entity(514, SkyBlock(six, 5)), true, 4, 0, 0},
        {"SkyBoxOfFourBytes", entity(514, SkyBlock({}, 4)), true, 4, 0, 0},
        {"SkyBoxNameLongerThanItsBuffer",
         entity(514, SkyBlock({std::string(256, 'n'), "a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp"})), true, 4, 12, 0},
        {"SkyBoxNameLengthBeyondTheBlock",
         entity(514,
                [] {
                    auto b = SkyBlock({"a.bmp"});
                    // Bytes 4 and 5 are the length of the first name, right after the four leading
                    // bytes. It now reads 65535, while only five bytes follow.
                    b[4] = 0xFF;
                    b[5] = 0xFF;
                    return b;
                }()),
         true, 4, 0, 0},
        {"ReferenceEndingInsideItsName", entity(515, {reference.begin(), reference.begin() + 12}), true, 4, 0, 0},
        {"ReferenceWithoutItsTrailingValues", entity(515, {reference.begin(), reference.end() - 12}), true, 4, 0, 1},
        {"ReferenceOfNineBytes", entity(515, {reference.begin(), reference.begin() + 9}), true, 4, 0, 0},
        {"ReferenceNameLongerThanItsBuffer", entity(515, ReferenceEntityData(std::string(1100, 'r') + ".x")), false, 0,
         0, 0},
        {"ReferenceNameOfZeroBytes", entity(515, ReferenceEntityData("")), false, 0, 0, 0},
        {"ReferenceNameWithATerminatorInside", entity(515, ReferenceEntityData(std::string("model.x\0junk", 12))), true,
         4, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorldFileContent content;
        content.entities = {{c.entity, "TANVO"}};
        EXPECT_EQ(Load(content), c.loads);
        EXPECT_EQ(scene->lightCount, c.lights);
        EXPECT_EQ(scene->skyBox.GetNumFaces(), c.skyFaces);
        EXPECT_EQ(scene->objectCount, c.objects);
        DrawAndRelease();
    }
}

TEST_F(SceneBadInputTest, AMalformedSkyBoxDoesNotStopALaterOneFromBuilding)
{
    WorldFileContent content;
    ZolEntity shortSky = SkyBoxEntity({"a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp"});
    shortSky.data.resize(20);
    content.entities = {{shortSky, "TANVO"}, {SkyBoxEntity({"a.bmp", "", "", "", "", ""}), "TANVO"}};
    ASSERT_TRUE(Load(content));
    // 12 faces are the six sides of the cube with two triangles each. The second entity names a
    // picture for its first face only, so record 0 is where a texture must show.
    EXPECT_EQ(scene->skyBox.GetNumFaces(), 12u);
    EXPECT_NE(scene->skyBox.GetAttributeRecords()[0].texture, nullptr);
    DrawAndRelease();
}

TEST_F(SceneBadInputTest, ASkyBoxThatCannotBeBuiltIsLeftOutWithWhatItHeld)
{
    // Puts the picture into the scene's texture list first, so that the sky box can take it from
    // there while the scene has no device to load it with.
    ASSERT_NE(Scene::GetTexture(scene.get(), (folder.Path() / "a.bmp").string().c_str()), nullptr);
    IDirect3DTexture9* texture = scene->textures[0]->texture;
    SkyBoxData sky{};
    std::snprintf(sky.names[0], sizeof sky.names[0], "%s", (folder.Path() / "a.bmp").string().c_str());
    // Without a device the cube cannot become a device mesh.
    IDirect3DDevice9* held = scene->device;
    // The pointer is set aside without touching its reference count and put back before anything
    // is released, so the scene's hold on the device stays balanced.
    scene->device = nullptr;
    // True although no cube comes out: a sky box that cannot be built does not count as an error.
    EXPECT_TRUE(scene->ProcessSkyBox(sky));
    scene->device = held;
    EXPECT_EQ(scene->skyBox.GetNumFaces(), 0u);
    EXPECT_EQ(scene->skyBox.GetAttributeRecords(), nullptr);
    // AddRef followed by Release reports the count as it was: the 1 is the reference of the
    // scene's texture list.
    texture->AddRef();
    EXPECT_EQ(texture->Release(), 1u) << "the face's reference went with the sky box";
    DrawAndRelease();
}

// LoadBytes writes this content as world.zol, so the reference leads back to the file being
// loaded. The load fails without adding a model, but the floor mesh is still there for
// DrawAndRelease to draw and free.
TEST_F(SceneBadInputTest, AWorldThatNamesItselfAsAModelFailsInsteadOfLoadingItself)
{
    WorldFileContent content;
    content.meshes = {{FloorSurface(-1, -1, 10, 0)}};
    content.entities = {{ReferenceEntity("world.zol", IDENTITY), "TANVO"}};
    EXPECT_FALSE(Load(content));
    EXPECT_EQ(scene->modelCount, 0u);
    EXPECT_EQ(scene->meshCount, 1u);
    DrawAndRelease();
}

} // namespace
} // namespace corvane::testing
