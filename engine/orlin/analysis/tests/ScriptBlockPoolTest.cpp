// The blocks script objects and texts are made in: what a thread gives back
// serves its next blocks of a size that fits, a block from elsewhere only
// sizes it can hold, and every block stays one the C library can free.

#include "orlin/analysis/ScriptBlockPool.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

bool AllZero(const void* block, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(ScriptBlockPool, AGivenBlockServesTheThreadsNextBlockOfItsSize) {
    struct TCase {
        size_t given;
        size_t taken;
        bool sized; // given back with the size it was taken for
    };
    // Sizes in one step of 16 share their blocks; the first step holds 24.
    const TCase cases[] = {{1, 24, false},  {24, 1, true},     {40, 33, false},
                           {100, 97, true}, {248, 240, false}, {248, 233, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given << " then " << c.taken);
        void* block = ScriptBlockTake(c.given);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xab, c.given);
        if (c.sized)
            ScriptBlockGive(block, c.given);
        else
            ScriptBlockGive(block);
        void* again = ScriptBlockTakeZeroed(c.taken);
        EXPECT_EQ(again, block);
        EXPECT_GE(malloc_usable_size(again), c.taken);
        EXPECT_TRUE(AllZero(again, c.taken));
        std::free(again);
    }
}

TEST(ScriptBlockPool, ABlockServesNoSizeLargerThanItHolds) {
    void* small = ScriptBlockTake(20);
    void* large = ScriptBlockTake(200);
    ScriptBlockGive(small);
    ScriptBlockGive(large);
    void* other = ScriptBlockTake(48);
    EXPECT_NE(other, small);
    EXPECT_NE(other, large);
    EXPECT_GE(malloc_usable_size(other), 48u);
    // Beyond the kept sizes every block is the allocator's own.
    void* huge = ScriptBlockTakeZeroed(4096);
    ASSERT_NE(huge, nullptr);
    EXPECT_TRUE(AllZero(huge, 4096));
    ScriptBlockGive(huge);
    for (void* block : {other, ScriptBlockTake(20), ScriptBlockTake(200)})
        std::free(block);
}

// A block the allocator made for a size between two steps is kept for the
// smaller step only: under the sanitizer its usable size is the size asked.
TEST(ScriptBlockPool, ABlockFromTheAllocatorIsKeptForWhatItHolds) {
    void* block = std::calloc(1, 30);
    const size_t usable = malloc_usable_size(block);
    ScriptBlockGive(block);
    // The largest size of the step the block's usable size falls in.
    const size_t stepTop = (usable + 8 + 15) / 16 * 16 - 8;
    void* again = ScriptBlockTake(stepTop);
    EXPECT_GE(malloc_usable_size(again), stepTop);
    std::memset(again, 1, stepTop);
    std::free(again);
    ScriptBlockGive(nullptr);
}

// Blocks taken on one thread and given back on another are kept there and
// go back to the allocator when that thread ends (the sanitizer's leak
// check sees any left); more of one size than a thread keeps (16 MB) are
// freed at once.
TEST(ScriptBlockPool, BlocksGivenOnAnotherThreadGoWithIt) {
    std::vector<void*> blocks;
    for (int i = 0; i < 600000; ++i)
        blocks.push_back(ScriptBlockTake(24));
    for (int i = 0; i < 1000; ++i)
        blocks.push_back(ScriptBlockTake(static_cast<size_t>(40 + i % 5 * 16)));
    std::thread([&blocks] {
        for (void* block : blocks)
            ScriptBlockGive(block);
        void* again = ScriptBlockTakeZeroed(24);
        EXPECT_TRUE(AllZero(again, 24));
        ScriptBlockGive(again);
    }).join();
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Kept blocks are still reachable for the leak check a fuzzer runs between
// its inputs, while the thread lives; what they held is not readable.
TEST(ScriptBlockPool, KeptBlocksAreNoLeakAndCannotBeRead) {
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(ScriptBlockTake(100));
    for (void* block : blocks)
        ScriptBlockGive(block);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    EXPECT_DEATH((void)*static_cast<volatile char*>(blocks.back()), "use-after-poison");
    for (size_t i = 0; i < blocks.size(); ++i)
        std::free(ScriptBlockTake(100));
}
#endif
#endif

} // namespace
