// The component editors: rebuilding the scene-mode component list of 300
// objects with 3 components each (a transform, a body and a box fixture,
// settings complete so nothing is written), in its scroll pane as the
// Scenes page shows it, against building the same labels, spinners, check
// boxes and buttons unbound in plain containers (goal: at most 2 ×); the
// list again against those plain widgets laid out in grids as a shown
// container lays them out (the list's rebuild ends with every panel placed,
// the panels its pane does not show yet at their kind's measured size
// without their rows); and
// making the canvas's records of 10,000 transform components against
// parsing their settings texts with RapidJSON (goal: at most 1.5 ×). Needs
// a display: run under xvfb-run.

#include "EditorBenchGame.h"
#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "commands/EditorCommands.h"
#include "componenteditors/ComponentRecords.h"
#include "componenteditors/ComponentSettings.h"
#include "componenteditors/TesComponent.h"
#include "componenteditors/TesComponentControl.h"
#include "componenteditors/TesComponentList.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTransform = "{'pos':{'x':1.0,'y':2.0},'scx':1.0,'scy':1.0,'rot':0.0}";
constexpr const char* kBody = "{'st':false,'fr':false,'ld':0.0,'ad':0.0,'gs':1.0}";
constexpr const char* kBox = "{'s':false,'fr':0.0,'r':0.0,'d':1.0,'b':{'x':0,'y':0,'w':10,'h':10}}";

struct BenchComponents : EditorBenchGame {
    TTesObjRef scene;
    BenchComponents() {
        scene = data->CreateObject(eScenes, data->GetGameObject(), xn::GameSceneLinks, true);
    }
    TTesObjRef Component(const TTesObjRef& owner, int32_t kind, const char* settings) {
        TTesObjRef made = data->CreateObject(eComponents, owner, xn::ObjectComponents, true);
        made.SetInt(xn::ComponentType, kind, kSetAlways);
        made.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(settings), kSetAlways);
        return made;
    }
};

// One component's widgets as its panel has them, unbound; laidOut puts the
// panel into the list's column and its labels and controls into a grid's
// two columns, as the component panel places them.
void PlainComponent(Container& list, int32_t labels, int32_t spinners, int32_t checks, int32_t buttons,
                    bool laidOut) {
    auto* panel = new Container("component");
    GridSizer* grid = laidOut ? new GridSizer() : nullptr;
    if (laidOut) {
        panel->SetSizer(grid);
        static_cast<AlignSizer*>(list.GetSizer())->Add(panel, -1, 0);
    } else {
        list.AddChild(panel);
    }
    int32_t rows[2] = {0, 0};
    const auto place = [&](Component* control, int32_t column) {
        if (grid == nullptr)
            panel->AddChild(control);
        else
            grid->AddAt(control, ++rows[column], column);
    };
    for (int32_t i = 0; i < labels; ++i)
        place(new Label("Label"), 0);
    for (int32_t i = 0; i < spinners; ++i) {
        auto* spinner = new Spinner(-10000000, 10000000, 1000);
        spinner->SetDecimals(3);
        place(spinner, 1);
    }
    for (int32_t i = 0; i < checks; ++i)
        place(new CheckBox(), 1);
    for (int32_t i = 0; i < buttons; ++i)
        place(new Button("..."), 1);
}

void ClearPlain(Container& plain) {
    if (auto* column = static_cast<AlignSizer*>(plain.GetSizer())) column->Clear();
    for (Component* old : plain.GetChildren()) {
        old->SetParent(nullptr);
        DeleteLater(old);
    }
    plain.ClearChildren();
}

// The list's three components of each object, as plain widgets.
bool BuildPlain(Container& plain, int32_t objects, bool laidOut) {
    ClearPlain(plain);
    for (int32_t i = 0; i < objects; ++i) {
        PlainComponent(plain, 5, 6, 0, 1, laidOut);
        PlainComponent(plain, 5, 3, 2, 0, laidOut);
        PlainComponent(plain, 5, 3, 1, 1, laidOut);
    }
    if (laidOut) {
        plain.SetNeedsLayout();
        plain.UpdateSize();
    }
    return plain.GetChildren().size() == size_t(objects) * 3;
}

// The list rebuilt against the plain widgets, built bare or laid out.
void CompareListWithPlain(benchmark::State& state, bool laidOut) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    BenchComponents data;
    const int32_t objects = QuickSize(300, 10);
    for (int32_t i = 0; i < objects; ++i) {
        TTesObjRef object = data.data->CreateObject(eObjects, data.scene, xn::SceneObjects, true);
        data.Component(object, kComponentTransform, kTransform);
        data.Component(object, kComponentBox2DBody, kBody);
        data.Component(object, kComponentBox2DBox, kBox);
    }
    BaseContainer root;
    root.SetRect({0, 0, 640, 360});
    auto* control = new TesComponentControl(
        xn::ObjectComponents, "ObjectBehaviour", nullptr, [](const TTesObjRef&) {}, true);
    root.AddChild(control);
    control->SetScene(data.scene);
    Container* plain = new Container("");
    if (laidOut) {
        plain->SetSizer(new AlignSizer(1));
        plain->SetRect(control->GetList()->GetRect());
    }
    root.AddChild(plain);
    const auto flush = [] { RunDeferredDeletions([](Component*) {}); };
    for (auto _ : state)
        ComparePaired(state,
                      laidOut ? "component list / plain widgets laid out" : "component list / plain widgets",
                      {"list",
                       [&] {
                           control->GetList()->Rebuild(nullptr);
                           return control->GetList()->GetPanels().size() == size_t(objects) * 3;
                       },
                       flush},
                      {"plain", [&] { return BuildPlain(*plain, objects, laidOut); }, flush});
    root.RemoveChild(control);
    delete control;
    root.RemoveChild(plain);
    ClearPlain(*plain);
    delete plain;
    flush();
}

void BM_SceneComponentListAgainstPlainWidgets(benchmark::State& state) {
    CompareListWithPlain(state, false);
}
BENCHMARK(BM_SceneComponentListAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SceneComponentListAgainstPlainWidgetsLaidOut(benchmark::State& state) {
    CompareListWithPlain(state, true);
}
BENCHMARK(BM_SceneComponentListAgainstPlainWidgetsLaidOut)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TransformRecordsAgainstParsing(benchmark::State& state) {
    BenchComponents data;
    const int32_t count = QuickSize(10000, 100);
    TTesObjRef object = data.data->CreateObject(eObjects, data.scene, xn::SceneObjects, true);
    std::vector<TTesObjRef> components;
    for (int32_t i = 0; i < count; ++i)
        components.push_back(data.Component(object, kComponentTransform, kTransform));
    for (auto _ : state)
        ComparePaired(state, "records / parsing",
                      {"records",
                       [&] {
                           float sum = 0;
                           for (const TTesObjRef& component : components) {
                               std::unique_ptr<ComponentData> record(MakeComponentRecord(component, nullptr));
                               sum += record->Placement()->y;
                           }
                           return sum == 2.0f * float(count);
                       }},
                      {"parsing", [&] {
                           double sum = 0;
                           for (const TTesObjRef& component : components) {
                               rapidjson::Document document;
                               std::string text = component.GetString(xn::ComponentData).c_str();
                               for (char& c : text)
                                   if (c == '\'') c = '"';
                               document.Parse(text.c_str(), text.size());
                               sum += document["pos"]["y"].GetDouble();
                           }
                           return sum == 2.0 * double(count);
                       }});
}
BENCHMARK(BM_TransformRecordsAgainstParsing)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
