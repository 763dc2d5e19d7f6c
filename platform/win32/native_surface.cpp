// The native surface of a window, answered by the window registry and its backend.
#include "platform/win32/native_surface.h"

bool GetNativeWindowSurface(HWND window, NativeWindowSurface* out)
{
    // Windows arrive with the window registry; until then no handle is valid.
    (void)window;
    (void)out;
    return false;
}
