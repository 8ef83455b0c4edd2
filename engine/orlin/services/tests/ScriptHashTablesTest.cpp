/*
 * Pins down the bucket counts, growth, lookup and reuse of two hash tables. The tests choose
 * integer keys by their remainder, so that they know which entries share a bucket: with 31
 * buckets, 5 and 36 collide. PrimeHashTable is tested for when it grows and whether it reuses its
 * nodes, HashMap for iteration order and for which calls create entries.
 */
#include "orlin/services/HashMap.h"
#include "orlin/analysis/PrimeHashTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PrimeHashTable, InitRoundsUpToAnOddCountFreeOfSmallPrimes) {
    const struct {
        uint64_t requested;
        // 32 gives 37 because 33 and 35 have small factors. 1000 passes over 1003 = 17 * 59 and
        // 1007 = 19 * 53 to reach 1009, and 4096 passes over 4097 = 17 * 241.
        uint64_t buckets;
    } cases[] = {{0, 31}, {31, 31}, {32, 37}, {1000, 1009}, {4096, 4099}};
    for (const auto& c : cases) {
        PrimeHashTable<int32_t, void*> table;
        table.Init(c.requested);
        EXPECT_EQ(table.BucketCount(), c.buckets) << "requested " << c.requested;
        EXPECT_EQ(table.Count(), 0u);
    }
}

// Growth happens only on an insertion into an occupied bucket while the
// table is full; keys k and k + buckets share a bucket.
TEST(PrimeHashTable, GrowsToTheNextCountWhenAFullTableCollides) {
    const struct {
        uint64_t requested;
        // Both results fit doubling followed by the same rounding: 62 leads past 63 and 65 to 67,
        // and 37 buckets double to 74, which leads past 75 and 77 to 79.
        uint64_t grown;
    } cases[] = {{31, 67}, {32, 79}};
    for (const auto& c : cases) {
        PrimeHashTable<int32_t, int> table(c.requested);
        const auto buckets = static_cast<int32_t>(table.BucketCount());
        // Consecutive keys take one bucket each, so the table becomes full without a collision and
        // keeps its size. The next key falls in bucket 0, which is occupied, and sets off the
        // growth.
        for (int32_t key = 0; key < buckets; ++key) table.InsertOrAssign(key, key * 10);
        EXPECT_EQ(table.BucketCount(), uint64_t(buckets));
        table.InsertOrAssign(buckets, -1);
        EXPECT_EQ(table.BucketCount(), c.grown);
        EXPECT_EQ(table.Count(), uint64_t(buckets) + 1);
        for (int32_t key = 0; key < buckets; ++key) ASSERT_EQ(*table.Find(key), key * 10);
        EXPECT_EQ(*table.Find(buckets), -1);
    }
}

TEST(PrimeHashTable, AnEmptyBucketTakesAnEntryWithoutGrowing) {
    PrimeHashTable<int32_t, int> table(0);
    // Fill past the bucket count with collisions kept below it first.
    for (int32_t key = 0; key < 20; ++key) table.InsertOrAssign(key * 31, key); // all in bucket 0
    EXPECT_EQ(table.BucketCount(), 31u);
    // Adds 30 entries to the 20 already there, 50 in 31 buckets, yet each finds its bucket empty
    // and so causes no growth.
    for (int32_t key = 1; key < 31; ++key) table.InsertOrAssign(key, key); // empty buckets
    EXPECT_GT(table.Count(), table.BucketCount());
    EXPECT_EQ(table.BucketCount(), 31u);
}

TEST(PrimeHashTable, AssignsFindsAndClearsForReuse) {
    PrimeHashTable<int32_t, std::string> table(31);
    table.InsertOrAssign(5, "a");
    table.InsertOrAssign(36, "b"); // same bucket as 5
    table.InsertOrAssign(5, "c");
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(*table.Find(5), "c");
    EXPECT_EQ(*table.Find(36), "b");
    // 67 = 2 * 31 + 5 falls in the same bucket as 5 and 36, so the search must compare keys and
    // not just find the bucket occupied.
    EXPECT_EQ(table.Find(67), nullptr);
    // Same hash, other key: a different entry.
    table.InsertOrAssign(5, 6, "d");
    EXPECT_EQ(*table.Find(5, 6), "d");
    EXPECT_EQ(*table.Find(5), "c");

    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Find(5), nullptr);
    EXPECT_EQ(table.Find(36), nullptr);
}

TEST(PrimeHashTable, ARefillAfterClearMakesNoNewNodes) {
    PrimeHashTable<int32_t, int> table(31);
    auto fill = [&] {
        for (int32_t key = 0; key < 1000; ++key) table.InsertOrAssign(key, key);
    };
    fill();
    table.Clear();
    fill();
    // Measured after one clear and refill, so growth from the first fill is already over; later
    // rounds must leave both numbers unchanged.
    const uint64_t buckets = table.BucketCount();
    const uint64_t nodes = table.PoolNodes();
    for (int round = 0; round < 3; ++round) {
        table.Clear();
        fill();
    }
    EXPECT_EQ(table.BucketCount(), buckets);
    EXPECT_EQ(table.PoolNodes(), nodes);
    EXPECT_EQ(table.Count(), 1000u);
}

TEST(HashMap, IteratesBucketByBucketInInsertionOrder) {
    HashMap<int32_t, int> map(128);
    EXPECT_TRUE(map.Begin().AtEnd());
    map[1] = 10;
    map[129] = 20;
    map[2] = 30;
    std::vector<int32_t> keys;
    for (auto it = map.Begin(); !it.AtEnd(); it.Next()) keys.push_back(it.Key());
    // 129 = 128 + 1 shares bucket 1 with key 1, so it comes before 2 although both orders of
    // insertion and bucket matter.
    EXPECT_EQ(keys, (std::vector<int32_t>{1, 129, 2}));
    EXPECT_EQ(map.Count(), 3u);
}

TEST(HashMap, IndexingMakesAMissingKeyAndFindDoesNot) {
    HashMap<const void*, int> map(128);
    int a = 0;
    EXPECT_EQ(map.Find(&a), nullptr);
    EXPECT_EQ(map.Count(), 0u);
    // Reading through the index already creates the entry, with the value 0.
    EXPECT_EQ(map[&a], 0);
    map[&a] = 7;
    EXPECT_EQ(*map.Find(&a), 7);
    EXPECT_EQ(map.Count(), 1u);
    map.Clear();
    EXPECT_EQ(map.Find(&a), nullptr);
    EXPECT_TRUE(map.Begin().AtEnd());
}
