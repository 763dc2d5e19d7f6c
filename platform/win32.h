// The Win32 subset Corvane calls, as the platform spells it: base types and handles,
// the C runtime helpers, the file opener for Windows-style paths, the clocks, and the
// user interface (windows, messages, menus, dialogs, input, message boxes, the
// open-file dialog) with the registration of the program's resources. The pieces live in
// platform/win32/.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/clock.h"
#include "platform/win32/crt.h"
#include "platform/win32/file_path.h"
#include "platform/win32/window.h"
#include "platform/win32/menu.h"
#include "platform/win32/dialog.h"
#include "platform/win32/input.h"
#include "platform/win32/common_dialogs.h"
#include "platform/win32/resources.h"
