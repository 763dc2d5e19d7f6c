// Aligned page mappings: map one alignment more than asked, then give back both ends.
#include "platform/win32/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Works for any unit above zero, not just powers of two: RoundUp(5000, 4096) is 9095 / 4096 * 4096
// = 8192.
size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

} // namespace

void* MapAlignedPages(size_t length, size_t alignment)
{
    // Leaves room for two alignments, since rounding up adds less than one and the mapping below
    // asks for another; neither sum can wrap.
    if (length == 0 || length > SIZE_MAX - 2 * alignment) {
        return nullptr;
    }
    length = RoundUp(length, PageSize());
    void* mapping = mmap(nullptr, length + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    auto* start = static_cast<unsigned char*>(mapping);
    auto* aligned = reinterpret_cast<unsigned char*>(RoundUp(reinterpret_cast<uintptr_t>(start), alignment));
    if (aligned != start) {
        munmap(start, static_cast<size_t>(aligned - start));
    }
    // With a 0x200000 alignment and a start ending in 0x001000, the head is 0x1ff000 bytes and the
    // tail the remaining 0x1000.
    const size_t tail = static_cast<size_t>(start + length + alignment - (aligned + length));
    if (tail != 0) {
        munmap(aligned + length, tail);
    }
    madvise(aligned, length, MADV_HUGEPAGE);
    return aligned;
}

void UnmapAlignedPages(void* start, size_t length)
{
    if (start != nullptr) {
        // Repeats the rounding of the mapping.
        munmap(start, RoundUp(length, PageSize()));
    }
}
