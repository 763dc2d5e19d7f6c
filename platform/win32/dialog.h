// Modal dialogs built from the program's DIALOG resources, and their controls: push
// buttons, auto radio buttons, labels, group boxes and drop-down combo boxes. The dialog
// manager presses the default button on Enter and answers Escape and the close box with
// WM_COMMAND IDCANCEL. A user's choice in a combo box posts WM_COMMAND with CBN_SELCHANGE
// to the dialog; CB_SETCURSEL and CheckRadioButton notify nothing.
#pragma once

#if !defined(CORVANE_WIN32_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/dialog.h is part of platform/win32.h: include that"
#endif

#include "platform/win32_base.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Dialog styles.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L

// Button styles and states.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_GROUPBOX 0x00000007L
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BN_CLICKED 0

// Static styles.
#define SS_LEFT 0x00000000L

// Combo box styles, messages, notifications and results.
#define CBS_DROPDOWNLIST 0x0003L
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_ADDSTRING 0x0143
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CBN_SELCHANGE 1

// Button messages.
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1

// Runs the DIALOG resource `templateName` modally: sends WM_INITDIALOG with `param`, then
// dispatches the messages of every window until the dialog procedure calls EndDialog.
// Returns the EndDialog result, or -1 when the template is unknown or the owner invalid.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
// Checks radio button `check` and clears the other buttons with ids first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Converts a rectangle in dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);
