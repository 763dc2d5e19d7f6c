// The headless device fixture.
#include "tests/support/HeadlessDeviceTest.h"

#include "platform/d3d9/testing.h"
#include "tests/support/HeadlessDevice.h"

namespace corvane::testing {

// Counts live Direct3D objects before creating the interface and device, then expects both final
// releases to reach zero and the count to return to its starting value.
HeadlessDeviceTest::HeadlessDeviceTest(UINT width, UINT height, D3DFORMAT depthFormat)
    : backBufferWidth(width), backBufferHeight(height), depthStencilFormat(depthFormat)
{}

void HeadlessDeviceTest::SetUp()
{
    liveAtStart = D3D9LiveObjectCount();
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    const D3DPRESENT_PARAMETERS parameters =
        HeadlessPresentParameters(backBufferWidth, backBufferHeight, D3DFMT_X8R8G8B8, depthStencilFormat);
    ASSERT_EQ(CreateHeadlessDevice(d3d, parameters, &device), D3D_OK);
}

void HeadlessDeviceTest::TearDown()
{
    // GoogleTest runs TearDown even after a fatal assertion in SetUp, so either pointer may still
    // be null here.
    if (device != nullptr) {
        EXPECT_EQ(device->Release(), 0u);
    }
    if (d3d != nullptr) {
        EXPECT_EQ(d3d->Release(), 0u);
    }
    EXPECT_EQ(D3D9LiveObjectCount(), liveAtStart);
}

} // namespace corvane::testing
