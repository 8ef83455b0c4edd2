// The entity registry against plain std::vectors holding the same records
// (each entity's EParent and a small motion record), 100,000 entities:
// - a whole round: make them, walk the motion records once, remove them all
//   (goal: at most 1.5 times the vectors);
// - the walk alone over entities that stay, which is what the systems do
//   every frame.
// Both sides check their ids and must produce the sum every round gives.

#include "game/entities/TEntityRegistry.h"

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kEntities = 100000;

struct Motion {
    float x, y, vx, vy;
};

Motion MotionOf(uint32_t i) {
    return Motion{static_cast<float>(i % 1000), static_cast<float>(i % 700), static_cast<float>(i % 7),
                  static_cast<float>(i % 5)};
}

int64_t Weigh(const Motion& motion) {
    return static_cast<int64_t>(motion.x + motion.vx) + static_cast<int64_t>(motion.y + motion.vy);
}

int64_t ExpectedSum() {
    int64_t sum = 0;
    for (uint32_t i = 0; i < kEntities; ++i)
        sum += Weigh(MotionOf(i));
    return sum;
}

struct VectorWorld {
    std::vector<EParent> parents;
    std::vector<Motion> motions;
};

// Ids come back as 0, 1, 2 ... every round: the previous round released them
// from the highest down, and released ids return last in, first out.
bool RegistryCreate(TEntityRegistry& registry) {
    bool idsAsExpected = true;
    for (uint32_t i = 0; i < kEntities; ++i) {
        uint32_t entity = registry.Create();
        idsAsExpected &= entity == i && registry.Emplace(entity, MotionOf(i)) != nullptr;
    }
    return idsAsExpected;
}

int64_t RegistryWalk(TEntityRegistry& registry) {
    int64_t sum = 0;
    TComponentPool<Motion>* pool = registry.Assure<Motion>();
    for (size_t position = pool->Size(); position-- > 0;)
        sum += Weigh(pool->RecordAt(position));
    return sum;
}

bool RegistryDestroy(TEntityRegistry& registry) {
    for (uint32_t entity = kEntities; entity-- > 0;)
        registry.Destroy(entity);
    return registry.Assure<Motion>()->Empty() && registry.Assure<EParent>()->Empty();
}

bool VectorCreate(VectorWorld& world) {
    for (uint32_t i = 0; i < kEntities; ++i) {
        world.parents.push_back(EParent());
        world.motions.push_back(MotionOf(i));
    }
    return world.motions.size() == kEntities;
}

int64_t VectorWalk(const VectorWorld& world) {
    int64_t sum = 0;
    for (size_t position = world.motions.size(); position-- > 0;)
        sum += Weigh(world.motions[position]);
    return sum;
}

bool VectorDestroy(VectorWorld& world) {
    for (uint32_t i = 0; i < kEntities; ++i) {
        world.parents.pop_back();
        world.motions.pop_back();
    }
    return world.parents.empty() && world.motions.empty();
}

void BM_RegistryRoundAgainstVectors(benchmark::State& state) {
    const int64_t expected = ExpectedSum();
    for (auto _ : state) {
        TEntityRegistry registry;
        VectorWorld world;
        ComparePaired(state, "registry / vectors, create + walk + destroy",
                      {"registry",
                       [&] {
                           return RegistryCreate(registry) && RegistryWalk(registry) == expected &&
                                  RegistryDestroy(registry);
                       }},
                      {"vectors", [&] {
                           return VectorCreate(world) && VectorWalk(world) == expected &&
                                  VectorDestroy(world);
                       }});
    }
}
BENCHMARK(BM_RegistryRoundAgainstVectors)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RegistryWalkAgainstVectors(benchmark::State& state) {
    const int64_t expected = ExpectedSum();
    for (auto _ : state) {
        TEntityRegistry registry;
        VectorWorld world;
        if (!RegistryCreate(registry) || !VectorCreate(world)) {
            state.SkipWithError("setting up the entities failed");
            return;
        }
        ComparePaired(state, "registry / vectors, walk",
                      {"registry", [&] { return RegistryWalk(registry) == expected; }},
                      {"vectors", [&] { return VectorWalk(world) == expected; }});
    }
}
BENCHMARK(BM_RegistryWalkAgainstVectors)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
