// The entity registry against plain std::vectors holding the same records
// (each entity's EParent and a small motion record), 100,000 entities:
// - a whole round: make them, walk the motion records once, remove them all,
//   against plain sparse sets doing what the round asks of the registry (ids
//   handed out and reused, each record found and removed by its id; goal: at
//   most 1.5 times them), and against the vectors alone (no goal: they keep
//   no id and remove only their last record);
// - the walk alone over entities that stay, which is what the systems do
//   every frame (goal: at most the vectors).
// Every side checks its ids and must produce the sum every round gives.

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

// The plainest store that does the registry's part of a round: ids handed
// out and taken back (released ones reused last in, first out), and for each
// record type each id's packed position, the packed ids and the records,
// removal by id moving the last record into the gap. Without the registry's
// pool masks, destroying an entity asks each set whether it holds it.
template <class T> struct PlainSparseSet {
    std::vector<uint32_t> sparse, packed;
    std::vector<T> records;

    void Add(uint32_t id, T record) {
        if (id >= sparse.size()) sparse.resize(id + 1);
        sparse[id] = uint32_t(packed.size());
        packed.push_back(id);
        records.push_back(record);
    }
    bool Contains(uint32_t id) const {
        return id < sparse.size() && sparse[id] < packed.size() && packed[sparse[id]] == id;
    }
    void Remove(uint32_t id) {
        const uint32_t at = sparse[id], last = packed.back();
        packed[at] = last;
        sparse[last] = at;
        records[at] = records.back();
        packed.pop_back();
        records.pop_back();
    }
};

struct PlainSparseWorld {
    std::vector<uint32_t> freeIds;
    uint32_t nextId = 0;
    PlainSparseSet<EParent> parents;
    PlainSparseSet<Motion> motions;

    uint32_t Create() {
        uint32_t id = nextId;
        if (freeIds.empty()) {
            ++nextId;
        } else {
            id = freeIds.back();
            freeIds.pop_back();
        }
        parents.Add(id, EParent());
        return id;
    }
    void Destroy(uint32_t id) {
        if (parents.Contains(id)) parents.Remove(id);
        if (motions.Contains(id)) motions.Remove(id);
        freeIds.push_back(id);
    }
};

bool PlainSparseRound(PlainSparseWorld& world, int64_t expected) {
    bool idsAsExpected = true;
    for (uint32_t i = 0; i < kEntities; ++i) {
        const uint32_t id = world.Create();
        idsAsExpected &= id == i;
        world.motions.Add(id, MotionOf(i));
    }
    int64_t sum = 0;
    for (size_t position = world.motions.records.size(); position-- > 0;)
        sum += Weigh(world.motions.records[position]);
    for (uint32_t id = kEntities; id-- > 0;)
        world.Destroy(id);
    return idsAsExpected && sum == expected && world.parents.packed.empty() && world.motions.packed.empty();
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

TPairSide RegistryRound(TEntityRegistry& registry, int64_t expected) {
    return {"registry", [&registry, expected] {
                return RegistryCreate(registry) && RegistryWalk(registry) == expected &&
                       RegistryDestroy(registry);
            }};
}

void BM_RegistryRoundAgainstPlainSparseSets(benchmark::State& state) {
    const int64_t expected = ExpectedSum();
    for (auto _ : state) {
        TEntityRegistry registry;
        PlainSparseWorld world;
        ComparePaired(state, "registry / plain sparse sets, create + walk + destroy",
                      RegistryRound(registry, expected),
                      {"sparse sets", [&] { return PlainSparseRound(world, expected); }});
    }
}
BENCHMARK(BM_RegistryRoundAgainstPlainSparseSets)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RegistryRoundAgainstVectors(benchmark::State& state) {
    const int64_t expected = ExpectedSum();
    for (auto _ : state) {
        TEntityRegistry registry;
        VectorWorld world;
        ComparePaired(state, "registry / vectors, create + walk + destroy", RegistryRound(registry, expected),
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
