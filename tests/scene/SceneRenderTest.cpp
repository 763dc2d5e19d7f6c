// The calls Scene::Render and Scene::RenderSkyBox make, in order, on a recording device:
// the frame's lights, every object for every attribute pair, the sky box around the
// camera and the states it leaves, and a shared model drawn at each object's matrix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "camera/OrbitCamera.h"
#include "platform/win32.h"
#include "scene/HierarchyModel.h"
#include "scene/SceneEntityData.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace corvane::testing {
namespace {

// The device logs calls as text, so these strings must match it character for character. The state
// number comes from the D3D enum and the last figure is the value set, 1 for on and 0 for off.
const std::string NORMALIZE = "SetRenderState " + std::to_string(D3DRS_NORMALIZENORMALS) + " 1";
const std::string LIGHTING_OFF = "SetRenderState " + std::to_string(D3DRS_LIGHTING) + " 0";
const std::string LIGHTING_ON = "SetRenderState " + std::to_string(D3DRS_LIGHTING) + " 1";
const std::string ZWRITE_OFF = "SetRenderState " + std::to_string(D3DRS_ZWRITEENABLE) + " 0";
const std::string ZWRITE_ON = "SetRenderState " + std::to_string(D3DRS_ZWRITEENABLE) + " 1";
// Stage 0 is fixed in the text. For D3DSAMP_ADDRESSU (1) and D3DTADDRESS_CLAMP (3) the result is
// "SetSamplerState 0 1 3".
std::string Address(D3DSAMPLERSTATETYPE type, D3DTEXTUREADDRESS mode)
{
    return "SetSamplerState 0 " + std::to_string(type) + " " + std::to_string(mode);
}

// The empty braces zero the other colours and the power, so only the diffuse colour tells two of
// these materials apart.
D3DMATERIAL9 Diffuse(float r, float g, float b)
{
    D3DMATERIAL9 material{};
    material.Diffuse = {r, g, b, 1};
    return material;
}

class SceneRenderTest : public ::testing::Test {
protected:
    // The Scene takes a device reference here, which the count in TearDown expects back.
    void SetUp() override { scene->SetD3DDevice(&device); }
    void TearDown() override
    {
        // Release has to come before the count is read. Some tests have already released the Scene
        // by then, so a second Release must not give back another reference.
        scene->Release();
        EXPECT_EQ(device.references, 1u) << "the Scene gave back its device reference";
    }

    // A world mesh of one triangle per id in faceIds, placed by a new object at placement.
    Mesh* PlaceMesh(const std::vector<uint32_t>& faceIds, const D3DXMATRIX& placement)
    {
        Mesh* mesh = new Mesh();
        // These flags add up to 0x002 + 0x010 + 0x100 = 0x112, the value in the expected "SetFVF
        // 0x112" lines.
        mesh->SetDataFormat(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 2);
        for (uint32_t id : faceIds) {
            // Read before the corners are added, so the face points at its own three vertices: the
            // second triangle starts at 3 and uses 3, 4 and 5.
            const uint16_t base = uint16_t(mesh->GetNumVertices());
            const WorldVertex corners[3] = {
                {0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 1, 0}};
            const uint16_t face[3] = {base, uint16_t(base + 1), uint16_t(base + 2)};
            EXPECT_GE(mesh->AddVertices(3, corners), 0);
            // The id given to the face is an index into scene->attributes. Render draws the face
            // only while it handles the pair with that index.
            EXPECT_GE(mesh->AddFaces(1, face, id), 0);
        }
        EXPECT_EQ(mesh->BuildMesh(D3DXMESH_MANAGED, &device, true), S_OK);
        // AddMeshes returns the index of a new null entry, which has to be filled before the Scene
        // is rendered. AddObjects below works the same way.
        const int32_t meshSlot = scene->AddMeshes(1);
        scene->meshes[meshSlot] = mesh;
        SceneObject* object = new SceneObject(mesh);
        object->worldMatrix = placement;
        const int32_t objectSlot = scene->AddObjects(1);
        scene->objects[objectSlot] = object;
        return mesh;
    }

    void AddTexture(const char* name, CountedTexture* texture)
    {
        // The entry takes over the texture's reference, as the count of 0 after Release shows. The
        // name is a heap copy because the caller passes a literal.
        scene->textures[scene->textureCount++] = new TextureItem{_strdup(name), texture};
        // Registers the name the log prints for this texture, as in "SetTexture 0 grass.png".
        device.Name(texture, name);
    }

    SceneRecordingDevice device;
    CountedTexture grass;
    // Declared after the device and the texture, so it is destroyed before them and its pointers
    // to them stay valid.
    std::unique_ptr<Scene> scene = NewScene();
};

TEST_F(SceneRenderTest, DrawsEveryObjectForEveryPairWithTheFramesLightsEnabled)
{
    AddTexture("grass.png", &grass);
    scene->materials[0] = Diffuse(0.5f, 0, 0);
    scene->materials[1] = Diffuse(0, 0.25f, 0);
    scene->materialCount = 2;
    // A pair is the texture index, then the material index, with -1 for none. {-1, -1} therefore
    // draws with no texture and the white default material, and {-1, 1} with no texture and
    // materials[1].
    scene->attributes[0] = {-1, -1};
    scene->attributes[1] = {0, 0};
    scene->attributes[2] = {-1, 1};
    scene->attributeCount = 3;
    scene->lightCount = 2;
    // Two objects times three pairs give six SetMaterial and SetTexture steps but three draws,
    // because a mesh without faces of an id still has that pair's states set.
    PlaceMesh({0, 2}, Translation(1, 0, 0));
    PlaceMesh({1}, Translation(0, 2, 0));

    OrbitCamera camera(nullptr);
    scene->Render(&camera);
    const std::vector<std::string> expected = {
        NORMALIZE, "SetLight 0", "LightEnable 0 1", "SetLight 1", "LightEnable 1 1",
        // first object: its ids 0 and 2 draw, id 1 draws nothing
        "SetTransform WORLD", "SetFVF 0x112", "SetMaterial 1 1 1 1", "SetTexture 0 null", "Draw",
        "SetMaterial 0.5 0 0 1", "SetTexture 0 grass.png", "SetMaterial 0 0.25 0 1", "SetTexture 0 null", "Draw",
        // second object: only id 1
        "SetTransform WORLD", "SetFVF 0x112", "SetMaterial 1 1 1 1", "SetTexture 0 null", "SetMaterial 0.5 0 0 1",
        "SetTexture 0 grass.png", "Draw", "SetMaterial 0 0.25 0 1", "SetTexture 0 null", "LightEnable 0 0",
        "LightEnable 1 0"};
    EXPECT_EQ(device.log, expected);
    // The log line for SetTransform holds no matrix, so the world matrix in force at each draw is
    // checked here.
    ASSERT_EQ(device.worldAtDraw.size(), 3u);
    ExpectMatrixNear(device.worldAtDraw[0], Translation(1, 0, 0));
    ExpectMatrixNear(device.worldAtDraw[1], Translation(1, 0, 0));
    ExpectMatrixNear(device.worldAtDraw[2], Translation(0, 2, 0));
    // The default material: white diffuse and nothing else.
    device.log.clear();
    // With the pair {-1, -1} alone, the last material set is the default one. With all three pairs
    // it would be materials[1].
    scene->attributeCount = 1;
    scene->Render(&camera);
    EXPECT_EQ(std::memcmp(&device.lastMaterial, &scene->defaultMaterial, sizeof(D3DMATERIAL9)), 0);
    EXPECT_EQ(device.lastMaterial.Ambient.r + device.lastMaterial.Specular.r + device.lastMaterial.Emissive.r +
                  device.lastMaterial.Power,
              0.0f);
    // Released before TearDown so that the texture's count can be read while the fixture still
    // exists.
    scene->Release();
    EXPECT_EQ(grass.references, 0u) << "the texture table gave back its reference";
}

TEST_F(SceneRenderTest, SetsEachLightOfTheTableAndNoneWithoutLights)
{
    // Three different types, so finding the spot light at index 1 shows that the lights are set in
    // table order.
    scene->lights[0].Type = D3DLIGHT_POINT;
    scene->lights[1].Type = D3DLIGHT_SPOT;
    scene->lights[2].Type = D3DLIGHT_DIRECTIONAL;
    scene->lightCount = 3;
    OrbitCamera camera(nullptr);
    scene->Render(&camera);
    ASSERT_EQ(device.lightsSet.size(), 3u);
    EXPECT_EQ(device.lightsSet[1].Type, D3DLIGHT_SPOT);
    // The lights are switched off again at the end of the frame, and the highest index comes last.
    EXPECT_EQ(device.log.back(), "LightEnable 2 0");

    device.log.clear();
    scene->lightCount = 0;
    scene->Render(&camera);
    EXPECT_EQ(device.log, std::vector<std::string>{NORMALIZE});
}

TEST_F(SceneRenderTest, SkyBoxSurroundsTheRaisedCameraWithoutLightingDepthWritesOrWrapping)
{
    // No images are named, so the six sides are drawn with a null texture. Two triangles a side
    // make the 12 faces checked below.
    SkyBoxData sky{};
    ASSERT_TRUE(scene->ProcessSkyBox(sky));
    ASSERT_EQ(scene->skyBox.GetNumFaces(), 12u);
    OrbitCamera camera(nullptr);
    camera.position = D3DXVECTOR3(1, 2, 3);
    scene->Render(&camera);

    std::vector<std::string> expected = {NORMALIZE,
                                         "SetTransform WORLD",
                                         LIGHTING_OFF,
                                         ZWRITE_OFF,
                                         Address(D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP),
                                         Address(D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP)};
    // Each side is a draw of its own, because each can have its own image.
    for (int face = 0; face < 6; ++face) {
        expected.insert(expected.end(), {"SetFVF 0x112", "SetMaterial 1 1 1 1", "SetTexture 0 null", "Draw"});
    }
    // The states changed for the sky are put back, or whatever is drawn next would be unlit,
    // clamped and missing from the depth buffer. The last SetTransform restores the identity
    // matrix, checked below.
    expected.insert(expected.end(),
                    {Address(D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP), Address(D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP),
                     LIGHTING_ON, ZWRITE_ON, "SetTransform WORLD"});
    EXPECT_EQ(device.log, expected);
    ASSERT_EQ(device.worldAtDraw.size(), 6u);
    // The box follows the camera at (1, 2, 3) but sits 1.3 higher, so y is 2 + 1.3 = 3.3. Index 5
    // is the last side drawn.
    ExpectMatrixNear(device.worldAtDraw[5], Translation(1, 3.3f, 3));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(device.world, identity);
    EXPECT_FLOAT_EQ(device.lastMaterial.Ambient.g, 1.0f) << "the sky is lit by nothing but shows its images";

    // Without a camera there is nothing to centre the sky box on.
    device.log.clear();
    scene->Render(nullptr);
    EXPECT_EQ(device.log, std::vector<std::string>{NORMALIZE});
}

TEST_F(SceneRenderTest, WithoutSkyBoxOrDeviceNoSkyStateIsTouched)
{
    OrbitCamera camera(nullptr);
    scene->Render(&camera);
    EXPECT_EQ(device.log, std::vector<std::string>{NORMALIZE});

    // Release drops the device, after which Render must make no call at all, not even the one for
    // normals.
    scene->Release();
    device.log.clear();
    scene->Render(&camera);
    EXPECT_TRUE(device.log.empty());
}

TEST_F(SceneRenderTest, SharedModelIsDrawnAtEachObjectsMatrix)
{
    ScratchFolder folder;
    // TranslatedFrameHead leaves the frame open so that the quad lies inside it, and the "}"
    // closes it. The frame moves its contents up by 5.
    const std::string path = folder.Write("model.x", "xof 0303txt 0032\n" + TranslatedFrameHead("Root", 0, 5, 0) +
                                                         QuadMeshText("Quad", "0;0;1;1") + "}\n");
    ASSERT_TRUE(scene->LoadXFile(path.c_str()));
    ASSERT_EQ(scene->modelCount, 1u);
    // Both objects point to the one model. LoadXFile has already made the first of them, which is
    // why objects[0] can be placed below.
    SceneObject* second = new SceneObject(scene->models[0]);
    second->worldMatrix = Translation(10, 0, 0);
    const int32_t slot = scene->AddObjects(1);
    scene->objects[slot] = second;
    scene->objects[0]->worldMatrix = Translation(-10, 0, 0);

    OrbitCamera camera(nullptr);
    scene->Render(&camera);
    ASSERT_EQ(device.worldAtDraw.size(), 2u);
    // The frame's own translation comes first, then the object's placement.
    ExpectMatrixNear(device.worldAtDraw[0], Translation(-10, 5, 0));
    // The two translations add up: (0, 5, 0) and (10, 0, 0) give (10, 5, 0). A matrix left over
    // from the first object would show here.
    ExpectMatrixNear(device.worldAtDraw[1], Translation(10, 5, 0));
}

} // namespace
} // namespace corvane::testing
