// The interface between the win32 core and a backend. The core owns every window, menu,
// control and message and decides which messages are sent and posted; a backend shows
// that state natively and reports what the user does through the Report* functions of
// core.h. One backend is active; see backend_registry.cpp.
#pragma once

#if !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/backend.h is internal to corvane_win32: include platform/win32.h"
#endif

#include <string>
#include <vector>

#include "platform/win32/native_surface.h"
#include "platform/win32_base.h"

struct DialogResource;

namespace corvane::win32 {

struct Window;
struct Menu;

// What changed on a window since the backend last showed it.
enum WindowChange : unsigned {
    kChangeText = 1u << 0,
    kChangeStyle = 1u << 1,
    kChangePlacement = 1u << 2,
    kChangeVisibility = 1u << 3,
    kChangeIcon = 1u << 4,
    kChangeEnabled = 1u << 5,
    kChangeMenu = 1u << 6,
    kChangeMinimized = 1u << 7,
};

struct FileFilter {
    std::string description;
    std::string patterns; // "*.ZOL;*.KOL"; matched without regard to case
};

struct OpenFileRequest {
    HWND owner;
    std::vector<FileFilter> filters;
    int filterIndex;           // 1-based
    std::string initialFolder; // empty: the working folder
    std::string title;         // empty: the backend's own
};

struct OpenFileAnswer {
    std::string path;
    int filterIndex; // 1-based filter in use when the user accepted
};

// Thickness of the frame around the client area, menu bar included.
struct FrameMetrics {
    LONG left, top, right, bottom;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual void GetScreenSize(LONG* width, LONG* height) = 0;
    // Pixels of one horizontal and one vertical dialog unit times 4 and 8 (the base units).
    virtual void GetDialogBaseUnits(const DialogResource& dialog, int* baseX, int* baseY) = 0;
    // Frame of a top-level window or dialog with its style and menu bar.
    virtual FrameMetrics GetFrameMetrics(const Window& window) = 0;

    // Top-level windows and dialogs; a dialog's controls exist before it is created.
    virtual void CreateNativeWindow(Window& window) = 0;
    virtual void DestroyNativeWindow(Window& window) = 0;
    virtual void UpdateNativeWindow(Window& window, unsigned changes) = 0;
    // Mirrors the text, items, selection, check and enabled state of a dialog control.
    virtual void UpdateControl(Window& control) = 0;
    // Mirrors the enabled and checked state of the items of a window's menu bar.
    virtual void UpdateMenuStates(Window& window) = 0;
    // Screen position of the client area's top-left corner.
    virtual POINT GetClientOrigin(const Window& window) = 0;

    // Takes the pending native events without waiting.
    virtual void Pump() = 0;
    // Called by a modal loop whose queue is empty: waits for the user (native backends)
    // or performs the next scripted action (headless).
    virtual void WaitModal(Window& dialog) = 0;

    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;
    // False when the user cancels.
    virtual bool ChooseOpenFile(const OpenFileRequest& request, OpenFileAnswer* answer) = 0;

    // Null releases the pointer grab.
    virtual void SetPointerCapture(Window* window) = 0;
    virtual POINT GetPointerPosition() = 0;
    virtual void WarpPointer(LONG x, LONG y) = 0;
    virtual void SetCursorHidden(bool hidden) = 0;

    virtual void GetNativeSurface(const Window& window, NativeWindowSurface* surface) = 0;
};

// The active backend, chosen at first use: CORVANE_BACKEND names one, else the first of
// the table that starts. Aborts with a message when the named backend cannot start.
Backend& ActiveBackend();

} // namespace corvane::win32
