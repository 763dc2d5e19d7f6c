// System memory blocks: small ones from the heap, large ones mapped on huge-page boundaries
// and kept a while after they are given back.
#include "platform/d3d9/system_memory.h"

#include "platform/win32_base.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace corvane::d3d9 {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// Large blocks given back, kept for the next block of the same size: a texture released and
// made again (a scene reloaded, a texture loaded anew) then clears pages already mapped
// instead of mapping, faulting in and unmapping fresh ones, which the kernel clears on each
// fault and which a hypervisor may have taken back. The blocks kept at exit go with the
// process.
class KeptBlocks {
public:
    // A kept block of byteCount bytes, zeroed, or null when none is kept.
    BYTE* Take(size_t byteCount)
    {
        BYTE* block = nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            for (size_t i = count; i-- > 0;) {
                if (blocks[i].size == byteCount) {
                    block = Remove(i).data;
                    break;
                }
            }
        }
        if (block != nullptr) {
            std::memset(block, 0, byteCount);
        }
        return block;
    }

    // Keeps a block of MapAlignedPages, giving back the oldest kept ones to stay within bounds.
    void Keep(BYTE* data, size_t byteCount)
    {
        if (byteCount > kKeptBytes) {
            UnmapAlignedPages(data, byteCount);
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        while (count == kKeptCount || keptBytes + byteCount > kKeptBytes) {
            const Block oldest = Remove(0);
            UnmapAlignedPages(oldest.data, oldest.size);
        }
        blocks[count++] = {data, byteCount};
        keptBytes += byteCount;
    }

private:
    // Room for the levels of a few large textures.
    static constexpr size_t kKeptCount = 8;
    static constexpr size_t kKeptBytes = size_t{64} << 20;

    struct Block {
        BYTE* data = nullptr;
        size_t size = 0;
    };

    // Takes the block at index out of the list; the mutex is held.
    Block Remove(size_t index)
    {
        const Block block = blocks[index];
        std::move(blocks + index + 1, blocks + count, blocks + index);
        --count;
        keptBytes -= block.size;
        return block;
    }

    std::mutex mutex;
    Block blocks[kKeptCount]; // oldest first
    size_t count = 0;
    size_t keptBytes = 0;
};

constinit KeptBlocks keptBlocks;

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
        keptBlocks.Keep(data, size);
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
    BYTE* block = keptBlocks.Take(byteCount);
    if (block == nullptr) {
        block = static_cast<BYTE*>(MapAlignedPages(byteCount, kHugePage));
    }
    if (block == nullptr) {
        return false;
    }
    data = block;
    size = byteCount;
    mapped = true;
    return true;
}

} // namespace corvane::d3d9
