// World files through Scene::LoadWorldFile on a real device: materials, textures and
// meshes, the folder, lights, the sky box and references to .x models, and what a
// failed load leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/testing.h"
#include "scene/HierarchyModel.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cargen/ImageFiles.h"

namespace corvane::testing {
namespace {

// Writes small world files into a scratch folder, loads them through Scene::LoadWorldFile on a
// headless device and checks the scene's public tables. A test fills a WorldFileContent, Load
// turns it into bytes on disk and loads it, and the expectations then read materials, textures,
// attribute pairs, meshes, objects and lights. Tests that load several worlds call Release and
// SetD3DDevice in between, so that counts start from zero. The failure tests show the order of the
// work: what was converted before the failure stays, while default lights and wheel binding come
// at the end and are left out.
constexpr std::array<float, 16> IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The red channels of ambient, emissive and specular differ (0.3, 0.4, 0.5), so colours read in
// the wrong order show up in the tests.
ZolMaterial Material(float red, float power = 0)
{
    ZolMaterial material;
    material.diffuse = {red, 0.1f, 0.2f, 1};
    material.ambient = {0.3f, 0.3f, 0.3f, 1};
    material.emissive = {0.4f, 0, 0, 0};
    material.specular = {0.5f, 0.5f, 0.5f, 1};
    material.power = power;
    return material;
}

// Kind 1 entries get a place in the scene's texture table; an entry of kind 2 is left out and
// takes no number.
ZolTexture Texture(const std::string& name, uint8_t kind = 1)
{
    ZolTexture texture;
    texture.kind = kind;
    texture.name = name;
    return texture;
}

// Matrices are stored row by row for row vectors, so the translation is the fourth row, elements
// 12 to 14.
std::array<float, 16> Placement(float x, float y, float z)
{
    std::array<float, 16> m = IDENTITY;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

class SceneWorldFileTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, as the scene is handed its device below.
        HeadlessDeviceTest::SetUp();
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "sky.bmp"}) {
            // Only these four images exist, so any other image name a test uses stands for a file
            // that cannot be found.
            ASSERT_TRUE(WriteBmpFile((folder.Path() / name).string(), RgbImage(4, 4)));
        }
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(D3DFMT_X8R8G8B8);
    }
    void TearDown() override
    {
        // The scene gives up its device objects before the base class takes the device down.
        scene->Release();
        HeadlessDeviceTest::TearDown();
    }

    // Writes the content under the given name, replacing the file of an earlier call in the same
    // test, and returns what LoadWorldFile returns. The file lies in the folder of the images, so
    // bare image names are found.
    bool Load(const WorldFileContent& content, uint32_t maxLights = 8, const std::string& name = "world.zol")
    {
        path = folder.Write(name, WorldFileBytes(content));
        return scene->LoadWorldFile(path.c_str(), maxLights);
    }

    // Declared before the scene, so the folder is destroyed after it.
    ScratchFolder folder;
    std::unique_ptr<Scene> scene = NewScene();
    std::string path;
};

TEST_F(SceneWorldFileTest, MaterialsTakeTheFileColoursInTheDeviceOrderUpToOneThousand)
{
    WorldFileContent content;
    // 200 materials more than the table holds. Red and power both follow the index, so material
    // 999 can be told from its neighbours.
    for (int i = 0; i < 1200; ++i) {
        content.materials.push_back(Material(float(i) / 1200, float(i)));
    }
    // One surface names the last material kept and the other the first one dropped. The second
    // must still get an attribute pair, with -1 for its material.
    content.meshes = {{FloorSurface(-1, 999, 10, 0), FloorSurface(-1, 1000, 10, 1)}};
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->materialCount, SCENE_MAX_MATERIALS);
    const D3DMATERIAL9& m = scene->materials[999];
    EXPECT_FLOAT_EQ(m.Diffuse.r, 999.0f / 1200);
    EXPECT_FLOAT_EQ(m.Ambient.r, 0.3f);
    EXPECT_FLOAT_EQ(m.Emissive.r, 0.4f) << "the file's third colour is the emissive one";
    EXPECT_FLOAT_EQ(m.Specular.r, 0.5f) << "and its fourth the specular one";
    EXPECT_FLOAT_EQ(m.Power, 999);
    ASSERT_EQ(scene->attributeCount, 2u);
    EXPECT_EQ(scene->attributes[0].materialIndex, 999);
    EXPECT_EQ(scene->attributes[1].materialIndex, -1) << "material 1000 was dropped";
}

TEST_F(SceneWorldFileTest, TexturesKeepTheFilesNumberingOfImageFiles)
{
    WorldFileContent content;
    content.materials = {Material(1)};
    // 304 characters: the entry keeps its full name and its number but loads no image.
    const std::string overlong = std::string(300, 'n') + ".bmp";
    content.textures = {Texture("a.bmp"), Texture("b", 2),   Texture("c.bmp"), Texture("missing.bmp"),
                        Texture(""),      Texture(overlong), Texture("A.BMP"), Texture("b.bmp")};
    // The entries: a.bmp, c.bmp, missing.bmp, (no name), overlong, A.BMP, b.bmp.
    const char* names[] = {"a.bmp", "c.bmp", "missing.bmp", nullptr, overlong.c_str(), "A.BMP", "b.bmp"};
    // A.BMP loads from the file a.bmp, so letter case does not matter when the image is looked up.
    const bool loaded[] = {true, true, false, false, false, true, true};
    // Surfaces naming entries 1, 5, 2, 3, 4, 9 (none such), -1 (none) and 6, in this order.
    for (int16_t t : {1, 5, 2, 3, 4, 9, -1, 6}) {
        content.meshes.push_back({FloorSurface(t, 0, 10, 0)});
    }
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->textureCount, 7u);
    for (uint32_t t = 0; t < 7; ++t) {
        SCOPED_TRACE(t);
        if (names[t] == nullptr) {
            EXPECT_EQ(scene->textures[t]->name, nullptr);
        } else {
            EXPECT_STREQ(scene->textures[t]->name, names[t]);
        }
        EXPECT_EQ(scene->textures[t]->texture != nullptr, loaded[t]);
    }
    // Each entry loads its own image, even though surfaces naming entry 5 are led to entry 0 by
    // the name.
    EXPECT_NE(scene->textures[0]->texture, scene->textures[5]->texture) << "listed twice, loaded twice";

    // One pair per texture entry named, in order of first use; A.BMP finds the first entry
    // of that name; the unnamed entry, the index out of range and no texture share a pair
    // without texture.
    const int32_t pairs[] = {1, 0, 2, -1, 4, 6};
    ASSERT_EQ(scene->attributeCount, 6u);
    for (uint32_t p = 0; p < 6; ++p) {
        EXPECT_EQ(scene->attributes[p].textureIndex, pairs[p]) << p;
    }
    for (uint32_t o = 0; o < 8; ++o) {
        EXPECT_EQ(scene->objects[o]->mesh, scene->meshes[o]);
    }
}

TEST_F(SceneWorldFileTest, TenThousandTexturesAreKept)
{
    WorldFileContent content;
    // One entry more than the table holds, so t10000.bmp is dropped. None of these files exists,
    // and the load must still succeed with every kept name in place.
    for (int i = 0; i < 10001; ++i) {
        content.textures.push_back(Texture("t" + std::to_string(i) + ".bmp"));
    }
    ASSERT_TRUE(Load(content));
    EXPECT_EQ(scene->textureCount, SCENE_MAX_TEXTURES);
    EXPECT_STREQ(scene->textures[9999]->name, "t9999.bmp");
}

TEST_F(SceneWorldFileTest, EachWorldMeshBecomesOneProgressiveMeshPlacedAtTheOrigin)
{
    WorldFileContent content;
    content.materials = {Material(1), Material(0.5f)};
    content.textures = {Texture("a.bmp")};
    // The last argument sets style bit 0x1, which makes the loader leave the surface out. Its
    // material 1 with texture 0 occurs nowhere else, so counting it would add a third attribute
    // pair.
    WorldSurface skipped = FloorSurface(0, 1, 10, 5, 8, 0x1);
    content.meshes = {{FloorSurface(0, 0, 10, 0), skipped, FloorSurface(0, 0, 10, 1)}, {FloorSurface(-1, 1, 4, 2)}};
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->meshCount, 2u);
    ASSERT_EQ(scene->objectCount, 2u);
    EXPECT_EQ(scene->objects[0]->mesh, scene->meshes[0]);
    EXPECT_EQ(scene->objects[1]->mesh, scene->meshes[1]);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(scene->objects[1]->worldMatrix, identity);
    // Each floor has 8 * 8 cells of two triangles, so 128 per surface.
    EXPECT_EQ(scene->meshes[0]->GetNumFaces(), 256u) << "two surfaces of 128 triangles, the skipped one left out";
    EXPECT_EQ(scene->meshes[0]->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    ID3DXMesh* plain = scene->meshes[0]->GetMesh();
    EXPECT_EQ(plain, nullptr) << "only the progressive mesh is kept";
    EXPECT_EQ(scene->attributeCount, 2u) << "the skipped surface makes no pair";
    EXPECT_EQ(scene->attributes[0].textureIndex, 0);
    EXPECT_EQ(scene->attributes[1].materialIndex, 1);
    EXPECT_EQ(scene->attributes[1].textureIndex, -1);
    EXPECT_EQ(scene->lightCount, 4u) << "a world without lights gets the default ones";
}

// An unindexed strip along x of `columns` + 1 pairs of vertices at height y.
WorldSurface StripSurface(int columns, float y)
{
    WorldSurface surface = MakeSurface(-1, -1);
    // In a strip every vertex after the second adds a triangle: 14999 columns give 15000 pairs, or
    // 30000 vertices and 29998 triangles.
    surface.vertices.primitive = ZolWriter::PRIMITIVE_STRIP;
    for (int i = 0; i <= columns; ++i) {
        for (float z : {1.0f, 0.0f}) {
            AddWorldVertex(surface, {float(i) * 0.01f, y, z}, {0, 1, 0}, 0, 0);
        }
    }
    return surface;
}

TEST_F(SceneWorldFileTest, AWorldMeshOfMoreVerticesThanSixteenBitIndicesAddressIsSplit)
{
    // Three surfaces of 30,000 vertices and 29,998 triangles each.
    WorldFileContent content;
    // Two surfaces make 60000 vertices, which 16-bit indices can address; the third would make
    // 90000. It therefore starts a new mesh, and each surface stays whole.
    content.meshes = {{StripSurface(14999, 0), StripSurface(14999, 1), StripSurface(14999, 2)},
                      {FloorSurface(-1, -1, 10, 3)}};
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->meshCount, 3u) << "the first world mesh fills two meshes, the second one";
    EXPECT_EQ(scene->meshes[0]->GetNumFaces(), 2u * 29998);
    EXPECT_EQ(scene->meshes[1]->GetNumFaces(), 29998u);
    EXPECT_EQ(scene->meshes[2]->GetNumFaces(), 128u);
    for (uint32_t m = 0; m < 3; ++m) {
        EXPECT_LE(scene->meshes[m]->GetNumVertices(), SCENE_MAX_MESH_VERTICES);
    }
    // Each part of a split world mesh gets an object of its own, otherwise part of the world would
    // not be placed.
    EXPECT_EQ(scene->objectCount, 3u);
}

TEST_F(SceneWorldFileTest, WorldsWithoutUsableMeshes)
{
    // A file without mesh chunks is a valid world, but a mesh chunk that yields no triangles fails
    // the load. Style 0x9 contains bit 0x1, so that surface is skipped as well.
    struct {
        const char* name;
        std::vector<std::vector<WorldSurface>> meshes;
        bool loads;
    } cases[] = {
        {"NoMeshChunkAtAll", {}, true},
        {"EverySurfaceSkipped", {{FloorSurface(-1, -1, 10, 0, 2, 0x1), FloorSurface(-1, -1, 10, 0, 2, 0x9)}}, false},
        {"NoSurface", {{}}, false},
        {"SurfacesWithoutTriangles", {{MakeSurface(-1, -1)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left, so the counts below belong to this case alone.
        scene->Release();
        scene->SetD3DDevice(device);
        WorldFileContent content;
        content.materials = {Material(1)};
        content.meshes = c.meshes;
        EXPECT_EQ(Load(content), c.loads);
        EXPECT_EQ(scene->meshCount, 0u);
        EXPECT_EQ(scene->materialCount, 1u) << "what was converted before stays";
        // The default lights are added only once the rest has loaded, so a failed case has none.
        EXPECT_EQ(scene->lightCount, c.loads ? 4u : 0u);
    }
}

TEST_F(SceneWorldFileTest, TheFolderEndsAtTheLastBackslashElseTheLastSlash)
{
    // The image is put in maps/a and the world file in maps/a/b. The image is found only if the
    // folder is cut at the backslash, even though a slash comes later in the path.
    std::filesystem::create_directories(folder.Path() / "maps" / "a" / "b");
    std::filesystem::copy_file(folder.Path() / "a.bmp", folder.Path() / "maps" / "a" / "floor.bmp");
    WorldFileContent content;
    content.textures = {Texture("floor.bmp")};
    content.meshes = {{FloorSurface(0, -1, 10, 0)}};
    const std::string bytes = WorldFileBytes(content);
    folder.Write("maps/a/b/level.zol", bytes);
    const std::string mixed = folder.Path().string() + "/maps/a\\b/level.zol";
    ASSERT_TRUE(scene->LoadWorldFile(mixed.c_str(), 8));
    EXPECT_EQ(std::string(scene->folder), folder.Path().string() + "/maps/a\\");
    ASSERT_EQ(scene->textureCount, 1u);
    EXPECT_NE(scene->textures[0]->texture, nullptr) << "floor.bmp is found in maps/a";

    // Without any separator the folder is empty; it stays set after a failed load.
    scene->Release();
    scene->SetD3DDevice(device);
    EXPECT_FALSE(scene->LoadWorldFile("no-such-world.zol", 8));
    EXPECT_STREQ(scene->folder, "");
    // A null path is an ordinary failed load and leaves the folder empty.
    EXPECT_FALSE(scene->LoadWorldFile(nullptr, 8));
    EXPECT_STREQ(scene->folder, "");
}

TEST_F(SceneWorldFileTest, AFileThatIsNotAWorldFileChangesOnlyTheFolder)
{
    const std::string model = folder.Write("car.x", WheeledModelText(WHEEL_FRAMES));
    EXPECT_FALSE(scene->LoadWorldFile(model.c_str(), 8));
    EXPECT_EQ(std::string(scene->folder), folder.Path().string() + "/");
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(scene->objectCount + scene->modelCount + scene->lightCount + scene->materialCount, 0u);
    // The limit of 8 passed in is not stored either, because the file is refused before that
    // point.
    EXPECT_EQ(scene->maxLights, 0u);
}

// The type is the file's own code: in these tests 0, 1 and 2 give a light and 2 is the directional
// one, while -1, 3 and 4 give none.
WorldLight Light(int32_t type, std::array<float, 4> diffuse)
{
    WorldLight light;
    light.type = type;
    light.diffuse = diffuse;
    light.specular = {0.5f, 0.5f, 0.5f, 1};
    light.ambient = {0.1f, 0.1f, 0.1f, 1};
    light.range = 100;
    light.falloff = 1;
    light.attenuation0 = 1;
    light.attenuation1 = 0.5f;
    light.attenuation2 = 0.25f;
    light.theta = 0.3f;
    light.phi = 0.6f;
    return light;
}

TEST_F(SceneWorldFileTest, ALightEntityBecomesALightPlacedAndAimedByItsMatrix)
{
    // The third row, (0, -1, 0), is where the matrix sends the light's own Z axis and becomes the
    // direction; the fourth row, (3, 4, 5), becomes the position.
    std::array<float, 16> downward = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 3, 4, 5, 1};
    WorldFileContent content;
    // A light is taken whatever its author, unlike sky boxes and references.
    content.entities = {{LightEntity(Light(2, {1, 0, 0, 1}), downward), "anyone"}};
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->lightCount, 1u);
    const D3DLIGHT9& light = scene->lights[0];
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Diffuse.r, 1);
    EXPECT_EQ(light.Diffuse.g, 0);
    EXPECT_EQ(light.Specular.b, 0.5f);
    EXPECT_EQ(light.Ambient.g, 0.1f);
    EXPECT_EQ(light.Direction.y, -1);
    EXPECT_EQ(light.Position.x, 3);
    EXPECT_EQ(light.Position.z, 5);
    EXPECT_EQ(light.Range, 100);
    EXPECT_EQ(light.Falloff, 1);
    EXPECT_EQ(light.Attenuation0, 1);
    EXPECT_EQ(light.Attenuation1, 0.5f);
    EXPECT_EQ(light.Attenuation2, 0.25f);
    EXPECT_EQ(light.Theta, 0.3f);
    EXPECT_EQ(light.Phi, 0.6f);
}

TEST_F(SceneWorldFileTest, LightsUpToTheLimitElseTheDefaultLights)
{
    // Each light's red is its position in the file divided by 64, which a float holds exactly. The
    // red of a kept light thus tells which entity it came from.
    auto lights = [](std::vector<int32_t> types) {
        WorldFileContent content;
        for (size_t i = 0; i < types.size(); ++i) {
            content.entities.push_back({LightEntity(Light(types[i], {float(i) / 64, 1, 1, 1}), IDENTITY), ""});
        }
        return content;
    };
    // Codes that give no light use up no place: of {4, -1, 2} only the third entity is kept, with
    // red 2 / 64. The defaults are not held to the limit, so a limit of 0 still ends with four
    // lights. A red of -1 means that only the count is checked.
    struct {
        const char* name;
        WorldFileContent content;
        uint32_t maxLights;
        std::vector<float> reds; // Diffuse.r of the lights kept; empty: the defaults
    } cases[] = {
        {"TwelveLightsKeepTheFirstEight",
         lights({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}),
         8,
         {0, 1.f / 64, 2.f / 64, 3.f / 64, 4.f / 64, 5.f / 64, 6.f / 64, 7.f / 64}},
        {"ALimitOfZeroKeepsNone", lights({2, 2}), 0, {}},
        {"NoLightTypeOnlyGivesTheDefaults", lights({3}), 8, {}},
        {"TypeCodesBeyondTheLightTypesArePassedOver", lights({4, -1, 2}), 8, {2.f / 64}},
        {"NoMoreThanFifty", lights(std::vector<int32_t>(60, 0)), 100, std::vector<float>(50, -1)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->Release();
        scene->SetD3DDevice(device);
        ASSERT_TRUE(Load(c.content, c.maxLights));
        // The limit is stored as the caller gave it, even when it is 100 and only 50 lights are
        // kept.
        EXPECT_EQ(scene->maxLights, c.maxLights);
        if (c.reds.empty()) {
            ASSERT_EQ(scene->lightCount, 4u);
            // No light written by this test has this red at index 1, so it shows that the defaults
            // are in place.
            EXPECT_FLOAT_EQ(scene->lights[1].Diffuse.r, 0.4f) << "the world's default lights";
            continue;
        }
        ASSERT_EQ(scene->lightCount, c.reds.size());
        for (size_t i = 0; i < c.reds.size(); ++i) {
            if (c.reds[i] >= 0) {
                EXPECT_FLOAT_EQ(scene->lights[i].Diffuse.r, c.reds[i]) << i;
            }
        }
    }
}

TEST_F(SceneWorldFileTest, DefaultLightsOfAWorld)
{
    // A world with no content at all still loads, and nothing in it can hold back the default
    // lights.
    ASSERT_TRUE(Load(WorldFileContent{}));
    ASSERT_EQ(scene->lightCount, 4u);
    ExpectDirectionalLights(*scene, {
                                        {{1.0f, 0.92f, 0.82f}, {1.0f, 0.92f, 0.82f}, {0.819f, -0.573f, 0}},
                                        {{0.4f, 0.4f, 0.4f}, {0.6f, 0.6f, 0.6f}, {-0.819f, -0.573f, 0}},
                                        {{0.8f, 0.8f, 0.8f}, {0, 0, 0}, {0, 0.707107f, -0.707107f}},
                                        {{0.6f, 0.6f, 0.6f}, {0, 0, 0}, {0, 0.707107f, 0.707107f}},
                                    });
}

TEST_F(SceneWorldFileTest, TheFirstAuthoredSkyBoxIsBuiltAndEachImageLoadedOnce)
{
    WorldFileContent content;
    // The author must equal TANVO exactly: neither a longer name nor another letter case will do.
    // The third entity is therefore the first to count, and the fourth, also by TANVO, is ignored.
    content.entities = {
        {SkyBoxEntity({"a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp"}), "TANVOX"},
        {SkyBoxEntity({"a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp"}), "tanvo"},
        {SkyBoxEntity({"sky.bmp", "SKY.BMP", "", "missing.bmp", std::string(300, 's'), "sky.bmp"}), "TANVO"},
        {SkyBoxEntity({"b.bmp", "b.bmp", "b.bmp", "b.bmp", "b.bmp", "b.bmp"}), "TANVO"},
    };
    ASSERT_TRUE(Load(content));
    // Six sides of two triangles, each with four vertices of its own.
    ASSERT_EQ(scene->skyBox.GetNumFaces(), 12u);
    EXPECT_EQ(scene->skyBox.GetNumVertices(), 24u);
    // The count also shows that a.bmp and b.bmp, named only by the boxes passed over, were not
    // loaded.
    ASSERT_EQ(scene->textureCount, 1u) << "sky.bmp once; the missing, empty and overlong names load nothing";
    const AttributeRecord* records = scene->skyBox.GetAttributeRecords();
    IDirect3DTexture9* sky = scene->textures[0]->texture;
    // One entry per side, in the order of the names. SKY.BMP shares the texture of sky.bmp, and a
    // side whose image cannot be loaded keeps its place with no texture.
    const IDirect3DTexture9* expected[6] = {sky, sky, nullptr, nullptr, nullptr, sky};
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(records[face].texture, expected[face]) << face;
        EXPECT_EQ(records[face].material.Ambient.b, 1.0f);
        EXPECT_EQ(records[face].material.Power, 0.0f);
    }
    EXPECT_EQ(scene->attributeCount, 0u) << "the sky box keeps its own numbering";
}

TEST_F(SceneWorldFileTest, ReferencesPlaceOneModelPerFileAtEachEntitysMatrix)
{
    std::filesystem::create_directories(folder.Path() / "models");
    folder.Write("models/tree.x", WheeledModelText(WHEEL_FRAMES));
    WorldFileContent content;
    content.meshes = {{FloorSurface(-1, -1, 10, 0)}};
    ZolEntity passedOver = ReferenceEntity("models\\tree.x", IDENTITY);
    // With 2 as the first byte of its data, the entity is passed over without failing the load.
    passedOver.data[0] = 2;
    // The second path differs from the first only in letter case and must reuse the loaded model.
    // The missing file does no harm because its entity has another author and is never opened.
    content.entities = {{ReferenceEntity("models\\tree.x", Placement(1, 2, 3)), "TANVO"},
                        {passedOver, "TANVO"},
                        {ReferenceEntity("MODELS\\TREE.X", Placement(-4, 0, 0)), "TANVO"},
                        {ReferenceEntity("models\\missing.x", IDENTITY), "OTHER"}};
    ASSERT_TRUE(Load(content));
    ASSERT_EQ(scene->modelCount, 1u);
    ASSERT_EQ(scene->objectCount, 3u) << "the world mesh first, then one object per reference";
    EXPECT_NE(scene->objects[0]->mesh, nullptr);
    EXPECT_EQ(scene->objects[1]->model, scene->models[0]);
    EXPECT_EQ(scene->objects[2]->model, scene->models[0]);
    EXPECT_EQ(scene->objects[1]->worldMatrix._42, 2);
    EXPECT_EQ(scene->objects[2]->worldMatrix._41, -4);
    // Both objects share this model and so its frame matrices: turning the wheel turns it in both
    // places.
    EXPECT_EQ(scene->wheels[5].matrix, &scene->models[0]->FindFrame("Wheel_Pivot_FR", nullptr)->TransformationMatrix)
        << "a referenced car's wheels are bound at the end of the load";
}

TEST_F(SceneWorldFileTest, AReferenceThatCannotBeLoadedFailsTheLoadAndKeepsWhatCameBefore)
{
    // The text breaks off inside the mesh, so the header is accepted and parsing fails later; the
    // next file has no .x header at all.
    folder.Write("corrupt.x", "xof 0303txt 0032\nFrame { Mesh { 3; 0;0;0;, 1;0;");
    folder.Write("text.x", "just some text\n");
    folder.Write("good.x", WheeledModelText(WHEEL_FRAMES));
    // world.zol is the world file Load has just written, so it exists but holds no .x model. The
    // name after it has 252 characters, and the last one is empty.
    for (const std::string& name : {std::string("missing.x"), std::string("corrupt.x"), std::string("text.x"),
                                    std::string("world.zol"), std::string(250, 'x') + ".x", std::string()}) {
        SCOPED_TRACE(name.substr(0, 20));
        scene->Release();
        scene->SetD3DDevice(device);
        WorldFileContent content;
        content.materials = {Material(1)};
        content.meshes = {{FloorSurface(-1, 0, 10, 0)}};
        // The light and the first good.x come before the failing reference and must survive it.
        // The last good.x would add a third object if reading went on.
        content.entities = {{LightEntity(Light(0, {1, 1, 1, 1}), IDENTITY), ""},
                            {ReferenceEntity("good.x", IDENTITY), "TANVO"},
                            {ReferenceEntity(name, IDENTITY), "TANVO"},
                            {ReferenceEntity("good.x", IDENTITY), "TANVO"}};
        EXPECT_FALSE(Load(content));
        EXPECT_EQ(scene->meshCount, 1u);
        EXPECT_EQ(scene->modelCount, 1u);
        // The two objects are the floor mesh and the first good.x.
        EXPECT_EQ(scene->objectCount, 2u) << "the entities after the failing one are not read";
        EXPECT_EQ(scene->lightCount, 1u) << "no default lights after a failure";
        // good.x has all the wheel frames, so a null matrix here means that the binding step was
        // not reached.
        EXPECT_EQ(scene->wheels[0].matrix, nullptr) << "nor wheels bound";
    }
}

} // namespace
} // namespace corvane::testing
