// System memory blocks: small ones from the heap, large ones mapped on huge-page boundaries.
#include "platform/d3d9/system_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace corvane::d3d9 {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

} // namespace

SystemMemory::~SystemMemory() { Free(); }

SystemMemory::SystemMemory(SystemMemory&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
      mapped(std::exchange(other.mapped, 0))
{}

SystemMemory& SystemMemory::operator=(SystemMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
        mapped = std::exchange(other.mapped, 0);
    }
    return *this;
}

void SystemMemory::Free()
{
    if (mapped != 0) {
        munmap(data, mapped);
    } else {
        std::free(data);
    }
    data = nullptr;
    size = 0;
    mapped = 0;
}

bool SystemMemory::Allocate(size_t byteCount)
{
    Free();
    if (byteCount < kHugePage) {
        data = static_cast<BYTE*>(std::calloc(byteCount != 0 ? byteCount : 1, 1));
        size = data != nullptr ? byteCount : 0;
        return data != nullptr;
    }
    const size_t length = RoundUp(byteCount, static_cast<size_t>(sysconf(_SC_PAGESIZE)));
    if (length > SIZE_MAX - kHugePage) {
        return false;
    }
    // Map a huge page more than needed, then give back the parts before the first huge-page
    // boundary and after the block.
    void* mapping = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return false;
    }
    auto* start = static_cast<BYTE*>(mapping);
    auto* aligned = reinterpret_cast<BYTE*>(RoundUp(reinterpret_cast<uintptr_t>(start), kHugePage));
    if (aligned != start) {
        munmap(start, static_cast<size_t>(aligned - start));
    }
    const size_t tail = static_cast<size_t>(start + length + kHugePage - (aligned + length));
    if (tail != 0) {
        munmap(aligned + length, tail);
    }
    // Only a hint: without huge pages the block still works on ordinary ones.
    madvise(aligned, length, MADV_HUGEPAGE);
    data = aligned;
    size = byteCount;
    mapped = length;
    return true;
}

} // namespace corvane::d3d9
