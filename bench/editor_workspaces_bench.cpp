// Page layouts and the Game page. Translating the scenes page's description
// (the longest) allocates its result only (goal: one allocation). Building
// the Game page, bound to the game with its dock layout, against the same
// kinds and numbers of widgets, counted on the built page, built unbound in a
// plain container (goal: at most 1.5 ×). Needs a display: run under xvfb-run.

#include "AllocationCount.h"
#include "EditorBenchScreen.h"
#include "EditorBenchGame.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "componenteditors/TesComponentControl.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/FieldIcons.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"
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

// The rows of a plain list.
class PlainRows : public DataProvider {
public:
    uint64_t GetCount(bool) override { return 3; }
    const char* GetItemText(int64_t) override { return "row"; }
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
};

// The widgets a built page holds, by plain kind (a widget of the editor's
// own counts as the kind it is made from): every panel the page builds,
// not the game properties alone.
struct TWidgetCensus {
    int combos = 0, texts = 0, spinners = 0, checks = 0, radios = 0, buttons = 0, icons = 0, lists = 0,
        labels = 0;
    int Total() const {
        return combos + texts + spinners + checks + radios + buttons + icons + lists + labels;
    }
};

// A widget of a known kind is counted whole: its own parts (a spinner's
// buttons, a list's rows) are what the plain widget builds too.
void CountWidgets(Component* component, TWidgetCensus& census) {
    int* kind = dynamic_cast<ListBox*>(component)       ? &census.lists
                : dynamic_cast<ComboBox*>(component)    ? &census.combos
                : dynamic_cast<Spinner*>(component)     ? &census.spinners
                : dynamic_cast<TextBox*>(component)     ? &census.texts
                : dynamic_cast<CheckBox*>(component)    ? &census.checks
                : dynamic_cast<RadioButton*>(component) ? &census.radios
                : dynamic_cast<Button*>(component)      ? &census.buttons
                : dynamic_cast<Bitmap*>(component)      ? &census.icons
                : dynamic_cast<Label*>(component)       ? &census.labels
                                                        : nullptr;
    if (kind != nullptr) {
        ++*kind;
        return;
    }
    if (auto* container = dynamic_cast<Container*>(component))
        for (Component* child : container->GetChildren())
            CountWidgets(child, census);
}

// As many widgets of each kind as the page holds, unbound, in a plain
// container.
bool BuildPlainWidgets(BaseContainer& root, const TWidgetCensus& census) {
    auto* page = new Container("");
    root.AddChild(page);
    const auto add = [page](int count, const std::function<Component*()>& make) {
        for (int i = 0; i < count; ++i)
            page->AddChild(make());
    };
    add(census.combos, [] {
        auto* combo = new ComboBox;
        for (int item = 0; item < 18; ++item)
            combo->Append("item");
        return combo;
    });
    add(census.texts, [] { return new TextBox; });
    add(census.spinners, [] { return new Spinner(0, 100, 0); });
    add(census.checks, [] { return new CheckBox("check"); });
    add(census.radios, [] { return new RadioButton("radio"); });
    add(census.buttons, [] { return new Button("..."); });
    add(census.icons, [] { return new Bitmap(FixedIconPath("toolbar/choose_action.png"), ""); });
    // A list owns its rows.
    add(census.lists, [] { return new ListBox(new PlainRows); });
    add(census.labels, [] { return new Label("label"); });
    page->SetRect({0, 0, 1280, 720});
    page->UpdateSize();
    const bool built = int(page->GetChildren().size()) >= census.Total();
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
    // The page the editor shows, with its components window.
    RegisterComponentEditors();
    BaseContainer root;
    root.SetRect({0, 0, 1280, 720});
    TWidgetCensus census;
    if (!BuildGamePage(root, [&](DockManager& page) { CountWidgets(&page, census); }) ||
        census.Total() == 0) {
        state.SkipWithError("the Game page was not built");
        return;
    }
    std::printf(
        "the Game page's widgets: %d combo boxes, %d text boxes, %d spinners, %d check boxes, %d radio "
        "buttons, %d buttons, %d icons, %d lists, %d labels\n",
        census.combos, census.texts, census.spinners, census.checks, census.radios, census.buttons,
        census.icons, census.lists, census.labels);
    for (auto _ : state)
        ComparePaired(state, "Game page / plain widgets", {"page", [&] { return BuildGamePage(root); }},
                      {"plain", [&] { return BuildPlainWidgets(root, census); }});
}
BENCHMARK(BM_GamePageAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
