// Menus as data: loaded from the program's resources, attached to windows, with the
// checked, radio and greyed state of each item. Changing a state sends no message.
#pragma once

#if !defined(CORVANE_WIN32_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/menu.h is part of platform/win32.h: include that"
#endif

#include "platform/win32_base.h"

#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u
#define MF_SEPARATOR 0x00000800u

// MENU resource of the module; null for an unknown id.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// Attaches a menu bar (null detaches); the client area shrinks or grows with it.
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
// Destroys the menu; a window showing it loses its menu bar.
BOOL DestroyMenu(HMENU menu);
// Marks item `check` of the range first..last with a radio mark and clears the others of
// the range; FALSE when `check` is not an item of the menu. Sends nothing.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Returns the former state (MF_ENABLED, MF_GRAYED, MF_DISABLED bits) or -1 for an unknown item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// MF_GRAYED, MF_DISABLED, MF_CHECKED and MF_POPUP bits of the item, or -1 (as UINT).
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
