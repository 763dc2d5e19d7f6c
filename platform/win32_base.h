// The part of Win32 that needs no window system: base types and handles, the C runtime
// helpers, the file opener for Windows-style paths, the clocks and large page-aligned
// blocks, all in corvane_win32_base. Code that links that library alone (the world file
// reader, the .x and texture loaders, the frame timer) includes this; everything else
// includes platform/win32.h, which includes this too.
#pragma once

// Only this header may include its parts from outside the base library (see each part).
#define CORVANE_WIN32_BASE_H_INSIDE
#include "platform/win32/types.h"
#include "platform/win32/clock.h"
#include "platform/win32/crt.h"
#include "platform/win32/file_path.h"
#include "platform/win32/page_memory.h"
#undef CORVANE_WIN32_BASE_H_INSIDE
