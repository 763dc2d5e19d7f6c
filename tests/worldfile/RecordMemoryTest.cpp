// Record memory: aligned allocations that keep their bytes, growth in place for the last
// allocation of a block only, the size limit, and memory taken again after it was freed.
#include "worldfile/RecordMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace corvane::worldfile;

namespace {

struct Allocation {
    unsigned char* bytes;
    size_t size;
};

void Fill(const Allocation& allocation, unsigned char value) { std::memset(allocation.bytes, value, allocation.size); }

bool Holds(const Allocation& allocation, size_t size, unsigned char value)
{
    for (size_t i = 0; i < size; ++i) {
        if (allocation.bytes[i] != value) {
            return false;
        }
    }
    return true;
}

// Sizes around a block's end too, so that some allocations start a new block.
TEST(RecordMemory, AllocationsAreAlignedAndKeepTheirBytes)
{
    const size_t sizes[] = {1, 72, 4096, 65535 * 72, LARGEST_RECORD_ALLOCATION, 7, 3 * 72, 65535 * 4};
    std::vector<Allocation> allocations;
    for (size_t round = 0; round < 3; ++round) {
        for (size_t size : sizes) {
            void* storage = AllocateRecordMemory(size);
            ASSERT_NE(storage, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(storage) % 64, 0u) << size;
            allocations.push_back({static_cast<unsigned char*>(storage), size});
            Fill(allocations.back(), static_cast<unsigned char>(allocations.size()));
        }
    }
    for (size_t i = 0; i < allocations.size(); ++i) {
        EXPECT_TRUE(Holds(allocations[i], allocations[i].size, static_cast<unsigned char>(i + 1))) << i;
    }
    for (const Allocation& allocation : allocations) {
        FreeRecordMemory(allocation.bytes, allocation.size);
    }
}

TEST(RecordMemory, RefusesAllocationsLargerThanTheLimit)
{
    EXPECT_EQ(AllocateRecordMemory(LARGEST_RECORD_ALLOCATION + 1), nullptr);
    void* storage = AllocateRecordMemory(64);
    ASSERT_NE(storage, nullptr);
    EXPECT_FALSE(GrowRecordMemoryInPlace(storage, LARGEST_RECORD_ALLOCATION + 1));
    FreeRecordMemory(storage, 64);
}

TEST(RecordMemory, OnlyTheLastAllocationOfABlockGrowsInPlace)
{
    const Allocation first{static_cast<unsigned char*>(AllocateRecordMemory(100)), 100};
    const Allocation last{static_cast<unsigned char*>(AllocateRecordMemory(100)), 100};
    ASSERT_NE(first.bytes, nullptr);
    ASSERT_NE(last.bytes, nullptr);
    Fill(first, 1);
    Fill(last, 2);
    EXPECT_FALSE(GrowRecordMemoryInPlace(first.bytes, 1000));
    ASSERT_TRUE(GrowRecordMemoryInPlace(last.bytes, 100000));
    EXPECT_TRUE(Holds(last, 100, 2));
    std::memset(last.bytes + 100, 3, 100000 - 100);
    EXPECT_TRUE(Holds(first, 100, 1));
    // What follows the grown allocation is carved behind its new end.
    const Allocation next{static_cast<unsigned char*>(AllocateRecordMemory(64)), 64};
    ASSERT_NE(next.bytes, nullptr);
    EXPECT_TRUE(next.bytes >= last.bytes + 100000 || next.bytes + 64 <= last.bytes);
    EXPECT_FALSE(GrowRecordMemoryInPlace(last.bytes, 200000));
    FreeRecordMemory(next.bytes, 64);
    FreeRecordMemory(last.bytes, 100000);
    FreeRecordMemory(first.bytes, 100);
}

// A load after a load takes the memory the first one gave back, in the same order, so
// that it finds its pages mapped already.
TEST(RecordMemory, FreedMemoryIsTakenAgainInTheSameOrder)
{
    std::vector<void*> first;
    for (int i = 0; i < 12; ++i) {
        first.push_back(AllocateRecordMemory(LARGEST_RECORD_ALLOCATION / 3));
        ASSERT_NE(first.back(), nullptr);
    }
    for (void* storage : first) {
        FreeRecordMemory(storage, LARGEST_RECORD_ALLOCATION / 3);
    }
    for (int i = 0; i < 12; ++i) {
        void* storage = AllocateRecordMemory(LARGEST_RECORD_ALLOCATION / 3);
        EXPECT_EQ(storage, first[static_cast<size_t>(i)]) << i;
        first[static_cast<size_t>(i)] = storage;
    }
    for (void* storage : first) {
        FreeRecordMemory(storage, LARGEST_RECORD_ALLOCATION / 3);
    }
}

} // namespace
