// The GTK backend's own records and the pieces its files share: the native widgets of a
// window or control, the menu bar builder, the dialog builder and the key mapping.
#pragma once

#if !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/gtk/gtk_internal.h is internal to corvane_win32: include platform/win32.h"
#endif

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win32/backend.h"
#include "platform/win32/core.h"

namespace corvane::win32 {

// What the backend keeps for a top-level window or dialog.
struct GtkWindowRecord {
    GtkWidget* toplevel = nullptr;
    GtkWidget* box = nullptr; // top-level: menu bar above the client area
    GtkWidget* menuBar = nullptr;
    GtkWidget* client = nullptr; // drawing area (top-level) or fixed (dialog)
    std::map<UINT, GtkWidget*> menuItems;
    std::map<UINT, bool> menuItemRadio; // the look each leaf item was built with
    bool updating = false;              // set while the backend mirrors the core
    bool fullscreen = false;
    GdkCursor* hiddenCursor = nullptr;
    std::vector<struct GtkControlRecord*> controls; // a dialog's, owned
};

// What the backend keeps for a dialog control.
struct GtkControlRecord {
    GtkWidget* widget = nullptr;
    std::vector<std::string> shownItems; // combo box entries on screen
    GtkWidget* groupNone = nullptr;      // hidden radio button active when none of the group is
    bool updating = false;
};

inline GtkWindowRecord* RecordOf(const Window& window) { return static_cast<GtkWindowRecord*>(window.native); }

inline GtkControlRecord* ControlRecordOf(const Window& control)
{
    return static_cast<GtkControlRecord*>(control.native);
}

inline gpointer HandleData(HWND handle) { return reinterpret_cast<gpointer>(handle); }

inline HWND DataHandle(gpointer data) { return reinterpret_cast<HWND>(data); }

// "&Open" as GTK writes a mnemonic: "_Open"; "&&" is a plain '&' and '_' is doubled.
std::string GtkMnemonicText(const std::string& text);

// The virtual key of a key event, or 0 when the key has none.
UINT GtkVirtualKey(const GdkEventKey* event);

// Close box and keys of a top-level window or dialog (gtk_backend.cpp).
void GtkConnectWindowSignals(GtkWidget* toplevel, HWND handle);

// Menu bars (gtk_menu.cpp): builds or removes the bar of the window's menu and mirrors
// the item states.
void GtkAttachMenuBar(Window& window);
void GtkMirrorMenuStates(Window& window);

// Dialogs (gtk_dialog.cpp).
void GtkCreateDialog(Window& dialog);
void GtkDestroyDialogControls(GtkWindowRecord& record);
void GtkMirrorControl(Window& control);
void GtkMeasureDialogFont(const DialogResource& dialog, int* baseX, int* baseY);

// Common dialogs (gtk_common_dialogs.cpp).
int GtkRunMessageBox(GtkWindow* parent, const char* text, const char* caption, UINT type);
bool GtkRunOpenFile(GtkWindow* parent, const OpenFileRequest& request, OpenFileAnswer* answer);

} // namespace corvane::win32
