// The component editors: rebuilding the scene-mode component list of 300
// objects with 3 components each (a transform, a body and a box fixture,
// settings complete so nothing is written) against building the same
// labels, spinners, check boxes and buttons unbound in plain containers
// (goal: at most 2 ×); and making the canvas's records of 10,000 transform
// components against parsing their settings texts with RapidJSON (goal: at
// most 1.5 ×). Needs a display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "EditorBenchGame.h"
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
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DeferredDeletion.h"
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
        made.SetInt(xn::ComponentType, kind, 0);
        made.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(settings), 0);
        return made;
    }
};

// One component's widgets as its panel has them, unbound.
void PlainComponent(Container& list, int32_t labels, int32_t spinners, int32_t checks, int32_t buttons) {
    auto* panel = new Container("component");
    list.AddChild(panel);
    for (int32_t i = 0; i < labels; ++i) panel->AddChild(new Label("Label"));
    for (int32_t i = 0; i < spinners; ++i) {
        auto* spinner = new Spinner(-10000000, 10000000, 1000);
        spinner->SetDecimals(3);
        panel->AddChild(spinner);
    }
    for (int32_t i = 0; i < checks; ++i) panel->AddChild(new CheckBox());
    for (int32_t i = 0; i < buttons; ++i) panel->AddChild(new Button("..."));
}

void BM_SceneComponentListAgainstPlainWidgets(benchmark::State& state) {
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
    auto* control = new TesComponentControl(xn::ObjectComponents, "ObjectBehaviour", nullptr, [](const TTesObjRef&) {},
                                            false);
    root.AddChild(control);
    control->SetScene(data.scene);
    Container* plain = new Container("");
    root.AddChild(plain);
    const auto flush = [] { RunDeferredDeletions([](Component*) {}); };
    for (auto _ : state)
        ComparePaired(
            state, "component list / plain widgets",
            {"list",
             [&] {
                 control->GetList()->Rebuild(nullptr);
                 return control->GetList()->GetPanels().size() == size_t(objects) * 3;
             },
             flush},
            {"plain",
             [&] {
                 for (Component* old : plain->GetChildren()) {
                     old->SetParent(nullptr);
                     DeleteLater(old);
                 }
                 plain->ClearChildren();
                 for (int32_t i = 0; i < objects; ++i) {
                     PlainComponent(*plain, 5, 6, 0, 1);
                     PlainComponent(*plain, 5, 3, 2, 0);
                     PlainComponent(*plain, 5, 3, 1, 1);
                 }
                 return plain->GetChildren().size() == size_t(objects) * 3;
             },
             flush});
    root.RemoveChild(control);
    delete control;
    root.RemoveChild(plain);
    delete plain;
    flush();
}
BENCHMARK(BM_SceneComponentListAgainstPlainWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TransformRecordsAgainstParsing(benchmark::State& state) {
    BenchComponents data;
    const int32_t count = QuickSize(10000, 100);
    TTesObjRef object = data.data->CreateObject(eObjects, data.scene, xn::SceneObjects, true);
    std::vector<TTesObjRef> components;
    for (int32_t i = 0; i < count; ++i) components.push_back(data.Component(object, kComponentTransform, kTransform));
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
