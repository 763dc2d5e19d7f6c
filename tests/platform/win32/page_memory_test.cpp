// Page-aligned blocks: on their boundary, zeroed, writable to their last byte, and refused
// when no mapping could hold them.
#include "platform/win32_base.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Maps blocks of several sizes, checks their address, first and last byte, and unmaps them; a
// second test asks for lengths that must give null.
TEST(PageMemory, BlocksStartOnTheirBoundaryZeroedAndWritableToTheEnd)
{
    constexpr size_t kMegabyte = size_t{1} << 20;
    const struct {
        // The middle length is no multiple of its alignment, so its last byte lies in a partly
        // used page.
        size_t length, alignment;
    } cases[] = {{1, 4096}, {3 * kMegabyte + 5, 2 * kMegabyte}, {32 * kMegabyte, 32 * kMegabyte}};
    for (const auto& c : cases) {
        auto* block = static_cast<unsigned char*>(MapAlignedPages(c.length, c.alignment));
        ASSERT_NE(block, nullptr) << c.length;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u) << c.length;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[c.length - 1], 0);
        block[0] = 1;
        block[c.length - 1] = 2;
        EXPECT_EQ(block[c.length - 1], 2);
        UnmapAlignedPages(block, c.length);
    }
}

TEST(PageMemory, LengthsNoMappingCanHoldAreRefused)
{
    EXPECT_EQ(MapAlignedPages(0, 4096), nullptr);
    // Rounding this length up with room for alignment would overflow size_t; the next fits the
    // type but exceeds any address space.
    EXPECT_EQ(MapAlignedPages(SIZE_MAX - 4096, 4096), nullptr);
    EXPECT_EQ(MapAlignedPages(size_t{1} << 62, size_t{2} << 20), nullptr);
}

} // namespace
