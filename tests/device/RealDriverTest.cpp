// Device setup on the real Direct3D object (llvmpipe through EGL, headless windows): the survey
// the viewer makes, the start-up choices for 640 x 480, and a display made from them that
// draws through windowed and fullscreen resets, a resize and a lost device.
#include "app/AppDeviceInitializer.h"
#include "device/FormatNames.h"
#include "device/SettingsDialog.h"
#include "resources/Resources.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/BackBufferImage.h"
#include "tests/support/HeadlessDevice.h"

#include "platform/d3d9/testing.h"
#include "platform/win32/headless/headless_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace corvane::testing {
namespace {

// The order matters: FirstDepthFormat returns the first match, and the start-up test expects the
// initializer to pick that same format. Reordering this list can break that test without any
// change in the driver.
const D3DFORMAT kDepthFormats[] = {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1};
// The survey test counts the driver's answers over this list. A format that the survey tries but
// this list lacks would make the two counts differ.
const D3DFORMAT kBackBufferFormats[] = {D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,   D3DFMT_R5G6B5,
                                        D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R3G3B2,     D3DFMT_A8R3G3B2,
                                        D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10};

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Each test starts from a finished survey of the real driver. The fixture owns one reference to
// the device, taken through GetDevice, and one window. Tests store both in the members so that
// TearDown can let them go and check that no Direct3D object stays alive.
class RealDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramResources(&kProgramResources);
        HeadlessReset();
        // Taken before Direct3DCreate9, so the object created next must also be gone by the end.
        liveAtStart = D3D9LiveObjectCount();
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        initializer = std::make_unique<AppDeviceInitializer>();
        ASSERT_EQ(initializer->Enumerate(d3d), S_OK);
    }
    void TearDown() override
    {
        // The count at the end is right only if three holders let go first: the fixture's device
        // reference, the initializer with its own references, and the Direct3D object.
        if (device != nullptr) {
            device->Release();
        }
        initializer.reset();
        d3d->Release();
        if (window != nullptr) {
            DestroyWindow(window);
        }
        EXPECT_EQ(D3D9LiveObjectCount(), liveAtStart);
    }

    // Start-up as the viewer makes it: fullscreen for 640 x 480, then windowed.
    DeviceSettings StartUpSettings()
    {
        DeviceSettings settings{};
        // Only the size is asked for. Rate 0 and an unknown format leave the rest to the
        // initializer, and the start-up test expects the desktop's rate and format in their place.
        const D3DDISPLAYMODE wanted = {640, 480, 0, D3DFMT_UNKNOWN};
        EXPECT_TRUE(initializer->ChooseFullscreenSettings(settings, &wanted, false, false));
        // The windowed choice comes second, and the start-up test expects the settings to be
        // windowed after both calls.
        EXPECT_TRUE(initializer->ChooseWindowedSettings(settings, false, false));
        return settings;
    }

    // Works out the expected depth format by asking the driver directly, without the survey. A
    // format must be usable as a depth surface under the adapter format and also match the back
    // buffer; D3DFMT_UNKNOWN means that none is.
    D3DFORMAT FirstDepthFormat(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat)
    {
        for (D3DFORMAT format : kDepthFormats) {
            if (SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                                 D3DRTYPE_SURFACE, format)) &&
                SUCCEEDED(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, adapterFormat, backBufferFormat, format))) {
                return format;
            }
        }
        return D3DFMT_UNKNOWN;
    }

    // Clears the back buffer to `color` and reads the pixel in its middle.
    DWORD ClearAndRead(D3DCOLOR color)
    {
        // Clearing the depth buffer as well fails when the device has none, so this also checks
        // that the automatic depth surface is there.
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
        const BackBufferImage image = ReadBackBuffer(device);
        EXPECT_FALSE(image.pixels.empty());
        // An empty image has already been reported as a failure. Returning 0 avoids reading a
        // pixel that does not exist.
        return image.pixels.empty() ? 0 : image.At(image.width / 2, image.height / 2);
    }

    D3DSURFACE_DESC BackBufferDesc()
    {
        IDirect3DSurface9* backBuffer = nullptr;
        D3DSURFACE_DESC desc{};
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
            backBuffer->GetDesc(&desc);
            // GetBackBuffer adds a reference. It must be given back, because Reset fails while the
            // application still holds the back buffer.
            backBuffer->Release();
        }
        return desc;
    }

    IDirect3D9* d3d = nullptr;
    std::unique_ptr<AppDeviceInitializer> initializer;
    IDirect3DDevice9* device = nullptr;
    HWND window = nullptr;
    unsigned liveAtStart = 0;
};

// Asks the driver the survey's questions again and compares the answers. Equal counts show that
// nothing accepted was dropped, and the checks on the single entries show that what was kept is
// accepted.
TEST_F(RealDriverTest, SurveyHoldsWhatTheDriverAcceptsAndNothingElse)
{
    ASSERT_EQ(initializer->GetAdapterInfos().size(), d3d->GetAdapterCount());
    for (const AdapterInfo* adapter : initializer->GetAdapterInfos()) {
        const UINT ordinal = adapter->adapterOrdinal;
        EXPECT_GT(std::strlen(adapter->adapterIdentifier.Description), 0u);
        ASSERT_FALSE(adapter->displayModes.empty());
        for (const D3DDISPLAYMODE& mode : adapter->displayModes) {
            EXPECT_GE(mode.Width, 640u);
            EXPECT_GE(mode.Height, 480u);
            EXPECT_GE(mode.RefreshRate, 60u);
        }
        // Each device type that reports caps is there (HAL, and REF where EGL offers it).
        size_t typesWithCaps = 0;
        for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF}) {
            D3DCAPS9 caps{};
            // SUCCEEDED gives 0 or 1, so the sum counts the types that answer.
            typesWithCaps += SUCCEEDED(d3d->GetDeviceCaps(ordinal, type, &caps));
        }
        EXPECT_EQ(adapter->deviceInfos.size(), typesWithCaps);
        EXPECT_EQ(adapter->deviceInfos.at(0)->deviceType, D3DDEVTYPE_HAL);
        for (const DeviceInfo* info : adapter->deviceInfos) {
            size_t accepted = 0;
            for (D3DFORMAT adapterFormat : {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5}) {
                // An adapter format with no mode left in the survey counts for nothing, even if
                // the driver accepts it: without a kept mode the survey has no reason to try that
                // format.
                const bool kept = std::any_of(adapter->displayModes.begin(), adapter->displayModes.end(),
                                              [&](const D3DDISPLAYMODE& mode) { return mode.Format == adapterFormat; });
                for (D3DFORMAT backBuffer : kBackBufferFormats) {
                    for (BOOL windowed : {FALSE, TRUE}) {
                        accepted += kept && SUCCEEDED(d3d->CheckDeviceType(ordinal, info->deviceType, adapterFormat,
                                                                           backBuffer, windowed));
                    }
                }
            }
            // Three adapter formats, eleven back buffer formats and two window states make at most
            // 66 candidates for a device type.
            EXPECT_EQ(info->formatCombinations.size(), accepted) << DeviceTypeText(info->deviceType);
            for (const FormatCombination* combination : info->formatCombinations) {
                const std::string name = DeviceTypeText(info->deviceType) + " " +
                                         FormatText(combination->adapterFormat) + "/" +
                                         FormatText(combination->backBufferFormat);
                for (D3DFORMAT depth : combination->depthStencilFormats) {
                    EXPECT_EQ(d3d->CheckDepthStencilMatch(ordinal, info->deviceType, combination->adapterFormat,
                                                          combination->backBufferFormat, depth),
                              D3D_OK)
                        << name;
                }
                EXPECT_FALSE(combination->depthStencilFormats.empty()) << name;
                for (size_t i = 0; i < combination->multiSampleTypes.size(); ++i) {
                    // The driver reports the number of quality levels, and the survey stores that
                    // number. Usable quality values therefore run from 0 to one less.
                    DWORD levels = 0;
                    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(ordinal, info->deviceType, combination->backBufferFormat,
                                                              combination->windowed, combination->multiSampleTypes[i],
                                                              &levels),
                              D3D_OK);
                    EXPECT_EQ(combination->multiSampleQualities.at(i), levels) << name;
                }
                EXPECT_EQ(combination->multiSampleTypes.front(), D3DMULTISAMPLE_NONE) << name;
                // The viewer's initializer keeps mixed processing out of its survey, although a
                // device can still be created with it, as the last test shows.
                EXPECT_EQ(std::count(combination->vertexProcessingTypes.begin(),
                                     combination->vertexProcessingTypes.end(), MIXED_VP),
                          0);
                // A windowed device can use only DEFAULT, ONE and IMMEDIATE; TWO, THREE and FOUR
                // need fullscreen, which makes six.
                EXPECT_EQ(combination->presentIntervals.size(), combination->windowed ? 3u : 6u) << name;
            }
        }
    }
}

TEST_F(RealDriverTest, StartUpChoosesTheDesktopFormatOnTheHalDevice)
{
    const DeviceSettings settings = StartUpSettings();
    EXPECT_TRUE(settings.windowed);
    D3DDISPLAYMODE desktop{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    // The desktop format serves as adapter format and as back buffer format, as in the expected
    // texts below.
    const D3DFORMAT depth = FirstDepthFormat(desktop.Format, desktop.Format);
    ASSERT_NE(depth, D3DFMT_UNKNOWN);
    // Both blocks must end alike: same depth format, no multisampling, pure hardware processing
    // and immediate presentation.
    const std::string tail = " ds " + FormatText(depth) + " ms NONE q0 vp PURE_HARDWARE_VP pi IMMEDIATE";
    const std::string format = FormatText(desktop.Format);
    EXPECT_EQ(SettingsText(settings.windowedSettings),
              "adapter 0 HAL " + format + "/" + format + " mode " + ModeText(desktop) + tail);
    // 640 x 480 at the desktop's refresh rate is a mode of the driver.
    const D3DDISPLAYMODE fullscreen = {640, 480, desktop.RefreshRate, desktop.Format};
    bool offered = false;
    for (UINT i = 0; i < d3d->GetAdapterModeCount(0, desktop.Format); ++i) {
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(d3d->EnumAdapterModes(0, desktop.Format, i, &mode), D3D_OK);
        // The structure is four 4-byte members without padding, so comparing the bytes compares
        // the values.
        offered |= std::memcmp(&mode, &fullscreen, sizeof mode) == 0;
    }
    // The next expectation only makes sense if the driver offers this exact mode; otherwise the
    // initializer would have to choose another one.
    ASSERT_TRUE(offered);
    EXPECT_EQ(SettingsText(settings.fullscreenSettings),
              "adapter 0 HAL " + format + "/" + format + " mode " + ModeText(fullscreen) + tail);
}

TEST_F(RealDriverTest, DisplayDrawsThroughFullscreenAndWindowedResetsKeepingManagedTextures)
{
    DeviceSettings settings = StartUpSettings();
    ASSERT_EQ(initializer->CreateDisplay(settings, 0, nullptr, ViewerProc, "Corvane", 400, 400, nullptr), S_OK);
    window = initializer->GetWindow();
    device = initializer->GetDevice();
    ASSERT_NE(device, nullptr);
    const HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    SetMenu(window, menu);
    ShowWindow(window, SW_SHOW);
    RECT client{};
    GetClientRect(window, &client);

    IDirect3DTexture9* texture = nullptr;
    // A managed texture keeps a system memory copy and survives Reset. One in the default pool
    // would make Reset fail until it was released.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // One marked texel is enough. With rows of 16 bytes, index 5 is the second texel of the second
    // row; textureKept reads the same index.
    static_cast<DWORD*>(locked.pBits)[5] = 0xFF336699;
    texture->UnlockRect(0);
    // A texture that can no longer be locked counts as lost, so the lambda returns false and does
    // not read through an empty pointer.
    auto textureKept = [&] {
        D3DLOCKED_RECT level{};
        if (FAILED(texture->LockRect(0, &level, nullptr, D3DLOCK_READONLY))) {
            return false;
        }
        const bool kept = static_cast<const DWORD*>(level.pBits)[5] == 0xFF336699;
        texture->UnlockRect(0);
        return kept;
    };

    // The windowed device's back buffer is the client area below the menu.
    EXPECT_EQ(BackBufferDesc().Width, static_cast<UINT>(client.right));
    EXPECT_EQ(ClearAndRead(0x0079D3FF), 0x79D3FFu);

    settings.windowed = false;
    // Passing the window lets the reset restyle it as a popup and take off its menu.
    ASSERT_EQ(initializer->ResetDisplay(device, settings, window), S_OK);
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(BackBufferDesc().Width, 640u);
    EXPECT_EQ(BackBufferDesc().Height, 480u);
    EXPECT_EQ(ClearAndRead(0x00FF0000), 0xFF0000u);
    EXPECT_TRUE(textureKept());

    settings.windowed = true;
    ASSERT_EQ(initializer->ResetDisplay(device, settings, window), S_OK);
    SetMenu(window, menu); // the viewer puts its menu back
    RECT outer{};
    GetWindowRect(window, &outer);
    // The reset puts the window at its fixed place, 50, 50 with 400 x 400 outside, and not where
    // it was before fullscreen.
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(ClearAndRead(0x0000FF00), 0x00FF00u);
    EXPECT_TRUE(textureKept());

    // A resize resets without the window, to the new client size.
    HeadlessInjectClientSize(window, 500, 300);
    // With the window passed, the reset would move it back to 400 x 400 and undo the resize. The
    // windowed parameters carry size 0x0, so the new back buffer takes the 500 x 300 client area.
    ASSERT_EQ(initializer->ResetDisplay(device, settings, nullptr), S_OK);
    EXPECT_EQ(BackBufferDesc().Width, 500u);
    EXPECT_EQ(BackBufferDesc().Height, 300u);
    EXPECT_EQ(ClearAndRead(0x00123456), 0x123456u);
    EXPECT_TRUE(textureKept());
    texture->Release();
    // A menu still attached is destroyed together with its window. Detaching it first leaves
    // exactly one owner for the DestroyMenu call.
    SetMenu(window, nullptr);
    DestroyMenu(menu);
}

TEST_F(RealDriverTest, LostDeviceDrawsAgainAfterReset)
{
    const DeviceSettings settings = StartUpSettings();
    ASSERT_EQ(initializer->CreateDisplay(settings, 0, nullptr, ViewerProc, "Corvane", 400, 400, nullptr), S_OK);
    window = initializer->GetWindow();
    device = initializer->GetDevice();
    ShowWindow(window, SW_SHOW);
    ASSERT_EQ(D3D9ForceDeviceLoss(device, FALSE), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // DEVICENOTRESET means that the device is lost but can be reset now, so the reset below may
    // succeed. While it cannot, this call returns DEVICELOST.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The settings are the ones the display was made with: a reset brings a lost device back even
    // when nothing about it changes.
    ASSERT_EQ(initializer->ResetDisplay(device, settings, window), S_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(ClearAndRead(0x00ABCDEF), 0xABCDEFu);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// A device change as the viewer makes it: the dialog over a fresh survey, then the display
// made again on the same window from the settings chosen there.
TEST_F(RealDriverTest, DisplayFromTheDialogsFullscreenChoicePresents)
{
    const DeviceSettings settings = StartUpSettings();
    ASSERT_EQ(initializer->CreateDisplay(settings, 0, nullptr, ViewerProc, "Corvane", 400, 400, nullptr), S_OK);
    window = initializer->GetWindow();
    ShowWindow(window, SW_SHOW);
    IDirect3DDevice9* first = initializer->GetDevice();
    // The assignment destroys the first initializer and its reference to the device. Releasing the
    // one taken by GetDevice then drops the last, so the old device is gone before the window gets
    // a new one.
    initializer = std::make_unique<AppDeviceInitializer>();
    first->Release();
    ASSERT_EQ(initializer->Enumerate(d3d), S_OK);
    SettingsDialog dialog;
    // The actions are queued before Show because Show returns only once the dialog has closed. The
    // order counts: OK must come after the switch to fullscreen.
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(SettingsDialog::kFullscreenButton));
    HeadlessQueueDialogAction(HeadlessDialogAction::ClickButton(IDOK));
    ASSERT_EQ(dialog.Show(initializer.get(), &settings, nullptr), IDOK);
    ASSERT_FALSE(dialog.GetSettings().windowed);
    // The existing window is used again, so no procedure, title or size is needed, and the null
    // object makes the initializer use the one from its survey.
    ASSERT_EQ(initializer->CreateDisplay(dialog.GetSettings(), 0, window, nullptr, nullptr, 0, 0, nullptr), S_OK);
    device = initializer->GetDevice();
    EXPECT_EQ(ClearAndRead(0x00FFFF00), 0xFFFF00u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(RealDriverTest, EveryVertexProcessingTypeAndDeviceTypeOfTheSurveyCreates)
{
    DeviceSettings settings = StartUpSettings();
    // This display supplies the window that the loop uses. Its device stays with the fixture's
    // initializer, so the loop's devices are created beside it.
    ASSERT_EQ(initializer->CreateDisplay(settings, 0, nullptr, ViewerProc, "Corvane", 400, 400, nullptr), S_OK);
    window = initializer->GetWindow();
    for (const DeviceInfo* info : initializer->GetAdapterInfos()[0]->deviceInfos) {
        for (VERTEXPROCESSING_TYPE type : {SOFTWARE_VP, MIXED_VP, HARDWARE_VP, PURE_HARDWARE_VP}) {
            // A fresh initializer for each pair goes away at the end of the pass and gives back
            // its references. The device then lives on through the fixture's reference alone.
            AppDeviceInitializer another;
            ASSERT_EQ(another.Enumerate(d3d), S_OK);
            // Changing the windowed block is enough, because the start-up settings are windowed
            // and the other block is not read.
            settings.windowedSettings.deviceType = info->deviceType;
            settings.windowedSettings.vertexProcessingType = type;
            ASSERT_EQ(another.CreateDisplay(settings, 0, window, nullptr, nullptr, 0, 0, nullptr), S_OK)
                << DeviceTypeText(info->deviceType) << " " << VertexProcessingTypeName(type);
            // The device of the previous pass goes only after the new one exists. On the first
            // pass there is none, and TearDown releases the last.
            if (device != nullptr) {
                device->Release();
            }
            device = another.GetDevice();
            EXPECT_EQ(ClearAndRead(0x00204060), 0x204060u);
        }
    }
}

} // namespace
} // namespace corvane::testing
