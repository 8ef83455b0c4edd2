// The Scenes, Characters, Interfaces and Items tabs: searchable lists of
// the game's objects that follow its state every frame and change it on
// request.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCharacter.h"
#include "debug/ConsoleHost.h"
#include "debug/ConsoleProviders.h"
#include "debug/ConsoleViews.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/TextBox.h"

#include <algorithm>
#include <memory>

namespace {

// All objects of a link list of the game object, by ordering number.
TObjectVector GameLinks(int32_t fieldId) {
    TObjectVector objects;
    ConsoleGameObject().GetLinks(fieldId, 1, objects);
    return objects;
}

// Sort mode 1 gives the order by number that GameLinks uses. Scene objects, owned interfaces and
// the inventory are read with 0.
TObjectVector Links(const TTesObjRef& owner, int32_t fieldId, int32_t sortMode) {
    TObjectVector objects;
    owner.GetLinks(fieldId, sortMode, objects);
    return objects;
}

// A searchable list of the objects of one game link list, in a scroll pane,
// with its search box above it.
struct SearchableList {
    SearchableTesObjProvider* model = nullptr;
    ListBox* list = nullptr;
    TextBox* search = nullptr;
};

// Adds the search box and then the list to the column, and fills the list unfiltered. The game's
// links are read again at each change of the search text, so objects linked since then appear with
// the next keystroke.
SearchableList AddSearchableList(AlignSizer& column, int32_t gameField) {
    SearchableList made;
    made.search = AddSearchBox(column);
    made.model = new SearchableTesObjProvider();
    made.list = new ListBox(made.model);
    AddScrolled(column, made.list);
    FilterObjectList(GameLinks(gameField), *made.model, nullptr);
    // The listener outlives this function, so it captures the widget pointers by value and not the
    // local record.
    SearchableTesObjProvider* model = made.model;
    TextBox* search = made.search;
    made.search->changeListeners.push_back(
        [model, search, gameField] { FilterObjectList(GameLinks(gameField), *model, search); });
    return made;
}

// The last index of an item equal to the object; unchanged when none.
void MarkCurrent(SearchableTesObjProvider& model, const TTesObjRef& object) {
    // The provider paints the row at currentIndex in its highlight colour. Rows move when the
    // filter changes, so the views repeat this search in their refresh.
    for (size_t i = 0; i < model.items.size(); ++i)
        if (!object.IsEmpty() && model.items[i] == object) model.currentIndex = int32_t(i);
}

// The handler keeps its own copy of the action and reports the event as handled whatever the
// action did.
void OnActivate(ListBox& list, std::function<void()> action) {
    list.AddHandler(kEventDoubleClick, [action](Event*) {
        action();
        return true;
    });
}

Button* AddButton(AlignSizer& sizer, const char* text, std::function<void()> click) {
    auto* button = new Button(text);
    button->clickHandlers.push_back(std::move(click));
    sizer.Add(button, -1, 0);
    return button;
}

// Asked anew at each use and not kept, because the game can change its current character while a
// tab is open.
TTesObjRef CurrentCharacter() {
    return ConsoleGameObject().GetLink(xn::GameCurrentCharacter);
}

// The first object of the scene with a position inside the screen.
TTesObjRef PlacedObject(const TTesObjRef& scene) {
    // Both coordinates must be above zero: an object at (0, 300) is passed over, one at (12, 300)
    // is taken. An empty result means that the scene has no such object.
    for (const TTesObjRef& object : Links(scene, xn::SceneObjects, 0)) {
        const wxPoint& at = object.GetPoint(xn::ObjectPosition);
        if (at.x > 0 && at.y > 0) return object;
    }
    return TTesObjRef();
}

} // namespace

Container* BuildScenesView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(0);
    AlignSizer& column = *AddNestedSizer(SizerOf(*view), 1);
    // The list comes after the buttons; the search box above them both.
    SearchableList scenes;
    scenes.search = AddSearchBox(column);
    AlignSizer& buttons = *AddNestedSizer(column, 0);
    scenes.model = new SearchableTesObjProvider();
    scenes.list = new ListBox(scenes.model);
    AddScrolled(column, scenes.list);
    column.Add(new Label("Waysystems"), -1, 0);
    auto* waysModel = new SearchableTesObjProvider();
    auto* ways = new ListBox(waysModel);
    ways->SetMinSize(kUnsetSize, 100);
    AddScrolled(column, ways);
    SearchableTesObjProvider* model = scenes.model;
    TextBox* search = scenes.search;
    FilterObjectList(GameLinks(xn::GameSceneLinks), *model, nullptr);
    search->changeListeners.push_back([model, search] { FilterObjectList(GameLinks(xn::GameSceneLinks), *model, search); });
    // The way systems follow the selected scene. When the selection is not exactly one row, the
    // provider calls this with an empty object.
    model->selectionCallbacks.push_back([waysModel](const TTesObjRef& scene) {
        FilterObjectList(Links(scene, xn::SceneWaySystems, 1), *waysModel, nullptr);
    });
    // Shared by the button and the double click. It needs only a selected scene, unlike "Change to
    // scene", which also needs an object to go to.
    const auto show = [model] {
        const TTesObjRef scene = model->SelectedObject();
        if (!scene.IsEmpty()) ConsoleHost().RequestSceneChange(scene);
    };
    // The scene is entered by way of an object in it, so nothing happens for a scene in which
    // PlacedObject finds none. The character passed along is the running one that the host gives
    // for the game's current character.
    AddButton(buttons, "Change to scene", [model] {
        const TTesObjRef scene = model->SelectedObject();
        const TTesObjRef object = PlacedObject(scene);
        if (scene.IsEmpty() || object.IsEmpty()) return;
        ConsoleHost().RequestSceneChangeToObject(ConsoleHost().GetRunningCharacter(CurrentCharacter()), object);
    });
    AddButton(buttons, "Show scene", show);
    OnActivate(*scenes.list, show);
    // The scene to change is the way system's parent and not the upper list's selection, so the
    // link lands on the scene that owns the way system.
    OnActivate(*ways, [waysModel] {
        const TTesObjRef way = waysModel->SelectedObject();
        TTesObjRef scene = way.GetParent();
        if (!way.IsEmpty()) scene.SetLink(xn::SceneCurrentWaySystem, way, true);
    });
    refresh = [model] { MarkCurrent(*model, ConsoleGameObject().GetLink(xn::GameCurrentScene)); };
    return view;
}

Container* BuildCharactersView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(0);
    AlignSizer& column = *AddNestedSizer(SizerOf(*view), 1);
    const SearchableList characters = AddSearchableList(column, xn::GameCharacterLinks);
    auto* outfitsModel = new SearchableTesObjProvider();
    auto* outfits = new ListBox(outfitsModel);
    AddScrolled(SizerOf(*view), outfits);
    SearchableTesObjProvider* model = characters.model;
    model->selectionCallbacks.push_back([outfits, outfitsModel](const TTesObjRef& character) {
        outfits->ClearItemState(-1);
        FilterObjectList(Links(character, xn::CharacterOutfits, 1), *outfitsModel, nullptr);
    });
    // Selecting a character only shows its outfits; the double click makes it the game's current
    // one.
    OnActivate(*characters.list, [model] {
        const TTesObjRef character = model->SelectedObject();
        if (!character.IsEmpty()) ConsoleHost().SetCurrentCharacter(character);
    });
    // The outfit goes to the character selected in the left list, which need not be the current
    // one. Both lists must have a selection.
    OnActivate(*outfits, [model, outfitsModel] {
        TTesObjRef character = model->SelectedObject();
        const TTesObjRef outfit = outfitsModel->SelectedObject();
        if (!character.IsEmpty() && !outfit.IsEmpty()) character.SetLink(xn::CharacterCurrentOutfit, outfit, true);
    });
    // Two different marks: the left list shows the game's current character, the right one the
    // outfit worn by the selected character. With no character selected the outfit mark is left
    // alone.
    refresh = [model, outfitsModel] {
        MarkCurrent(*model, CurrentCharacter());
        const TTesObjRef character = model->SelectedObject();
        if (!character.IsEmpty()) MarkCurrent(*outfitsModel, character.GetLink(xn::CharacterCurrentOutfit));
    };
    return view;
}

Container* BuildInterfacesView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(0);
    AlignSizer& column = *AddNestedSizer(SizerOf(*view), 1);
    const SearchableList interfaces = AddSearchableList(column, xn::GameInterfaces);
    auto* hidden = new CheckBox("Interfaces hidden");
    hidden->checked = ConsoleGameObject().GetBool(xn::GameHideInterfaces);
    // The switch is stored in the game object itself, so the box is a view of that field and keeps
    // no state of its own.
    hidden->changeHandlers.push_back([](bool on) {
        TTesObjRef game = ConsoleGameObject();
        game.SetBool(xn::GameHideInterfaces, on, kSetChanged);
    });
    column.Add(hidden, -1, 0);
    SearchableTesObjProvider* model = interfaces.model;
    OnActivate(*interfaces.list, [model] {
        const TTesObjRef chosen = model->SelectedObject();
        TTesObjRef character = CurrentCharacter();
        if (chosen.IsEmpty() || character.IsEmpty()) return;
        // A double click toggles ownership: the whole link list is read, changed and written back.
        // If the character owns A and B, choosing B leaves A, and choosing C gives A, B, C.
        TObjectVector owned = Links(character, xn::CharacterInterfaces, 0);
        const auto found = std::find(owned.begin(), owned.end(), chosen);
        if (found != owned.end())
            owned.erase(found);
        else
            owned.push_back(chosen);
        character.SetLinks(xn::CharacterInterfaces, owned, true);
    });
    refresh = [model, hidden] {
        // Follows changes made outside the console. Assigning the field runs no change handler, so
        // this does not write back to the game.
        hidden->checked = ConsoleGameObject().GetBool(xn::GameHideInterfaces);
        // The marks are row numbers of the filtered list, so they are rebuilt from nothing each
        // time: a changed search text or a changed set of owned interfaces would leave old numbers
        // on the wrong rows.
        model->markedIndices.clear();
        const TObjectVector owned = Links(CurrentCharacter(), xn::CharacterInterfaces, 0);
        for (size_t i = 0; i < model->items.size(); ++i)
            if (std::find(owned.begin(), owned.end(), model->items[i]) != owned.end())
                model->markedIndices.insert(int32_t(i));
    };
    return view;
}

Container* BuildItemsView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(0);
    AlignSizer& column = *AddNestedSizer(SizerOf(*view), 1);
    const SearchableList items = AddSearchableList(column, xn::GameItems);
    AlignSizer& inventoryColumn = *AddNestedSizer(SizerOf(*view), 1);
    auto* inventoryModel = new TesObjProvider();
    // Created before the button, whose handler captures it, but added to the column after it, so
    // the list stands below the button.
    auto* inventory = new ListBox(inventoryModel);
    AddButton(inventoryColumn, "Remove Item", [inventory, inventoryModel] {
        // The refresh replaces the items, so the selected index is checked against the present
        // list before it is used.
        const int64_t index = inventory->GetSelection();
        if (index < 0 || size_t(index) >= inventoryModel->items.size()) return;
        TSCharacter(CurrentCharacter()).RemoveItem(inventoryModel->items[size_t(index)]);
    });
    AddScrolled(inventoryColumn, inventory);
    SearchableTesObjProvider* model = items.model;
    // The item goes to whoever is the current character at the moment of the double click.
    OnActivate(*items.list, [model] {
        const TTesObjRef item = model->SelectedObject();
        if (!item.IsEmpty()) TSCharacter(CurrentCharacter()).AddItem(item, false);
    });
    // The inventory is read anew on each refresh, so it follows items that the game gives or takes
    // as well as those moved from this tab, and also a change of the current character.
    refresh = [inventory, inventoryModel] {
        inventoryModel->items = Links(CurrentCharacter(), xn::CharacterItems, 0);
        inventory->ClearItemState(-1);
    };
    return view;
}
