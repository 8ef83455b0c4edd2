#include "platform/LargeBlock.h"
#include "platform/tests/ProcessMapping.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(LargeBlockTest, ABlockIsZeroFilledWritableAndAlignedToAHugePage) {
    constexpr uint64_t kHugePage = uint64_t{2} << 20;
    // Sizes on, under and over a huge page's multiple.
    for (const uint64_t size : {kHugePage * 17, kHugePage * 17 - 1, kHugePage * 17 + 1, uint64_t{1}}) {
        uint8_t* block = AllocateLargeBlock(size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kHugePage, 0u) << size;
        uint64_t nonZero = 0;
        for (uint64_t at = 0; at < size; at += 4096)
            nonZero += block[at] != 0;
        EXPECT_EQ(nonZero, 0u) << size;
        block[0] = 1;
        block[size - 1] = 2;
        EXPECT_EQ(block[size - 1], 2) << size;
        FreeLargeBlock(block, size);
    }
}

TEST(LargeBlockTest, NothingIsAllocatedForNoBytesOrAnImpossibleSize) {
    EXPECT_EQ(AllocateLargeBlock(0), nullptr);
    EXPECT_EQ(AllocateLargeBlock(UINT64_MAX), nullptr);
    FreeLargeBlock(nullptr, 0);
}

TEST(LargeBlockTest, TheGrownHeapIsAdvisedForHugePagesFromABoundaryAndStillServesBlocks) {
    constexpr uint64_t kHugePage = uint64_t{2} << 20;
    if (!GrowHeapHugePaged(4 * kHugePage))
        GTEST_SKIP() << "huge pages are off, or blocks do not come from the C library's heap";
    const size_t topFree = mallinfo2().keepcost;
    // The advice covers the whole huge pages below the heap's end.
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const ProcessMapping advised = MappingHolding((end & ~(kHugePage - 1)) - 1);
    EXPECT_NE(advised.flags.find(" hg"), std::string::npos) << advised.flags;
    EXPECT_EQ(advised.start % kHugePage, 0u);
    EXPECT_EQ(advised.end, end & ~(kHugePage - 1));
    EXPECT_GE(advised.end - advised.start, 3 * kHugePage);
    // The heap's free top, where new blocks are cut, begins at the boundary
    // (less its own header), not in the small-paged stretch below it.
    EXPECT_LE(advised.start - (end - topFree), 4 * sizeof(size_t));
    // Blocks of every small size are handed out and hold what is written.
    std::vector<void*> blocks;
    for (size_t size = 1; size < 100000; size = size * 3 + 1) {
        blocks.push_back(std::malloc(size));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), static_cast<int>(size), size);
        EXPECT_EQ(static_cast<unsigned char*>(blocks.back())[size - 1], static_cast<unsigned char>(size));
    }
    for (void* block : blocks) std::free(block);
}

} // namespace
