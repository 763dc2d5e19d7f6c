// System memory blocks: small ones from the heap, large ones mapped on huge-page boundaries.
#include "platform/d3d9/system_memory.h"

#include "platform/win32_base.h"

#include <cstdlib>
#include <utility>

namespace corvane::d3d9 {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

SystemMemory::~SystemMemory() { Free(); }

SystemMemory::SystemMemory(SystemMemory&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
      mapped(std::exchange(other.mapped, false))
{}

SystemMemory& SystemMemory::operator=(SystemMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
        mapped = std::exchange(other.mapped, false);
    }
    return *this;
}

void SystemMemory::Free()
{
    if (mapped) {
        UnmapAlignedPages(data, size);
    } else {
        std::free(data);
    }
    data = nullptr;
    size = 0;
    mapped = false;
}

bool SystemMemory::Allocate(size_t byteCount)
{
    Free();
    if (byteCount < kHugePage) {
        data = static_cast<BYTE*>(std::calloc(byteCount != 0 ? byteCount : 1, 1));
        size = data != nullptr ? byteCount : 0;
        return data != nullptr;
    }
    auto* aligned = static_cast<BYTE*>(MapAlignedPages(byteCount, kHugePage));
    if (aligned == nullptr) {
        return false;
    }
    data = aligned;
    size = byteCount;
    mapped = true;
    return true;
}

} // namespace corvane::d3d9
