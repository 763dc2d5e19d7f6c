// .x files through Scene::LoadXFile on a real device: the placed model, its materials in
// the Scene's numbering, textures found by name alone, the four lights of a model, and
// files that are not .x files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "scene/HierarchyModel.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cargen/ImageFiles.h"

namespace corvane::testing {
namespace {

// Writes small .x files and BMP images into a scratch folder, loads them through Scene::LoadXFile
// and checks the counts, tables and lights the Scene then holds. The fixture gives each test a new
// Scene bound to the device, and ModelText wraps the mesh text in one root frame whose closing
// brace it adds. An image has to be on disk before the model that names it is loaded. Failed loads
// are checked too: they set the folder but must leave objects, models and lights as they were.
std::string ModelText(const std::string& meshes)
{
    return "xof 0303txt 0032\n" + TranslatedFrameHead("Root", 0, 0, 0) + meshes + "}\n";
}

class SceneXFileTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        // The base runs first because the device and its setup come from there.
        HeadlessDeviceTest::SetUp();
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(D3DFMT_X8R8G8B8);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the Scene lets go of what it holds before the base class tears
        // down.
        scene->Release();
        HeadlessDeviceTest::TearDown();
    }
    // The name may include a subfolder, as in red/shared.bmp, so the parent folder is made before
    // the file is written. A failed write is reported with EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    std::string Image(const std::string& name, double red)
    {
        RgbImage image(2, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                image.Set(x, y, red, 0, 0);
            }
        }
        const std::string path = (folder.Path() / name).string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(WriteBmpFile(path, image));
        return path;
    }

    ScratchFolder folder;
    std::unique_ptr<Scene> scene = NewScene();
};

TEST_F(SceneXFileTest, AModelIsPlacedOnceWithItsMaterialsInTheScenesNumbering)
{
    // One lower-case file has to serve both PAINT.BMP and paint.bmp, so the lookup must not depend
    // on case. No image is written for missing.bmp.
    Image("paint.bmp", 1);
    const std::string path = folder.Write("car.x", ModelText(QuadMeshText("Body", "1;0;0;1", "PAINT.BMP") +
                                                             QuadMeshText("Glass", "0;0;1;1", "missing.bmp") +
                                                             QuadMeshText("Trim", "1;0;0;1", "paint.bmp")));
    ASSERT_TRUE(scene->LoadXFile(path.c_str()));
    ASSERT_EQ(scene->modelCount, 1u);
    ASSERT_EQ(scene->objectCount, 1u);
    EXPECT_EQ(scene->objects[0]->model, scene->models[0]);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(scene->objects[0]->worldMatrix, identity);
    EXPECT_EQ(std::string(scene->folder), folder.Path().string() + "/");
    ASSERT_EQ(scene->textureCount, 1u);
    // The texture keeps the spelling of the mesh that asked for it first.
    EXPECT_STREQ(scene->textures[0]->name, "PAINT.BMP");
    ASSERT_EQ(scene->attributeCount, 2u) << "Body and Trim share a pair; Glass has no texture";
    // Body makes pair 0 and Glass makes pair 1, which is texture -1 with material 1. Trim equals
    // Body in colour and texture, so it adds no third pair.
    EXPECT_EQ(scene->attributes[0].textureIndex, 0);
    EXPECT_EQ(scene->attributes[1].textureIndex, -1);
    EXPECT_EQ(scene->attributes[1].materialIndex, 1);
    EXPECT_FLOAT_EQ(scene->materials[1].Diffuse.b, 1);
}

TEST_F(SceneXFileTest, ATextureNameIsLookedUpByNameAloneWhateverFolderItCameFrom)
{
    // Two different images under one name: if the folder counted, the second load would add a
    // texture and with it a pair.
    Image("red/shared.bmp", 1);
    Image("blue/shared.bmp", 0);
    const std::string model = ModelText(QuadMeshText("Quad", "1;1;1;1", "shared.bmp"));
    ASSERT_TRUE(scene->LoadXFile(folder.Write("red/a.x", model).c_str()));
    ASSERT_TRUE(scene->LoadXFile(folder.Write("blue/b.x", model).c_str()));
    EXPECT_EQ(scene->modelCount, 2u);
    EXPECT_EQ(scene->textureCount, 1u);
    EXPECT_EQ(scene->attributeCount, 1u) << "the second model reuses the first one's pair";
}

TEST_F(SceneXFileTest, AModelGetsFourLightsOfItsOwnWhateverAFailedWorldLoadLeft)
{
    // A count of 6 plays the part of lights left behind; the load must replace it with 4, not add
    // to it.
    scene->lightCount = 6;
    const std::string path = folder.Write("car.x", ModelText(QuadMeshText("Body", "1;0;0;1")));
    ASSERT_TRUE(scene->LoadXFile(path.c_str()));
    ASSERT_EQ(scene->lightCount, 4u);
    ExpectDirectionalLights(*scene, {
                                        {{1.0f, 0.92f, 0.82f}, {1.0f, 0.92f, 0.82f}, {0.819f, -0.573f, 0}},
                                        {{0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}, {-0.819f, -0.573f, 0}},
                                        {{0.2f, 0.2f, 0.2f}, {0, 0, 0}, {0, 0.707107f, 0.707107f}},
                                        {{0.1f, 0.05f, 0.05f}, {0.6f, 0.6f, 0.6f}, {0, -0.707107f, 0.707107f}},
                                    });
}

TEST_F(SceneXFileTest, FilesThatAreNotModelsFailAndLeaveTheFolderSet)
{
    WorldFileContent world;
    world.meshes = {{FloorSurface(-1, -1, 10, 0)}};
    // All four paths lie in the scratch folder, the missing one included, so one expected folder
    // serves every case.
    const std::string cases[] = {folder.Write("level.zol", WorldFileBytes(world)),
                                 folder.Write("notes.x", "just some text\n"), folder.Write("empty.x", ""),
                                 (folder.Path() / "missing.x").string()};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        // Set again for each case, so that a change made by one load cannot carry over into the
        // next check.
        scene->lightCount = 2;
        EXPECT_FALSE(scene->LoadXFile(path.c_str()));
        EXPECT_EQ(std::string(scene->folder), folder.Path().string() + "/");
        // Both counts are unsigned, so the sum is 0 only when each of them is.
        EXPECT_EQ(scene->objectCount + scene->modelCount, 0u);
        EXPECT_EQ(scene->lightCount, 2u) << "the lights change only on success";
    }
    EXPECT_FALSE(scene->LoadXFile(nullptr));
    EXPECT_EQ(std::string(scene->folder), folder.Path().string() + "/");
}

TEST_F(SceneXFileTest, AMeshWithoutMaterialsIsDrawnInTheDefaultMaterial)
{
    const std::string bare = "Mesh Bare { 3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;; }\n";
    ASSERT_TRUE(scene->LoadXFile(folder.Write("bare.x", ModelText(bare)).c_str()));
    // The loader tags its faces 0: pair 0 is there for them, without texture or material.
    ASSERT_EQ(scene->attributeCount, 1u);
    EXPECT_EQ(scene->attributes[0].textureIndex, -1);
    EXPECT_EQ(scene->attributes[0].materialIndex, -1);
    // Loaded on top of the bare model, the quad gets pair 1 but material 0: the default pair takes
    // no place in the material table.
    ASSERT_TRUE(scene->LoadXFile(folder.Write("red.x", ModelText(QuadMeshText("Quad", "1;0;0;1"))).c_str()));
    EXPECT_EQ(scene->attributeCount, 2u);
    EXPECT_EQ(scene->attributes[1].materialIndex, 0);
    // A model with materials loaded first keeps its own numbering from id 0.
    scene->Release();
    // The device is handed over again after Release, as SetUp does for a new Scene, before red.x
    // is loaded from the file written above.
    scene->SetD3DDevice(device);
    ASSERT_TRUE(scene->LoadXFile(folder.Path().string().append("/red.x").c_str()));
    EXPECT_EQ(scene->attributeCount, 1u);
    EXPECT_EQ(scene->attributes[0].materialIndex, 0);
}

TEST_F(SceneXFileTest, AFaceMaterialBeyondTheMaterialListLoadsOrFailsCleanly)
{
    // The second face names material 7 in a list of one. Either answer from the loader is
    // accepted, but the object count must agree with it and at most one pair may exist.
    const std::string text =
        "Mesh Odd { 4; -1;0;-1;, -1;0;1;, 1;0;1;, 1;0;-1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
        "  MeshMaterialList { 1; 2; 0, 7; Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; } } }\n";
    const bool loaded = scene->LoadXFile(folder.Write("odd.x", ModelText(text)).c_str());
    EXPECT_EQ(scene->objectCount, loaded ? 1u : 0u);
    EXPECT_LE(scene->attributeCount, 1u);
}

} // namespace
} // namespace corvane::testing
