// Opening a property panel of 50 bound fields (10 each of text, check box,
// spinner, link box and point; built, registered, bound with SetObject)
// against building the same 50 widgets unbound and setting their values
// directly (goal: at most 2 ×). Then rebinding the action-part editor
// between two parts of different commands, whose rows are laid out, labelled
// and registered anew each time (goal: at most 2 ms per rebinding). Needs a
// display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "EditorBenchGame.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"
#include "window/TesCheckBox.h"
#include "window/TesEditor.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

// Two benchmarks share the bench screen and are skipped when it cannot be opened. In the first,
// two functions take turns building a panel under one root, filling it from the game object,
// reading one value back and deleting it, so that each call starts from an empty root. The second
// keeps one editor alive and switches its object between two action parts, with one clock around
// all the switches. It fills the global definition tables before it makes the editor and empties
// them after deleting it.
constexpr int kFieldsOfEachKind = 10;

// The editor's data over a new game, with its commands.
using PanelData = EditorBenchGame;

// A panel's 50 bound fields; true when the last point shows the field.
bool OpenBoundPanel(BaseContainer& root, const TTesObjRef& game) {
    auto* panel = new TesEditor;
    root.AddChild(panel);
    TesPointCtrl* lastPoint = nullptr;
    // Ten passes of five kinds make the 50 controls. The passes register the same five field ids,
    // so each id ends up with ten controls and the one SetObject after the loop has to serve them
    // all.
    for (int i = 0; i < kFieldsOfEachKind; ++i) {
        auto* text = new TesTextCtrl;
        auto* check = new TesCheckBox("check");
        auto* spin = new TesSpinCtrl(0, 100000, 0);
        auto* link = new TesLinkComboBox;
        auto* point = new TesPointCtrl;
        for (Component* c : std::initializer_list<Component*>{text, check, spin, link, point}) panel->AddChild(c);
        panel->RegisterControl(text, xn::GameGameName);
        panel->RegisterControl(check, xn::GameFullScreenIntro);
        panel->RegisterControl(spin, xn::GameFadeDelay);
        panel->RegisterControl(link, xn::GameFirstScene);
        panel->RegisterControl(point, xn::GameWindowResolution);
        lastPoint = point;
    }
    panel->SetObject(game);
    // The check reads the control made last: its x must equal the x stored in the game, which
    // shows that the binding got as far as the end of the panel.
    const bool shown = lastPoint->GetX()->GetValue() == game.GetPoint(xn::GameWindowResolution).x;
    // Detached before it is deleted, so that the root keeps no pointer to a dead panel and the
    // next call finds the root empty.
    root.RemoveChild(panel);
    delete panel;
    return shown;
}

// The same widgets unbound, their values set directly.
bool OpenPlainPanel(BaseContainer& root, const TTesObjRef& game) {
    auto* panel = new Container("");
    root.AddChild(panel);
    Spinner* lastX = nullptr;
    // A point is two spinners here, so ten passes add 60 components for the 50 fields.
    for (int i = 0; i < kFieldsOfEachKind; ++i) {
        auto* text = new TextBox;
        auto* check = new CheckBox("check");
        auto* spin = new Spinner(0, 100000, 0);
        auto* link = new ComboBox;
        auto* x = new Spinner(-65535, 65535, 0);
        auto* y = new Spinner(-65535, 65535, 0);
        // The element type is spelled out because the pointers have different types, from which a
        // braced list cannot deduce one.
        for (Component* c : std::initializer_list<Component*>{text, check, spin, link, x, y}) panel->AddChild(c);
        // The game is read again for each widget instead of once before the loop, so this side
        // pays for its reads too: ten of each field, and twenty of the resolution.
        text->SetText(game.GetString(xn::GameGameName).c_str());
        check->checked = game.GetBool(xn::GameFullScreenIntro);
        spin->SetValue(game.GetInt(xn::GameFadeDelay));
        link->Append(game.GetLink(xn::GameFirstScene).GetName().c_str());
        link->SetSelection(0);
        x->SetValue(game.GetPoint(xn::GameWindowResolution).x);
        y->SetValue(game.GetPoint(xn::GameWindowResolution).y);
        lastX = x;
    }
    const bool shown = lastX->GetValue() == game.GetPoint(xn::GameWindowResolution).x;
    root.RemoveChild(panel);
    delete panel;
    return shown;
}

void BM_PanelOpenAgainstPlainWidgets(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    PanelData data;
    const TTesObjRef game = data.data->GetGameObject();
    BaseContainer root;
    root.SetRect({0, 0, 640, 360});
    for (auto _ : state)
        ComparePaired(state, "bound panel / plain widgets", {"bound", [&] { return OpenBoundPanel(root, game); }},
                      {"plain", [&] { return OpenPlainPanel(root, game); }});
}
// One iteration, because ComparePaired runs its own rounds inside the loop body; left to itself,
// the library would repeat the whole comparison until its minimum time was reached.
BENCHMARK(BM_PanelOpenAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ActionPartEditorRebinding(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    PanelData data;
    const std::string parts = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
    if (!LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), parts.c_str())) {
        state.SkipWithError("no action-part definitions");
        return;
    }
    TTesObjRef action = data.data->CreateObject(eActions, TTesObjRef(), -1, true);
    TTesObjRef pause = data.data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
    // The parts get commands 30 and 71, so two successive bindings never meet the same command.
    pause.SetInt(xn::ActionPartCommand, 30, kSetAlways);
    TTesObjRef text = data.data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
    text.SetInt(xn::ActionPartCommand, 71, kSetAlways);
    BaseContainer root;
    root.SetRect({0, 0, 640, 360});
    auto* editor = new EditorActionPartProperties;
    root.AddChild(editor);
    int64_t rebinds = 0;
    bool right = true;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Even passes bind pause and odd ones text. The last pass, i = 99, therefore leaves text
        // bound, which the check below expects; an odd number of passes would end on pause and
        // fail it.
        for (int i = 0; i < 100; ++i) {
            editor->SetObject(i % 2 == 0 ? pause : text);
            ++rebinds;
        }
        right = right && editor->GetObject() == text;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // An average over all the switches: 150 ms for 100 of them gives 1.5.
    state.counters["ms_per_rebinding"] = ms / double(rebinds);
    if (!right) state.SkipWithError("the editor is not bound to the last part");
    // The editor goes before the definition tables are emptied, as it was built while they were
    // filled. The tables are global, so clearing them keeps these definitions out of later
    // benchmarks.
    root.RemoveChild(editor);
    delete editor;
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
}
BENCHMARK(BM_ActionPartEditorRebinding)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
