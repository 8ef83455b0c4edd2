// Page layouts and the Game page. Translating the scenes page's description
// (the longest) allocates its result only (goal: one allocation). Building
// the Game page, bound to the game with its dock layout, against the same
// kinds and numbers of widgets built unbound in a plain container (goal: at
// most 1.5 ×). Needs a display: run under xvfb-run.

#include "AllocationCount.h"
#include "EditorBenchScreen.h"
#include "EditorBenchGame.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"
#include "window/DockManager.h"
#include "workspaces/FastLayout.h"
#include "workspaces/GameWorkspace.h"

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

bool BuildGamePage(BaseContainer& root) {
    ShowObjectsFunction search;
    DockManager* page = CreateGameWorkspace(search);
    root.AddChild(page);
    page->SetRect({0, 0, 1280, 720});
    page->UpdateSize();
    const bool built = page->GetRegisteredWindow("game_properties") != nullptr;
    root.RemoveChild(page);
    delete page;
    return built;
}

// The rows of a plain list.
class PlainRows : public DataProvider {
public:
    uint64_t GetCount(bool) override { return 3; }
    const char* GetItemText(int64_t) override { return "row"; }
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
};

// The page's field widgets by kind, unbound: 8 link boxes, 2 names, 11
// spinners, 14 check boxes, 12 radio buttons, 7 combo boxes, 17 link and
// path rows as a text box with two buttons, the point and the rectangle as
// spinners, and the languages and actions lists.
bool BuildPlainWidgets(BaseContainer& root) {
    auto* page = new Container("");
    root.AddChild(page);
    const auto add = [page](Component* c) { page->AddChild(c); };
    for (int i = 0; i < 8 + 7; ++i) {
        auto* combo = new ComboBox;
        for (int item = 0; item < 18; ++item)
            combo->Append("item");
        add(combo);
    }
    for (int i = 0; i < 2; ++i)
        add(new TextBox);
    for (int i = 0; i < 11 + 6; ++i)
        add(new Spinner(0, 100, 0));
    for (int i = 0; i < 14; ++i)
        add(new CheckBox("check"));
    for (int i = 0; i < 12; ++i)
        add(new RadioButton("radio"));
    for (int i = 0; i < 17; ++i) {
        add(new TextBox);
        add(new Button("..."));
        add(new Button("x"));
    }
    // A list owns its rows.
    for (int i = 0; i < 2; ++i)
        add(new ListBox(new PlainRows));
    page->SetRect({0, 0, 1280, 720});
    page->UpdateSize();
    const bool built = page->GetChildren().size() > 100;
    root.RemoveChild(page);
    delete page;
    return built;
}

void BM_GamePageAgainstPlainWidgets(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    WorkspaceData data;
    BaseContainer root;
    root.SetRect({0, 0, 1280, 720});
    for (auto _ : state)
        ComparePaired(state, "Game page / plain widgets", {"page", [&] { return BuildGamePage(root); }},
                      {"plain", [&] { return BuildPlainWidgets(root); }});
}
BENCHMARK(BM_GamePageAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
