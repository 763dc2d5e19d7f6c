// The headless backend: a fixed 1024 x 768 display, windows with sizes and no pixels,
// and answers to dialogs taken from a script (headless_script.h).
#pragma once

#if !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/headless/headless_backend.h is internal to corvane_win32: include platform/win32.h"
#endif

#include <memory>

#include "platform/win32/backend.h"

namespace corvane::win32 {

std::unique_ptr<Backend> CreateHeadlessBackend();

} // namespace corvane::win32
