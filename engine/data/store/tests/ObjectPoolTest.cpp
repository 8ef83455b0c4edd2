#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "data/store/TObjectPool.h"

namespace {

struct Cut {
    char* memory;
    uint16_t distance;
};

// Cuts count pieces of size bytes, each filled with its own byte.
std::vector<Cut> CutPieces(TObjectPool& pool, size_t count, size_t size) {
    std::vector<Cut> cuts;
    for (size_t i = 0; i < count; ++i) {
        Cut cut{};
        cut.memory = static_cast<char*>(pool.Allocate(size, cut.distance));
        if (!cut.memory) break;
        std::memset(cut.memory, static_cast<int>(i & 0x7F), size);
        cuts.push_back(cut);
    }
    return cuts;
}

bool Untouched(const std::vector<Cut>& cuts, size_t size) {
    for (size_t i = 0; i < cuts.size(); ++i)
        for (size_t b = 0; b < size; ++b)
            if (cuts[i].memory[b] != static_cast<char>(i & 0x7F)) return false;
    return true;
}

} // namespace

// Pieces lie on unit bounds, apart, and never at a block's start; a piece
// larger than a block is refused so that its object takes memory of its own.
TEST(ObjectPoolTest, CutsAlignedPiecesThatDoNotOverlap) {
    TObjectPool pool;
    const size_t size = 100; // rounded up to 104
    const size_t count = 3 * TObjectPool::kBlockSize / size;
    std::vector<Cut> cuts = CutPieces(pool, count, size);
    ASSERT_EQ(cuts.size(), count);
    for (const Cut& cut : cuts) {
        EXPECT_NE(cut.distance, 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(cut.memory) % TObjectPool::kUnit, 0u);
    }
    EXPECT_TRUE(Untouched(cuts, size));
    for (const Cut& cut : cuts)
        TObjectPool::Free(cut.memory, cut.distance, size);

    uint16_t distance = 0;
    EXPECT_EQ(pool.Allocate(TObjectPool::kBlockSize, distance), nullptr);
}

// A block goes when its last piece goes and the pool has left it, in either
// order, and pieces outlive their pool; the address sanitizer and the leak
// checker see a block freed early, twice or never.
TEST(ObjectPoolTest, BlockGoesWithItsLastPiece) {
    const size_t size = 64;
    const size_t count = TObjectPool::kBlockSize / size + 10; // two blocks
    struct Case {
        const char* name;
        bool freeBeforePool; // all pieces go while the pool lives
        bool reverse;
    };
    const Case cases[] = {{"pieces first", true, false},
                          {"pieces first, last first", true, true},
                          {"pool first", false, false},
                          {"pool first, last first", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pool = std::make_unique<TObjectPool>();
        std::vector<Cut> cuts = CutPieces(*pool, count, size);
        ASSERT_EQ(cuts.size(), count);
        if (c.reverse) std::reverse(cuts.begin(), cuts.end());
        if (!c.freeBeforePool) pool.reset();
        // Half of the pieces go, then the rest are still intact.
        for (size_t i = 0; i < cuts.size(); i += 2)
            TObjectPool::Free(cuts[i].memory, cuts[i].distance, size);
        for (size_t i = 1; i < cuts.size(); i += 2)
            EXPECT_EQ(cuts[i].memory[size - 1], cuts[i].memory[0]);
        for (size_t i = 1; i < cuts.size(); i += 2)
            TObjectPool::Free(cuts[i].memory, cuts[i].distance, size);
        // A pool that lives on still cuts from the block it holds.
        if (pool) {
            std::vector<Cut> more = CutPieces(*pool, 3, size);
            ASSERT_EQ(more.size(), 3u);
            EXPECT_TRUE(Untouched(more, size));
            for (const Cut& cut : more)
                TObjectPool::Free(cut.memory, cut.distance, size);
        }
    }
}
