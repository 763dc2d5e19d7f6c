// The Win32 subset Corvane calls, as the platform spells it: the base (types and handles,
// the C runtime helpers, the file opener for Windows-style paths, the clocks) and the
// user interface (windows, messages, menus, dialogs, input, message boxes, the
// open-file dialog) with the registration of the program's resources. The pieces live in
// platform/win32/; this is the header subsystems include.
#pragma once

#include "platform/win32_base.h"

// Only this header may include its parts from outside the window layer (see each part).
#define CORVANE_WIN32_H_INSIDE
#include "platform/win32/window.h"
#include "platform/win32/menu.h"
#include "platform/win32/dialog.h"
#include "platform/win32/input.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/resources.h"
#undef CORVANE_WIN32_H_INSIDE
