// The program's own files loaded through the Scene and drawn on the real device from
// fixed cameras, with the render states the viewer sets: the car, the showroom and the
// terrain. Each image is kept under artifacts/scene/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "camera/OrbitCamera.h"
#include "platform/d3d9/testing.h"
#include "scene/HierarchyModel.h"
#include "scene/SceneObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/BackBufferImage.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/ViewerRenderStates.h"

namespace corvane::testing {
namespace {

// Loads car.x, two .zol worlds and a folder of shared models through a Scene, draws them and
// judges the back buffer by counting pixels that pass loose colour tests in chosen regions. Render
// draws one frame and keeps its view and projection in the fixture. Project and Around use these
// to find where a world point lands, so they answer only for the frame rendered last. The steering
// values are static in Scene and shared between tests, which is why the fixture sets them before a
// test and again after it.
const std::string DATA = std::string(CORVANE_SOURCE_DIR) + "/Data/";
// Side of the square back buffer. Regions with fixed numbers, such as 150 to 250 for the middle,
// assume 400.
constexpr UINT SIZE = 400;
constexpr D3DCOLOR BACKGROUND = 0x00FF00FF; // magenta: nothing of the scenes is this colour

// Pixels are 0x00RRGGBB. Red keeps whatever lies above bit 15, so the top byte has to be 0.
int Red(uint32_t p) { return int(p >> 16); }
int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return int(p & 0xFF); }
// The weights 2, 5 and 1 add up to 8, so the result stays within 0 to 255. The magenta background
// gives (2 * 255 + 255) / 8 = 95.
int Luminance(uint32_t p) { return (2 * Red(p) + 5 * Green(p) + Blue(p)) / 8; }

// These tests compare channels with a margin instead of asking for one colour, so shaded and
// filtered pixels still pass. The background passes none of the five, as its red equals its blue
// and its green is 0. They do not exclude each other: (255, 150, 0) is both paint and banner
// yellow.
bool IsPaint(uint32_t p) { return Red(p) > Green(p) + 60 && Red(p) > Blue(p) + 60; }
bool IsBannerYellow(uint32_t p) { return Red(p) > 150 && Green(p) > 100 && Blue(p) < Green(p) - 60; }
bool IsSky(uint32_t p) { return Blue(p) > Red(p) + 50 && Blue(p) > Green(p) + 20; }
bool IsGrass(uint32_t p) { return Green(p) > Red(p) + 30 && Green(p) > Blue(p) + 30; }
bool IsDirt(uint32_t p) { return Red(p) > Blue(p) + 25 && Green(p) > Blue(p) + 10 && Red(p) > Green(p); }

struct Region {
    uint32_t left, top, right, bottom; // right and bottom excluded
};
constexpr Region WHOLE = {0, 0, SIZE, SIZE};

// Counts the pixels of the region that pass the test. An empty region, which Around returns for a
// point far outside the picture, gives 0.
template <typename Test>
int Count(const BackBufferImage& image, Test&& test, Region region = WHOLE)
{
    int count = 0;
    for (uint32_t y = region.top; y < region.bottom; ++y) {
        for (uint32_t x = region.left; x < region.right; ++x) {
            count += test(image.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Neighbouring pixels whose luminance differs by more than 24: texture detail.
int Edges(const BackBufferImage& image, Region region)
{
    int edges = 0;
    for (uint32_t y = region.top; y < region.bottom; ++y) {
        // Starts one column in, so that x - 1 stays inside the region and cannot wrap below 0.
        // Only neighbours in the same row are compared.
        for (uint32_t x = region.left + 1; x < region.right; ++x) {
            edges += std::abs(Luminance(image.At(x, y)) - Luminance(image.At(x - 1, y))) > 24 ? 1 : 0;
        }
    }
    return edges;
}

// The region must not be empty, as the sum is divided by its area.
double MeanLuminance(const BackBufferImage& image, Region region)
{
    double sum = 0;
    for (uint32_t y = region.top; y < region.bottom; ++y) {
        for (uint32_t x = region.left; x < region.right; ++x) {
            sum += Luminance(image.At(x, y));
        }
    }
    return sum / (double(region.right - region.left) * (region.bottom - region.top));
}

class SceneDataRenderTest : public HeadlessDeviceTest {
protected:
    SceneDataRenderTest() : HeadlessDeviceTest(SIZE, SIZE, D3DFMT_D24S8) {}

    void SetUp() override
    {
        HeadlessDeviceTest::SetUp();
        // Static values outlast the scene and the fixture, so TearDown gives them 0 and 1000 again
        // for the tests that follow in the same process.
        Scene::steeringAngle = 45; // where the start-up swing leaves the front wheels
        Scene::steeringRate = 0;
        scene->SetD3DDevice(device);
        // The viewer's first choice of texture format.
        scene->SetTextureFormat(D3DFMT_DXT3);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed, possibly without a device. Unbinding the texture
        // drops the reference the device holds to it.
        if (device != nullptr) {
            device->SetTexture(0, nullptr);
        }
        scene->Release();
        Scene::steeringAngle = 0;
        Scene::steeringRate = 1000;
        HeadlessDeviceTest::TearDown();
    }

    // One frame seen from eye toward at, as the viewer draws it (its fixed render states,
    // linear filters, 70 degrees of field of view).
    BackBufferImage Render(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const std::string& artifact,
                           float nearPlane = 1.01f, float farPlane = 10000)
    {
        const D3DXVECTOR3 up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 70 * 0.017453292f, 1, nearPlane, farPlane);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        SetViewerRenderStates(device);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        // The clear colour marks what no triangle covered, which is what NotBackground looks for.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), D3D_OK);
        OrbitCamera camera(nullptr);
        // Render gets the eye through the camera as well as in the view matrix, so both must come
        // from the same point.
        camera.position = eye;
        scene->Render(&camera);
        EXPECT_EQ(device->EndScene(), D3D_OK);
        BackBufferImage image = ReadBackBuffer(device);
        EXPECT_EQ(image.pixels.size(), size_t(SIZE) * SIZE);
        // An empty name means that no picture is kept.
        if (!artifact.empty()) {
            const std::string path = std::string(CORVANE_SCENE_ARTIFACT_DIR) + "/" + artifact;
            EXPECT_TRUE(WritePngArtifact(image, path));
        }
        return image;
    }

    // The pixel a world point lands on in the last Render's view.
    D3DXVECTOR3 Project(const D3DXVECTOR3& point) const
    {
        // TransformCoord divides by w, which leaves x and y from -1 to 1 inside the view. They
        // become pixels with y turned over: (0, 0) lands on (200, 200) and y = 1 on row 0. The
        // point must lie in front of the camera, since a negative w would mirror it.
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
        D3DXVECTOR3 ndc;
        D3DXVec3TransformCoord(&ndc, &point, &viewProjection);
        return D3DXVECTOR3((ndc.x + 1) * 0.5f * SIZE, (1 - ndc.y) * 0.5f * SIZE, ndc.z);
    }
    // A square of twice half a side around the projected point, cut to the picture. The clamp
    // comes before the conversion because a negative float has no defined unsigned value. For
    // pixel (10, 390) and half 20 the result is left 0, top 370, right 30, bottom 400.
    Region Around(const D3DXVECTOR3& point, float half) const
    {
        const D3DXVECTOR3 p = Project(point);
        auto clamp = [](float v) { return uint32_t(std::clamp(v, 0.0f, float(SIZE))); };
        return {clamp(p.x - half), clamp(p.y - half), clamp(p.x + half), clamp(p.y + half)};
    }

    bool LoadWorld(const char* name) { return scene->LoadWorldFile((DATA + name).c_str(), 8); }

    std::unique_ptr<Scene> scene = NewScene();
    // Without meaning until the first Render fills them.
    D3DXMATRIX view, projection;
};

bool NotBackground(uint32_t p) { return p != (BACKGROUND & 0xFFFFFF); }

// The eye is 40 units from the origin: its height 28.2843 is 40 * sin(45), and the same length
// lies in the ground plane, split by 10 degrees into 4.9115 in x and 27.8546 in z.
TEST_F(SceneDataRenderTest, TheCarLoadsWithItsWheelsAndShowsRedInTheMiddleOfTheStartUpView)
{
    ASSERT_TRUE(scene->LoadXFile((DATA + "car.x").c_str()));
    EXPECT_EQ(scene->modelCount, 1u);
    EXPECT_EQ(scene->objectCount, 1u);
    EXPECT_EQ(scene->textureCount, 3u) << "paint, lights and wheel images";
    EXPECT_EQ(scene->lightCount, 4u);
    for (uint32_t i = 0; i < SCENE_WHEEL_COUNT; ++i) {
        EXPECT_NE(scene->wheels[i].matrix, nullptr) << SCENE_WHEEL_NAMES[i];
    }
    scene->AnimateWheels(TimerWithElapsed(0.1f));

    // The start-up camera: orbiting at 40 units, turned 45 degrees and tilted 10.
    const BackBufferImage image = Render({4.9115f, 28.2843f, -27.8546f}, {0, 0, 0}, "car_startup.png");
    const int covered = Count(image, NotBackground);
    // 400 * 400 / 40 = 4000 pixels, so that the share of paint is taken from a car of reasonable
    // size.
    EXPECT_GT(covered, int(SIZE * SIZE / 40));
    EXPECT_GT(Count(image, IsPaint), covered / 3) << "the paint texture under the lights makes the car red";
    EXPECT_EQ(Count(image, NotBackground, {0, 0, SIZE, 20}) + Count(image, NotBackground, {0, SIZE - 20, SIZE, SIZE}),
              0)
        << "the whole car stays inside the view";
    EXPECT_GT(Count(image, NotBackground, {150, 150, 250, 250}), 100 * 100 / 2) << "in its middle";
}

TEST_F(SceneDataRenderTest, TheShowroomHoldsItsMeshesCarsLightsAndSkyBox)
{
    ASSERT_TRUE(LoadWorld("showroom.zol"));
    EXPECT_EQ(scene->meshCount, 3u);
    EXPECT_EQ(scene->modelCount, 1u) << "car.x and Car.x are one model";
    // The objects are the 3 meshes followed by the 2 cars, so the cars are objects 3 and 4. The
    // check has to stop the test, as both are read next.
    ASSERT_EQ(scene->objectCount, 5u);
    EXPECT_EQ(scene->objects[3]->model, scene->objects[4]->model);
    // _41 is the x of the translation: one shared model, two places.
    EXPECT_NE(scene->objects[3]->worldMatrix._41, scene->objects[4]->worldMatrix._41);
    EXPECT_EQ(scene->lightCount, 3u);
    // Six sides of two triangles each.
    EXPECT_EQ(scene->skyBox.GetNumFaces(), 12u);
    EXPECT_GE(scene->materialCount, 5u);
    EXPECT_EQ(scene->textureCount, 3u + 6u + 3u) << "room, sky and car images";
    for (uint32_t t = 0; t < scene->textureCount; ++t) {
        EXPECT_NE(scene->textures[t]->texture, nullptr) << scene->textures[t]->name;
    }
    EXPECT_NE(scene->wheels[0].matrix, nullptr);
}

TEST_F(SceneDataRenderTest, TheShowroomShowsBannerCarsTexturedFloorAndSkyAboveTheWalls)
{
    ASSERT_TRUE(LoadWorld("showroom.zol"));
    const D3DXVECTOR3 eye(0, 8, -38), at(0, 6, 20);
    const BackBufferImage hall = Render(eye, at, "showroom_hall.png");
    EXPECT_EQ(Count(hall, [](uint32_t p) { return !NotBackground(p); }), 0) << "the sky box surrounds the camera";

    // The box is 40 pixels wide and high, and a quarter of it, 400 pixels, must be yellow.
    EXPECT_GT(Count(hall, IsBannerYellow, Around({0, 10, 20}, 20)), 40 * 40 / 4) << "the banner faces the hall";
    // Both cars stand below the banner, one each side of the middle.
    const Region leftCar = Around({-11, 0, 2}, 30), rightCar = Around({11, 0, -2}, 30);
    EXPECT_GT(Count(hall, IsPaint, leftCar), 200);
    EXPECT_GT(Count(hall, IsPaint, rightCar), 200);

    // Above the far wall the open ceiling shows the sky; the wall itself covers it.
    const D3DXVECTOR3 wallTop = Project({0, 27.2f, 45});
    // The next lines subtract 4 from this row as an unsigned number. Near the top of the picture
    // that would wrap to a huge value or leave no rows to look at. The 4 rows on either side of
    // the edge are left out, as wall and sky may mix there.
    ASSERT_GT(wallTop.y, 10);
    EXPECT_GT(Count(hall, IsSky, {150, 0, 250, uint32_t(wallTop.y) - 4}), 0);
    EXPECT_EQ(Count(hall, IsSky, {150, uint32_t(wallTop.y) + 4, 250, uint32_t(wallTop.y) + 24}), 0)
        << "the sky box writes no depth and is covered by what is drawn after it";

    // The floor's tiles: much more detail than the same floor without its texture.
    const Region floor = {0, SIZE - 60, SIZE, SIZE};
    const int textured = Edges(hall, floor);
    // The texture pointer is taken out for one frame and put back without any change to its
    // reference count; were it not put back, Release could not free the texture. The name check
    // ensures that item 0 really is the floor.
    TextureItem* floorItem = scene->textures[0];
    ASSERT_STREQ(floorItem->name, "showroom_floor.png");
    IDirect3DTexture9* floorTexture = floorItem->texture;
    floorItem->texture = nullptr;
    const BackBufferImage plain = Render(eye, at, "showroom_hall_untextured_floor.png");
    floorItem->texture = floorTexture;
    // The added 50 keeps the comparison meaningful when the plain floor has hardly an edge: with
    // none, the textured one still needs more than 50.
    EXPECT_GT(textured, 4 * Edges(plain, floor) + 50);
}

TEST_F(SceneDataRenderTest, TheShowroomsBannerShowsFromBothSides)
{
    ASSERT_TRUE(LoadWorld("showroom.zol"));
    const BackBufferImage front = Render({0, 10, 5}, {0, 10, 20}, "showroom_banner_front.png");
    const BackBufferImage back = Render({0, 10, 35}, {0, 10, 20}, "showroom_banner_back.png");
    // Around works with the view of the back image, rendered last, yet fits the front one too:
    // both cameras look straight at this point from 15 units away, so it lands on (200, 200) in
    // each.
    EXPECT_GT(Count(front, IsBannerYellow, Around({0, 10, 20}, 40)), 40 * 40);
    EXPECT_GT(Count(back, IsBannerYellow, Around({0, 10, 20}, 40)), 40 * 40);
}

TEST_F(SceneDataRenderTest, TheShowroomsLightsShadeIt)
{
    ASSERT_TRUE(LoadWorld("showroom.zol"));
    const D3DXVECTOR3 eye(0, 8, -38), at(0, 6, 20);
    const BackBufferImage lit = Render(eye, at, "");
    const uint32_t lights = scene->lightCount;
    // With the count at 0 the scene has no light to use for the second frame. The count is put
    // back afterwards, so that the scene is released with the lights it loaded.
    scene->lightCount = 0;
    const BackBufferImage dark = Render(eye, at, "showroom_without_lights.png");
    scene->lightCount = lights;
    const Region below = {0, SIZE / 2, SIZE, SIZE};
    EXPECT_GT(MeanLuminance(lit, below), MeanLuminance(dark, below) + 40);
}

TEST_F(SceneDataRenderTest, LookingUpFromTheShowroomShowsTheSkysTopFace)
{
    ASSERT_TRUE(LoadWorld("showroom.zol"));
    // The 0.01 in z keeps the line of sight from being parallel to the up vector (0, 1, 0), for
    // which the view matrix has no sideways direction.
    const BackBufferImage up = Render({0, 5, 0}, {0, 100, 0.01f}, "showroom_sky_top.png");
    EXPECT_GT(Count(up, IsSky, {100, 100, 300, 300}), 200 * 200 * 9 / 10);
}

TEST_F(SceneDataRenderTest, TheTerrainShowsGrassDirtAndItsSixCarsUnderTheSky)
{
    ASSERT_TRUE(LoadWorld("terrain.zol"));
    EXPECT_EQ(scene->meshCount, 16u);
    EXPECT_EQ(scene->modelCount, 1u);
    // 16 terrain meshes and 6 cars. The cars come last, as objects 16 to 21, which the loop at the
    // end relies on.
    ASSERT_EQ(scene->objectCount, 22u);
    EXPECT_EQ(scene->lightCount, 1u);
    uint32_t faces = 0;
    for (uint32_t m = 0; m < scene->meshCount; ++m) {
        faces += scene->meshes[m]->GetNumFaces();
    }
    EXPECT_GE(faces, 50000u);

    const BackBufferImage image = Render({0, 70, -250}, {0, 25, -40}, "terrain_overview.png");
    EXPECT_EQ(Count(image, [](uint32_t p) { return !NotBackground(p); }), 0);
    EXPECT_GT(Count(image, IsSky, {0, 0, SIZE, 40}), SIZE * 40 / 2) << "sky above the hills of the sky box";
    EXPECT_GT(Count(image, IsGrass, {0, SIZE / 2, SIZE, SIZE}), 2000);
    EXPECT_GT(Count(image, IsDirt, {0, SIZE / 2, SIZE, SIZE}), 2000);
    // Each car is sought in a box of 24 by 24 pixels around a point 2 units above its origin. The
    // cars are small at this distance, so 4 pixels of paint are enough.
    for (uint32_t o = 16; o < 22; ++o) {
        const D3DXMATRIX& place = scene->objects[o]->worldMatrix;
        EXPECT_GT(Count(image, IsPaint, Around({place._41, place._42 + 2, place._43}, 12)), 3)
            << "car " << o - 16 << " at " << place._41 << ", " << place._43;
    }
}

// The frames of a loaded model, for finding where its vertices lie.
struct ModelAccess : HierarchyModel {
    // Naming root through the derived struct satisfies protected access, while the member pointer
    // still belongs to HierarchyModel and so applies to any model without a cast.
    static HierarchyFrame* Root(HierarchyModel* model) { return model->*(&ModelAccess::root); }
};

// Widens low and high by each vertex under the frame: siblings in the loop, children by recursion,
// and a null frame ends both. The caller starts with low above high, so without any vertex they
// stay that way round. CombinedMatrix must be up to date, as it carries the vertices into the
// world.
void GrowBounds(HierarchyFrame* frame, D3DXVECTOR3& low, D3DXVECTOR3& high)
{
    for (; frame != nullptr; frame = static_cast<HierarchyFrame*>(frame->pFrameSibling)) {
        for (D3DXMESHCONTAINER* item = frame->pMeshContainer; item != nullptr; item = item->pNextMeshContainer) {
            Mesh* mesh = static_cast<HierarchyMeshContainer*>(item)->pRenderMesh;
            // GetMesh hands out a reference, so each way out of this pass has to release the mesh,
            // also when the lock fails.
            ID3DXMesh* plain = mesh != nullptr ? mesh->GetMesh() : nullptr;
            void* data = nullptr;
            if (plain == nullptr || FAILED(plain->LockVertexBuffer(0, &data))) {
                if (plain != nullptr) {
                    plain->Release();
                }
                continue;
            }
            const uint32_t stride = plain->GetNumBytesPerVertex();
            for (uint32_t v = 0; v < plain->GetNumVertices(); ++v) {
                D3DXVECTOR3 p;
                // The position is the first 12 bytes of a vertex, whatever else the stride holds.
                std::memcpy(&p, static_cast<const uint8_t*>(data) + size_t(v) * stride, sizeof p);
                D3DXVec3TransformCoord(&p, &p, &frame->CombinedMatrix);
                low = D3DXVECTOR3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
                high = D3DXVECTOR3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            }
            plain->UnlockVertexBuffer();
            plain->Release();
        }
        GrowBounds(static_cast<HierarchyFrame*>(frame->pFrameFirstChild), low, high);
    }
}

TEST_F(SceneDataRenderTest, EveryFileOfTheSharedModelsLoadsAndShowsOrFailsCleanly)
{
    const std::filesystem::path shared = std::filesystem::path(CORVANE_SHARED_DIR) / "data" / "x";
    ASSERT_TRUE(std::filesystem::is_directory(shared)) << shared;
    const unsigned liveBefore = D3D9LiveObjectCount();
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shared)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(path);
        // Each file starts with an emptied scene, so that the counts and the bounds belong to it
        // alone.
        scene->Release();
        scene->SetD3DDevice(device);
        scene->SetTextureFormat(D3DFMT_DXT3);
        if (!scene->LoadXFile(path.c_str())) {
            // A file that does not load is accepted, provided that it leaves no object, model or
            // light.
            EXPECT_EQ(scene->objectCount + scene->modelCount + scene->lightCount, 0u);
            continue;
        }
        ++loaded;
        ASSERT_EQ(scene->modelCount, 1u);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // Brings the frames' combined matrices up to date for GrowBounds, with the model placed at
        // the origin.
        scene->models[0]->SetWorldMatrix(&identity, true);
        D3DXVECTOR3 low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        GrowBounds(ModelAccess::Root(scene->models[0]), low, high);
        ASSERT_LE(low.x, high.x) << "a model that loads has vertices";
        const D3DXVECTOR3 centre = (low + high) * 0.5f;
        const D3DXVECTOR3 half = (high - low) * 0.5f;
        // Half the diagonal of the box, the radius of a sphere that holds the whole model. The
        // lower bound keeps the distance, and with it the near and far planes, above 0 for a model
        // of a single point.
        const float radius = std::max(D3DXVec3Length(&half), 1e-3f);
        D3DXVECTOR3 direction(0.5f, 0.6f, -1);
        D3DXVec3Normalize(&direction, &direction);
        // At radius / sin(30) = 2 * radius the sphere fills 30 degrees to each side of the line of
        // sight, within the 35 the view shows. It reaches from 0.5 to 1.5 times the distance, well
        // between the planes at 0.01 and 4 times.
        const float distance = radius / std::sin(30 * 0.017453292f);
        const BackBufferImage image =
            Render(centre + direction * distance, centre, "xfile_" + name + ".png", distance * 0.01f, distance * 4);
        EXPECT_GT(Count(image, NotBackground), 200) << "something of the model shows";
        EXPECT_EQ(Count(image, NotBackground, {0, 0, SIZE, 4}) + Count(image, NotBackground, {0, SIZE - 4, SIZE, SIZE}),
                  0)
            << "and all of it inside the view";
    }
    // Guards against a run in which nearly all files fail to load and the checks above see almost
    // nothing.
    EXPECT_GE(loaded, 10);
    scene->Release();
    // The device still holds what it drew last, as it would for the viewer until shutdown.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    EXPECT_EQ(D3D9LiveObjectCount(), liveBefore) << "nothing of any load is left after Release";
}

} // namespace
} // namespace corvane::testing
