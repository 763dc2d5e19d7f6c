// Record memory: blocks of huge-page address space carved in order, reused when empty.
#include "worldfile/RecordMemory.h"

#include "platform/win32_base.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/mman.h> // MADV_FREE for emptied blocks

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_RECORD_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_RECORD_MEMORY_ASAN 1
#endif
#endif
#ifdef CORVANE_RECORD_MEMORY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace corvane::worldfile {
namespace {

constexpr size_t ALIGNMENT = 64;
#ifdef CORVANE_RECORD_MEMORY_ASAN
// Under AddressSanitizer every allocation is followed by poisoned bytes and freed memory
// is poisoned, so that a reader running off an array is caught as on the heap.
constexpr size_t REDZONE = 64;
void Poison(void* start, size_t bytes) { ASAN_POISON_MEMORY_REGION(start, bytes); }
void Unpoison(void* start, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(start, bytes); }
#else
constexpr size_t REDZONE = 0;
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

// Carved size of an allocation of bytes.
size_t Footprint(size_t bytes) { return RoundUp(bytes > 0 ? bytes : 1, ALIGNMENT) + REDZONE; }

// A fresh block on a RECORD_BLOCK_BYTES boundary (so the block of an allocation is found by
// masking its address), or null.
unsigned char* MapBlock()
{
    auto* block = static_cast<unsigned char*>(MapAlignedPages(RECORD_BLOCK_BYTES, RECORD_BLOCK_BYTES));
    if (block != nullptr) {
        Poison(block, RECORD_BLOCK_BYTES);
    }
    return block;
}

void UnmapBlock(unsigned char* block)
{
    // Poison left behind would fault whatever is mapped here next.
    Unpoison(block, RECORD_BLOCK_BYTES);
    UnmapAlignedPages(block, RECORD_BLOCK_BYTES);
}

struct Block {
    unsigned char* base;
    size_t used;         // bytes carved from the start
    size_t live;         // allocations not yet freed
    unsigned char* last; // the most recent allocation, which may grow in place
};

class Pool {
public:
    void* Allocate(size_t bytes)
    {
        if (bytes > LARGEST_RECORD_ALLOCATION) {
            return nullptr;
        }
        const size_t footprint = Footprint(bytes);
        std::lock_guard<std::mutex> lock(mutex);
        // An empty block always has room, so a current block without room holds
        // allocations; it is left to empty in its own time.
        if (!current || current->used + footprint > RECORD_BLOCK_BYTES) {
            Block* next = EmptyBlockOtherThan(current);
            if (!next) {
                return nullptr;
            }
            current = next;
        }
        unsigned char* storage = current->base + current->used;
        current->used += footprint;
        ++current->live;
        current->last = storage;
        Unpoison(storage, bytes);
        return storage;
    }

    bool GrowInPlace(void* storage, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Block* block = BlockOf(storage);
        auto* start = static_cast<unsigned char*>(storage);
        if (bytes > LARGEST_RECORD_ALLOCATION || !block || block->last != start) {
            return false;
        }
        const size_t offset = static_cast<size_t>(start - block->base);
        const size_t footprint = Footprint(bytes);
        if (footprint > RECORD_BLOCK_BYTES - offset) {
            return false;
        }
        Poison(start, block->used - offset);
        Unpoison(start, bytes);
        block->used = offset + footprint;
        return true;
    }

    void Free(void* storage, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Block* block = BlockOf(storage);
        if (!block) {
            return;
        }
        if (--block->live > 0) {
            if (block->last == storage) {
                block->last = nullptr;
            }
            Poison(storage, Footprint(bytes));
            return;
        }
        Emptied(block);
    }

private:
    Block* BlockOf(const void* storage)
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage) & ~uintptr_t(RECORD_BLOCK_BYTES - 1);
        for (const std::unique_ptr<Block>& block : blocks) {
            if (reinterpret_cast<uintptr_t>(block->base) == base) {
                return block.get();
            }
        }
        return nullptr;
    }

    Block* EmptyBlockOtherThan(const Block* busy)
    {
        for (const std::unique_ptr<Block>& block : blocks) {
            if (block.get() != busy && block->live == 0) {
                return block.get();
            }
        }
        unsigned char* base = MapBlock();
        if (!base) {
            return nullptr;
        }
        try {
            blocks.push_back(std::make_unique<Block>(Block{base, 0, 0, nullptr}));
        } catch (const std::bad_alloc&) {
            UnmapBlock(base);
            return nullptr;
        }
        return blocks.back().get();
    }

    // The last allocation of block was freed: its pages go back to the kernel lazily and
    // it is carved from the start again, or unmapped when enough empty blocks are kept.
    // Empty blocks are taken again in the order they were mapped, so that a load after
    // a load of the same size writes the pages the first one had faulted in.
    void Emptied(Block* block)
    {
        Poison(block->base, RECORD_BLOCK_BYTES);
        madvise(block->base, block->used, MADV_FREE);
        block->used = 0;
        block->last = nullptr;
        if (block == current) {
            current = nullptr;
        }
        size_t emptyBlocks = 0;
        for (const std::unique_ptr<Block>& other : blocks) {
            emptyBlocks += other->live == 0 ? 1 : 0;
        }
        if (emptyBlocks * RECORD_BLOCK_BYTES <= KEPT_RECORD_BYTES) {
            return;
        }
        UnmapBlock(block->base);
        for (std::unique_ptr<Block>& other : blocks) {
            if (other.get() == block) {
                other = std::move(blocks.back());
                blocks.pop_back();
                break;
            }
        }
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<Block>> blocks; // every block mapped
    Block* current = nullptr;                   // the block being carved
};

// Never destroyed, so that records freed while the program exits still find it.
Pool& ThePool()
{
    static Pool* pool = new Pool();
    return *pool;
}

} // namespace

void* AllocateRecordMemory(size_t bytes) { return ThePool().Allocate(bytes); }

bool GrowRecordMemoryInPlace(void* storage, size_t bytes) { return ThePool().GrowInPlace(storage, bytes); }

void FreeRecordMemory(void* storage, size_t bytes)
{
    if (storage) {
        ThePool().Free(storage, bytes);
    }
}

} // namespace corvane::worldfile
