// A fullscreen device on a window of the headless backend: lost while the window is
// minimised or unfocused, resettable once it is back.
#include "platform/win32.h"
#include "platform/win32/headless/headless_script.h"
#include "tests/platform/d3d9/device_fixture.h"

namespace corvane::testing {
namespace {

// Puts a Direct3D device on a window, injects focus and minimise changes through the headless
// backend, and checks the status codes that follow. SetUp makes the window and the Direct3D
// object, each test creates its own device with windowed or fullscreen parameters, and TearDown
// releases what was made. A fullscreen device goes from D3DERR_DEVICELOST while its window is away
// to D3DERR_DEVICENOTRESET once it is back, and needs a Reset to work again. The window procedure
// leaves every message to the default handling.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "CorvaneDeviceTest";
        // The class is not unregistered in TearDown, so a later test in the same process may find
        // the name taken. The result is not checked here; CreateWindowExA looks the class up by
        // name.
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "CorvaneDeviceTest", "Device", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override
    {
        // Stays null when a test stops before its device exists.
        if (device != nullptr) {
            device->Release();
        }
        d3d->Release();
        DestroyWindow(window);
    }

    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

TEST_F(WindowDeviceTest, WindowedBackBufferTakesTheClientSize)
{
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(0, 0);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    RECT client{};
    GetClientRect(window, &client);
    // CreateDevice replaces the zero sizes in pp with those it chose. They must match the client
    // area, not the 300 by 200 of the outer window.
    EXPECT_EQ(pp.BackBufferWidth, static_cast<UINT>(client.right));
    EXPECT_EQ(pp.BackBufferHeight, static_cast<UINT>(client.bottom));
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(WindowDeviceTest, FullscreenDeviceIsLostWhileMinimised)
{
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(640, 480);
    pp.Windowed = FALSE;
    pp.FullScreen_RefreshRateInHz = 60;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    // Focus is given first, so the loss that follows can only come from minimising.
    HeadlessInjectFocus(window, true);
    ASSERT_EQ(device->TestCooperativeLevel(), D3D_OK);

    HeadlessInjectMinimized(window, true);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // A Reset is refused while the window is still minimised; the same parameters succeed after it
    // is restored.
    EXPECT_EQ(device->Reset(&pp), D3DERR_DEVICELOST);

    HeadlessInjectMinimized(window, false);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(&pp), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(WindowDeviceTest, FullscreenDeviceIsLostWithoutFocus)
{
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(640, 480);
    pp.Windowed = FALSE;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    HeadlessInjectFocus(window, false);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    HeadlessInjectFocus(window, true);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

TEST_F(WindowDeviceTest, WindowedDeviceSurvivesMinimising)
{
    D3DPRESENT_PARAMETERS pp = HeadlessParameters(0, 0);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    HeadlessInjectMinimized(window, true);
    HeadlessInjectFocus(window, false);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

} // namespace
} // namespace corvane::testing
