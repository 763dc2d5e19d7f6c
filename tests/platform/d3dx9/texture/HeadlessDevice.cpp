// The headless device of the D3DX loader tests.
#include "tests/platform/d3dx9/texture/HeadlessDevice.h"

#include "platform/d3d9/testing.h"

namespace d3dx_test {

// Creates a windowed 16x16 device with no window handle, and on teardown checks that both
// reference counts reach zero and that the live object count is back at the value taken before
// Direct3D was created.
void HeadlessDeviceTest::SetUp()
{
    liveAtStart = D3D9LiveObjectCount();
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 16;
    pp.BackBufferHeight = 16;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                &device),
              D3D_OK);
}

void HeadlessDeviceTest::TearDown()
{
    // The device holds a reference to its IDirect3D9, so d3d can reach 0 only after it.
    if (device != nullptr) {
        EXPECT_EQ(device->Release(), 0u);
    }
    if (d3d != nullptr) {
        EXPECT_EQ(d3d->Release(), 0u);
    }
    EXPECT_EQ(D3D9LiveObjectCount(), liveAtStart);
}

} // namespace d3dx_test
