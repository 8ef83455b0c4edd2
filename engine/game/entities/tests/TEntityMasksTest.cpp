// The registry keeps, per entity, a word naming the pools that hold it (for
// the first 63 component types) and bits naming the types with hooks; Destroy
// and Emplace trust them instead of asking every pool. These tests change the
// pools every way there is and check that Destroy still finds exactly the
// components the entity has, below and beyond the masked types.

#include "game/entities/TEntityRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

template <int N> struct Numbered { int value; };

// Hooks are plain functions: they report here.
std::vector<int> g_destroyed;
std::vector<int> g_constructed;

template <int N> void TraceDestroyed(uint32_t) {
    g_destroyed.push_back(N);
}
template <int N> void TraceConstructed(uint32_t) {
    g_constructed.push_back(N);
}

// One component type, driven through the registry or straight through its
// pool.
struct TNumberedType {
    int number;
    uint32_t index;
    bool (*has)(TEntityRegistry&, uint32_t entity);
    bool (*add)(TEntityRegistry&, uint32_t entity, int value);
    bool (*remove)(TEntityRegistry&, uint32_t entity);
    bool (*addToPool)(TEntityRegistry&, uint32_t entity, int value);
    bool (*removeFromPool)(TEntityRegistry&, uint32_t entity);
    void (*hookDestroy)(TEntityRegistry&, bool on);
    void (*hookConstruct)(TEntityRegistry&, bool on);
};

template <int N> TNumberedType NumberedType() {
    using T = Numbered<N>;
    return TNumberedType{
        N,
        ComponentTypeIndex<T>(),
        [](TEntityRegistry& registry, uint32_t entity) { return registry.Find<T>(entity) != nullptr; },
        [](TEntityRegistry& registry, uint32_t entity, int value) {
            T* record = registry.Emplace(entity, T{value});
            return record != nullptr && record->value == value;
        },
        [](TEntityRegistry& registry, uint32_t entity) { return registry.Remove<T>(entity); },
        [](TEntityRegistry& registry, uint32_t entity, int value) {
            return registry.Assure<T>()->Emplace(entity, T{value}) != nullptr;
        },
        [](TEntityRegistry& registry, uint32_t entity) { return registry.Assure<T>()->Remove(entity); },
        [](TEntityRegistry& registry, bool on) {
            registry.SetDestroyHook<T>(on ? TraceDestroyed<N> : nullptr);
        },
        [](TEntityRegistry& registry, bool on) {
            registry.SetConstructHook<T>(on ? TraceConstructed<N> : nullptr);
        },
    };
}

template <int... N> std::vector<TNumberedType> NumberedTypes(std::integer_sequence<int, N...>) {
    // A braced list runs left to right: the types get rising indices.
    return {NumberedType<N>()...};
}

// Seventy types with consecutive indices lie on both sides of the 63 that
// the masks cover. They take their indices when a test first asks, not while
// the program starts, so that the types of tests run before keep indices the
// masks cover (every type first used after them has none).
const std::vector<TNumberedType>& Types() {
    static const std::vector<TNumberedType> types = NumberedTypes(std::make_integer_sequence<int, 70>());
    return types;
}

const TNumberedType& FirstMasked() {
    return Types().front();
}
const TNumberedType& FirstUnmasked() {
    return *std::find_if(Types().begin(), Types().end(),
                         [](const TNumberedType& type) { return type.index >= TEntityMasks::kMaskedTypes; });
}

class TEntityMasksTest : public ::testing::Test {
protected:
    TEntityMasksTest() {
        g_destroyed.clear();
        g_constructed.clear();
    }

    // The numbers of the types whose pools hold the entity, in the order
    // Destroy must run their hooks: highest type index first.
    std::vector<int> HeldNumbers(uint32_t entity) {
        std::vector<const TNumberedType*> held;
        for (const TNumberedType& type : Types())
            if (type.has(registry, entity)) held.push_back(&type);
        std::sort(held.begin(), held.end(),
                  [](const TNumberedType* a, const TNumberedType* b) { return a->index > b->index; });
        std::vector<int> numbers;
        for (const TNumberedType* type : held)
            numbers.push_back(type->number);
        return numbers;
    }

    TEntityRegistry registry;
};

TEST_F(TEntityMasksTest, TheTypesLieOnBothSidesOfTheMaskedOnes) {
    EXPECT_LT(FirstMasked().index, TEntityMasks::kMaskedTypes);
    EXPECT_LT(Types()[1].index, TEntityMasks::kMaskedTypes);
    EXPECT_GE(Types().back().index, TEntityMasks::kMaskedTypes);
}

// Components come and go through the registry and straight through the
// pools, entities are made and destroyed (ids coming back); every Destroy
// must run the hooks of exactly the pools that hold the entity and leave it
// in none, and a reused id must start with nothing but its EParent.
TEST_F(TEntityMasksTest, DestroyFindsExactlyThePoolsThatHoldTheEntity) {
    for (const TNumberedType& type : Types())
        type.hookDestroy(registry, true);
    std::mt19937 random(5);
    std::vector<uint32_t> live;
    int destroys = 0;
    for (int step = 0; step < 6000; ++step) {
        const unsigned action = live.empty() ? 0 : random() % 8;
        if (action <= 1) {
            const uint32_t entity = registry.Create();
            EXPECT_TRUE(HeldNumbers(entity).empty()) << "step " << step << ": entity " << entity;
            live.push_back(entity);
            continue;
        }
        const size_t slot = random() % live.size();
        const uint32_t entity = live[slot];
        const TNumberedType& type = Types()[random() % Types().size()];
        const bool had = type.has(registry, entity);
        switch (action) {
        case 2:
            EXPECT_TRUE(type.add(registry, entity, step));
            break;
        case 3:
            EXPECT_EQ(type.addToPool(registry, entity, step), !had);
            break;
        case 4:
            EXPECT_EQ(type.remove(registry, entity), had);
            g_destroyed.clear();
            break;
        case 5:
            EXPECT_EQ(type.removeFromPool(registry, entity), had);
            break;
        default: {
            const std::vector<int> expected = HeldNumbers(entity);
            g_destroyed.clear();
            registry.Destroy(entity);
            ++destroys;
            EXPECT_EQ(g_destroyed, expected) << "step " << step << ": entity " << entity;
            EXPECT_TRUE(HeldNumbers(entity).empty()) << "step " << step;
            EXPECT_EQ(registry.Find<EParent>(entity), nullptr);
            live[slot] = live.back();
            live.pop_back();
        }
        }
        EXPECT_EQ(type.has(registry, entity), action == 2 || action == 3) << "step " << step;
    }
    EXPECT_GT(destroys, 1000);
}

TEST_F(TEntityMasksTest, HooksSetOrClearedLaterTakeEffectAtOnce) {
    for (const TNumberedType* type : {&FirstMasked(), &FirstUnmasked()}) {
        SCOPED_TRACE(type->index);
        g_constructed.clear();
        g_destroyed.clear();
        const uint32_t first = registry.Create();
        EXPECT_TRUE(type->add(registry, first, 1));
        type->hookConstruct(registry, true);
        type->hookDestroy(registry, true);
        const uint32_t second = registry.Create();
        EXPECT_TRUE(type->add(registry, second, 2));
        EXPECT_TRUE(type->add(registry, second, 3)); // replaced: no hook
        registry.Destroy(first);
        type->hookConstruct(registry, false);
        type->hookDestroy(registry, false);
        const uint32_t third = registry.Create();
        EXPECT_TRUE(type->add(registry, third, 4));
        registry.Destroy(second);
        registry.Destroy(third);
        EXPECT_EQ(g_constructed, std::vector<int>{type->number});
        EXPECT_EQ(g_destroyed, std::vector<int>{type->number});
    }
}

// A component put straight into the pool of a released id is still found:
// destroying the id again runs its hook and removes it, and the id is handed
// out only once.
TEST_F(TEntityMasksTest, AReleasedIdGivenAComponentThroughThePoolIsCleanedByDestroy) {
    for (const TNumberedType* type : {&FirstMasked(), &FirstUnmasked()}) {
        SCOPED_TRACE(type->index);
        type->hookDestroy(registry, true);
        g_destroyed.clear();
        const uint32_t entity = registry.Create();
        registry.Destroy(entity);
        EXPECT_TRUE(type->addToPool(registry, entity, 7));
        registry.Destroy(entity);
        EXPECT_EQ(g_destroyed, std::vector<int>{type->number});
        EXPECT_FALSE(type->has(registry, entity));
        EXPECT_EQ(registry.Create(), entity);
        EXPECT_NE(registry.Create(), entity);
        type->hookDestroy(registry, false);
    }
}

// Destroy drops the newest record of a type without destructor (EParent) by
// its count alone, and moves or destroys every other record through its type
// (EEvents owns memory): the records left must be the right ones, and the
// sanitizer build sees a record leak or freed twice. Both types take their
// indices with the first registry, so the masks cover them.
EEvents EventsFor(uint32_t entity) {
    EEvents events;
    for (uint32_t i = 0; i <= entity % 3; ++i)
        events.objects.push_back(TAttachedObject{static_cast<int32_t>(entity), nullptr});
    return events;
}

TEST_F(TEntityMasksTest, DestroyLeavesTheRightRecordsNewestFirstOrNot) {
    ASSERT_LT(ComponentTypeIndex<EEvents>(), TEntityMasks::kMaskedTypes);
    ASSERT_LT(ComponentTypeIndex<EParent>(), TEntityMasks::kMaskedTypes);
    std::vector<uint32_t> entities;
    for (int i = 0; i < 60; ++i) {
        const uint32_t entity = registry.Create();
        registry.Find<EParent>(entity)->key = static_cast<float>(entity);
        ASSERT_NE(registry.Emplace(entity, EventsFor(entity)), nullptr);
        entities.push_back(entity);
    }
    // Newest first, then every other one of the rest from the middle on.
    for (int i = 0; i < 20; ++i) {
        registry.Destroy(entities.back());
        entities.pop_back();
    }
    for (size_t i = entities.size() / 2; i < entities.size(); ++i) {
        registry.Destroy(entities[i]);
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(registry.Assure<EEvents>()->Size(), entities.size());
    EXPECT_EQ(registry.Assure<EParent>()->Size(), entities.size());
    for (uint32_t entity : entities) {
        ASSERT_NE(registry.Find<EParent>(entity), nullptr) << entity;
        EXPECT_EQ(registry.Find<EParent>(entity)->key, static_cast<float>(entity));
        ASSERT_NE(registry.Find<EEvents>(entity), nullptr) << entity;
        EXPECT_EQ(registry.Find<EEvents>(entity)->objects.size(), EventsFor(entity).objects.size());
        EXPECT_EQ(registry.Find<EEvents>(entity)->objects[0].classIndex, static_cast<int32_t>(entity));
    }
}

} // namespace
