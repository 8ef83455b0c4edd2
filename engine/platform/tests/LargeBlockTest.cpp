#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>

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

} // namespace
