// Keyboard state, mouse capture and the cursor. The key table holds one byte a virtual
// key: high bit while the key is down, low bit toggled by each press.
#pragma once

#if !defined(CORVANE_WIN32_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/input.h is part of platform/win32.h: include that"
#endif

#include "platform/win32_base.h"

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// Both follow the message queue: while a key or mouse message is handled they give the
// keys as they were when that message was made; once the queue holds none, as they are.
// Copies the 256-byte key table; FALSE for a null buffer.
BOOL GetKeyboardState(PBYTE keyState);
// High bit (the value is negative) while down, low bit the toggle.
SHORT GetKeyState(int virtualKey);

// Mouse messages go to the capturing window, wherever the pointer is. Returns the former one.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// Cursor position in screen coordinates.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Null hides the cursor over the program's windows; returns the former cursor.
HCURSOR SetCursor(HCURSOR cursor);
