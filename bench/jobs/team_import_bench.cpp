// The team-file import's steps on a team file of about 100,000 objects, a
// tenth of them changed by the member: the analysis with its three lists,
// the worker's copy of the new objects and its search to the end, against
// the object store's merge alone on the same two loaded projects. Both
// sides load the master and the team file untimed first. Goal: the import
// at most 1.5x the merge.

#include "../PairedBench.h"
#include "../TeamMergeProject.h"
#include "../bench_support.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"
#include "jobs/ImportTeamFileThread.h"
#include "jobs/TeamFileListing.h"
#include "platform/Log.h"
#include "ui/toolkit/PostedEvents.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace teambench;

// What the dialog hears from the worker: the kind of the last event.
class LastKind : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        if (auto* progress = dynamic_cast<ImportTeamFileProgressEvent*>(event)) kind = progress->kind;
        return true;
    }
    int32_t kind = -1;
};

// One worker job, run on this thread as a failed thread start would run
// it, and its event delivered.
int32_t RunJob(LastKind& target, TTessarline& master, TTessarline& team, bool phase) {
    ImportTeamFileThread worker(&target);
    worker.SetJob(&master, &team, phase, -1, -1);
    worker.Entry();
    DispatchPostedEvents();
    return target.kind;
}

void ImportAgainstMerge(benchmark::State& benchState) {
    const std::string main = benchsupport::TempPath("import-main.ked"),
                      team = benchsupport::TempPath("import-team.ked");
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
    std::unique_ptr<TTessarlineGame> master, member;
    auto prepare = [&] {
        master = std::make_unique<TTessarlineGame>();
        member = std::make_unique<TTessarlineGame>();
        Load(*master, main);
        Load(*member, team);
    };
    LastKind target;
    size_t listed = 0;
    TPairSide import{"import",
                     [&] {
                         const TeamFileLists lists = AnalyseTeamFile(*master, *member);
                         listed = lists.changedObjects.size();
                         return RunJob(target, *master, *member, true) == kTeamNewObjectsCopied &&
                                RunJob(target, *master, *member, false) == kTeamNoConflictLeft;
                     },
                     prepare, [&] { return listed > 0 && CountChanged(*master) == changed; }};
    TTeamMergeState state;
    TPairSide merge{"merge",
                    [&] {
                        state = TTeamMergeState();
                        master->ImportNewObjects(*member);
                        master->MergeChangedObjects(*member, state);
                        return state.cursor == -1;
                    },
                    prepare, [&] { return CountChanged(*master) == changed; }};
    char what[128];
    std::snprintf(what, sizeof what, "Team import / merge (%lld objects, %lld changed; goal at most 1.5)",
                  static_cast<long long>(objects), static_cast<long long>(changed));
    ComparePaired(benchState, what, import, merge);
    master.reset();
    member.reset();
    std::filesystem::remove(main);
    std::filesystem::remove(team);
}

void BM_TeamImportAgainstMerge(benchmark::State& state) {
    InstallProjectFormatHooks();
    const int level = GetLogLevel();
    SetLogLevel(0);
    for (auto _ : state)
        ImportAgainstMerge(state);
    SetLogLevel(level);
}

BENCHMARK(BM_TeamImportAgainstMerge)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
