/*
 * Checks the packed id set, the component pool built on it and the stack of free ids. Records
 * carry or encode their owner's id, so after removals and sorts, which reorder the packed entries,
 * one pass can tell whether ids, positions and records still belong together. Random sequences
 * with fixed seeds are compared with a standard container or a reference order, and short
 * hand-made ones pin down the exact packed order and the limits of the id range.
 */
#include "game/entities/TSparseSet.h"
#include "game/entities/TComponentPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Tagged {
    uint32_t entity; // the owner, to see that records travel with their ids
    int key;
};

using Pool = TComponentPool<Tagged>;

// A fatal gtest assertion leaves only the function it stands in, so after a failure here the
// calling test still goes on. Emplace returns null for an id already held or out of range.
void Add(Pool& pool, uint32_t entity, int key) {
    ASSERT_NE(pool.Emplace(entity, Tagged{entity, key}), nullptr);
}

// Every packed entry is found at its position and owns its record.
void ExpectConsistent(Pool& pool) {
    for (size_t i = 0; i < pool.Size(); ++i) {
        uint32_t entity = pool.EntityAt(i);
        // The qualified call returns the packed position; the pool's own Find hides it and returns
        // the record.
        EXPECT_EQ(pool.TSparseSet::Find(entity), i);
        EXPECT_EQ(pool.RecordAt(i).entity, entity);
    }
}

std::vector<uint32_t> Packed(const TSparseSet& set) {
    std::vector<uint32_t> packed;
    for (size_t i = 0; i < set.Size(); ++i)
        packed.push_back(set.EntityAt(i));
    return packed;
}

TEST(TSparseSetTest, RandomInsertsAndRemovalsAgreeWithAMap) {
    std::mt19937 random(7);
    Pool pool;
    std::map<uint32_t, int> reference;
    for (int step = 0; step < 20000; ++step) {
        // Only 600 ids for 20000 steps, so ids keep coming back and both calls also meet the case
        // where they must refuse.
        uint32_t entity = random() % 600;
        if (random() % 3 == 0) {
            EXPECT_EQ(pool.Remove(entity), reference.erase(entity) == 1);
        } else {
            int key = static_cast<int>(random() % 1000);
            // map::emplace leaves an existing entry as it is. The pool must do the same and return
            // null; a record overwritten on the way would show in the key comparison below.
            bool added = reference.emplace(entity, key).second;
            EXPECT_EQ(pool.Emplace(entity, Tagged{entity, key}) != nullptr, added);
        }
    }
    ASSERT_EQ(pool.Size(), reference.size());
    for (uint32_t entity = 0; entity < 600; ++entity) {
        auto found = reference.find(entity);
        Tagged* record = pool.Find(entity);
        ASSERT_EQ(record != nullptr, found != reference.end()) << entity;
        if (record) EXPECT_EQ(record->key, found->second);
    }
    ExpectConsistent(pool);
}

TEST(TSparseSetTest, RemovalMovesTheLastEntryIntoTheGap) {
    Pool pool;
    for (uint32_t entity : {5u, 9u, 2u, 7u})
        Add(pool, entity, 0);
    // From 5, 9, 2, 7 the last entry, 7, moves to position 1, giving 5, 7, 2. Removing 2
    // afterwards moves nothing, since it is the last itself.
    EXPECT_TRUE(pool.Remove(9));
    EXPECT_EQ(Packed(pool), (std::vector<uint32_t>{5, 7, 2}));
    EXPECT_TRUE(pool.Remove(2));
    EXPECT_EQ(Packed(pool), (std::vector<uint32_t>{5, 7}));
    EXPECT_FALSE(pool.Remove(2));
    ExpectConsistent(pool);
}

TEST(TSparseSetTest, IdsBeyondTwentyBitsAreRefusedAndNeverAliased) {
    Pool pool;
    Add(pool, 3, 1);
    Add(pool, 0xFFFFF, 2);
    const uint32_t alias = 0x100003; // low 20 bits are 3
    EXPECT_EQ(pool.Emplace(alias, Tagged{alias, 9}), nullptr);
    EXPECT_FALSE(pool.Contains(alias));
    EXPECT_EQ(pool.Find(alias), nullptr);
    EXPECT_FALSE(pool.Remove(alias));
    // The low 20 bits of this value are 0xFFFFF, an id the pool does hold, so a masked lookup
    // would wrongly find it.
    EXPECT_FALSE(pool.Contains(0xFFFFFFFF));
    EXPECT_EQ(pool.Size(), 2u);
    EXPECT_EQ(pool.Find(3)->key, 1);
}

TEST(TSparseSetTest, SortMatchesAReferenceSortAndRecordsFollow) {
    std::mt19937 random(11);
    for (int size : {0, 1, 2, 17, 500}) {
        Pool pool;
        std::vector<Tagged> reference;
        // Steps of 1 to 5 leave gaps between the ids, so an id and its position differ and a
        // mix-up of the two shows.
        for (uint32_t entity = 0; reference.size() < static_cast<size_t>(size); entity += 1 + random() % 5) {
            int key = static_cast<int>(random() % 40);
            Add(pool, entity, key);
            reference.push_back(Tagged{entity, key});
        }
        // Key descending, ties by entity: the unstable sort then has one answer.
        auto before = [](const Tagged& a, const Tagged& b) {
            return a.key != b.key ? a.key > b.key : a.entity > b.entity;
        };
        // The comparison is called with packed positions, not entity ids, hence RecordAt and not
        // Find.
        pool.Sort([&](size_t a, size_t b) { return before(pool.RecordAt(a), pool.RecordAt(b)); });
        std::sort(reference.begin(), reference.end(), before);
        ASSERT_EQ(pool.Size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i) {
            EXPECT_EQ(pool.EntityAt(i), reference[i].entity) << "size " << size << " at " << i;
            EXPECT_EQ(pool.RecordAt(i).key, reference[i].key);
        }
        ExpectConsistent(pool);
    }
}

// SortAs leaves the follower's own entities in front and puts the shared ones behind them in the
// leader's order. With leader 4, 1, 6 and follower 1, 9, 4 the result is 9, 4, 1 and base is 1.
TEST(TSparseSetTest, SortAsPutsSharedEntitiesOnTopInTheOtherOrder) {
    std::mt19937 random(3);
    Pool leader;
    Pool follower;
    std::vector<uint32_t> entities(300);
    for (uint32_t i = 0; i < entities.size(); ++i)
        entities[i] = i;
    std::shuffle(entities.begin(), entities.end(), random);
    for (uint32_t entity : entities)
        if (random() % 4 != 0) Add(leader, entity, 0);
    std::shuffle(entities.begin(), entities.end(), random);
    for (uint32_t entity : entities)
        if (random() % 2 == 0) Add(follower, entity, 0);

    follower.SortAs(leader);

    std::vector<uint32_t> shared;
    for (uint32_t entity : Packed(leader))
        if (follower.Contains(entity)) shared.push_back(entity);
    size_t base = follower.Size() - shared.size();
    for (size_t j = 0; j < shared.size(); ++j)
        EXPECT_EQ(follower.EntityAt(base + j), shared[j]) << j;
    for (size_t i = 0; i < base; ++i)
        EXPECT_FALSE(leader.Contains(follower.EntityAt(i)));
    ExpectConsistent(follower);
}

// Records that own memory must be moved, not copied bytewise, when the pool
// grows, fills a gap or sorts, and destroyed exactly once (the sanitizer
// build sees leaks and double frees).
struct Owning {
    std::string text;
};

// Forty letters exceed the in-place buffer of the common std::string implementations, so each text
// owns heap memory. The id at the end makes it unique.
std::string TextOf(uint32_t entity) {
    return std::string(40, static_cast<char>('a' + entity % 26)) + std::to_string(entity);
}

TEST(TSparseSetTest, RecordsThatOwnMemoryMoveThroughGrowthRemovalAndSorting) {
    TComponentPool<Owning> pool;
    for (uint32_t entity = 0; entity < 700; ++entity)
        ASSERT_NE(pool.Emplace(entity, Owning{TextOf(entity)}), nullptr);
    // Removes 0, 3, up to 699, which is 234 records; with the 300 added after the sort, 766
    // remain.
    for (uint32_t entity = 0; entity < 700; entity += 3)
        ASSERT_TRUE(pool.Remove(entity));
    pool.Sort([&](size_t a, size_t b) { return pool.RecordAt(a).text < pool.RecordAt(b).text; });
    for (uint32_t entity = 700; entity < 1000; ++entity)
        ASSERT_NE(pool.Emplace(entity, Owning{TextOf(entity)}), nullptr);
    EXPECT_EQ(pool.Size(), 700u - 234u + 300u);
    for (size_t i = 0; i < pool.Size(); ++i)
        EXPECT_EQ(pool.RecordAt(i).text, TextOf(pool.EntityAt(i))) << i;
    for (uint32_t entity = 0; entity < 1000; ++entity)
        EXPECT_EQ(pool.Contains(entity), entity >= 700 || entity % 3 != 0) << entity;
}

// Ids spread over the whole 20-bit range grow the sparse array in steps up
// to its end; the last id fits.
TEST(TSparseSetTest, SparseGrowthReachesTheLastTwentyBitId) {
    Pool pool;
    // 5 comes last on purpose: a small id must still go in after the sparse array has grown to its
    // full length.
    for (uint32_t entity : {0u, 17u, 1000u, 70000u, 0xFFFFEu, 0xFFFFFu, 5u})
        Add(pool, entity, static_cast<int>(entity % 1000));
    for (uint32_t entity : {0u, 17u, 1000u, 70000u, 0xFFFFEu, 0xFFFFFu, 5u})
        ASSERT_NE(pool.Find(entity), nullptr) << entity;
    // The first id is in range but was not added; the second is the first one past the range.
    EXPECT_FALSE(pool.Contains(0xFFFFDu));
    EXPECT_FALSE(pool.Contains(0x100000u));
    ExpectConsistent(pool);
}

// The stack grows as ids come, and hands the last one back first, up to the
// last 20-bit id.
TEST(TSparseSetTest, FreeIdsComeBackLastInFirstOut) {
    FreeIdSet ids;
    EXPECT_EQ(ids.Pop(), TSparseSet::kNull);
    // 7 and 3001 share no factor, so the 3000 ids are all different but out of order: 0, 7, 14, up
    // to 2996, then 2.
    for (uint32_t id = 0; id < 3000; ++id)
        ids.Push(id * 7 % 3001);
    ids.Push(0xFFFFF);
    // Top only reads the last id; Drop is what takes it off, so together they do the work of one
    // Pop.
    EXPECT_EQ(ids.Top(), 0xFFFFFu);
    ids.Drop();
    // The test compares before it decrements, so the body sees 2999 down to 0 and the unsigned
    // counter can't wrap inside it.
    for (uint32_t id = 3000; id-- > 0;)
        ASSERT_EQ(ids.Pop(), id * 7 % 3001);
    EXPECT_TRUE(ids.Empty());
    EXPECT_EQ(ids.Pop(), TSparseSet::kNull);
}

} // namespace
