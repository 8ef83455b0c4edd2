// The object store's hot paths against a std::unordered_map<int, struct>
// doing the same work in the same run: create 1,000,000 objects, look each up
// by id, read and write an int field of each (lookup included), then remove
// them all from the front. One run; each phase reports nanoseconds per object
// for both and the ratio store / map. Lookup and field access, which leave the
// data as it was or only count up, alternate for a few rounds and keep the
// fastest of each, so that a busy machine disturbs the ratio less. Goal:
// lookup and field access no slower than the map (ratio at most 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"

namespace {

constexpr int32_t kCount = 1000000;
constexpr int32_t kTable = 0;
constexpr int32_t kField = 100;

// One table whose objects carry one int field.
class BenchRoot : public TTessarline {
public:
    BenchRoot() : TTessarline(new TTypeGroup(this, 0, -1, -1, -1), 1) {
        ReserveTables(1);
        AddTable(0, kTable, L"eThings", L"Thing", L"Things", new TTypeGroup(this, 0, kTable, -1, -1), -1,
                 false);
        DeclareSchema(1);
        ClearData();
    }
    void DeclareSchema(int32_t version) override {
        PrepareFieldDirectory(kField + 1);
        GetGameTypeGroup()->Reset(version, 1);
        TTypeGroup* group = GetTableSchema(kTable);
        group->Reset(version, 1);
        TFieldDef def;
        def.Init(kField, kTypeInt, -1, -1);
        group->AddField(def);
        SetDeclaredSchemaVersion(version);
    }
};

// What a data object holds besides its fields, and the one int field.
struct Thing {
    std::string name;
    int32_t parent[2] = {-1, -1};
    int32_t sortIndex = 0;
    int32_t stamp = -1;
    uint8_t flags = 0;
    int32_t value = -1;
};

template <class F> double NanosecondsPerObject(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kCount;
}

constexpr int kRounds = 3;

// The fastest of a few alternating rounds of two pieces of work.
template <class S, class M> void Alternate(S&& store, M&& map, double& storeNs, double& mapNs) {
    storeNs = mapNs = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        storeNs = std::min(storeNs, NanosecondsPerObject(store));
        mapNs = std::min(mapNs, NanosecondsPerObject(map));
    }
}

void Report(benchmark::State& state, const char* phase, double store, double map) {
    state.counters[std::string(phase) + "_store_ns"] = store;
    state.counters[std::string(phase) + "_map_ns"] = map;
    state.counters[std::string(phase) + "_ratio"] = store / map;
}

void BM_StoreAgainstMap(benchmark::State& state) {
    for (auto _ : state) {
        BenchRoot root;
        TTable* table = root.GetTable(kTable);
        std::unordered_map<int32_t, Thing> map;
        int64_t sum = 0;

        double storeCreate = NanosecondsPerObject([&] {
            for (int32_t i = 0; i < kCount; ++i)
                table->CreateObject(nullptr, -1, true, false);
        });
        double mapCreate = NanosecondsPerObject([&] {
            for (int32_t i = 0; i < kCount; ++i)
                map.emplace(i, Thing());
        });
        Report(state, "create", storeCreate, mapCreate);

        double storeLookup, mapLookup;
        Alternate(
            [&] {
                for (int32_t i = 0; i < kCount; ++i)
                    sum += root.FindObject(TObjectId(i, kTable)) != nullptr;
            },
            [&] {
                for (int32_t i = 0; i < kCount; ++i)
                    sum += map.find(i) != map.end();
            },
            storeLookup, mapLookup);
        Report(state, "lookup", storeLookup, mapLookup);

        double storeField, mapField;
        Alternate(
            [&] {
                for (int32_t i = 0; i < kCount; ++i) {
                    TTessarlineObject* object = root.FindObject(TObjectId(i, kTable));
                    object->SetInt(kField, object->GetInt(kField) + i, TTessarlineObject::kSetChanged);
                }
            },
            [&] {
                for (int32_t i = 0; i < kCount; ++i) {
                    Thing& thing = map.find(i)->second;
                    int32_t value = thing.value + i;
                    if (thing.value != value) {
                        thing.value = value;
                        thing.flags |= 1;
                    }
                }
            },
            storeField, mapField);
        Report(state, "field", storeField, mapField);

        double storeRemove = NanosecondsPerObject([&] {
            for (int32_t i = 0; i < kCount; ++i)
                table->RemoveObject(root.FindObject(TObjectId(i, kTable)), true);
        });
        double mapRemove = NanosecondsPerObject([&] {
            for (int32_t i = 0; i < kCount; ++i)
                map.erase(i);
        });
        Report(state, "remove", storeRemove, mapRemove);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StoreAgainstMap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
