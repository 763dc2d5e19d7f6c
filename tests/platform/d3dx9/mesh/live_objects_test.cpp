// D3DX buffers and meshes count among the platform's live objects, so the end-of-test
// check and the debug build's report at exit see one that is leaked.
#include "platform/d3d9/testing.h"
#include "platform/d3dx9.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvane::testing {
namespace {

TEST(LiveObjects, BuffersAndMeshesCountUntilTheirLastRelease)
{
    RecordingDevice device;
    const unsigned before = D3D9LiveObjectCount();
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(12, &buffer), S_OK);
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, D3DFVF_XYZ, &device, &mesh), S_OK);
    EXPECT_EQ(D3D9LiveObjectCount(), before + 2);

    const std::string report = D3D9LiveObjectReport();
    EXPECT_NE(report.find("ID3DXBuffer x1"), std::string::npos) << report;
    EXPECT_NE(report.find("ID3DXMesh x1"), std::string::npos) << report;

    buffer->AddRef();
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(D3D9LiveObjectCount(), before + 2);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(mesh->Release(), 0u);
    EXPECT_EQ(D3D9LiveObjectCount(), before);
    EXPECT_EQ(D3D9LiveObjectReport().find("ID3DX"), std::string::npos);
}

#ifndef NDEBUG
TEST(LiveObjectsDeathTest, DebugBuildReportsALeakedBufferAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Held by a static, so the leak checker of an asan build sees it reachable.
    static ID3DXBuffer* leaked = nullptr;
    EXPECT_EXIT(
        {
            D3DXCreateBuffer(4, &leaked);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "still alive: ID3DXBuffer x1 at exit");
}
#endif

} // namespace
} // namespace corvane::testing
