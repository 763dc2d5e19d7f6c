// The state of the win32 layer shared by its core files and backends: windows, controls,
// menus, the message queue, the key table and capture; and the Report* entry points by
// which a backend hands the user's actions to the core.
#pragma once

#if !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/core.h is internal to corvane_win32: include platform/win32.h"
#endif

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/resources.h"
#include "platform/win32_base.h"
#include "platform/win32/window.h"

namespace corvane::win32 {

enum class WindowKind { TopLevel, Dialog, Control };

struct ComboItem {
    std::string text;
    LPARAM data;
};

struct MenuItem {
    std::string text; // with '&' before the mnemonic; empty for a separator
    UINT id = 0;
    UINT state = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED
    bool radio = false;
    bool separator = false;
    std::vector<MenuItem> submenu;
    bool popup = false;
};

struct Menu {
    HMENU handle = nullptr;
    std::vector<MenuItem> items;
};

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::TopLevel;
    std::string className;
    WNDPROC procedure = nullptr;
    DLGPROC dialogProcedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent = nullptr; // owner of a dialog, dialog of a control
    HMENU menu = nullptr;
    int controlId = 0;
    RECT rect = {}; // outer rectangle: screen coordinates; a control's in its dialog's client area
    LONG clientWidth = 0;
    LONG clientHeight = 0;
    bool visible = false;
    bool minimized = false;
    bool focused = false;
    bool enabled = true;
    LONG_PTR userData = 0;
    std::vector<HWND> children;

    // Dialogs.
    const DialogResource* dialogTemplate = nullptr;
    int baseUnitX = 0;
    int baseUnitY = 0;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;

    // Controls.
    DialogControlKind controlKind = DialogControlKind::LeftText;
    std::vector<ComboItem> items;
    int selection = -1;
    bool checked = false;

    void* native = nullptr; // the backend's own record
};

struct WindowClass {
    WNDCLASSA record = {};
    std::string name;
    HICON icon = nullptr;
};

// Takes a new window or control into the registry.
Window& RegisterWindow(std::unique_ptr<Window> window);

// Lookups; null for an unknown handle.
Window* FindWindow(HWND handle);
Menu* FindMenu(HMENU handle);
const WindowClass* FindClassOf(const Window& window);
std::vector<Window*> TopLevelWindows();
// Menu item with command id `id`, searched through the submenus.
MenuItem* FindMenuItem(Menu& menu, UINT id);
// The resource an icon handle was loaded from; null for an unknown handle.
const IconResource* FindIcon(HICON icon);

// Client size from the outer size, using the backend's frame.
void UpdateClientFromRect(Window& window);
// The top-level window or dialog that a control belongs to (the window itself otherwise).
Window* RootOf(Window& window);

// What the user did, as a backend reports it. Coordinates are client coordinates of
// `window` and, for the pointer, also screen coordinates.
void ReportKey(HWND window, UINT virtualKey, bool down);
void ReportMouseButton(HWND window, UINT message, POINT client, POINT screen);
void ReportMouseMove(HWND window, POINT client, POINT screen);
void ReportClientSize(HWND window, LONG width, LONG height);
void ReportMoved(HWND window, LONG left, LONG top);
void ReportMinimized(HWND window, bool minimized);
void ReportFocus(HWND window, bool focused);
void ReportClose(HWND window);
void ReportMenuCommand(HWND window, UINT id);
void ReportComboChoice(HWND control, int index);
void ReportButtonClicked(HWND control);

// Every key up, no capture, the cursor shown; sends nothing.
void ResetInput();

// The key table as it stood when an input message was made. While that message is being
// handled, GetKeyState and GetKeyboardState answer from it, so a key let go since then
// still counts as down (Shift of a Shift+Return, say).
using KeyTable = std::array<BYTE, 256>;
// Posts a message; key and mouse messages bring the key table that goes with them.
void PostWithKeyTable(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<const KeyTable> keys);
// PeekMessageA hands over the table of each message it removes (null for other messages);
// from then on the key state answers from it, or from the live table when null.
void SetRetrievedKeyTable(std::shared_ptr<const KeyTable> keys);

// Runs a dialog manager key (Enter, Escape) for a message meant for a dialog or its
// controls; true when it was one.
bool HandleDialogKey(const MSG& message);

// Issues a new opaque handle value; never null and never reused in a run.
void* NewHandle();

} // namespace corvane::win32
