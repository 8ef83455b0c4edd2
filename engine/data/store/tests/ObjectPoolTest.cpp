#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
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
// larger than a block (or of no size) is refused so that its object takes
// memory of its own.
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
        TObjectPool::Free(cut.memory, cut.distance);

    uint16_t distance = 0;
    EXPECT_EQ(pool.Allocate(TObjectPool::kBlockSize, distance), nullptr);
    EXPECT_EQ(pool.Allocate(0, distance), nullptr);
}

// A block goes when its last piece goes and the pool has left it, in either
// order, and pieces outlive their pool; the address sanitizer and the leak
// checker see a block freed early, twice or never. Pieces freed while the
// pool lives are kept for its next pieces.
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
            TObjectPool::Free(cuts[i].memory, cuts[i].distance);
        for (size_t i = 1; i < cuts.size(); i += 2)
            EXPECT_EQ(cuts[i].memory[size - 1], cuts[i].memory[0]);
        for (size_t i = 1; i < cuts.size(); i += 2)
            TObjectPool::Free(cuts[i].memory, cuts[i].distance);
        // A pool that lives on still cuts from the block it holds.
        if (pool) {
            std::vector<Cut> more = CutPieces(*pool, 3, size);
            ASSERT_EQ(more.size(), 3u);
            EXPECT_TRUE(Untouched(more, size));
            for (const Cut& cut : more)
                TObjectPool::Free(cut.memory, cut.distance);
        }
    }
}

// A freed place is handed out again for a piece of its size, so a pool whose
// objects come and go holds no more than it ever had at once; a piece of
// another size is cut afresh and the kept places go back to their blocks.
TEST(ObjectPoolTest, FreedPlacesServeTheNextPiecesOfTheirSize) {
    const size_t size = 72;
    TObjectPool pool;
    std::vector<Cut> cuts = CutPieces(pool, 4, size);
    ASSERT_EQ(cuts.size(), 4u);
    TObjectPool::Free(cuts[1].memory, cuts[1].distance);
    TObjectPool::Free(cuts[3].memory, cuts[3].distance);
    // Making and removing many objects one at a time takes no new place.
    for (int round = 0; round < 1000; ++round) {
        Cut cut{};
        cut.memory = static_cast<char*>(pool.Allocate(size, cut.distance));
        ASSERT_TRUE(cut.memory == cuts[1].memory || cut.memory == cuts[3].memory);
        std::memset(cut.memory, 0x55, size);
        TObjectPool::Free(cut.memory, cut.distance);
    }
    EXPECT_EQ(cuts[0].memory[size - 1], 0);
    EXPECT_EQ(cuts[2].memory[0], 2);

    // Another size: no kept place is handed out for it.
    std::vector<Cut> larger = CutPieces(pool, 2, 2 * size);
    ASSERT_EQ(larger.size(), 2u);
    for (const Cut& cut : larger) {
        EXPECT_NE(cut.memory, cuts[1].memory);
        EXPECT_NE(cut.memory, cuts[3].memory);
    }
    for (const Cut& cut : larger)
        TObjectPool::Free(cut.memory, cut.distance);
    TObjectPool::Free(cuts[0].memory, cuts[0].distance);
    TObjectPool::Free(cuts[2].memory, cuts[2].distance);
}

// Objects are released on any thread (their handles may) while the owning
// thread makes new ones; the thread sanitizer and the leak checker see the
// kept places and the block counts.
TEST(ObjectPoolTest, PiecesFreedOnOtherThreadsAreKeptSafely) {
    const size_t size = 64;
    auto pool = std::make_unique<TObjectPool>();
    std::vector<Cut> cuts = CutPieces(*pool, 4000, size);
    ASSERT_EQ(cuts.size(), 4000u);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&cuts, t] {
            for (size_t i = static_cast<size_t>(t); i < cuts.size(); i += 4)
                TObjectPool::Free(cuts[i].memory, cuts[i].distance);
        });
    std::vector<Cut> more = CutPieces(*pool, 2000, size);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(Untouched(more, size));
    pool.reset();
    for (const Cut& cut : more)
        TObjectPool::Free(cut.memory, cut.distance);
}
