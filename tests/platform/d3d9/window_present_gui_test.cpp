// A device on a GTK window under a real X display: what Present shows is what the device
// drew, as a screenshot of the screen sees it.
#include "platform/d3d9.h"
#include "platform/win32.h"
#include "platform/win32/native_surface.h"
#include "tests/support/GuiSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace corvane::testing {
namespace {

// Opens a native window, draws two flat colour bands through Direct3D 9 and reads pixels back from
// a picture of the whole screen, so the path from back buffer to display is checked. A test makes
// its window, creates a device on it and hands both to a shared helper that clears, presents,
// captures and compares. The window has to be shown and settled before that helper runs. Teardown
// releases the device first and destroys the window last.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of the test class, not yet shown.
HWND MakeTestWindow(int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PlainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CorvanePresentTest";
    // Each test comes through here in the same process, so the class gets registered again. The
    // result is not looked at: the tests go by whether the window handle is null.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "CorvanePresentTest", "Corvane Present Test", WS_OVERLAPPEDWINDOW, 30, 30, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Shows the window and waits until it is on screen with the focus.
void ShowAndSettle(HWND window)
{
    ShowWindow(window, SW_SHOW);
    NativeWindowSurface surface{};
    // Polls at most 200 times with 10 ms of message handling between, about two seconds in all.
    // Running out of tries is not reported; the code carries on to the pump below.
    for (int i = 0; i < 200 && !(GetNativeWindowSurface(window, &surface) && surface.x11Window != 0 && surface.shown &&
                                 surface.clientWidth > 0 && surface.focused);
         ++i) {
        PumpFor(std::chrono::milliseconds(10));
    }
    PumpFor(std::chrono::milliseconds(300));
}

HWND ShowTestWindow()
{
    HWND window = MakeTestWindow(320, 240);
    if (window != nullptr) {
        ShowAndSettle(window);
    }
    return window;
}

// Draws the top half blue-sky and the bottom half red, presents, and checks a screenshot.
void PresentAndCheck(HWND window, IDirect3DDevice9* device, UINT width, UINT height, const char* name)
{
    const D3DRECT bottom = {0, static_cast<LONG>(height / 2), static_cast<LONG>(width), static_cast<LONG>(height)};
    // Every frame is drawn anew because the discard swap effect leaves the back buffer's content
    // undefined after Present.
    for (int frame = 0; frame < 3; ++frame) {
        // The whole target is cleared before the bottom rectangle, or the red would be painted
        // over. 0x0079D3FF holds red 0x79, green 0xD3 and blue 0xFF, which is the 121 211 255
        // expected below.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x0079D3FF, 1.0f, 0);
        device->Clear(1, &bottom, D3DCLEAR_TARGET, 0x00FF0000, 1.0f, 0);
        // A failed ASSERT leaves this helper but not the test that called it, so the releases
        // there still run.
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        PumpFor(std::chrono::milliseconds(50));
    }
    const std::string shot = ArtifactPath(name);
    ASSERT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
    RECT client{};
    GetClientRect(window, &client);
    POINT sky = {client.right / 2, client.bottom / 4};
    POINT red = {client.right / 2, client.bottom * 3 / 4};
    ClientToScreen(window, &sky);
    ClientToScreen(window, &red);
    EXPECT_EQ(ScreenPixel(shot, sky.x, sky.y), "121 211 255");
    EXPECT_EQ(ScreenPixel(shot, red.x, red.y), "255 0 0");
}

// Zero sizes ask CreateDevice to use the window's client area, which Direct3D 9 allows in windowed
// mode only. The same goes for D3DFMT_UNKNOWN, so fullscreen names a real format.
D3DPRESENT_PARAMETERS Parameters(bool windowed, UINT width, UINT height)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = windowed ? D3DFMT_UNKNOWN : D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = windowed;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

TEST(WindowPresentTest, WindowedPresentShowsTheClientSizedBackBuffer)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    HWND window = ShowTestWindow();
    ASSERT_NE(window, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp = Parameters(true, 0, 0);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(pp.BackBufferWidth, static_cast<UINT>(client.right));
    EXPECT_EQ(pp.BackBufferHeight, static_cast<UINT>(client.bottom));
    PresentAndCheck(window, device, pp.BackBufferWidth, pp.BackBufferHeight, "d3d9_windowed.png");
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    PumpFor(std::chrono::milliseconds(20));
}

TEST(WindowPresentTest, FullscreenBackBufferIsScaledToTheWindow)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    HWND window = ShowTestWindow();
    ASSERT_NE(window, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // The back buffer splits at row 240, and the window was made 240 high with its frame. Copied
    // into that size without scaling, the picture would show sky alone and the red sample would
    // fail.
    D3DPRESENT_PARAMETERS pp = Parameters(false, 640, 480);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    PresentAndCheck(window, device, 640, 480, "d3d9_fullscreen_scaled.png");
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    PumpFor(std::chrono::milliseconds(20));
}

// The viewer makes its device before it shows its window, and windows change size: what is
// presented fills the window as it is on screen.
TEST(WindowPresentTest, PresentFillsAWindowShownAfterTheDeviceAndFollowsItsResize)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    HWND window = MakeTestWindow(480, 400);
    ASSERT_NE(window, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp = Parameters(true, 0, 0);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
    ShowAndSettle(window);
    PresentAndCheck(window, device, pp.BackBufferWidth, pp.BackBufferHeight, "d3d9_shown_after_device.png");
    // The device is not reset, so the back buffer keeps its old size and Present has to stretch it
    // to the new client area.
    SetWindowPos(window, nullptr, 30, 30, 700, 560, SWP_NOZORDER);
    PumpFor(std::chrono::milliseconds(300));
    PresentAndCheck(window, device, pp.BackBufferWidth, pp.BackBufferHeight, "d3d9_resized.png");
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    PumpFor(std::chrono::milliseconds(20));
}

} // namespace
} // namespace corvane::testing
