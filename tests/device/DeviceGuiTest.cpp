// Device setup on GTK under a real X display, driven by xdotool: the settings dialog over the
// real survey (mouse and keyboard choices, OK, Escape) and the display made from the start-up
// choices, drawing windowed, fullscreen, windowed again and after a lost device, as the
// screen shows it. Screenshots stay in gui-artifacts/ for a look by eye.
#include "app/AppDeviceInitializer.h"
#include "device/SettingsDialog.h"
#include "resources/Resources.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/GuiSession.h"
#include "tests/support/BackBufferImage.h"
#include "tests/support/HeadlessDevice.h"

#include "platform/d3d9/testing.h"
#include "platform/win32/gtk/gtk_internal.h"
#include "platform/win32/native_surface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace corvane::testing {
namespace {

// Runs the settings dialog and the Direct3D display as a user would meet them, sending real X
// input through shell commands and reading results back from Win32 calls, GTK widgets and
// screenshots. The base fixture surveys the devices and picks start-up settings that the tests
// then use. Dialog tests hand a list of steps to a GLib timer, because showing the dialog blocks
// until it closes; each step polls for its condition and then starts the next command. The display
// fixture adds a window, device and menu, which have to go before the base fixture releases
// Direct3D. Since GTK lays out and maps windows while events are pumped, checks on layout or
// pixels come after waiting for the state they need.
LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Holds what both groups of tests start from: a completed survey and one settings block each for
// fullscreen and windowed mode. The later choice is windowed, and the tests rely on starting that
// way.
class DeviceGuiTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but gtest still calls TearDown, which is why the
    // pointers begin as null. Enumerate has to succeed before either Choose call, since both pick
    // from what the survey found.
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        RegisterProgramResources(&kProgramResources);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        initializer = std::make_unique<AppDeviceInitializer>();
        ASSERT_EQ(initializer->Enumerate(d3d), S_OK);
        // Asks for 640 x 480 and leaves refresh rate and format open with 0 and D3DFMT_UNKNOWN.
        // The dialog test later expects this size to be the selected one once Fullscreen is
        // picked.
        const D3DDISPLAYMODE wanted = {640, 480, 0, D3DFMT_UNKNOWN};
        ASSERT_TRUE(initializer->ChooseFullscreenSettings(settings, &wanted, false, false));
        ASSERT_TRUE(initializer->ChooseWindowedSettings(settings, false, false));
    }
    void TearDown() override
    {
        // The initializer was given d3d for its survey, so it is destroyed before the interface is
        // released.
        initializer.reset();
        if (d3d != nullptr) {
            d3d->Release();
        }
        PumpUntil([] { return true; });
    }

    IDirect3D9* d3d = nullptr;
    std::unique_ptr<AppDeviceInitializer> initializer;
    DeviceSettings settings{};
};

// ---- The dialog ----------------------------------------------------------------------------

HWND OpenDialog()
{
    for (corvane::win32::Window* window : corvane::win32::TopLevelWindows()) {
        if (window->kind == corvane::win32::WindowKind::Dialog && window->native != nullptr &&
            gtk_widget_get_mapped(corvane::win32::RecordOf(*window)->toplevel)) {
            return window->handle;
        }
    }
    return nullptr;
}

// Gives a point in screen coordinates for xdotool: halfway across, but a fixed 8 pixels below the
// top instead of half the height. A control from x 100 to 200 with its top at 40 gives (150, 48);
// the tests shift the Fullscreen button's point by -30 and -4, which would make it (120, 44).
POINT ControlCentre(HWND dialog, int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return {(rect.left + rect.right) / 2, rect.top + 8};
}

// Every control sits where the template puts it and is at least as wide; a list is exactly as
// wide, so a long entry cannot spread over its neighbours.
std::vector<std::string> Misplaced(HWND dialog)
{
    std::vector<std::string> misplaced;
    for (HWND child : corvane::win32::FindWindow(dialog)->children) {
        const corvane::win32::Window* control = corvane::win32::FindWindow(child);
        GtkAllocation allocation;
        gtk_widget_get_allocation(corvane::win32::ControlRecordOf(*control)->widget, &allocation);
        const LONG width = control->rect.right - control->rect.left;
        const bool list = control->controlKind == DialogControlKind::ComboBox;
        // Position must match exactly, while extra width counts only for lists. With a template
        // width of 100, a button allocated 120 passes and a list allocated 120 is reported.
        // Heights aren't compared.
        if (allocation.x != control->rect.left || allocation.y != control->rect.top || allocation.width < width ||
            (list && allocation.width != width)) {
            misplaced.push_back(control->text + " " + std::to_string(control->controlId) + " at " +
                                std::to_string(allocation.x) + "," + std::to_string(allocation.y) + " width " +
                                std::to_string(allocation.width) + " of " + std::to_string(width));
        }
    }
    return misplaced;
}

// Steps of the user while the modal dialog runs, each taken from a GLib timeout once the
// step before has had its effect.
struct DialogUser {
    std::vector<std::function<bool(HWND)>> steps; // a step returns true when done
    // Index of the step to try next; it equals steps.size() once the whole script has run.
    size_t next = 0;
    std::unique_ptr<UserCommand> command;

    // Replaces the previous command object, so a step that follows another command checks
    // CommandDone() before calling this.
    void Run(const std::string& line) { command = std::make_unique<UserCommand>(line); }
    // Also true before the first command, when there is nothing to wait for.
    bool CommandDone() const { return !command || command->Done(); }
};

// Tries at most one step per tick. A step that returns false is called again about 20 ms later, so
// it must not act before its conditions hold. The source stays installed even after the last step,
// because ShowWithUser removes it by id.
gboolean TakeStep(gpointer data)
{
    auto* user = static_cast<DialogUser*>(data);
    const HWND dialog = OpenDialog();
    if (dialog != nullptr && user->next < user->steps.size() && user->steps[user->next](dialog)) {
        ++user->next;
    }
    return G_SOURCE_CONTINUE;
}

int ShowWithUser(SettingsDialog& dialog, AppDeviceInitializer& initializer, const DeviceSettings& start,
                 DialogUser& user)
{
    // The timer must be installed before Show, which returns only when the dialog has closed. Show
    // runs the loop that fires it.
    const guint source = g_timeout_add(20, TakeStep, &user);
    const int result = dialog.Show(&initializer, &start, nullptr);
    // Removed before returning, so no later event loop can call TakeStep with a pointer to a
    // finished test's user.
    g_source_remove(source);
    EXPECT_EQ(user.next, user.steps.size()) << "the dialog ended before the user was done";
    return result;
}

TEST_F(DeviceGuiTest, DialogChoicesByMouseAndKeyboardRefillTheListsBelow)
{
    std::map<std::string, std::string> seen;
    std::vector<std::string> misplaced;
    DialogUser user;
    user.steps = {
        // Opened windowed: the display-mode lists hold the desktop mode only, disabled.
        [&](HWND dialog) {
            // An empty present-interval list means the dialog hasn't filled its lists yet, so
            // nothing is read from them.
            if (SendDlgItemMessageA(dialog, SettingsDialog::kPresentIntervalList, CB_GETCOUNT, 0, 0) == 0) {
                return false;
            }
            seen["resolution at start"] = ListText(dialog, SettingsDialog::kResolutionList);
            seen["device at start"] = ListText(dialog, SettingsDialog::kDeviceList);
            misplaced = Misplaced(dialog);
            // The short sleep gives the dialog time to paint before the root window is captured.
            user.Run("sleep 0.3; import -window root '" + ArtifactPath("settings-dialog-windowed.png") + "'");
            return true;
        },
        // The mouse picks Fullscreen.
        [&](HWND dialog) {
            // Waits for the screenshot to finish; an earlier click would change the dialog while
            // it is being captured.
            if (!user.CommandDone()) {
                return false;
            }
            const POINT button = ControlCentre(dialog, SettingsDialog::kFullscreenButton);
            user.Run("xdotool mousemove " + Point(button.x - 30, button.y - 4) + " click 1");
            return true;
        },
        [&](HWND dialog) {
            // The click has taken effect once the list is enabled and has at least two entries.
            // The second is needed because a later step selects index 1.
            if (!user.CommandDone() || !IsWindowEnabled(GetDlgItem(dialog, SettingsDialog::kResolutionList)) ||
                SendDlgItemMessageA(dialog, SettingsDialog::kResolutionList, CB_GETCOUNT, 0, 0) < 2) {
                return false;
            }
            seen["resolution fullscreen"] = ListText(dialog, SettingsDialog::kResolutionList);
            seen["refresh fullscreen"] = ListText(dialog, SettingsDialog::kRefreshRateList);
            // The mouse opens the resolution list; the keyboard takes the next size.
            const POINT list = ControlCentre(dialog, SettingsDialog::kResolutionList);
            user.Run("xdotool mousemove " + Point(list.x, list.y) + " click 1");
            return true;
        },
        [&](HWND dialog) {
            GtkWidget* combo = corvane::win32::ControlRecordOf(
                                   *corvane::win32::FindWindow(GetDlgItem(dialog, SettingsDialog::kResolutionList)))
                                   ->widget;
            // The list's popup opens some time after the click. The keys are held back until GTK
            // reports it shown, so that they reach the list.
            gboolean shown = FALSE;
            g_object_get(combo, "popup-shown", &shown, nullptr);
            if (!user.CommandDone() || !shown) {
                return false;
            }
            user.Run("sleep 0.2; xdotool key Down Return");
            return true;
        },
        [&](HWND dialog) {
            // Down moves the selection from index 0 to 1 and Return accepts it; index 1 is
            // therefore the sign that the keys arrived.
            if (!user.CommandDone() ||
                SendDlgItemMessageA(dialog, SettingsDialog::kResolutionList, CB_GETCURSEL, 0, 0) != 1) {
                return false;
            }
            seen["resolution chosen"] = ListText(dialog, SettingsDialog::kResolutionList);
            seen["refresh chosen"] = ListText(dialog, SettingsDialog::kRefreshRateList);
            // The capture and the closing Return share one command, so the picture is taken while
            // the dialog is still open.
            user.Run("sleep 0.3; import -window root '" + ArtifactPath("settings-dialog-fullscreen.png") +
                     "'; xdotool key Return");
            return true;
        },
    };
    SettingsDialog dialog;
    ASSERT_EQ(ShowWithUser(dialog, *initializer, settings, user), IDOK);
    // gtest evaluates the streamed text only when the check fails, so front() is never called on
    // an empty vector.
    EXPECT_TRUE(misplaced.empty()) << misplaced.front();

    const ModeSettings& desktop = settings.windowedSettings;
    const std::string desktopSize =
        std::to_string(desktop.displayMode.Width) + " x " + std::to_string(desktop.displayMode.Height);
    // Comparing the whole string proves three things: the list is disabled, its entry is selected,
    // and there is no second entry.
    EXPECT_EQ(seen["resolution at start"], "(off) *" + desktopSize);
    EXPECT_EQ(seen["device at start"].substr(0, 15), "*D3DDEVTYPE_HAL");
    // The first 22 characters cover exactly two sizes and the star; further modes may follow
    // without failing the test.
    EXPECT_EQ(seen["resolution fullscreen"].substr(0, 22), "*640 x 480 | 800 x 600");
    EXPECT_EQ(seen["refresh fullscreen"], "*60 Hz");
    EXPECT_EQ(seen["resolution chosen"].substr(0, 22), "640 x 480 | *800 x 600");
    EXPECT_EQ(seen["refresh chosen"], "*60 Hz");

    const DeviceSettings& chosen = dialog.GetSettings();
    EXPECT_FALSE(chosen.windowed);
    EXPECT_EQ(chosen.fullscreenSettings.displayMode.Width, 800u);
    EXPECT_EQ(chosen.fullscreenSettings.displayMode.Height, 600u);
    // Choosing a fullscreen mode must leave the windowed block byte for byte as it was passed in.
    EXPECT_EQ(std::memcmp(&chosen.windowedSettings, &settings.windowedSettings, sizeof settings.windowedSettings), 0);
}

TEST_F(DeviceGuiTest, EscapeCancelsTheDialogWhateverWasChosen)
{
    DialogUser user;
    user.steps = {
        [&](HWND dialog) {
            if (SendDlgItemMessageA(dialog, SettingsDialog::kPresentIntervalList, CB_GETCOUNT, 0, 0) == 0) {
                return false;
            }
            const POINT button = ControlCentre(dialog, SettingsDialog::kFullscreenButton);
            // Click and Escape go out in one command with 0.3 seconds between them, so the dialog
            // has time to react to Fullscreen before it is cancelled.
            user.Run("sleep 0.2; xdotool mousemove " + Point(button.x - 30, button.y - 4) +
                     " click 1 sleep 0.3 key Escape");
            return true;
        },
    };
    SettingsDialog dialog;
    const DeviceSettings start = settings;
    EXPECT_EQ(ShowWithUser(dialog, *initializer, start, user), IDCANCEL);
    // The dialog worked from a copy, so comparing it with the fixture's settings shows whether the
    // input was written to.
    EXPECT_EQ(std::memcmp(&start, &settings, sizeof start), 0);
}

// ---- The display ---------------------------------------------------------------------------

class DisplayGuiTest : public DeviceGuiTest {
protected:
    // Releases in the order device, window, menu, then the base fixture's Direct3D object. The
    // menu is detached first because DestroyWindow also destroys an attached menu, and DestroyMenu
    // would then receive a dead handle. Null checks cover a test that stopped early.
    void TearDown() override
    {
        if (device != nullptr) {
            device->Release();
        }
        if (window != nullptr) {
            SetMenu(window, nullptr);
            DestroyWindow(window);
        }
        if (menu != nullptr) {
            DestroyMenu(menu);
        }
        DeviceGuiTest::TearDown();
    }

    GtkWidget* Client() const { return corvane::win32::RecordOf(*corvane::win32::FindWindow(window))->client; }
    // Null while the window has no menu, which the fullscreen part of the test relies on.
    GtkWidget* MenuBar() const { return corvane::win32::RecordOf(*corvane::win32::FindWindow(window))->menuBar; }

    // Width that GTK has really given the client widget. It can lag behind the Win32 rectangle, so
    // the test polls it after mode changes.
    int AllocatedWidth() const
    {
        GtkAllocation allocation;
        gtk_widget_get_allocation(Client(), &allocation);
        return allocation.width;
    }

    // True only when the surface query succeeds, the window has the focus and an X window exists
    // behind it.
    bool Focused() const
    {
        NativeWindowSurface surface{};
        return GetNativeWindowSurface(window, &surface) && surface.focused && surface.x11Window != 0;
    }

    // Clears to `color`, presents, and checks the back buffer and the screen at the client's
    // middle; the screenshot stays as `shot`.
    void DrawAndCheck(D3DCOLOR color, const char* shot)
    {
        ASSERT_TRUE(PumpUntil([&] { return Focused(); })) << "the window never took the focus";
        // Draws several frames and pumps events between them, so the window can settle before the
        // capture. Clearing the z-buffer as well needs a depth surface, so each reset must have
        // left one attached.
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
            PumpFor(std::chrono::milliseconds(40));
        }
        const BackBufferImage image = ReadBackBuffer(device);
        ASSERT_GT(image.width, 4u);
        EXPECT_EQ(image.At(4, 4), color & 0xFFFFFF);
        const std::string path = ArtifactPath(shot);
        // std::system waits for the command, so the image file is complete before ScreenPixel
        // reads it.
        ASSERT_EQ(std::system(("import -window root '" + path + "'").c_str()), 0);
        NativeWindowSurface surface{};
        GetNativeWindowSurface(window, &surface);
        POINT middle = {surface.clientWidth / 2, surface.clientHeight / 2};
        ClientToScreen(window, &middle);
        char expected[32];
        // Writes the colour as decimal red, green and blue: 0x0079D3FF becomes "121 211 255".
        std::snprintf(expected, sizeof expected, "%u %u %u", (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
        EXPECT_EQ(ScreenPixel(path, middle.x, middle.y), expected) << shot;
    }

    IDirect3DDevice9* device = nullptr;
    HWND window = nullptr;
    HMENU menu = nullptr;
};

TEST_F(DisplayGuiTest, DisplayDrawsWindowedFullscreenWindowedAndAfterALoss)
{
    ASSERT_EQ(initializer->CreateDisplay(settings, 0, nullptr, ViewerProc, "Corvane", 400, 400, nullptr), S_OK);
    window = initializer->GetWindow();
    device = initializer->GetDevice();
    ASSERT_NE(device, nullptr);
    GtkWindow* toplevel = GTK_WINDOW(corvane::win32::RecordOf(*corvane::win32::FindWindow(window))->toplevel);
    EXPECT_STREQ(gtk_window_get_title(toplevel), "Corvane");
    // The window layer's default place, as any window made with CW_USEDEFAULT gets it.
    const HWND reference = CreateWindowExA(0, "Corvane", "reference", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                           100, 100, nullptr, nullptr, nullptr, nullptr);
    RECT expected{};
    GetWindowRect(reference, &expected);
    DestroyWindow(reference);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, expected.left);
    EXPECT_EQ(outer.top, expected.top);
    // The 400 x 400 passed to CreateDisplay is the outer size, frame included, not the client
    // area.
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(outer.bottom - outer.top, 400);

    // As the viewer shows it: menu 101, then on screen; a resize resets to the client size.
    menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    SetMenu(window, menu);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return Focused() && gtk_widget_get_mapped(Client()); }));
    // Attaching the menu changes the room left for the client, so the back buffer is reset before
    // drawing.
    ASSERT_EQ(initializer->ResetDisplay(device, settings, nullptr), S_OK);
    DrawAndCheck(0x0079D3FF, "display-windowed.png");

    settings.windowed = false;
    ASSERT_EQ(initializer->ResetDisplay(device, settings, window), S_OK);
    // Fullscreen must drop the menu on both sides, the Win32 handle and the GTK widget.
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_EQ(MenuBar(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return AllocatedWidth() == GetSystemMetrics(SM_CXSCREEN); }));
    DrawAndCheck(0x00FF8000, "display-fullscreen.png");

    settings.windowed = true;
    ASSERT_EQ(initializer->ResetDisplay(device, settings, window), S_OK);
    // The window came out of fullscreen without a menu; the handle kept in the fixture is still
    // valid and is attached again.
    SetMenu(window, menu);
    EXPECT_NE(MenuBar(), nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        RECT client{};
        GetClientRect(window, &client);
        // GetClientRect always puts left at 0, so client.right is the width GTK has to reach.
        return AllocatedWidth() == client.right && gtk_widget_get_mapped(MenuBar());
    }));
    GetWindowRect(window, &outer);
    // After fullscreen the window is expected at the fixed point 50, 50, not at the default place
    // measured earlier.
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    ASSERT_EQ(initializer->ResetDisplay(device, settings, nullptr), S_OK);
    DrawAndCheck(0x0000C040, "display-windowed-again.png");

    ASSERT_EQ(D3D9ForceDeviceLoss(device, FALSE), D3D_OK);
    // Present reports the loss, while TestCooperativeLevel already answers that the device can be
    // reset. ResetDisplay is called only after that answer.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(initializer->ResetDisplay(device, settings, window), S_OK);
    SetMenu(window, menu);
    DrawAndCheck(0x00C00060, "display-after-loss.png");
}

} // namespace
} // namespace corvane::testing
