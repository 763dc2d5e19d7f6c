// The GTK backend under a real X display, driven by xdotool: the menu bar, keys and a
// drag, dialog 103 and the open-file dialog. Screenshots go to gui-artifacts/ beside the
// test for a look by eye.
#include "platform/win32.h"
#include "platform/win32/gtk/gtk_internal.h"
#include "platform/win32/native_surface.h"
#include "resources/Resources.h"
#include "tests/support/GuiSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane::testing {
namespace {

// A message as the window procedure got it. The Shift state is taken on arrival, because by the
// time a test looks at the list the key is up again.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool shiftDown;
};

// Global because the window procedure has no pointer to the fixture. SetUp empties it as its last
// step, so each test sees the messages of its own input.
std::vector<Received> g_received;

// Records commands, keys and mouse messages, then still passes them on for default handling. The
// range from WM_MOUSEMOVE to WM_RBUTTONUP takes in moves and the left and right buttons.
LRESULT CALLBACK TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || message == WM_KEYDOWN || message == WM_KEYUP ||
        (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP)) {
        g_received.push_back({message, wParam, lParam, GetKeyState(VK_SHIFT) < 0});
    }
    // Swallowed, since default handling would destroy the window, and the fixture keeps it until
    // TearDown.
    if (message == WM_CLOSE) {
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Accepts null, so it can serve as a wait condition for a widget that may be absent.
bool IsMapped(GtkWidget* widget) { return widget && gtk_widget_get_mapped(widget); }

// Closes a window by pressing a key until it is gone, whenever it comes and takes keys.
std::string PressUntilGone(const char* title, const char* keys)
{
    // Waits for the window, then presses the keys up to 40 times with a 0.25 second pause, about
    // ten seconds, and stops as soon as the search finds no window. One press could come before
    // the window takes keys. The title goes into a quoted pattern anchored at both ends, so it
    // must hold no single quotes and no characters special to a pattern. The keys may be several
    // names, as in "Home Return".
    return std::string("xdotool search --sync --onlyvisible --name '^") + title +
           "$' >/dev/null; for i in $(seq 40); do "
           "xdotool search --onlyvisible --name '^" +
           title + "$' >/dev/null || exit 0; xdotool key " + keys + "; sleep 0.25; done";
}

class GtkGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        RegisterProgramResources(&kProgramResources);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "CorvaneGuiTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "CorvaneGuiTest", "Corvane GUI Test", WS_OVERLAPPEDWINDOW, 40, 40, 400, 400,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
        SetClassLongA(window, GCL_HICON, reinterpret_cast<LONG_PTR>(icon));
        menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
        SetMenu(window, menu);
        // The tests count on this starting state: 40013 and 40037 marked in their groups and 40021
        // greyed.
        CheckMenuRadioItem(menu, 40013, 40014, 40013, MF_BYCOMMAND);
        CheckMenuRadioItem(menu, 40036, 40037, 40037, MF_BYCOMMAND);
        EnableMenuItem(menu, 40021, MF_BYCOMMAND | MF_GRAYED);
        ShowWindow(window, SW_SHOW);
        // The search runs beside the test while PumpUntil serves the window. A blocking wait here
        // would keep GTK from showing the window that is being waited for.
        UserCommand waiter("xdotool search --sync --onlyvisible --name '^Corvane GUI Test$' >/dev/null");
        ASSERT_TRUE(PumpUntil([&] { return waiter.Done(); }));
        // Let the window settle at its size.
        PumpUntil([&] {
            NativeWindowSurface surface;
            return GetNativeWindowSurface(window, &surface) && surface.clientWidth > 0;
        });
        // Drops whatever opening the window produced, such as mouse moves, so the tests count only
        // input they cause.
        g_received.clear();
    }
    void TearDown() override
    {
        // Detached first, because destroying a window also destroys the menu attached to it, and
        // the menu is destroyed by its own call below.
        SetMenu(window, nullptr);
        DestroyMenu(menu);
        DestroyWindow(window);
        PumpUntil([] { return true; });
    }

    // xdotool moves the pointer in screen coordinates, so client points are converted. A negative
    // y lies above the client area, which is how the tests reach the menu bar.
    POINT ClientPoint(LONG x, LONG y) const
    {
        POINT point = {x, y};
        ClientToScreen(window, &point);
        return point;
    }

    // Looks through everything received since SetUp, in any order and whatever the lParam, so it
    // can be true because of an earlier event than the one meant.
    bool Has(UINT message, WPARAM wParam) const
    {
        for (const Received& r : g_received) {
            if (r.message == message && r.wParam == wParam) {
                return true;
            }
        }
        return false;
    }

    HWND window = nullptr;
    HMENU menu = nullptr;
    HICON icon = nullptr;
};

TEST_F(GtkGuiTest, ClientAreaIsANativeWindow)
{
    NativeWindowSurface surface = {};
    ASSERT_TRUE(GetNativeWindowSurface(window, &surface));
    EXPECT_NE(surface.x11Display, nullptr);
    EXPECT_NE(surface.x11Window, 0u);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(surface.clientWidth, client.right);
    EXPECT_EQ(surface.clientHeight, client.bottom);
    EXPECT_GT(client.right, 300);
    // Focus arrives as an event some time after the window shows, so it is waited for rather than
    // checked once.
    EXPECT_TRUE(PumpUntil([&] { return GetNativeWindowSurface(window, &surface) && surface.focused; }));
    EXPECT_FALSE(surface.minimized);
    // The caption follows SetWindowTextA and the class icon is the window's.
    GtkWindow* toplevel = GTK_WINDOW(corvane::win32::RecordOf(*corvane::win32::FindWindow(window))->toplevel);
    // The GTK title is read right after the call, with no events served in between, so the caption
    // has to be passed on at once.
    SetWindowTextA(window, "Corvane GUI Test : 60 FPS");
    EXPECT_STREQ(gtk_window_get_title(toplevel), "Corvane GUI Test : 60 FPS");
    GdkPixbuf* shown = gtk_window_get_icon(toplevel);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(shown), 32);
    SetWindowTextA(window, "Corvane GUI Test");
    UserCommand shot("import -window root '" + ArtifactPath("window.png") + "'");
    EXPECT_TRUE(PumpUntil([&] { return shot.Done(); }));
}

TEST_F(GtkGuiTest, ClickingAMenuItemDeliversItsCommand)
{
    // The menu bar sits right above the client area; "File" is its first title.
    GtkWidget* fileMenu =
        gtk_widget_get_parent(corvane::win32::RecordOf(*corvane::win32::FindWindow(window))->menuItems.at(40035));
    // Ten pixels above the client area is inside the menu bar, and 15 from its left edge falls on
    // the first title.
    const POINT file = ClientPoint(15, -10);
    ASSERT_TRUE(RunUser("xdotool mousemove " + Point(file.x, file.y) + " click 1", [&] { return IsMapped(fileMenu); }));
    // Down goes to the first entry and Return chooses it. Waiting for the open menu before this
    // matters, as the keys would otherwise go to the window itself.
    ASSERT_TRUE(RunUser("xdotool key Down Return", [&] { return Has(WM_COMMAND, 40035); })) << "no WM_COMMAND 40035";
}

TEST_F(GtkGuiTest, MenuBarMirrorsRadioMarksAndGreyedItems)
{
    corvane::win32::GtkWindowRecord* record = corvane::win32::RecordOf(*corvane::win32::FindWindow(window));
    ASSERT_NE(record, nullptr);
    // at() throws for an id that has no widget, so a missing item fails the test instead of being
    // added as null.
    auto item = [&](UINT id) { return record->menuItems.at(id); };
    EXPECT_TRUE(gtk_check_menu_item_get_draw_as_radio(GTK_CHECK_MENU_ITEM(item(40013))));
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item(40013))));
    EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item(40014))));
    EXPECT_FALSE(gtk_widget_get_sensitive(item(40021)));
    EXPECT_TRUE(gtk_widget_get_sensitive(item(40020)));
    // Both changes go through the Win32 menu calls, and the widgets are read back without serving
    // events, so the menu bar has to follow immediately.
    CheckMenuRadioItem(menu, 40013, 40014, 40014, MF_BYCOMMAND);
    EnableMenuItem(menu, 40021, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item(40014))));
    EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item(40013))));
    EXPECT_TRUE(gtk_widget_get_sensitive(item(40021)));
    EnableMenuItem(menu, 40021, MF_BYCOMMAND | MF_GRAYED);

    // Choosing the marked item of a group leaves the marks to the program.
    GtkWidget* fillModeMenu = gtk_widget_get_parent(item(40013));
    // A submenu is attached to the item that opens it, and that item's parent is the menu one
    // level up.
    GtkWidget* renderStatesMenu = gtk_widget_get_parent(gtk_menu_get_attach_widget(GTK_MENU(fillModeMenu)));
    const POINT renderStates = ClientPoint(190, -10);
    ASSERT_TRUE(RunUser("xdotool mousemove " + Point(renderStates.x, renderStates.y) + " click 1",
                        [&] { return IsMapped(renderStatesMenu); }));
    // Down goes to the item that holds the submenu and Right opens it; the next command may start
    // only once the submenu is on screen.
    ASSERT_TRUE(RunUser("xdotool key Down Right", [&] { return IsMapped(fillModeMenu); }));
    ASSERT_TRUE(RunUser("sleep 0.2; import -window root '" + ArtifactPath("menu.png") + "'"));
    ASSERT_TRUE(RunUser("xdotool key Down Return", [&] { return Has(WM_COMMAND, 40014); }));
    // 40014 was already marked. A GTK check item flips its own mark when it is activated, which
    // would clear this one, so the mark must still be there after the command was delivered.
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item(40014))));
    CheckMenuRadioItem(menu, 40013, 40014, 40013, MF_BYCOMMAND);
}

TEST_F(GtkGuiTest, KeysAndDragReachTheWindowProcedure)
{
    const POINT start = ClientPoint(100, 120);
    const POINT end = ClientPoint(160, 150);
    // One xdotool run makes a plain click, presses Left, presses Return with Shift held, and then
    // drags from start to end. The short sleeps keep the steps apart, so that they arrive as
    // separate events.
    UserCommand user("xdotool mousemove " + Point(start.x, start.y) +
                     " click 1 sleep 0.1 key Left sleep 0.1"
                     " keydown shift key Return keyup shift sleep 0.1 mousemove " +
                     Point(start.x, start.y) + " mousedown 1 sleep 0.1 mousemove " + Point(end.x, end.y) +
                     " sleep 0.1 mouseup 1");
    // The release of the first click already satisfies Has, so the end of the xdotool run and the
    // number of messages are asked for as well.
    ASSERT_TRUE(PumpUntil([&] { return user.Done() && Has(WM_LBUTTONUP, 0) && g_received.size() > 8; }));
    EXPECT_TRUE(Has(WM_KEYDOWN, VK_LEFT));
    EXPECT_TRUE(Has(WM_KEYUP, VK_LEFT));
    bool shiftReturn = false;
    for (const Received& r : g_received) {
        // Shift has to be down at the moment Return arrives, which is why the state stored with
        // the message is used.
        shiftReturn = shiftReturn || (r.message == WM_KEYDOWN && r.wParam == VK_RETURN && r.shiftDown);
    }
    EXPECT_TRUE(shiftReturn);
    // The last press starts the drag at its point; the release ends it at the other.
    const Received* down = nullptr;
    const Received* up = nullptr;
    const Received* move = nullptr;
    // Later matches replace earlier ones, so the first click gives way to the drag. Moves count
    // only with the left button held, which leaves out the move to the start. The pointers stay
    // valid because no events are served below, so the vector doesn't grow.
    for (const Received& r : g_received) {
        if (r.message == WM_LBUTTONDOWN) {
            down = &r;
        } else if (r.message == WM_LBUTTONUP) {
            up = &r;
        } else if (r.message == WM_MOUSEMOVE && (r.wParam & MK_LBUTTON)) {
            move = &r;
        }
    }
    ASSERT_TRUE(down && up && move);
    // The points went out as screen coordinates and have to come back as the client coordinates
    // they were made from.
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 120);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 160);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), 150);
    EXPECT_EQ(GET_X_LPARAM(up->lParam), 160);
    EXPECT_EQ(GET_Y_LPARAM(up->lParam), 150);
}

TEST_F(GtkGuiTest, PopupStyleCoversTheMonitorAndOverlappedComesBack)
{
    GtkWidget* client = corvane::win32::RecordOf(*corvane::win32::FindWindow(window))->client;
    // The width GTK really gives the client widget, which in this test differs from the one
    // GetClientRect reports.
    auto allocatedWidth = [&] {
        GtkAllocation allocation;
        gtk_widget_get_allocation(client, &allocation);
        return allocation.width;
    };
    // The menu bar goes first, so that the client area alone can cover the monitor.
    SetMenu(window, nullptr);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    SetWindowPos(window, nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    RECT rect;
    GetClientRect(window, &rect);
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
    // The size change takes effect through GTK events, so it is waited for. From here the widget
    // has the monitor's width while the program still sees 640.
    EXPECT_TRUE(PumpUntil([&] { return allocatedWidth() == GetSystemMetrics(SM_CXSCREEN); }));
    GetClientRect(window, &rect);
    EXPECT_EQ(rect.right, 640); // the program keeps the mode's size; the renderer scales
    NativeWindowSurface surface = {};
    ASSERT_TRUE(GetNativeWindowSurface(window, &surface));
    // The native surface reports the real size of the monitor, not the 640 by 480 the program
    // asked for, so a renderer knows what it has to fill.
    EXPECT_EQ(surface.clientWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(surface.clientHeight, GetSystemMetrics(SM_CYSCREEN));

    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
    SetWindowPos(window, HWND_NOTOPMOST, 50, 50, 400, 400, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetMenu(window, menu);
    // Both widths have to return to 400: the widget's own and the one the program sees.
    EXPECT_TRUE(PumpUntil([&] {
        RECT now;
        GetClientRect(window, &now);
        return allocatedWidth() == 400 && now.right == 400;
    }));
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
}

TEST_F(GtkGuiTest, CursorWarpsAndHides)
{
    ASSERT_TRUE(SetCursorPos(300, 260));
    POINT cursor = {0, 0};
    // The warp goes through the X server, so the new position is polled while events are served.
    EXPECT_TRUE(PumpUntil([&] {
        GetCursorPos(&cursor);
        return cursor.x == 300 && cursor.y == 260;
    }));
    // Capture is taken and released around hiding the cursor, and the checks show that the two
    // don't disturb each other.
    SetCapture(window);
    EXPECT_EQ(GetCapture(), window);
    SetCursor(nullptr);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// What one run of the settings dialog leaves behind for its test. It lives on the test's stack and
// is reached through g_dialogRun.
struct DialogRun {
    std::vector<std::pair<int, int>> notifications;
    std::vector<std::string> misplaced;
    // Held here because the command must outlive the message handler that starts it.
    std::unique_ptr<UserCommand> user;
    bool sawChange = false;
};

// Must point to a DialogRun before the dialog opens, as SettingsProc and CheckLayout use it
// without a null check.
DialogRun* g_dialogRun = nullptr;

// Fills the lists, records each command as an id and a code, and ends the dialog on OK or Cancel.
// It does not handle WM_USER, which leaves that message to ScriptedSettingsProc.
INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        const char* sizes[] = {"640 x 480", "800 x 600", "1024 x 768"};
        for (const char* size : sizes) {
            SendDlgItemMessageA(dialog, 1004, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
        }
        // An entry far longer than the list is wide.
        SendDlgItemMessageA(dialog, 1001, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>("llvmpipe (LLVM 15.0.6, 256 bits) on a very long adapter name"));
        SendDlgItemMessageA(dialog, 1001, CB_SETCURSEL, 0, 0);
        SendDlgItemMessageA(dialog, 1004, CB_SETCURSEL, 0, 0);
        CheckRadioButton(dialog, 1006, 1008, 1006);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        g_dialogRun->notifications.push_back({LOWORD(wParam), HIWORD(wParam)});
        if (LOWORD(wParam) == 1004 && HIWORD(wParam) == CBN_SELCHANGE) {
            // Entry 0 is selected at the start, so one press of Down has to lead to entry 1, "800
            // x 600". Any other selection leaves the flag false.
            g_dialogRun->sawChange = SendDlgItemMessageA(dialog, 1004, CB_GETCURSEL, 0, 0) == 1;
        }
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
        }
        return TRUE;
    }
    return FALSE;
}

// Every control's widget sits where the core placed it from the template; a list keeps its
// width whatever its entries.
void CheckLayout(HWND dialog)
{
    for (HWND child : corvane::win32::FindWindow(dialog)->children) {
        const corvane::win32::Window* control = corvane::win32::FindWindow(child);
        GtkAllocation allocation;
        gtk_widget_get_allocation(corvane::win32::ControlRecordOf(*control)->widget, &allocation);
        // Positions must match exactly. A widget may be wider than its place when its text needs
        // room, but a combo box may not: the long adapter name in 1001 would otherwise stretch it
        // over its neighbours.
        if (allocation.x != control->rect.left || allocation.y != control->rect.top ||
            allocation.width < control->rect.right - control->rect.left ||
            (control->controlKind == DialogControlKind::ComboBox &&
             allocation.width != control->rect.right - control->rect.left)) {
            // The text and id are kept so that a failing test can name the control.
            g_dialogRun->misplaced.push_back(control->text + " " + std::to_string(control->controlId));
        }
    }
}

// Once the dialog shows: check the layout, take a screenshot, open the resolution list
// with the mouse, take the next entry, then press Escape.
INT_PTR CALLBACK ScriptedSettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = SettingsProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        // Posted, so the script starts after WM_INITDIALOG has returned and the dialog can show;
        // run from here, the search for its window would wait in vain.
        PostMessageA(dialog, WM_USER, 0, 0);
    } else if (message == WM_USER) {
        CheckLayout(dialog);
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, 1004), &rect);
        GtkWidget* combo =
            corvane::win32::ControlRecordOf(*corvane::win32::FindWindow(GetDlgItem(dialog, 1004)))->widget;
        // Reads GTK's own "popup-shown" property, so the keys are sent only once the list is
        // really open.
        auto popupShown = [combo] {
            gboolean shown = FALSE;
            g_object_get(combo, "popup-shown", &shown, nullptr);
            return shown == TRUE;
        };
        RunUser(
            "xdotool search --sync --onlyvisible --name '^Direct3D Settings$' >/dev/null && sleep 0.3 && "
            "import -window root '" +
            ArtifactPath("dialog.png") + "'");
        // Aims at the middle of the width but only 8 pixels below the top, which stays on the
        // closed box even if the control's rectangle is taller.
        RunUser("xdotool mousemove " + Point((rect.left + rect.right) / 2, rect.top + 8) + " click 1", popupShown);
        // RunUser serves events while it waits, so the WM_COMMAND for this choice enters the
        // procedure again while WM_USER is still being handled, and that inner call sets
        // sawChange.
        RunUser("xdotool key Down Return", [] { return g_dialogRun->sawChange; });
        // Started without waiting: the dialog can return only after this handler has, so waiting
        // here for it to close would hold it open.
        g_dialogRun->user = std::make_unique<UserCommand>("xdotool key Escape");
    }
    return result;
}

TEST_F(GtkGuiTest, SettingsDialogPlacesControlsAndReportsChoices)
{
    DialogRun run;
    g_dialogRun = &run;
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), nullptr, ScriptedSettingsProc, 0),
              IDCANCEL);
    EXPECT_TRUE(run.sawChange);
    int changes = 0;
    for (const auto& [id, code] : run.notifications) {
        // The comparison adds 1 for a match and 0 otherwise.
        changes += id == 1004 && code == CBN_SELCHANGE;
    }
    // Exactly one, which also shows that the CB_SETCURSEL calls during set-up notified nothing.
    EXPECT_EQ(changes, 1);
    // The message part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(run.misplaced.empty()) << run.misplaced.front();
    g_dialogRun = nullptr;
}

INT_PTR CALLBACK TabbingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Static, so that the command goes on living between messages; it is started on WM_USER and
    // released when the dialog ends.
    static std::unique_ptr<UserCommand> user;
    if (message == WM_INITDIALOG) {
        // Posted for the same reason as in ScriptedSettingsProc: the dialog has to be on screen
        // before keys can reach it.
        PostMessageA(dialog, WM_USER, 0, 0);
        return TRUE;
    }
    if (message == WM_USER) {
        user = std::make_unique<UserCommand>(
            "xdotool search --sync --onlyvisible --name '^Direct3D Settings$' >/dev/null && "
            "sleep 0.3 && xdotool key Tab sleep 0.1 key Return");
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        user.reset();
        return TRUE;
    }
    return FALSE;
}

// The result tells the two buttons apart: if Tab did not move the focus, Return would press OK and
// the dialog would give IDOK.
TEST_F(GtkGuiTest, TabFollowsTemplateOrderAndEnterPressesTheFocusedButton)
{
    // Focus starts on OK, the first tab stop; Tab moves to Cancel, the next in the template.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), nullptr, TabbingProc, 0), IDCANCEL);
}

TEST_F(GtkGuiTest, OpenFileDialogListsModelsWhateverTheirCase)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-gui-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // a.txt sorts before car.x, so if the filter let it through, Home and Return would choose it
    // and the path check would fail.
    for (const char* name : {"a.txt", "car.x"}) {
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        std::fputs("x", file);
        std::fclose(file);
    }
    // Pairs of a label and its patterns, each ended by a null character. The literal's own
    // terminator adds the second null that closes the list.
    static const char filter[] =
        "All Supported Formats\0*.ZOL;*.KOL;*.X\0Zolvane (*.zol,*.kol)\0*.ZOL;*.KOL\0DirectX Mesh Files (*.x)\0*.X\0";
    char buffer[260] = {};
    const std::string folderText = folder.string();
    OPENFILENAMEA record = {};
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = window;
    record.lpstrFilter = filter;
    // Filters are counted from 1, so 3 picks "*.X", whose upper case must still match car.x.
    record.nFilterIndex = 3;
    record.lpstrFile = buffer;
    // One less than the zeroed buffer, so its last byte stays a terminator.
    record.nMaxFile = 259;
    record.lpstrInitialDir = folderText.c_str();
    record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // Only car.x is listed under "*.X", so the first row of the list is car.x.
    UserCommand user(
        "xdotool search --sync --onlyvisible --name '^Open$' >/dev/null && sleep 0.8 && import -window root '" +
        ArtifactPath("open.png") + "'; " + PressUntilGone("Open", "Home Return"));
    const BOOL chosen = GetOpenFileNameA(&record);
    // The script notices only at its next search that the window has gone, so it is given time to
    // finish before the test moves on.
    PumpUntil([&] { return user.Done(); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(std::string(buffer), (folder / "car.x").string());
    // The filter the user left selected is written back, and nobody changed it here.
    EXPECT_EQ(record.nFilterIndex, 3u);
    std::filesystem::remove_all(folder);
}

TEST_F(GtkGuiTest, ErrorMessageBoxAnswersOk)
{
    // Started first, as MessageBoxA blocks until its button is pressed. The title passed here has
    // to equal the caption below, or the search would never find the box.
    UserCommand user(PressUntilGone("Fatal Error!", "Return"));
    EXPECT_EQ(
        MessageBoxA(nullptr, "Device creation failed. The application will now exit.", "Fatal Error!", MB_ICONERROR),
        IDOK);
    PumpUntil([&] { return user.Done(); });
}

} // namespace
} // namespace corvane::testing
