// The Values and Conditions tabs: the game's variables, all of them or the
// current scene's, searchable, with an editor for the selected one.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "debug/ConsoleProviders.h"
#include "debug/ConsoleSwitches.h"
#include "debug/ConsoleViews.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"

namespace {

// A table and the scene field that links to the objects of that table used in a scene; the two
// must belong together, as ObjectSet picks one or the other.
struct VariableKind {
    int32_t table;
    int32_t sceneField;
};
constexpr VariableKind kValues{eValues, xn::SceneValues};
constexpr VariableKind kConditions{eConditions, xn::SceneConditions};

TTesObjRef CurrentScene() {
    return ConsoleGameObject().GetLink(xn::GameCurrentScene);
}

// The objects the list draws from under the "current scene only" switch.
TObjectVector ObjectSet(const VariableKind& kind) {
    if (!ConsoleCurrentSceneOnly()) return ConsoleTableObjects(kind.table);
    TObjectVector objects;
    CurrentScene().GetLinkedObjects(kind.sceneField, objects);
    return objects;
}

struct VariableList {
    Container* view = nullptr;
    AlignSizer* editorColumn = nullptr;
    SearchableTesObjProvider* model = nullptr;
    ListBox* list = nullptr;
};

// The left column and the shared refresh; the caller adds the editor.
VariableList BuildVariableList(const VariableKind& kind, ConsoleRefresh& refresh) {
    VariableList made;
    made.view = NewViewContainer(0);
    AlignSizer& left = *AddNestedSizer(SizerOf(*made.view), 1);
    // The id outlives the view, so one left by an earlier list would match the current scene and
    // make refresh return at once, with the whole table still showing.
    ConsoleListedSceneId() = -1;
    made.model = new SearchableTesObjProvider();
    SearchableTesObjProvider* model = made.model;
    FilterObjectList(ConsoleTableObjects(kind.table), *model, nullptr);
    TextBox* search = AddSearchBox(left);
    // ObjectSet reads the switch and the scene at each change of the text, so a search covers what
    // the list is meant to show at that moment.
    search->changeListeners.push_back([kind, model, search] { FilterObjectList(ObjectSet(kind), *model, search); });
    auto* sceneOnly = new CheckBox("current scene only");
    sceneOnly->checked = ConsoleCurrentSceneOnly();
    sceneOnly->changeHandlers.push_back([](bool on) {
        // The handler does not refill the list; the next refresh does, on seeing the id. Switching
        // on sets -1, which differs from any current scene's id. Switching off keeps the old id,
        // say 12, and refresh takes an id other than -1 as a sign that the list is still narrowed:
        // it shows the whole table and sets -1.
        ConsoleCurrentSceneOnly() = on;
        if (on) ConsoleListedSceneId() = -1;
    });
    left.Add(sceneOnly, -1, 0);
    made.list = new ListBox(model);
    AddScrolled(left, made.list);
    made.editorColumn = AddNestedSizer(SizerOf(*made.view), 1);
    refresh = [kind, model, search] {
        if (ConsoleCurrentSceneOnly()) {
            const TTesObjRef scene = CurrentScene();
            const int32_t id = scene.IsEmpty() ? -1 : scene.GetRef().objectId;
            // Runs on every refresh, so an unchanged scene must end here, or the list would be
            // filtered again each frame. With no current scene the id is -1, and a list already
            // marked -1 is left as it is.
            if (id == ConsoleListedSceneId()) return;
            ConsoleListedSceneId() = id;
            FilterObjectList(ObjectSet(kind), *model, search);
            return;
        }
        if (ConsoleListedSceneId() == -1) return;
        FilterObjectList(ConsoleTableObjects(kind.table), *model, search);
        ConsoleListedSceneId() = -1;
    };
    return made;
}

} // namespace

Container* BuildValuesView(TConsoleGUI&, ConsoleRefresh& refresh) {
    const VariableList made = BuildVariableList(kValues, refresh);
    auto* spinner = new Spinner(-9999999, 9999999, 0);
    made.editorColumn->Add(spinner, -1, 0);
    SearchableTesObjProvider* model = made.model;
    model->selectionCallbacks.push_back([spinner](const TTesObjRef& value) { spinner->SetValue(value.GetInt(xn::ValueInt)); });
    spinner->valueHandlers.push_back([model](int32_t v) {
        // Looked up at the time of the edit, so the number goes to the value selected now; with
        // nothing selected the edit is dropped.
        TTesObjRef value = model->SelectedObject();
        if (!value.IsEmpty()) value.SetInt(xn::ValueInt, v, kSetChanged);
    });
    return made.view;
}

Container* BuildConditionsView(TConsoleGUI&, ConsoleRefresh& refresh) {
    const VariableList made = BuildVariableList(kConditions, refresh);
    auto* yes = new RadioButton("true");
    auto* no = new RadioButton("false");
    made.editorColumn->Add(yes, -1, 0);
    made.editorColumn->Add(no, -1, 0);
    SearchableTesObjProvider* model = made.model;
    model->selectionCallbacks.push_back([yes, no](const TTesObjRef& condition) {
        // With nothing selected the buttons keep their last state.
        if (condition.IsEmpty()) return;
        const bool value = condition.GetBool(xn::ConditionValue);
        yes->SetSelected(value);
        no->SetSelected(!value);
    });
    for (auto [button, value] : {std::pair{yes, true}, std::pair{no, false}}) {
        // The capture is spelled out as value = value because C++17 does not let a lambda capture
        // a structured binding by its bare name. The handler's own argument is ignored: each
        // button writes its fixed value.
        button->selectHandlers.push_back([model, value = value](bool) {
            TTesObjRef condition = model->SelectedObject();
            if (!condition.IsEmpty()) condition.SetBool(xn::ConditionValue, value, kSetChanged);
            // Announces the selection again so that the callback above can set both buttons from
            // the stored value, keeping them opposite.
            model->NotifySelection(condition);
        });
    }
    return made.view;
}
