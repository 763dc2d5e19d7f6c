// What the device draws, read back from the back buffer.
#include "tests/platform/d3d9/device_fixture.h"

namespace corvane::d3d9::test {
namespace {

using RenderTest = DeviceTest;

TEST_F(RenderTest, ClearColourReadsBack)
{
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x0079D3FF, 1.0f, 0), D3D_OK);
    const Rgb pixel = Pixel(5, 7);
    EXPECT_EQ(pixel.r, 0x79);
    EXPECT_EQ(pixel.g, 0xD3);
    EXPECT_EQ(pixel.b, 0xFF);
}

}  // namespace
}  // namespace corvane::d3d9::test
