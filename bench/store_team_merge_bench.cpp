// Merging a team file of about 100,000 objects, a tenth of them changed by
// the team member, into its main project, against loading that team file:
// each repetition loads the main project (not timed), loads the team file
// (the baseline) and merges it (measured), in both project formats. The merge
// is checked to take over every change. Goal: the merge at most 2x the load.

#include "BenchRatio.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kScenes = 1000;
constexpr int kObjectsPerScene = 16;
constexpr int kPartsPerAction = 3;
constexpr int kRepetitions = 5;

TTesObjRef Child(TTessarline& root, int32_t table, const TTesObjRef& parent, int32_t field) {
    return root.CreateObject(table, parent, field, false);
}

// Scenes with objects, each object with an action of a few parts (and the
// name texts scenes and objects get).
void Fill(TTessarlineGame& root) {
    for (int s = 0; s < kScenes; ++s) {
        TTesObjRef scene = Child(root, eScenes, root.GetGameObject(), xn::GameSceneLinks);
        for (int o = 0; o < kObjectsPerScene; ++o) {
            TTesObjRef object = Child(root, eObjects, scene, xn::SceneObjects);
            object.SetInt(xn::ObjectDirection, o, 0);
            TTesObjRef action = Child(root, eActions, object, xn::ObjectActions);
            for (int p = 0; p < kPartsPerAction; ++p)
                Child(root, eActionParts, action, xn::ActionActionParts).SetInt(xn::ActionPartInt, p, 0);
        }
    }
}

int64_t CountObjects(const TTessarline& root) {
    int64_t count = 0;
    for (TTable* table : root.GetTablesInOrder())
        count += table->GetObjectCount();
    return count;
}

// Renames every tenth object of the team file, stamping the change.
int64_t ChangeATenth(TTessarline& team) {
    int64_t n = 0, changed = 0;
    for (TTable* table : team.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        for (TTesObjRef& object : objects)
            if (n++ % 10 == 0) {
                object.SetName(TUtf8String::FromCStr(("changed " + std::to_string(n)).c_str()));
                object.Touch();
                ++changed;
            }
    }
    return changed;
}

int64_t CountChanged(const TTessarline& root) {
    int64_t count = 0;
    for (TTable* table : root.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        for (const TTesObjRef& object : objects)
            count += std::strncmp(object.GetName().c_str(), "changed ", 8) == 0;
    }
    return count;
}

bool Load(TTessarline& root, const std::string& path) {
    return LoadProject(&root, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr, nullptr);
}

void MergeAgainstLoad(const char* extension) {
    std::string folder = std::filesystem::temp_directory_path().string();
    std::string main = folder + "/tes_bench_main." + extension,
                team = folder + "/tes_bench_team." + extension;
    int64_t objects = 0, changed = 0;
    {
        TTessarlineGame root;
        Fill(root);
        root.MarkTeamMain();
        root.NextRevision();
        root.Save(wxString::FromStdString(main), nullptr);
        TTessarlineGame member;
        Load(member, main);
        member.MarkTeamMember();
        changed = ChangeATenth(member);
        objects = CountObjects(member);
        member.Save(wxString::FromStdString(team), nullptr);
    }
    bool right = true;
    TBenchRatio ratio = BenchRatioOver(kRepetitions, [&] {
        TTessarlineGame merged, member;
        Load(merged, main);
        double load = BenchSeconds([&] { right &= Load(member, team) && CountObjects(member) == objects; });
        TTeamMergeState state;
        double merge = BenchSeconds([&] {
            merged.ImportNewObjects(member);
            merged.MergeChangedObjects(member, state);
        });
        right &= state.cursor == -1 && CountChanged(merged) == changed;
        return std::make_pair(merge, load);
    });
    char what[128];
    std::snprintf(what, sizeof what, "Team merge (%s, %lld objects, %lld changed)%s", extension,
                  static_cast<long long>(objects), static_cast<long long>(changed),
                  right ? "" : " WRONG RESULT");
    BenchPrintRatio(what, "merge", "load", ratio, kRepetitions, "at most 2");
    std::filesystem::remove(main);
    std::filesystem::remove(team);
}

void BM_TeamMergeAgainstLoad(benchmark::State& state) {
    InstallProjectFormatHooks();
    int level = GetLogLevel();
    SetLogLevel(0);
    for (auto _ : state) {
        MergeAgainstLoad("ked");
        MergeAgainstLoad("keb");
    }
    SetLogLevel(level);
}

BENCHMARK(BM_TeamMergeAgainstLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
