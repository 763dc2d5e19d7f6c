// Data/car.x through the frame-hierarchy loader, as the viewer loads it at start-up:
// every wheel frame the viewer binds by name is there, in any letter case, where the
// viewer expects it, and the meshes and their materials arrive.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <strings.h>

#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "tests/support/HeadlessDeviceTest.h"
#include "tests/support/PlainAllocator.h"

namespace corvane::testing {
namespace {

const std::string CAR = std::string(CORVANE_SOURCE_DIR) + "/Data/car.x";

const D3DXFRAME* Find(const D3DXFRAME* frame, const char* name)
{
    for (; frame; frame = frame->pFrameSibling) {
        if (frame->Name && strcasecmp(frame->Name, name) == 0) {
            return frame;
        }
        if (const D3DXFRAME* found = Find(frame->pFrameFirstChild, name)) {
            return found;
        }
    }
    return nullptr;
}

using CarHierarchyLoadTest = HeadlessDeviceTest;

TEST_F(CarHierarchyLoadTest, FindsAllSixWheelFramesInAnyLetterCase)
{
    PlainAllocator allocator;
    LPD3DXFRAME root = nullptr;
    ASSERT_EQ(D3DXLoadMeshHierarchyFromXA(CAR.c_str(), D3DXMESH_MANAGED, device, &allocator, nullptr, &root, nullptr),
              D3D_OK);
    ASSERT_NE(root, nullptr);
    for (const char* corner : {"FL", "FR", "BL", "BR"}) {
        SCOPED_TRACE(corner);
        std::string upper = std::string("WHEEL_") + corner;
        const D3DXFRAME* wheel = Find(root, upper.c_str());
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(wheel->pMeshContainer, nullptr);
        EXPECT_GT(wheel->pMeshContainer->MeshData.pMesh->GetNumFaces(), 300u);
        if (corner[0] == 'F') {
            std::string lower = std::string("wheel_pivot_") + (corner[1] == 'L' ? "fl" : "fr");
            const D3DXFRAME* pivot = Find(root, lower.c_str());
            ASSERT_NE(pivot, nullptr);
            EXPECT_EQ(pivot->pFrameFirstChild, wheel); // the pivot steers the wheel about the hub
            EXPECT_EQ(wheel->pFrameSibling, nullptr);
        }
    }
    EXPECT_EQ(allocator.textures, (std::set<std::string>{"carpaint.jpg", "carlights.bmp", "carwheel.png"}));
    EXPECT_EQ(D3DXFrameDestroy(root, &allocator), D3D_OK);
}

} // namespace
} // namespace corvane::testing
