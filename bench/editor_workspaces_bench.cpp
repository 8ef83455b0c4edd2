// Page layouts and the Game page. Translating the scenes page's description
// (the longest) allocates its result only (goal: one allocation). Building
// the Game page, bound to the game with its dock layout, against the plain
// tree of its shape (PageShape.h): the same widgets with the same texts in
// the same containers, rows and grids, unbound (goal: at most 1.5 ×). Both
// are laid out at the same size. Needs a display: run under xvfb-run.

#include "AllocationCount.h"
#include "EditorBenchGame.h"
#include "EditorBenchScreen.h"
#include "PageShape.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "componenteditors/TesComponentControl.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "window/DockManager.h"
#include "workspaces/FastLayout.h"
#include "workspaces/GameWorkspace.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr const char* kScenesDescription = "180:[scenes,scene_properties],220:[objects,way,actions,curves],<"
                                           "center,280:[object_settings,object_effects,"
                                           "object_actions,object_animations,object_conditions,object_values,"
                                           "sp,actions_editor,sp,action_area,waypoints_"
                                           "tool,editor_preview]},400:[conditions,values,components]}";

void BM_FastLayoutAllocatesOnlyItsResult(benchmark::State& state) {
    int64_t allocations = 0;
    size_t length = 0;
    for (auto _ : state) {
        allocations = CountAllocations([&] {
            const std::string json = FastLayout(kScenesDescription, false);
            length = json.size();
        });
        benchmark::DoNotOptimize(length);
    }
    state.counters["allocations"] = double(allocations);
    if (allocations != 1) state.SkipWithError("the translation allocates more than its result");
}
BENCHMARK(BM_FastLayoutAllocatesOnlyItsResult);

using WorkspaceData = EditorBenchGame;

// The Game page, bound to the game with its dock layout; inspect sees it
// laid out, before it goes.
bool BuildGamePage(BaseContainer& root, const std::function<void(DockManager&)>& inspect = {}) {
    ShowObjectsFunction search;
    DockManager* page = CreateGameWorkspace(search);
    root.AddChild(page);
    page->SetRect({0, 0, 1280, 720});
    page->UpdateSize();
    const bool built = page->GetRegisteredWindow("game_properties") != nullptr;
    if (inspect) inspect(*page);
    root.RemoveChild(page);
    delete page;
    return built;
}

// The plain tree of the page's shape: the same widgets in the same
// containers and sizers, unbound, laid out at the page's size; inspect sees
// it laid out, before it goes.
bool BuildPlainPage(BaseContainer& root, const TPageShape& shape,
                    const std::function<void(Component&)>& inspect = {}) {
    Component* page = BuildPlainShape(shape);
    if (page == nullptr) return false;
    root.AddChild(page);
    page->SetRect({0, 0, 1280, 720});
    page->UpdateSize();
    if (inspect) inspect(*page);
    root.RemoveChild(page);
    delete page;
    return true;
}

void BM_GamePageAgainstPlainWidgets(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    WorkspaceData data;
    // The page the editor shows, with its components window.
    RegisterComponentEditors();
    BaseContainer root;
    root.SetRect({0, 0, 1280, 720});
    TPageShape shape;
    if (!BuildGamePage(root, [&](DockManager& page) { shape = ShapeOf(&page); })) {
        state.SkipWithError("the Game page was not built");
        return;
    }
    const std::vector<int> counts = CountShapeWidgets(shape);
    std::vector<int> plainCounts;
    BuildPlainPage(root, shape, [&](Component& page) { plainCounts = CountShapeWidgets(ShapeOf(&page)); });
    if (plainCounts != counts) {
        state.SkipWithError("the plain page does not hold the Game page's widgets");
        return;
    }
    std::printf(
        "the Game page's widgets: %d combo boxes, %d text boxes, %d spinners, %d check boxes, %d radio "
        "buttons, %d buttons, %d icons, %d lists, %d labels, %d tabs, %d colour pickers\n",
        counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6], counts[7], counts[8],
        counts[9], counts[10]);
    for (auto _ : state)
        ComparePaired(state, "Game page / plain widgets", {"page", [&] { return BuildGamePage(root); }},
                      {"plain", [&] { return BuildPlainPage(root, shape); }});
}
BENCHMARK(BM_GamePageAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
