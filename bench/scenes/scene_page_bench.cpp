// The Scenes page: selecting the other of two scenes of 1,000 objects each,
// with every follower of the scenes list refreshed (objects list, canvas,
// lists of the scene's values, conditions, actions and curves, way-systems
// tree, scene panel), against the objects list alone filling the same rows.
// Goal: at most 3 ×. And 100 chained overlapping squares united into one
// outline, against one union of all of them at once in the clipping
// library: goal at most 100 ms.
// Needs a display: run under xvfb-run.

#include "../EditorBenchScreen.h"
#include "../FirstComponentOf.h"
#include "../PairedBench.h"

#include "application/WorkspacePages.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "ui/toolkit/BaseContainer.h"
#include "window/DockManager.h"
#include "workspaces/SceneWorkspace.h"
#include "workspaces/WayBorderUnion.h"

#include <polyclipping/clipper.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two comparisons are built here. The first fills a project with two scenes of equal size, opens
// the whole scene workspace on it and flips the selection between them, while a lone list flips
// its parent between the same two scenes. Both sides read one project, reached through the global
// game pointer, so the project is set up before the windows and outlives them. The second makes a
// chain of squares and unites it with MergeOverlappingPolygons and with a single Clipper run. Each
// timed function returns whether its result is right: the full row count, or one outline.
struct TwoScenes {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef scenes[2];

    explicit TwoScenes(int objects) {
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        for (TTesObjRef& scene : scenes) {
            scene = game->CreateObject(eScenes, game->GetGameObject(), xn::GameSceneLinks, true);
            for (int i = 0; i < objects; ++i) {
                TTesObjRef object = game->CreateObject(eObjects, scene, xn::SceneObjects, true);
                object.SetName(TUtf8String::FromCStr(("Object " + std::to_string(i)).c_str()));
            }
        }
        // Drops the notifications left over from creating the objects, so that the first timed
        // dispatch delivers only what the selection caused.
        DiscardLinkNotifications();
    }
    // The body runs before the members are destroyed, so the commands shut down and the global
    // pointer is cleared while the game still exists.
    ~TwoScenes() {
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

// The result may be null; the timed function tests for that and then reports failure.
TesObjListCtrl* ObjectsOf(DockManager& page, const char* id) {
    return FirstComponentOf<TesObjListCtrl>(page.GetRegisteredWindow(id));
}

void BM_SceneSelectionAgainstObjectsListAlone(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    const int objects = QuickSize(1000, 50);
    TwoScenes project(objects);
    {
        // The windows and the filter live in this inner block, so they are destroyed before
        // project clears the global game and frees it.
        BaseContainer root;
        root.SetRect({0, 0, 1600, 1000});
        ShowObjectsFunction search;
        DockManager* page = CreateSceneWorkspace(search);
        root.AddChild(page);
        page->SetRect({0, 0, 1600, 1000});
        page->UpdateSize();
        TesObjListCtrl* scenes = ObjectsOf(*page, "scenes");
        TesObjListCtrl* pageObjects = ObjectsOf(*page, "objects");

        BaseContainer plainRoot;
        auto* plain = new TesObjListCtrl;
        plainRoot.AddChild(plain);
        TTesObjFilter filter;
        filter.Parse(project.game.get(), "\\eScenes\\VSceneObjects\\eObjects");
        // Starts on the second scene while plainNext is 0, so that even the first timed call
        // changes the parent: scene 0, then 1, then 0 again.
        plain->SetSource(&filter, 1, project.scenes[1]);

        int next = 0;
        int plainNext = 0;
        for (auto _ : state)
            ComparePaired(
                state, "scene page / objects list",
                {"scene page",
                 [&] {
                     if (scenes == nullptr || pageObjects == nullptr) return false;
                     scenes->SelectObject(project.scenes[next]);
                     // Dispatched inside the timed call, so that the work the selection's
                     // notifications set off is counted with it.
                     DispatchLinkEvents();
                     next = 1 - next;
                     return pageObjects->RowCount() == objects;
                 }},
                {"objects list", [&] {
                     plain->SetParentObject(project.scenes[plainNext]);
                     plainNext = 1 - plainNext;
                     return plain->RowCount() == objects;
                 }});
        // Whatever callable search holds is let go while the page still exists.
        search = nullptr;
    }
}
BENCHMARK(BM_SceneSelectionAgainstObjectsListAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

// Squares are 10 wide and start 8 apart, so each overlaps only its neighbours, by 2: the first
// spans 0 to 10, the second 8 to 18, the third starts at 16. All list their corners in the same
// direction.
std::vector<TPointList> ChainedSquares(int count) {
    std::vector<TPointList> squares;
    for (int i = 0; i < count; ++i) {
        const int32_t x = i * 8;
        squares.push_back({{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}});
    }
    return squares;
}

void BM_ChainedSquaresUnitedAgainstOneUnion(benchmark::State& state) {
    const int count = QuickSize(100, 10);
    const std::vector<TPointList> squares = ChainedSquares(count);
    std::vector<TPointList> merged;
    double subjectMs = 0;
    for (auto _ : state)
        ComparePaired(
            state, "pairwise union / one union",
            {"pairwise union",
             [&] {
                 const auto start = std::chrono::steady_clock::now();
                 // The merge works in place, so each call needs a fresh copy of the separate
                 // squares; the copy counts towards the time.
                 merged = squares;
                 MergeOverlappingPolygons(merged);
                 // Overwritten by each call: the figure reported at the end is that of the last
                 // call, not a mean.
                 subjectMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                 return merged.size() == 1;
             }},
            {"one union", [&] {
                 ClipperLib::Clipper clipper;
                 for (const TPointList& square : squares) {
                     ClipperLib::Path path;
                     for (const wxPoint& p : square) path.emplace_back(p.x, p.y);
                     // The last argument marks the path as closed, which a filled polygon needs.
                     clipper.AddPath(path, ClipperLib::ptSubject, true);
                 }
                 ClipperLib::PolyTree united;
                 // With the non-zero rule a strip covered by two squares of the same direction,
                 // wound twice, still counts as inside; an even-odd rule would leave it out.
                 clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
                 // Children of the tree's root are the outer outlines, so an unbroken chain gives
                 // exactly one.
                 return united.ChildCount() == 1;
             }});
    state.counters["pairwise_ms"] = subjectMs;
    std::printf("%d chained squares united pairwise: %.2f ms (goal: at most 100 ms)\n", count, subjectMs);
}
BENCHMARK(BM_ChainedSquaresUnitedAgainstOneUnion)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
