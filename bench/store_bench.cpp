// The object store's hot paths against a std::unordered_map<int, struct>
// doing the same work: create 1,000,000 objects, look each up by id, read and
// write an int field of each (lookup included), then remove them all from the
// front. Each phase is its own pair; the ratio is store / map. Goal: lookup
// and field access no slower than the map (ratio at most 1).

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"

namespace {

const int32_t kCount = QuickSize(1000000, 100000);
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

// Both containers, each emptied or filled with kCount objects on its own.
struct TBothStores {
    std::unique_ptr<BenchRoot> root = std::make_unique<BenchRoot>();
    std::unordered_map<int32_t, Thing> map;
    // What the store's setters keep besides the value: the data has changed
    // since it was saved, and who is told of a change.
    bool mapModified = false;
    int64_t mapNotified = 0;

    TTable* Table() const { return root->GetTable(kTable); }
    // A new root: the removed objects' ids are not given out again.
    void EmptyStore() { root = std::make_unique<BenchRoot>(); }
    void EmptyMap() { map = std::unordered_map<int32_t, Thing>(); }
    bool CreateInStore() {
        for (int32_t i = 0; i < kCount; ++i)
            Table()->CreateObject(nullptr, -1, true, false);
        return Table()->GetObjectCount() == kCount;
    }
    bool CreateInMap() {
        for (int32_t i = 0; i < kCount; ++i)
            map.emplace(i, Thing());
        return map.size() == static_cast<size_t>(kCount);
    }
    void FillStore() {
        EmptyStore();
        CreateInStore();
    }
    void FillMap() {
        EmptyMap();
        CreateInMap();
    }
};

void BM_StoreCreateAgainstMap(benchmark::State& state) {
    TBothStores both;
    const TPairSide store{"store", [&] { return both.CreateInStore(); }, [&] { both.EmptyStore(); }};
    const TPairSide map{"map", [&] { return both.CreateInMap(); }, [&] { both.EmptyMap(); }};
    for (auto _ : state)
        ComparePaired(state, "create 1,000,000 objects, store / map", store, map);
}
BENCHMARK(BM_StoreCreateAgainstMap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StoreLookupAgainstMap(benchmark::State& state) {
    TBothStores both;
    both.FillStore();
    both.FillMap();
    const TPairSide store{"store", [&] {
                              int32_t found = 0;
                              for (int32_t i = 0; i < kCount; ++i)
                                  found += both.root->FindObject(TObjectId(i, kTable)) != nullptr;
                              return found == kCount;
                          }};
    const TPairSide map{"map", [&] {
                            int32_t found = 0;
                            for (int32_t i = 0; i < kCount; ++i)
                                found += both.map.find(i) != both.map.end();
                            return found == kCount;
                        }};
    for (auto _ : state)
        ComparePaired(state, "look up 1,000,000 objects by id, store / map", store, map);
}
BENCHMARK(BM_StoreLookupAgainstMap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each run adds the id to every object's value: the last object's value
// must have grown by exactly its id. A setter's whole work on both sides:
// the value, the object's changed mark, the container's modified mark, and
// the test for listeners to tell.
void BM_StoreFieldGetSetAgainstMap(benchmark::State& state) {
    TBothStores both;
    both.FillStore();
    both.FillMap();
    const TObjectId last(kCount - 1, kTable);
    const TPairSide store{"store", [&] {
                              const int32_t before = both.root->FindObject(last)->GetInt(kField);
                              for (int32_t i = 0; i < kCount; ++i) {
                                  TTessarlineObject* object = both.root->FindObject(TObjectId(i, kTable));
                                  object->SetInt(kField, object->GetInt(kField) + i, kSetChanged);
                              }
                              return both.root->FindObject(last)->GetInt(kField) == before + kCount - 1;
                          }};
    const TPairSide map{"map", [&] {
                            const int32_t before = both.map.find(kCount - 1)->second.value;
                            for (int32_t i = 0; i < kCount; ++i) {
                                Thing& thing = both.map.find(i)->second;
                                const int32_t value = thing.value + i;
                                both.mapModified = true;
                                if (thing.value != value) {
                                    thing.value = value;
                                    thing.flags |= 1;
                                    if (thing.flags & 16) ++both.mapNotified;
                                }
                            }
                            return both.mapModified && both.mapNotified == 0 &&
                                   both.map.find(kCount - 1)->second.value == before + kCount - 1;
                        }};
    for (auto _ : state)
        ComparePaired(state, "int field get and set with lookup, store / map", store, map);
}
BENCHMARK(BM_StoreFieldGetSetAgainstMap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StoreRemoveAgainstMap(benchmark::State& state) {
    TBothStores both;
    const TPairSide store{"store",
                          [&] {
                              for (int32_t i = 0; i < kCount; ++i)
                                  both.Table()->RemoveObject(both.root->FindObject(TObjectId(i, kTable)),
                                                             true);
                              return both.Table()->GetObjectCount() == 0;
                          },
                          [&] { both.FillStore(); }};
    const TPairSide map{"map",
                        [&] {
                            for (int32_t i = 0; i < kCount; ++i)
                                both.map.erase(i);
                            return both.map.empty();
                        },
                        [&] { both.FillMap(); }};
    for (auto _ : state)
        ComparePaired(state, "remove 1,000,000 objects from the front, store / map", store, map);
}
BENCHMARK(BM_StoreRemoveAgainstMap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
