// Zeroed memory for the copies of resources the layer keeps in system memory.
#pragma once

#if !defined(CORVANE_INSIDE_D3D9)
#error "platform/d3d9/system_memory.h is internal to corvane_d3d9: include platform/d3d9.h"
#endif

#include "platform/d3d9/types.h"

#include <cstddef>

namespace corvane::d3d9 {

// A block of zeroed bytes. Blocks of a huge page and more are mapped from the kernel on a
// huge-page boundary and advised to use huge pages: a 16 MB texture level then costs a few
// page faults to fill instead of thousands. Freed, such a block is kept a while for the next
// block of its size, which it serves cleared instead of mapping fresh pages.
class SystemMemory {
public:
    SystemMemory() = default;
    ~SystemMemory();
    SystemMemory(SystemMemory&& other) noexcept;
    SystemMemory& operator=(SystemMemory&& other) noexcept;
    SystemMemory(const SystemMemory&) = delete;
    SystemMemory& operator=(const SystemMemory&) = delete;

    // Replaces the block by one of byteCount zeroed bytes; false (and empty) when memory runs out.
    bool Allocate(size_t byteCount);
    BYTE* Data() const { return data; }
    size_t Size() const { return size; }

private:
    void Free();

    BYTE* data = nullptr;
    size_t size = 0;
    bool mapped = false; // from MapAlignedPages rather than the heap
};

} // namespace corvane::d3d9
