// What the renderer needs of a window to draw into it: the native X11 window of its
// client area (none on the headless backend), the client size and the states that make
// a fullscreen device lost.
#pragma once

#if !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/native_surface.h is internal to corvane_win32: include platform/win32.h"
#endif

#include "platform/win32_base.h"

struct NativeWindowSurface {
    void* x11Display;        // X11 Display*, null on the headless backend
    unsigned long x11Window; // XID of the client-area child window, 0 on headless
    LONG clientWidth;        // pixels of the client area on screen: GetClientRect's size, except that
    LONG clientHeight;       // a fullscreen (WS_POPUP) window covers the whole monitor
    bool minimized;
    bool focused;
    bool shown; // the client area is on screen (mapped)
};

// Fills *out for a live window; false, leaving *out as it was, for an invalid window
// or a null out.
bool GetNativeWindowSurface(HWND window, NativeWindowSurface* out);
