// Large blocks straight from the kernel: mapped on a chosen boundary and advised to use huge
// pages, so that filling many megabytes costs a few page faults instead of thousands.
#pragma once

#if !defined(CORVANE_WIN32_BASE_H_INSIDE) && !defined(CORVANE_INSIDE_WIN32_BASE)
#error "platform/win32/page_memory.h is part of platform/win32_base.h: include that or platform/win32.h"
#endif

#include <cstddef>

// Fresh zeroed memory of `length` bytes (rounded up to whole pages) starting on an
// `alignment` boundary, which is a power of two of at least a page; null when the kernel
// refuses or the length cannot be mapped. Huge pages are a hint: without them the block
// works on ordinary pages.
void* MapAlignedPages(size_t length, size_t alignment);

// Gives back a block of MapAlignedPages, with the length it was asked for.
void UnmapAlignedPages(void* start, size_t length);
