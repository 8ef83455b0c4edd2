/*
 * Ties the console's tabs to their builders and gives those builders shared helpers for layout,
 * for reaching the running game's objects and for keeping state. A builder starts with
 * NewViewContainer, nests sizers in the one it gets from SizerOf, and may hand its state to
 * KeepWithView. The game helpers return empty results when no game is running.
 */
#include "debug/ConsoleViews.h"

#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "debug/ConsoleHost.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"

// The entries must match kConsoleTabCount: one too many does not compile, while one too few leaves
// a tab with a null text and builder. No key letter is used twice.
const ConsoleTab kConsoleTabs[kConsoleTabCount] = {
    {"Overview", 'o', BuildOverviewView},
    {"Log", 'l', BuildLogView},
    {"Scenes", 's', BuildScenesView},
    {"Characters", 'c', BuildCharactersView},
    {"Interfaces", 0, BuildInterfacesView},
    {"Items", 'i', BuildItemsView},
    {"Values", 'v', BuildValuesView},
    {"Conditions", 'k', BuildConditionsView},
    {"Actions", 'a', BuildActionsView},
    {"Sounds", 'u', BuildSoundsView},
    {"Animations", 'n', BuildAnimationsView},
    {"Textures", 'x', BuildTexturesView},
    {"Lua Execute", 'e', BuildLuaExecuteView},
    {"Lua Handlers", 0, BuildLuaHandlersView},
    {"Lua Errors", 0, BuildLuaErrorsView},
    {"Savegames", 0, BuildSavegamesView},
};

Container* NewViewContainer(int32_t vertical) {
    auto* view = new Container("");
    view->SetSizer(new AlignSizer(vertical));
    return view;
}

AlignSizer* AddNestedSizer(AlignSizer& parent, int32_t vertical) {
    auto* nested = new AlignSizer(vertical);
    parent.AddSizer(nested, -1, 0);
    return nested;
}

AlignSizer& SizerOf(Container& container) {
    // The cast is unchecked, so the container must have an AlignSizer, as those from
    // NewViewContainer do.
    return *static_cast<AlignSizer*>(container.GetSizer());
}

ScrollPane* AddScrolled(AlignSizer& sizer, Component* c) {
    auto* pane = new ScrollPane(c);
    sizer.Add(pane, -1, 0);
    return pane;
}

TextBox* AddSearchBox(AlignSizer& sizer) {
    auto* search = new TextBox();
    search->SetPlaceholder("Search");
    search->SetSingleLine(true);
    sizer.Add(search, -1, 0);
    return search;
}

TTesObjRef ConsoleGameObject() {
    TTessarline* game = ConsoleHost().GetGameRoot();
    return game != nullptr ? game->GetGameObject() : TTesObjRef();
}

std::string GameLinkName(int32_t fieldId) {
    return ConsoleGameObject().GetLink(fieldId).GetName().c_str();
}

TObjectVector ConsoleTableObjects(int32_t tableIndex) {
    TObjectVector objects;
    if (TTessarline* game = ConsoleHost().GetGameRoot()) game->GetObjects(tableIndex, objects, false);
    return objects;
}

namespace {

// An invisible child that owns a view's shared state.
class ViewState : public Component {
public:
    // A shared_ptr<void> made from a typed one keeps the typed deleter, so the state is destroyed
    // properly although its type is forgotten here.
    explicit ViewState(std::shared_ptr<void> held) : Component(""), state(std::move(held)) { visible = false; }
    // Never found at a point, so it takes no pointer events from the view's real children.
    Component* FindComponentAt(float, float) override { return nullptr; }

private:
    std::shared_ptr<void> state;
};

} // namespace

void KeepWithView(Container& view, std::shared_ptr<void> state) {
    view.AddChild(new ViewState(std::move(state)));
}
