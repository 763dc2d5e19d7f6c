// The GTK 3 backend on X11: real windows, a native menu bar, dialogs laid out from
// dialog units, native message boxes and the open-file dialog.
#pragma once

#if !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/gtk/gtk_backend.h is internal to corvane_win32: include platform/win32.h"
#endif

#include <memory>

#include "platform/win32/backend.h"

namespace corvane::win32 {

// Null when no X11 display can be opened.
std::unique_ptr<Backend> CreateGtkBackend();

} // namespace corvane::win32
