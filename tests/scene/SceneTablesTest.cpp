// The Scene's tables on a real device: attribute numbering (names in any case, materials
// compared byte for byte, duplicates, textures that fail and are tried again), the
// texture cache, full tables and overlong paths, the lists, the device and Release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d9/testing.h"
#include "platform/win32.h"
#include "scene/HierarchyModel.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cargen/ImageFiles.h"

namespace corvane::testing {
namespace {

// With the default arguments only the red of the diffuse colour varies. Fields not named here are
// zeroed, which matters because the Scene compares materials byte for byte.
D3DMATERIAL9 Material(float red, float power = 0, float specularRed = 0)
{
    D3DMATERIAL9 material{};
    material.Diffuse = {red, 0, 0, 1};
    material.Specular = {specularRed, 0, 0, 1};
    material.Power = power;
    return material;
}

const D3DMATERIAL9 RED = Material(1);
const D3DMATERIAL9 RED_SHINY = Material(1, 1);
const D3DMATERIAL9 GREY = Material(0.5f);
const D3DMATERIAL9 SPECULAR_ZERO = Material(1, 0, 0.0f);
// As floats, 0.0f and -0.0f are equal, but the sign bit differs, so a byte comparison tells this
// material from SPECULAR_ZERO.
const D3DMATERIAL9 SPECULAR_NEGATIVE_ZERO = Material(1, 0, -0.0f);

class SceneTablesTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        // The base class makes the device, so it has to run before the Scene is given one.
        HeadlessDeviceTest::SetUp();
        RgbImage image(4, 4);
        ASSERT_TRUE(WriteBmpFile((folder.Path() / "red.bmp").string(), image));
        ASSERT_TRUE(WriteBmpFile((folder.Path() / "blue.bmp").string(), image));
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(D3DFMT_X8R8G8B8);
        // The folder comes from the path of a load; a load of a missing file sets it too.
        EXPECT_FALSE(scene->LoadXFile((folder.Path() / "none.x").string().c_str()));
    }
    void TearDown() override
    {
        // The Scene must give back its textures and its device reference before the base class
        // takes the device down.
        scene->Release();
        HeadlessDeviceTest::TearDown();
    }

    // CollectAttributeID is static and gets the Scene as its first argument. It returns the index
    // of a pair in scene->attributes, adding the pair, texture or material when it is new.
    uint32_t Collect(const char* texture, const D3DMATERIAL9* material)
    {
        return Scene::CollectAttributeID(scene.get(), texture, material, nullptr);
    }

    ScratchFolder folder;
    std::unique_ptr<Scene> scene = NewScene();
};

// One request and the answer it must get. A null texture or material means none was asked for, and
// an index of -1 means the pair has none.
struct CollectCall {
    const char* texture;
    const D3DMATERIAL9* material;
    uint32_t id;
    int32_t textureIndex, materialIndex; // of the pair returned
};

struct CollectCase {
    const char* name;
    std::vector<CollectCall> calls;
    uint32_t textures, materials, pairs; // counts after the calls
};

// In the letter case row, "RED.BMP" finds texture 0 and so pair 0, while "Red.Bmp" with GREY keeps
// texture 0 but adds material 1 and pair 1. In the row for missing.bmp both pairs hold {-1, 0},
// yet the second call gets id 1: a request that names a texture is not answered with a pair that
// has none.
const CollectCase COLLECT_CASES[] = {
    {"EqualNameAndMaterialShareOneId", {{"red.bmp", &RED, 0, 0, 0}, {"red.bmp", &RED, 0, 0, 0}}, 1, 1, 1},
    {"NamesInOtherLetterCaseShareOneTexture",
     {{"red.bmp", &RED, 0, 0, 0}, {"RED.BMP", &RED, 0, 0, 0}, {"Red.Bmp", &GREY, 1, 0, 1}},
     1,
     2,
     2},
    {"APowerThatDiffersMakesANewMaterial", {{nullptr, &RED, 0, -1, 0}, {nullptr, &RED_SHINY, 1, -1, 1}}, 0, 2, 2},
    {"ZeroAndNegativeZeroAreDifferentMaterials",
     {{nullptr, &SPECULAR_ZERO, 0, -1, 0}, {nullptr, &SPECULAR_NEGATIVE_ZERO, 1, -1, 1}},
     0,
     2,
     2},
    {"NeitherTextureNorMaterialIsOnePair", {{nullptr, nullptr, 0, -1, -1}, {nullptr, nullptr, 0, -1, -1}}, 0, 0, 1},
    {"ATextureThatCannotLoadGivesANewPairEachCall",
     {{"missing.bmp", &RED, 0, -1, 0}, {"missing.bmp", &RED, 1, -1, 0}},
     0,
     1,
     2},
    {"TextureAloneAndMaterialAloneAreOtherPairs",
     {{"blue.bmp", nullptr, 0, 0, -1}, {nullptr, &GREY, 1, -1, 0}, {"blue.bmp", &GREY, 2, 0, 0}},
     1,
     1,
     3},
};

TEST_F(SceneTablesTest, AttributeNumbering)
{
    for (const CollectCase& c : COLLECT_CASES) {
        SCOPED_TRACE(c.name);
        // Empties the tables so that ids start at 0 again for each case. Release also drops the
        // device and the folder, so both are set again before textures can load.
        scene->Release();
        scene->SetD3DDevice(device);
        EXPECT_FALSE(scene->LoadXFile((folder.Path() / "none.x").string().c_str()));
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const CollectCall& call = c.calls[i];
            SCOPED_TRACE("call " + std::to_string(i));
            const uint32_t id = Collect(call.texture, call.material);
            EXPECT_EQ(id, call.id);
            // Stops the test before an id outside the table is used as an index.
            ASSERT_LT(id, scene->attributeCount);
            EXPECT_EQ(scene->attributes[id].textureIndex, call.textureIndex);
            EXPECT_EQ(scene->attributes[id].materialIndex, call.materialIndex);
        }
        EXPECT_EQ(scene->textureCount, c.textures);
        EXPECT_EQ(scene->materialCount, c.materials);
        EXPECT_EQ(scene->attributeCount, c.pairs);
        // A texture that failed to load must leave no entry behind, so the ones counted here all
        // hold a real texture.
        for (uint32_t t = 0; t < scene->textureCount; ++t) {
            EXPECT_NE(scene->textures[t]->texture, nullptr);
        }
    }
}

TEST_F(SceneTablesTest, DuplicateTableEntriesAnswerWithTheFirst)
{
    scene->materials[0] = GREY;
    scene->materials[1] = GREY;
    scene->materialCount = 2;
    // Loads the real texture into entry 0. The entry added by hand below has the same name in
    // other letters but no texture.
    ASSERT_NE(Scene::GetTexture(scene.get(), "red.bmp"), nullptr);
    scene->textures[1] = new TextureItem{_strdup("RED.bmp"), nullptr};
    scene->textureCount = 2;

    // The material passed is entry 1 itself, but the search compares contents from the start of
    // the table and stops at entry 0. An answer of 1 would mean it compared addresses or searched
    // backwards.
    const uint32_t id = Collect("red.bmp", &scene->materials[1]);
    EXPECT_EQ(scene->attributes[id].materialIndex, 0);
    EXPECT_EQ(scene->attributes[id].textureIndex, 0);
    EXPECT_EQ(scene->materialCount, 2u);
    EXPECT_EQ(scene->textureCount, 2u);
}

TEST_F(SceneTablesTest, ATextureThatFailedIsTriedAgainAndLoadsOnceItIsThere)
{
    // A failed load stores nothing, which is what lets a later request try the file again.
    EXPECT_EQ(Scene::GetTexture(scene.get(), "late.bmp"), nullptr);
    EXPECT_EQ(scene->textureCount, 0u);
    const uint32_t untextured = Collect("late.bmp", &RED);
    EXPECT_EQ(scene->attributes[untextured].textureIndex, -1);

    ASSERT_TRUE(WriteBmpFile((folder.Path() / "late.bmp").string(), RgbImage(2, 2)));
    // Now that the file exists, the request gives the pair {0, 0}. The earlier pair {-1, 0} stays
    // as it was, so faces already numbered with it remain untextured.
    const uint32_t textured = Collect("LATE.bmp", &RED);
    EXPECT_NE(textured, untextured);
    EXPECT_EQ(scene->attributes[textured].textureIndex, 0);
    EXPECT_STREQ(scene->textures[0]->name, "LATE.bmp") << "the name as requested, not the joined path";
}

TEST_F(SceneTablesTest, CachedTexturesAreAnsweredWithoutTheFileSystem)
{
    IDirect3DTexture9* red = Scene::GetTexture(scene.get(), "red.bmp");
    ASSERT_NE(red, nullptr);
    // With the file gone, the same pointer can only come from the table, and it must be found
    // despite the other letter case.
    std::filesystem::remove(folder.Path() / "red.bmp");
    EXPECT_EQ(Scene::GetTexture(scene.get(), "Red.BMP"), red);

    // A world texture that did not load stays cached as nothing, even once the file exists.
    scene->textures[1] = new TextureItem{_strdup("blue.bmp"), nullptr};
    scene->textureCount = 2;
    EXPECT_EQ(Scene::GetTexture(scene.get(), "blue.bmp"), nullptr);
    EXPECT_EQ(scene->textureCount, 2u);

    // Null arguments are answered, not followed: GetTexture returns null, and CollectAttributeID
    // returns id 0.
    EXPECT_EQ(Scene::GetTexture(nullptr, "blue.bmp"), nullptr);
    EXPECT_EQ(Scene::GetTexture(scene.get(), nullptr), nullptr);
    EXPECT_EQ(Scene::CollectAttributeID(nullptr, "red.bmp", &RED, nullptr), 0u);
}

TEST_F(SceneTablesTest, AFullPairTableStoresNothingAndAnswersWithTheNearestPair)
{
    // The name alone makes this entry count as texture 0. Its null texture is enough because
    // nothing is drawn.
    scene->textures[0] = new TextureItem{_strdup("red.bmp"), nullptr};
    scene->textureCount = 1;
    scene->materials[0] = RED;
    scene->materials[1] = GREY;
    scene->materialCount = 2;
    // Filling the table with {-1, -1} leaves pairs 7 and 9 as the only ones with a texture or a
    // material, so each answer below can be traced to one rule.
    for (uint32_t i = 0; i < SCENE_MAX_ATTRIBUTES; ++i) {
        scene->attributes[i] = {-1, -1};
    }
    scene->attributes[7] = {0, 1};
    scene->attributes[9] = {-1, 0};
    scene->attributeCount = SCENE_MAX_ATTRIBUTES;

    // The exact pair wins, then the first with the same texture, then the first with the same
    // material, then id 0. "RED.BMP" with RED asks for {0, 0}: pair 7 shares the texture and pair
    // 9 the material, so 7 is the answer. "blue.bmp" is not in the table and does not count as no
    // texture, or its answer with RED would be 0 instead of 9.
    struct {
        const char* texture;
        const D3DMATERIAL9* material;
        uint32_t id;
    } cases[] = {
        {"red.bmp", &GREY, 7},       // both sides: the pair itself
        {"RED.BMP", &RED, 7},        // the same texture
        {nullptr, &GREY, 0},         // the same (no) texture
        {"blue.bmp", &RED, 9},       // the same material
        {"blue.bmp", &RED_SHINY, 0}, // nothing alike
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Collect(c.texture, c.material), c.id) << (c.texture ? c.texture : "no texture");
    }
    EXPECT_EQ(scene->attributeCount, SCENE_MAX_ATTRIBUTES);
    // RED_SHINY was new, but a material is not stored either when its pair has no room.
    EXPECT_EQ(scene->materialCount, 2u);
    EXPECT_EQ(scene->textureCount, 1u) << "blue.bmp is not loaded for a pair that cannot be stored";
}

TEST_F(SceneTablesTest, AMaterialTheFullTableCannotTakeCountsAsNoMaterial)
{
    for (uint32_t i = 0; i < SCENE_MAX_MATERIALS; ++i) {
        // A different power for each entry makes them all distinct, and none equals GREY, whose
        // red is 0.5.
        scene->materials[i] = Material(1, float(i));
    }
    scene->materialCount = SCENE_MAX_MATERIALS;
    const uint32_t first = Collect("red.bmp", &GREY);
    EXPECT_EQ(scene->attributes[first].materialIndex, -1);
    EXPECT_EQ(scene->attributes[first].textureIndex, 0);
    const D3DMATERIAL9 other = Material(0.25f);
    // Neither material can be stored, so both requests become {0, -1} and share one pair.
    EXPECT_EQ(Collect("red.bmp", &other), first) << "another new material finds the same pair";
    // Entry 999 is found by its contents, so a full table turns away new materials only.
    const uint32_t stored = Collect("red.bmp", &scene->materials[999]);
    EXPECT_EQ(scene->attributes[stored].materialIndex, 999) << "materials already stored are still found";
    EXPECT_EQ(scene->materialCount, SCENE_MAX_MATERIALS);
}

TEST_F(SceneTablesTest, AFullTextureTableAndAnOverlongPathLoadNothing)
{
    // The x's and the four characters of ".bmp" bring folder and name to MAX_PATH - 1 = 259
    // characters, which leaves one for the terminating null. The name below that must load is one
    // character shorter, and the one that must fail is one longer.
    const std::string longName = std::string(MAX_PATH - std::strlen(scene->folder) - 5, 'x') + ".bmp";
    ASSERT_EQ(std::strlen(scene->folder) + longName.size(), size_t(MAX_PATH - 1));
    const std::string fitting = longName.substr(1);
    std::filesystem::copy_file(folder.Path() / "red.bmp", folder.Path() / fitting);
    EXPECT_NE(Scene::GetTexture(scene.get(), fitting.c_str()), nullptr) << "259 characters fit";
    EXPECT_EQ(Scene::GetTexture(scene.get(), (longName + "y").c_str()), nullptr);
    EXPECT_EQ(scene->textureCount, 1u);

    // Starts after the texture just loaded, so its entry is kept. The made-up names t1, t2 and so
    // on match no request below.
    for (uint32_t i = scene->textureCount; i < SCENE_MAX_TEXTURES; ++i) {
        scene->textures[i] = new TextureItem{_strdup(("t" + std::to_string(i)).c_str()), nullptr};
    }
    scene->textureCount = SCENE_MAX_TEXTURES;
    // The file exists and its name is not in the table, so null here comes from the table being
    // full.
    EXPECT_EQ(Scene::GetTexture(scene.get(), "red.bmp"), nullptr);
    // The pair is still made, only without its texture, so the faces keep their material.
    const uint32_t id = Collect("blue.bmp", &RED);
    EXPECT_EQ(scene->attributes[id].textureIndex, -1);
    EXPECT_EQ(scene->textureCount, SCENE_MAX_TEXTURES);
}

TEST_F(SceneTablesTest, ListsGrowByExactlyTheEntriesAskedFor)
{
    // Member pointers let the three lists go through the same checks, each with its own add method
    // and counter.
    struct List {
        const char* name;
        int32_t (Scene::*add)(int32_t);
        uint32_t Scene::*count;
    } lists[] = {{"meshes", &Scene::AddMeshes, &Scene::meshCount},
                 {"models", &Scene::AddHierarchyModels, &Scene::modelCount},
                 {"objects", &Scene::AddObjects, &Scene::objectCount}};
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        Scene& s = *scene;
        // The return value is the index of the first new entry, which is the old count. Adding 0
        // gives 0, adding 3 still gives 0, and adding 2 then gives 3 for a total of 5. A negative
        // count is refused with -1 and changes nothing.
        EXPECT_EQ((s.*list.add)(0), 0);
        EXPECT_EQ((s.*list.add)(3), 0);
        EXPECT_EQ((s.*list.add)(2), 3);
        EXPECT_EQ(s.*list.count, 5u);
        EXPECT_EQ((s.*list.add)(-1), -1);
        EXPECT_EQ(s.*list.count, 5u);
    }
    // New entries start as null, and the caller fills them in.
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(scene->meshes[i] == nullptr && scene->models[i] == nullptr && scene->objects[i] == nullptr);
    }
}

TEST_F(SceneTablesTest, TheSceneHoldsOneReferenceToTheDeviceItWasLastGiven)
{
    IDirect3DDevice9* second = nullptr;
    D3DPRESENT_PARAMETERS parameters = HeadlessPresentParameters(16, 16);
    ASSERT_EQ(CreateHeadlessDevice(d3d, parameters, &second), D3D_OK);
    // A null device is ignored and the Scene keeps the one it has. Only Release leaves it without
    // a device.
    scene->SetD3DDevice(nullptr);
    EXPECT_EQ(scene->device, device);
    scene->SetD3DDevice(second);
    EXPECT_EQ(scene->device, second);
    // Giving the same device again must not add a reference, or the count below would not reach 0.
    scene->SetD3DDevice(second);
    scene->Release();
    // The only reference left is the one the test got from CreateHeadlessDevice, so this call
    // destroys the device.
    EXPECT_EQ(second->Release(), 0u) << "the Scene gave back every reference it took";
    // AddRef followed by Release leaves the count unchanged and returns it. The 1 is the fixture's
    // own reference, so the Scene gave back its own when it changed devices.
    device->AddRef();
    EXPECT_EQ(device->Release(), 1u);
}

TEST_F(SceneTablesTest, ReleaseEmptiesEverythingButTheTextureFormat)
{
    // The baseline is taken with the Scene empty but the fixture's device alive, so whatever the
    // Scene creates after this must be gone again at the end.
    scene->Release();
    const unsigned liveWithoutScene = D3D9LiveObjectCount();
    scene->SetD3DDevice(device);
    EXPECT_FALSE(scene->LoadXFile((folder.Path() / "none.x").string().c_str()));
    ASSERT_NE(Scene::GetTexture(scene.get(), "red.bmp"), nullptr);
    Collect("red.bmp", &RED);
    const std::string model = folder.Write("car.x", WheeledModelText(WHEEL_FRAMES));
    ASSERT_TRUE(scene->LoadXFile(model.c_str()));
    // Makes sure the load really filled the wheel references, so that the null checks after
    // Release mean something.
    ASSERT_NE(scene->wheels[0].matrix, nullptr);
    // Set by hand so that the check for zero below has a value to clear.
    scene->maxLights = 8;

    scene->Release();
    EXPECT_EQ(scene->device, nullptr);
    EXPECT_EQ(scene->folder, nullptr);
    EXPECT_EQ(scene->objects, nullptr);
    EXPECT_EQ(scene->models, nullptr);
    EXPECT_EQ(scene->meshes, nullptr);
    for (uint32_t count : {scene->maxLights, scene->textureCount, scene->materialCount, scene->lightCount,
                           scene->objectCount, scene->meshCount, scene->modelCount, scene->attributeCount}) {
        EXPECT_EQ(count, 0u);
    }
    for (const FrameMatrixRef& wheel : scene->wheels) {
        EXPECT_EQ(wheel.matrix, nullptr);
    }
    // These two tables are arrays inside the Scene and are not freed, so their entries themselves
    // must be cleared.
    EXPECT_EQ(scene->textures[0], nullptr);
    EXPECT_EQ(scene->materials[0].Diffuse.r, 0.0f);
    // The texture format outlasts Release, so it need not be set again before the next load. The
    // default material must be white afterwards too, since Render uses it for pairs without a
    // material.
    EXPECT_EQ(scene->textureFormat, D3DFMT_X8R8G8B8);
    EXPECT_FLOAT_EQ(scene->defaultMaterial.Diffuse.g, 1.0f);
    EXPECT_EQ(D3D9LiveObjectCount(), liveWithoutScene) << "no texture, mesh or buffer of the Scene is left";
    // Releasing an empty Scene must find nothing to give back. TearDown does it once more.
    scene->Release();
}

} // namespace
} // namespace corvane::testing
