// Merging a team file of about 100,000 objects, a tenth of them changed by
// the team member, into its main project, against loading that team file, in
// both project formats. The merge side loads both files untimed first; the
// merge is checked to take over every change. Goal: the merge at most 2x the
// load.

#include "PairedBench.h"
#include "bench_support.h"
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
#include <memory>
#include <string>

namespace {

const int kScenes = QuickSize(1000, 100);
constexpr int kObjectsPerScene = 16;
constexpr int kPartsPerAction = 3;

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

void MergeAgainstLoad(benchmark::State& benchState, const char* extension) {
    std::string main = benchsupport::TempPath(std::string("main.") + extension),
                team = benchsupport::TempPath(std::string("team.") + extension);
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
    std::unique_ptr<TTessarlineGame> merged, member, loaded;
    TTeamMergeState mergeState;
    TPairSide merge{"merge",
                    [&] {
                        merged->ImportNewObjects(*member);
                        merged->MergeChangedObjects(*member, mergeState);
                        return true;
                    },
                    [&] {
                        merged = std::make_unique<TTessarlineGame>();
                        member = std::make_unique<TTessarlineGame>();
                        mergeState = TTeamMergeState();
                        Load(*merged, main);
                        Load(*member, team);
                    },
                    [&] { return mergeState.cursor == -1 && CountChanged(*merged) == changed; }};
    TPairSide load{"load", [&] { return Load(*loaded, team); },
                   [&] { loaded = std::make_unique<TTessarlineGame>(); },
                   [&] { return CountObjects(*loaded) == objects; }};
    char what[128];
    std::snprintf(what, sizeof what, "Team merge / load (%s, %lld objects, %lld changed; goal at most 2)",
                  extension, static_cast<long long>(objects), static_cast<long long>(changed));
    ComparePaired(benchState, what, merge, load);
    std::filesystem::remove(main);
    std::filesystem::remove(team);
}

void BM_TeamMergeAgainstLoad(benchmark::State& state, const char* extension) {
    InstallProjectFormatHooks();
    int level = GetLogLevel();
    SetLogLevel(0);
    for (auto _ : state)
        MergeAgainstLoad(state, extension);
    SetLogLevel(level);
}

BENCHMARK_CAPTURE(BM_TeamMergeAgainstLoad, xml, "ked")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TeamMergeAgainstLoad, kbin, "keb")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
