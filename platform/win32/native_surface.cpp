// The native surface of a window: the core's sizes and states, the backend's native ids.
#include "platform/win32/native_surface.h"

#include "platform/win32/backend.h"
#include "platform/win32/core.h"

using namespace corvane::win32;

bool GetNativeWindowSurface(HWND handle, NativeWindowSurface* out)
{
    const Window* window = FindWindow(handle);
    if (!window || !out || window->kind == WindowKind::Control) {
        return false;
    }
    NativeWindowSurface surface = {};
    surface.clientWidth = window->clientWidth;
    surface.clientHeight = window->clientHeight;
    surface.minimized = window->minimized;
    surface.focused = window->focused;
    surface.shown = window->visible && !window->minimized;
    ActiveBackend().GetNativeSurface(*window, &surface);
    *out = surface;
    return true;
}
