// Merging a team file of about 100,000 objects, a tenth of them changed by
// the team member, into its main project, against loading that team file, in
// both project formats. The merge side loads both files untimed first; the
// merge is checked to take over every change. Goal: the merge at most 2x the
// load.

#include "PairedBench.h"
#include "TeamMergeProject.h"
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

using namespace teambench;

// Writes a main project and a changed member copy of it to disk, then times merging the two
// against loading the member's file. The files are the shared input: both sides rebuild their
// projects from them before a run, so they must outlive the comparison. The counts taken while
// writing are what the checks later compare with. The registered benchmark runs this once for each
// file extension.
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
        // The member starts from the saved main file, so the two projects share their objects and
        // differ only by the changes made next.
        Load(member, main);
        member.MarkTeamMember();
        changed = ChangeATenth(member);
        // Counted after the changes, because the load side is compared with what the team file
        // holds.
        objects = CountObjects(member);
        member.Save(wxString::FromStdString(team), nullptr);
    }
    // Declared outside the callables because preparation, run and check all work on the same
    // projects.
    std::unique_ptr<TTessarlineGame> merged, member, loaded;
    TTeamMergeState mergeState;
    // A merge alters its target, so the preparation makes new projects and a new state for each
    // run. The check wants cursor at -1 after the single MergeChangedObjects call, and as many
    // changed objects in the target as the member had.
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
    // Loading goes into a newly made root, whose construction is left to the preparation step.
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
    // The previous level is put back at the end, so the second registered format starts from the
    // same setting as the first.
    int level = GetLogLevel();
    SetLogLevel(0);
    for (auto _ : state)
        MergeAgainstLoad(state, extension);
    SetLogLevel(level);
}

BENCHMARK_CAPTURE(BM_TeamMergeAgainstLoad, xml, "ked")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TeamMergeAgainstLoad, kbin, "keb")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
