// The entity registry against plain std::vectors holding the same records
// (each entity's EParent and a small motion record): make 100,000 entities,
// walk the motion records once from last to first updating and summing them,
// then remove every entity. Both sides check their ids and must produce the
// same sum. The two run interleaved, the order flipping every repetition, and
// the printed figure is the median of the per-repetition ratios registry /
// vectors with its spread, for the whole round and for making and walking.
// Goal: the whole round at most 1.5 times the vectors.

#include "game/entities/TEntityRegistry.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kEntities = 100000;
constexpr int kRepetitions = 11;

struct Motion {
    float x, y, vx, vy;
};

Motion MotionOf(uint32_t i) {
    return Motion{static_cast<float>(i % 1000), static_cast<float>(i % 700), static_cast<float>(i % 7),
                  static_cast<float>(i % 5)};
}

int64_t Step(Motion& motion) {
    motion.x += motion.vx;
    motion.y += motion.vy;
    return static_cast<int64_t>(motion.x) + static_cast<int64_t>(motion.y);
}

struct PhaseTimes {
    double create = 0, iterate = 0, destroy = 0;
    double Total() const { return create + iterate + destroy; }
};

// Ids come back in the order 0, 1, 2 ... every round: the previous round
// released them from the highest down, and released ids return last in,
// first out.
bool RegistryRound(TEntityRegistry& registry, PhaseTimes& times, int64_t& sum) {
    bool idsAsExpected = true;
    times.create = SecondsOf([&] {
        for (uint32_t i = 0; i < kEntities; ++i) {
            uint32_t entity = registry.Create();
            idsAsExpected &= entity == i && registry.Emplace(entity, MotionOf(i)) != nullptr;
        }
    });
    times.iterate = SecondsOf([&] {
        TComponentPool<Motion>* pool = registry.Assure<Motion>();
        for (size_t position = pool->Size(); position-- > 0;)
            sum += Step(pool->RecordAt(position));
    });
    times.destroy = SecondsOf([&] {
        for (uint32_t entity = kEntities; entity-- > 0;)
            registry.Destroy(entity);
    });
    return idsAsExpected && registry.Assure<Motion>()->Empty() && registry.Assure<EParent>()->Empty();
}

bool VectorRound(std::vector<EParent>& parents, std::vector<Motion>& motions, PhaseTimes& times,
                 int64_t& sum) {
    bool idsAsExpected = true;
    times.create = SecondsOf([&] {
        for (uint32_t i = 0; i < kEntities; ++i) {
            parents.push_back(EParent());
            motions.push_back(MotionOf(i));
            idsAsExpected &= motions.size() == i + 1;
        }
    });
    times.iterate = SecondsOf([&] {
        for (size_t position = motions.size(); position-- > 0;)
            sum += Step(motions[position]);
    });
    times.destroy = SecondsOf([&] {
        for (uint32_t i = 0; i < kEntities; ++i) {
            parents.pop_back();
            motions.pop_back();
        }
    });
    return idsAsExpected && parents.empty() && motions.empty();
}

void BM_RegistryAgainstVectors(benchmark::State& state) {
    for (auto _ : state) {
        TEntityRegistry registry;
        std::vector<EParent> parents;
        std::vector<Motion> motions;
        TSamples total, create, iterate, destroyTimes;
        bool checked = true;
        // One untimed round each, so both start with grown arrays.
        PhaseTimes registryTimes, vectorTimes;
        int64_t registrySum = 0, vectorSum = 0;
        checked &= RegistryRound(registry, registryTimes, registrySum);
        checked &= VectorRound(parents, motions, vectorTimes, vectorSum);
        for (int repetition = 0; repetition < kRepetitions; ++repetition) {
            if (repetition % 2 == 0) {
                checked &= RegistryRound(registry, registryTimes, registrySum);
                checked &= VectorRound(parents, motions, vectorTimes, vectorSum);
            } else {
                checked &= VectorRound(parents, motions, vectorTimes, vectorSum);
                checked &= RegistryRound(registry, registryTimes, registrySum);
            }
            total.AddRatio(registryTimes.Total(), vectorTimes.Total());
            create.AddRatio(registryTimes.create, vectorTimes.create);
            iterate.AddRatio(registryTimes.iterate, vectorTimes.iterate);
            destroyTimes.Add(registryTimes.destroy);
        }
        if (!checked || registrySum != vectorSum) {
            state.SkipWithError("the registry and the vectors did different work");
            return;
        }
        // Dropping the tail of a vector costs next to nothing, so the
        // destroy phase is shown as the registry's time per entity.
        double destroyNs = destroyTimes.Median() * 1e9 / kEntities;
        state.counters["ratio"] = total.Median();
        state.counters["create_ratio"] = create.Median();
        state.counters["iterate_ratio"] = iterate.Median();
        state.counters["destroy_ns"] = destroyNs;
        std::printf("registry / vectors, %u entities: round %s (goal at most 1.5); create %s, iterate %s; "
                    "destroy %.1f ns per entity\n",
                    kEntities, total.Describe().c_str(), create.Describe().c_str(),
                    iterate.Describe().c_str(), destroyNs);
    }
}
BENCHMARK(BM_RegistryAgainstVectors)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
