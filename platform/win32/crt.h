// The Microsoft C runtime helpers the program calls, with their Windows behaviour.
// Multibyte functions treat text as one byte a character (the only code page we read).
#pragma once

#if !defined(CORVANE_WIN32_BASE_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32_BASE)
#error "platform/win32/crt.h is part of platform/win32_base.h: include that or platform/win32.h"
#endif

#include <cstddef>

#include "platform/win32/types.h"

// Copy of a NUL-terminated string made with malloc (free it with free); null for null.
char* _strdup(const char* text);

// Case-insensitive comparison: < 0, 0 or > 0 as with strcmp after folding ASCII case.
int _mbsicmp(const unsigned char* a, const unsigned char* b);

// Last occurrence of character c in text (the terminator when c is 0); null when absent.
unsigned char* _mbsrchr(const unsigned char* text, unsigned int c);

// Writes value in the given radix (2 to 36) with a leading '-' for negative decimal
// values; returns buffer. The buffer must hold 33 characters for radix 2.
char* _itoa(int value, char* buffer, int radix);

// Formats into at most count characters. Returns the length written when it fits,
// terminated only when there is room for the terminator; -1 when the text was cut
// (then count characters are written and none of them is a terminator).
int _snprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Case-sensitive comparison; a null string counts as empty.
int lstrcmpA(LPCSTR a, LPCSTR b);
