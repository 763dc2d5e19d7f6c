// From settings to a window and a device, on the headless window backend and a scripted
// Direct3D object: presentation parameters, window creation and restyling, creation flags,
// failures, and the reset of an existing device.
#include "resources/Resources.h"
#include "tests/device/DeviceTestSupport.h"

#include "platform/win32/headless/headless_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace corvane::testing {
namespace {

constexpr D3DFORMAT X8 = D3DFMT_X8R8G8B8;

// RecordingProc is a plain callback with no way to reach the fixture, so it talks to the tests
// through these two globals. SetUp puts both back, otherwise a refusal set by one test would carry
// into the next.
void* g_createParameter = nullptr;
bool g_refuseCreation = false;

// Answering WM_CREATE with -1 makes CreateWindowExA destroy the half-made window and return null,
// which is how a test gets a window that cannot be made. Other messages get the default handling,
// so styles, sizes and captions behave as usual.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // lpCreateParams is the last argument of CreateWindowExA, here the pointer that CreateNew
        // hands to CreateDisplay as its last argument.
        g_createParameter = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
        return g_refuseCreation ? -1 : 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Windowed: 1024x768@60 X8R8G8B8 desktop, X8R8G8B8 back buffer, D24S8, no multisampling,
// hardware processing, immediate presentation. Fullscreen: 800x600@75 with A8R8G8B8, D16,
// 4 samples at quality 2, pure device, interval ONE on adapter 1's REF device.
DeviceSettings SampleSettings(bool windowed)
{
    // Both blocks are filled whichever one is active, and they differ in each of their nine
    // fields, so a value read from the wrong block shows up in the test.
    DeviceSettings settings{};
    settings.windowed = windowed;
    settings.windowedSettings = {0,  Mode(1024, 768, 60), D3DDEVTYPE_HAL,
                                 X8, D3DFMT_D24S8,        D3DMULTISAMPLE_NONE,
                                 0,  HARDWARE_VP,         D3DPRESENT_INTERVAL_IMMEDIATE};
    settings.fullscreenSettings = {
        1, Mode(800, 600, 75), D3DDEVTYPE_REF,         D3DFMT_A8R8G8B8, D3DFMT_D16, D3DMULTISAMPLE_4_SAMPLES,
        2, PURE_HARDWARE_VP,   D3DPRESENT_INTERVAL_ONE};
    return settings;
}

// Every member, in order.
std::string ParametersText(const D3DPRESENT_PARAMETERS& p)
{
    // Comparing one text gives a failure message that shows the two structures side by side. The
    // device window is printed as a pointer, so both sides must hold the same handle.
    char text[256];
    std::snprintf(text, sizeof text,
                  "%ux%u %d count %u ms %d/%u swap %d window %p windowed %d depth %d/%d flags %x hz %u interval %x",
                  p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat, p.BackBufferCount, p.MultiSampleType,
                  p.MultiSampleQuality, p.SwapEffect, static_cast<void*>(p.hDeviceWindow), p.Windowed,
                  p.EnableAutoDepthStencil, p.AutoDepthStencilFormat, p.Flags, p.FullScreen_RefreshRateInHz,
                  p.PresentationInterval);
    return text;
}

struct PresentCase {
    bool windowed;
    D3DPRESENT_PARAMETERS expected;
};

TEST(PresentParametersTest, FollowTheActiveBlock)
{
    const HWND none = nullptr;
    // The windowed row expects size 0x0 and rate 0 although its mode says 1024x768@60: Direct3D
    // then sizes the back buffer from the client area, and a windowed device must not ask for a
    // refresh rate. The fullscreen row takes 800x600@75 from the mode, but A8R8G8B8 from the back
    // buffer format and not the mode's X8R8G8B8.
    const PresentCase cases[] = {
        {true,
         {0, 0, X8, 1, D3DMULTISAMPLE_NONE, 0, D3DSWAPEFFECT_DISCARD, none, TRUE, TRUE, D3DFMT_D24S8,
          D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, 0, D3DPRESENT_INTERVAL_IMMEDIATE}},
        {false,
         {800, 600, D3DFMT_A8R8G8B8, 1, D3DMULTISAMPLE_4_SAMPLES, 2, D3DSWAPEFFECT_DISCARD, none, FALSE, TRUE,
          D3DFMT_D16, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL | D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, 75,
          D3DPRESENT_INTERVAL_ONE}},
    };
    for (const PresentCase& test : cases) {
        D3DPRESENT_PARAMETERS parameters;
        // The fill pattern exposes a member that the builder leaves unset. An untouched width
        // would print as 1515870810 (0x5A5A5A5A) and not as 0.
        std::memset(&parameters, 0x5A, sizeof parameters);
        // The extra flag is expected beside the depth-discard flag in both rows, so the builder
        // has to combine it with its own flag and not replace it.
        DeviceInitializer::BuildPresentParameters(parameters, SampleSettings(test.windowed),
                                                  D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
        EXPECT_EQ(ParametersText(parameters), ParametersText(test.expected));
    }
}

// SetUp surveys the scripted object first, because tests that pass null as the last argument of
// CreateDisplay get their device from the object kept since Enumerate. Windows that a test makes
// go into one list, whether they come from ExistingWindow or from the initializer, and TearDown
// destroys them from there.
class DisplayCreationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramResources(&kProgramResources);
        HeadlessReset();
        g_createParameter = nullptr;
        g_refuseCreation = false;
        ScriptedAdapter adapter = SmallAdapter();
        adapter.deviceTypes = {DeviceWith(D3DDEVTYPE_HAL, {{X8, X8, true}})};
        // The fullscreen sample settings name adapter 1, so the script needs a second adapter. An
        // equal copy is enough.
        direct3D.adapters = {adapter, adapter};
        ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
    }
    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so the windows go while the
        // initializer still holds its device.
        for (HWND window : windows) {
            DestroyWindow(window);
        }
    }

    // A window of our own class, overlapped and shown, with menu 101.
    HWND ExistingWindow(int x, int y, int width, int height)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "CorvaneExistingWindow";
        // Registering a name that is already registered fails, and that result is ignored: the
        // class already there has the same procedure.
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, "CorvaneExistingWindow", "Existing", WS_OVERLAPPEDWINDOW, x, y, width, height,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetMenu(window, LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101)));
        // Showing the window sets WS_VISIBLE, which is why tests on an existing window expect that
        // bit and the test on a new windowed display does not.
        ShowWindow(window, SW_SHOW);
        windows.push_back(window);
        return window;
    }

    // The null window argument makes CreateDisplay create one itself, from the procedure, title
    // and 400 x 400 outer size given here.
    HRESULT CreateNew(const DeviceSettings& settings, DWORD extraFlags = 0)
    {
        const HRESULT result = initializer.CreateDisplay(settings, extraFlags, nullptr, RecordingProc,
                                                         "CorvaneDisplayTest", 400, 400, &direct3D);
        // The window is recorded even when the result is a failure, since a failed device creation
        // leaves the window standing. It is null when the window itself could not be made.
        if (initializer.GetWindow() != nullptr) {
            windows.push_back(initializer.GetWindow());
        }
        return result;
    }

    // Members are destroyed in reverse order, so the initializer gives back its references while
    // the scripted object still exists. Keep direct3D declared before it.
    ScriptedDirect3D direct3D;
    DeviceInitializer initializer;
    std::vector<HWND> windows;
};

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The edges are those of the whole window in screen coordinates, so right and bottom are position
// plus size: a 500 x 400 window at 100, 120 ends at 600, 520.
void ExpectRect(HWND window, LONG left, LONG top, LONG right, LONG bottom)
{
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

// GetWindowLongA returns a signed value and WS_POPUP is the top bit, so without the cast a popup
// style would be negative.
DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

TEST_F(DisplayCreationTest, WindowedDisplayIsAnOverlappedWindowAtTheDefaultPlaceNotYetShown)
{
    ASSERT_EQ(CreateNew(SampleSettings(true)), S_OK);
    const HWND window = initializer.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Style(window), WS_OVERLAPPEDWINDOW);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "CorvaneDisplayTest");
    // The default place of the window layer, 400 x 400 outside.
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 400);
    EXPECT_EQ(g_createParameter, &direct3D);
    EXPECT_EQ(GetMenu(window), nullptr);

    ASSERT_EQ(direct3D.devices.size(), 1u);
    const ScriptedDevice& made = *direct3D.devices[0];
    EXPECT_EQ(made.adapter, 0u);
    EXPECT_EQ(made.deviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(made.focusWindow, window);
    EXPECT_EQ(made.createdWith.BackBufferWidth, 0u);
    EXPECT_TRUE(made.createdWith.Windowed);
    EXPECT_EQ(made.createdWith.Flags, static_cast<DWORD>(D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL));
}

TEST_F(DisplayCreationTest, FullscreenDisplayIsAVisiblePopupCoveringTheMode)
{
    // The survey holds only a HAL device with an X8R8G8B8 back buffer, yet these settings ask for
    // REF and A8R8G8B8 and still succeed: CreateDisplay does not check the settings against the
    // survey.
    ASSERT_EQ(CreateNew(SampleSettings(false)), S_OK);
    const HWND window = initializer.GetWindow();
    EXPECT_EQ(Style(window), WS_POPUP | WS_VISIBLE);
    // A popup has no frame, so its outer rectangle equals the 800x600 mode.
    ExpectRect(window, 0, 0, 800, 600);
    ASSERT_EQ(direct3D.devices.size(), 1u);
    EXPECT_EQ(direct3D.devices[0]->adapter, 1u);
    EXPECT_EQ(direct3D.devices[0]->deviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(direct3D.devices[0]->createdWith.BackBufferWidth, 800u);
    EXPECT_EQ(direct3D.devices[0]->createdWith.FullScreen_RefreshRateInHz, 75u);
}

TEST_F(DisplayCreationTest, VertexProcessingTypeGivesItsCreationFlags)
{
    struct FlagsCase {
        // The type is a plain int so that the table can also hold 0 and 7, which are no
        // enumerators. They add no processing flag, and the call still goes through to the device.
        int type;
        DWORD flags;
    };
    const FlagsCase cases[] = {
        {SOFTWARE_VP, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {MIXED_VP, D3DCREATE_MIXED_VERTEXPROCESSING},
        {HARDWARE_VP, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {PURE_HARDWARE_VP, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
        {0, 0},
        {7, 0},
    };
    const HWND window = ExistingWindow(10, 10, 300, 300);
    for (const FlagsCase& test : cases) {
        DeviceSettings settings = SampleSettings(true);
        settings.windowedSettings.vertexProcessingType = static_cast<VERTEXPROCESSING_TYPE>(test.type);
        // With an existing window, the procedure, title and size have nothing to create and are
        // passed as null and zero.
        ASSERT_EQ(initializer.CreateDisplay(settings, D3DCREATE_FPU_PRESERVE, window, nullptr, nullptr, 0, 0, nullptr),
                  S_OK);
        // The caller's flag has to survive next to the flags of the type. PURE_HARDWARE_VP, for
        // instance, gives three bits together: hardware processing, pure device and FPU_PRESERVE.
        EXPECT_EQ(direct3D.devices.back()->behaviorFlags, test.flags | D3DCREATE_FPU_PRESERVE) << test.type;
    }
    // Each new device let the one before go.
    for (size_t i = 0; i + 1 < direct3D.devices.size(); ++i) {
        EXPECT_EQ(direct3D.devices[i]->references, 0u);
    }
}

TEST_F(DisplayCreationTest, ExistingWindowGoesFullscreenWithoutItsMenu)
{
    const HWND window = ExistingWindow(100, 120, 500, 400);
    ASSERT_EQ(initializer.CreateDisplay(SampleSettings(false), 0, window, nullptr, nullptr, 0, 0, nullptr), S_OK);
    EXPECT_EQ(initializer.GetWindow(), window);
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(Style(window), WS_POPUP | WS_VISIBLE);
    ExpectRect(window, 0, 0, 800, 600);
}

TEST_F(DisplayCreationTest, ExistingWindowGoesWindowedInItsPlaceKeepingItsMenu)
{
    const HWND window = ExistingWindow(100, 120, 500, 400);
    const HMENU menu = GetMenu(window);
    ASSERT_EQ(initializer.CreateDisplay(SampleSettings(true), 0, window, nullptr, nullptr, 0, 0, nullptr), S_OK);
    EXPECT_EQ(GetMenu(window), menu);
    EXPECT_EQ(Style(window), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ExpectRect(window, 100, 120, 600, 520);
}

TEST_F(DisplayCreationTest, FailedDeviceCreationKeepsTheWindowAndNoDevice)
{
    direct3D.createDeviceResult = D3DERR_NOTAVAILABLE;
    // The script hands out a device even though the call reports failure. The initializer has to
    // release it and keep its own pointer null, or GetDevice would return a device nobody should
    // use.
    direct3D.failedCreateLeavesDevice = true;
    EXPECT_EQ(CreateNew(SampleSettings(true)), D3DERR_NOTAVAILABLE);
    EXPECT_TRUE(IsWindow(initializer.GetWindow()));
    EXPECT_EQ(initializer.GetDevice(), nullptr);
    ASSERT_EQ(direct3D.devices.size(), 1u);
    EXPECT_EQ(direct3D.devices[0]->references, 0u); // what the failed call left is released
}

TEST_F(DisplayCreationTest, WindowThatCannotBeMadeMakesNoDevice)
{
    g_refuseCreation = true;
    // The refused WM_CREATE becomes E_FAIL, and the empty device list shows that CreateDisplay
    // stopped before asking for a device.
    EXPECT_EQ(CreateNew(SampleSettings(true)), E_FAIL);
    EXPECT_EQ(initializer.GetWindow(), nullptr);
    EXPECT_TRUE(direct3D.devices.empty());
}

TEST(DisplayCreationWithoutSurveyTest, FailsBeforeMakingAWindow)
{
    // This initializer has neither run Enumerate nor been given an object, so it has nothing to
    // create a device with. There is no fixture to destroy a window here, which makes the null
    // window more than a formality.
    DeviceInitializer initializer;
    EXPECT_EQ(initializer.CreateDisplay(SampleSettings(true), 0, nullptr, RecordingProc, "CorvaneNoSurvey", 400, 400,
                                        nullptr),
              E_FAIL);
    EXPECT_EQ(initializer.GetWindow(), nullptr);
    EXPECT_EQ(initializer.GetDevice(), nullptr);
}

TEST_F(DisplayCreationTest, DeviceHandedOutOutlivesTheInitializer)
{
    EXPECT_EQ(initializer.GetDevice(), nullptr);
    ScriptedDevice* made = nullptr;
    {
        DeviceInitializer temporary;
        ASSERT_EQ(temporary.Enumerate(&direct3D), S_OK);
        // The window comes from the fixture and not from the temporary, so TearDown destroys it
        // after the temporary has gone.
        ASSERT_EQ(temporary.CreateDisplay(SampleSettings(true), 0, ExistingWindow(0, 0, 200, 200), nullptr, nullptr, 0,
                                          0, nullptr),
                  S_OK);
        IDirect3DDevice9* device = temporary.GetDevice();
        made = direct3D.devices.back().get();
        EXPECT_EQ(device, made);
        // GetDevice adds a reference for the caller: one belongs to the initializer and one to
        // this test. The caller must release its own.
        EXPECT_EQ(made->references, 2u);
    }
    EXPECT_EQ(made->references, 1u);
    // One reference is the scripted object's own and one belongs to the fixture's initializer. The
    // temporary has returned the one it took in Enumerate.
    EXPECT_EQ(direct3D.references, 2u); // the survey of the fixture's initializer
    made->Release();
}

TEST_F(DisplayCreationTest, ResetToWindowedPutsTheWindowAt50By50With400By400EveryTime)
{
    const HWND window = ExistingWindow(0, 0, 800, 600);
    // The window starts out styled as a fullscreen reset leaves it, so the overlapped style seen
    // afterwards must come from the reset.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    // This device was not made by the initializer. ResetDisplay works on the device it is given
    // and needs no earlier CreateDisplay.
    ScriptedDevice device;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(initializer.ResetDisplay(&device, SampleSettings(true), window), S_OK);
        EXPECT_EQ(Style(window), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ExpectRect(window, 50, 50, 450, 450);
        // Resizing between the rounds makes the second one meaningful: if the reset only placed
        // the window the first time, the rectangle would no longer be 50, 50, 450, 450.
        HeadlessInjectClientSize(window, 600, 500);
    }
    ASSERT_EQ(device.resets.size(), 2u);
    D3DPRESENT_PARAMETERS expected;
    DeviceInitializer::BuildPresentParameters(expected, SampleSettings(true), 0);
    EXPECT_EQ(ParametersText(device.resets[0]), ParametersText(expected));
}

TEST_F(DisplayCreationTest, ResetToFullscreenDetachesTheMenu)
{
    const HWND window = ExistingWindow(30, 30, 400, 400);
    ScriptedDevice device;
    EXPECT_EQ(initializer.ResetDisplay(&device, SampleSettings(false), window), S_OK);
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(Style(window), WS_POPUP | WS_VISIBLE);
    ExpectRect(window, 0, 0, 800, 600);
    ASSERT_EQ(device.resets.size(), 1u);
    EXPECT_FALSE(device.resets[0].Windowed);
}

TEST_F(DisplayCreationTest, ResetWithoutAWindowLeavesTheWindowAlone)
{
    const HWND window = ExistingWindow(30, 40, 300, 200);
    ScriptedDevice device;
    device.resetResult = D3DERR_DEVICELOST;
    // With a null window only the device is reset, and the result of its Reset is passed on
    // unchanged.
    EXPECT_EQ(initializer.ResetDisplay(&device, SampleSettings(false), nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(Style(window), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ExpectRect(window, 30, 40, 330, 240);
    EXPECT_NE(GetMenu(window), nullptr);
    // A null device is refused before the window is touched. Otherwise this windowed reset would
    // have moved it to 50, 50.
    EXPECT_EQ(initializer.ResetDisplay(nullptr, SampleSettings(true), window), D3DERR_INVALIDCALL);
    ExpectRect(window, 30, 40, 330, 240);
}

} // namespace
} // namespace corvane::testing
