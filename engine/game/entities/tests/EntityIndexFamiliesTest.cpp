/*
 * Exercises the type indices that are handed out on first request. One test has several threads
 * race for the indices of 40 new types and compares what each thread saw; the other follows a
 * single component type from the unassigned answer to its lasting index. Both need types that
 * nothing else has asked about, so each test brings its own.
 */
#include "game/entities/EntityIndexFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

template <int N> struct Fresh {};

using TIndexGetter = uint32_t (*)();

template <int... N> std::vector<TIndexGetter> ClassIndexGetters(std::integer_sequence<int, N...>) {
    return {&ClassIndex<Fresh<N>>...};
}

// Threads that ask at once, in different orders, for the indices of types
// nobody asked about before all see the same index per type, and no two
// types share one.
TEST(EntityIndexFamiliesTest, ConcurrentFirstUseGivesEachTypeOneIndex) {
    const std::vector<TIndexGetter> getters = ClassIndexGetters(std::make_integer_sequence<int, 40>());
    constexpr int kThreads = 6;
    std::vector<std::vector<uint32_t>> seen(kThreads, std::vector<uint32_t>(getters.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<size_t> order(getters.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Seeding with the thread number gives each thread its own order, and the same one on
            // every run.
            std::shuffle(order.begin(), order.end(), std::mt19937(t));
            for (size_t i : order)
                seen[t][i] = getters[i]();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
    // The rows were compared with row 0 above, so counting the distinct values of that row is
    // enough.
    EXPECT_EQ(std::set<uint32_t>(seen[0].begin(), seen[0].end()).size(), getters.size());
}

TEST(EntityIndexFamiliesTest, AComponentTypeHasNoIndexUntilOneIsAskedFor) {
    struct NeverAskedBefore {};
    EXPECT_EQ(ComponentTypeIndexIfAssigned<NeverAskedBefore>(), 0xFFFFFFFFu);
    const uint32_t index = ComponentTypeIndex<NeverAskedBefore>();
    EXPECT_EQ(ComponentTypeIndexIfAssigned<NeverAskedBefore>(), index);
    EXPECT_EQ(ComponentTypeIndex<NeverAskedBefore>(), index);
}

} // namespace
