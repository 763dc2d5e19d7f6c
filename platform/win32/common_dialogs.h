// Message boxes and the common open-file dialog.
#pragma once

#if !defined(CORVANE_WIN32_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32)
#error "platform/win32/common_dialogs.h is part of platform/win32.h: include that"
#endif

#include "platform/win32_base.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONERROR 0x00000010u
#define MB_ICONHAND MB_ICONERROR
#define MB_ICONSTOP MB_ICONERROR
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONEXCLAMATION MB_ICONWARNING
#define MB_ICONINFORMATION 0x00000040u

// Shows a modal message box while other windows keep their messages; returns the button
// pressed (IDOK, IDCANCEL, IDYES, IDNO) or 0 when the owner is not a window.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

#define OFN_READONLY 0x00000001u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

// The record without the three members that later versions added. Callers set it as
// lStructSize; on this 64-bit platform the value is the documented 32-bit one.
#define OPENFILENAME_SIZE_VERSION_400A 76

// Shows the open-file dialog over lpstrFilter (pairs of description and pattern, each
// NUL-terminated, the list ended by an empty string), starting at filter nFilterIndex
// (1-based; 0 takes the first). On OK writes the chosen path to lpstrFile and the filter
// in use to nFilterIndex and returns TRUE. FALSE, with the record untouched, on Cancel,
// for a malformed record, or when the path and its terminator do not fit nMaxFile.
BOOL GetOpenFileNameA(LPOPENFILENAMEA openFileName);
