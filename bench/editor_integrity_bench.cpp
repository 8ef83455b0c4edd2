// The integrity check of a project of 100,000 objects (50,000 scene objects,
// each with its name text, all in valid parents) against reading every
// field of every object through TTesObjRef once. The check walks the tables
// six times and tests every field the reading touches, so it may cost a few
// readings (goal: at most 3 times). Its id and language sets and its walks
// reuse their storage, so the check allocates a bounded number of times,
// not once per object: the allocation count is printed beside the ratio.

#include "AllocationCount.h"
#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTypeGroup.h"
#include "jobs/IntegrityChecker.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {


void BuildProject(TTessarlineGame& root) {
    TTesObjRef game = root.GetGameObject();
    TTesObjRef scene = root.CreateObject(eScenes, game, xn::GameSceneLinks, true);
    game.SetLink(xn::GameFirstScene, scene, false);
    const int sceneObjects = QuickSize(50000, 2000);
    for (int i = 0; i < sceneObjects; ++i) root.CreateObject(eObjects, scene, xn::SceneObjects, true);
}

int64_t ReadField(const TTesObjRef& object, const TFieldDef& def) {
    const int32_t id = def.fieldId;
    switch (def.type) {
    case kTypeBool:
        return object.GetBool(id) ? 1 : 0;
    case kTypeInt:
        return object.GetInt(id);
    case kTypeFloat:
        return int64_t(object.GetFloat(id));
    case kTypeString:
    case kTypePath:
        return int64_t(object.GetString(id).HasText());
    case kTypePoint:
        return object.GetPoint(id).x;
    case kTypeRect:
        return object.GetRect(id).x;
    case kTypeSprite:
        return int64_t(object.GetSprite(id).path.HasText());
    case kTypeLink:
        return object.GetLink(id).IsNull() ? 0 : 1;
    case kTypeRecordList: {
        const TRecordList* records = nullptr;
        return object.GetRecordListRef(id, records);
    }
    case kTypePathList: {
        const TStringList* paths = nullptr;
        return object.GetPathsRef(id, paths);
    }
    default:
        return object.GetListCount(id);
    }
}

// Every field of every object of every table, through the handles.
int64_t ReadEveryField(const TTessarline& root) {
    int64_t sum = 0;
    TObjectVector objects;
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        const TTypeGroup* schema = root.GetTableSchema(table);
        if (schema == nullptr || !root.GetObjects(table, objects, false)) continue;
        for (const TTesObjRef& object : objects)
            for (const TFieldDef& def : schema->GetFields()) sum += ReadField(object, def);
    }
    return sum;
}

bool CheckIsClean(TTessarline& root) {
    int64_t lines = 0;
    IntegrityChecker checker(&root, [&](const wxString&) { ++lines; });
    return checker.Run() && lines == 1;
}

void BM_IntegrityCheckAgainstReadingEveryField(benchmark::State& state) {
    SetLogLevel(-1);
    TTessarlineGame root;
    BuildProject(root);
    const int64_t objects = root.GetObjectCount(eObjects) + root.GetObjectCount(eTexts);
    for (auto _ : state) {
        TPairResult result = RunPaired({"integrity check", [&] { return CheckIsClean(root); }},
                                       {"read every field", [&] {
                                            benchmark::DoNotOptimize(ReadEveryField(root));
                                            return true;
                                        }});
        const int64_t allocations = CountAllocations([&] { CheckIsClean(root); });
        std::printf("integrity check: %lld allocations for %lld objects\n", static_cast<long long>(allocations),
                    static_cast<long long>(objects));
        if (!ReportPaired(state, "integrity check / reading every field, 100,000 objects", result)) break;
        state.counters["goal_ratio"] = 3.0;
        state.counters["allocations"] = double(allocations);
        if (allocations * 100 > objects) state.SkipWithError("the check allocates per object");
    }
    SetLogLevel(2);
}
BENCHMARK(BM_IntegrityCheckAgainstReadingEveryField)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
