// Win32 base types, handles, GUIDs and the general HRESULT codes, sized for a 64-bit Linux:
// DWORD, UINT, LONG, BOOL and HRESULT are 32-bit; everything that can hold a pointer
// (WPARAM, LPARAM, LRESULT, LONG_PTR, handles) is pointer-sized.
#pragma once

#if !defined(CORVANE_WIN32_BASE_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32_BASE)
#error "platform/win32/types.h is part of platform/win32_base.h: include that or platform/win32.h"
#endif

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
// Not the native long, which has 64 bits on 64-bit Linux and would change the layout of structures
// such as RECT and POINT.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
// An integer rather than bool, so it can carry values other than TRUE and FALSE, such as the -1 of
// EnableMenuItem.
typedef int32_t BOOL;
typedef float FLOAT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int32_t HRESULT;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef WORD ATOM;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY

#define MAX_PATH 260

// Handles are opaque pointers owned by the win32 layer.
typedef void* HANDLE;
// Each handle becomes a pointer to its own incomplete struct, so the compiler refuses an HMENU
// where an HWND is expected. A plain HANDLE, being void*, needs a cast to become one of them.
#define CORVANE_DECLARE_HANDLE(name) typedef struct name##__* name
CORVANE_DECLARE_HANDLE(HWND);
CORVANE_DECLARE_HANDLE(HINSTANCE);
CORVANE_DECLARE_HANDLE(HMENU);
CORVANE_DECLARE_HANDLE(HICON);
CORVANE_DECLARE_HANDLE(HBRUSH);
CORVANE_DECLARE_HANDLE(HMONITOR);
CORVANE_DECLARE_HANDLE(HDC);
#undef CORVANE_DECLARE_HANDLE
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;

// LowPart comes first so that, on a little-endian machine, the two halves overlay the low and high
// 32 bits of QuadPart.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE;

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
typedef GUID IID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
#define IsEqualIID(a, b) IsEqualGUID(a, b)

// Tests only the sign, so S_FALSE counts as success too.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// The severity lands in the sign bit: MAKE_HRESULT(1, 7, 0xE) gives 0x8007000E, the value of
// E_OUTOFMEMORY.
#define MAKE_HRESULT(severity, facility, code)                                                         \
    static_cast<HRESULT>((static_cast<DWORD>(severity) << 31) | (static_cast<DWORD>(facility) << 16) | \
                         static_cast<DWORD>(code))

#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
// The failure codes are unsigned literals with the top bit set; the cast to a signed 32-bit type
// makes them negative, which FAILED relies on.
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#define E_ABORT static_cast<HRESULT>(0x80004004u)
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)

#define LOWORD(value) static_cast<WORD>(static_cast<DWORD_PTR>(value) & 0xFFFF)
// Takes bits 16 to 31 only; the upper half of a 64-bit value is ignored.
#define HIWORD(value) static_cast<WORD>((static_cast<DWORD_PTR>(value) >> 16) & 0xFFFF)
#define LOBYTE(value) static_cast<BYTE>(static_cast<DWORD_PTR>(value) & 0xFF)
// Both halves are cut to 16 bits first, so a negative low part cannot spill into the high one:
// MAKELONG(-1, 2) is 0x0002FFFF.
#define MAKELONG(low, high) \
    static_cast<LONG>((static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16))
// The step through DWORD prevents sign extension: a high word of 0x8000 gives 0x80000000, not
// 0xFFFFFFFF80000000.
#define MAKEWPARAM(low, high) static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)))
#define MAKELPARAM(low, high) static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high)))
