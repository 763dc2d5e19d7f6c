// Loads in which one allocation fails, for each allocation in turn. Every allocation the
// Scene and its hierarchy allocator make for themselves may fail (they ask for it with
// nothrow): the load then fails or goes on without what could not be had, and Release
// frees whatever was half built. Inside the attribute callback, which the platform's .x
// loader calls, any allocation may fail, also as an exception: none passes through the
// loader, and nothing is left behind. This program replaces operator new and delete
// (all of them, so that every block is taken with malloc and given back with free).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "platform/d3d9/testing.h"
#include "scene/HierarchyModel.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cargen/ImageFiles.h"

namespace {

// Allocations still allowed before one fails (nothrow ones, or all); negative: none fails.
long nothrowAllocationsLeft = -1;
long allocationsLeft = -1;
bool allocationFailed = false;

bool FailsNow(long& left)
{
    if (left < 0 || left-- > 0) {
        return false;
    }
    allocationFailed = true;
    return true;
}

void* Allocate(std::size_t size) { return std::malloc(size > 0 ? size : 1); }

} // namespace

void* operator new(std::size_t size)
{
    void* block = FailsNow(allocationsLeft) ? nullptr : Allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return FailsNow(nothrowAllocationsLeft) || FailsNow(allocationsLeft) ? nullptr : Allocate(size);
}

void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace corvane::testing {
namespace {

constexpr std::array<float, 16> IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class SceneAllocationFailureTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        HeadlessDeviceTest::SetUp();
        ASSERT_TRUE(WriteBmpFile((folder.Path() / "a.bmp").string(), RgbImage(4, 4)));
        ASSERT_TRUE(WriteBmpFile((folder.Path() / "b.bmp").string(), RgbImage(4, 4)));
        const std::string wheel = QuadMeshText("Tyre", "0.1;0.1;0.1;1", "b.bmp");
        model = folder.Write("model.x", "xof 0303txt 0032\n" + TranslatedFrameHead("Car", 0, 0, 0) +
                                            QuadMeshText("Body", "1;0;0;1", "a.bmp") +
                                            TranslatedFrameHead("Wheel_FL", 1, 0, 0) + wheel + "}\n}\n");
        WorldFileContent content;
        content.materials = {ZolMaterial()};
        ZolTexture texture;
        texture.name = "a.bmp";
        content.textures = {texture};
        content.meshes = {{FloorSurface(0, 0, 10, 0, 2), FloorSurface(-1, -1, 10, 1, 2, 0x8)},
                          {FloorSurface(0, -1, 4, 2, 2)}};
        content.entities = {{LightEntity(WorldLight(), IDENTITY), ""},
                            {SkyBoxEntity({"a.bmp", "b.bmp", "", "", "", ""}), "TANVO"},
                            {ReferenceEntity("model.x", IDENTITY), "TANVO"},
                            {ReferenceEntity("MODEL.X", IDENTITY), "TANVO"}};
        world = folder.Write("world.zol", WorldFileBytes(content));
        liveWithoutScene = D3D9LiveObjectCount();
    }

    void ExpectNothingLeft()
    {
        EXPECT_EQ(D3D9LiveObjectCount(), liveWithoutScene) << "no texture or buffer is left";
        // Meshes hold the device: its count shows one that was left behind.
        device->AddRef();
        EXPECT_EQ(device->Release(), 1u) << "no mesh is left";
    }

    // Runs load with the n-th allocation that `left` counts failing, for n = 0, 1, ... until
    // a load needs no more of them than it is given; that load must succeed.
    void FailEachAllocation(long& left, const std::function<bool(Scene&)>& load)
    {
        for (long n = 0; !HasFailure(); ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
            std::unique_ptr<Scene> scene = NewScene();
            scene->SetD3DDevice(device);
            scene->SetTextureFormat(D3DFMT_X8R8G8B8);
            allocationFailed = false;
            left = n;
            bool loaded = false;
            try {
                loaded = load(*scene);
            } catch (...) {
                ADD_FAILURE() << "an exception left the load";
            }
            left = -1;
            scene->Release();
            ExpectNothingLeft();
            if (!allocationFailed) {
                EXPECT_TRUE(loaded);
                EXPECT_GT(n, 5);
                return;
            }
        }
    }

    ScratchFolder folder;
    std::string model, world;
    unsigned liveWithoutScene = 0;
};

TEST_F(SceneAllocationFailureTest, XFileLoad)
{
    FailEachAllocation(nothrowAllocationsLeft, [this](Scene& scene) { return scene.LoadXFile(model.c_str()); });
}

TEST_F(SceneAllocationFailureTest, WorldFileLoad)
{
    FailEachAllocation(nothrowAllocationsLeft, [this](Scene& scene) { return scene.LoadWorldFile(world.c_str(), 8); });
}

// The Scene's attribute callback, with failures armed only while it runs.
uint32_t FailingCallback(void* context, const char* texture, const D3DMATERIAL9* material,
                         const D3DXEFFECTINSTANCE* effect)
{
    std::swap(allocationsLeft, *static_cast<long*>(static_cast<void**>(context)[1]));
    const uint32_t id = Scene::CollectAttributeID(static_cast<void**>(context)[0], texture, material, effect);
    std::swap(allocationsLeft, *static_cast<long*>(static_cast<void**>(context)[1]));
    return id;
}

TEST_F(SceneAllocationFailureTest, InsideTheAttributeCallbackOfTheXFileLoader)
{
    long callbackAllocationsLeft = -1;
    FailEachAllocation(callbackAllocationsLeft, [&](Scene& scene) {
        // Textures are found in the model's folder, which a load of a missing file there sets.
        EXPECT_FALSE(scene.LoadXFile((folder.Path() / "missing.x").string().c_str()));
        HierarchyModel loaded;
        void* context[2] = {&scene, &callbackAllocationsLeft};
        loaded.SetCallback(CALLBACK_ATTRIBUTEID, reinterpret_cast<void*>(&FailingCallback), context);
        const bool ok = SUCCEEDED(loaded.LoadFromFile(model.c_str(), D3DXMESH_MANAGED, device));
        EXPECT_TRUE(ok) << "a texture that cannot be had leaves its pair without it";
        EXPECT_EQ(scene.attributeCount, 2u);
        return ok;
    });
}

} // namespace
} // namespace corvane::testing
