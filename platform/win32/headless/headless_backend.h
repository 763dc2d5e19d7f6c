// The headless backend: a fixed 1024 x 768 display, windows with sizes and no pixels,
// and answers to dialogs taken from a script (headless_script.h).
#pragma once

#include <memory>

#include "platform/win32/backend.h"

namespace corvane::win32 {

std::unique_ptr<Backend> CreateHeadlessBackend();

} // namespace corvane::win32
