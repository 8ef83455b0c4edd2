/*
 * Builds a dock page around a list of items whose selection drives every other list and editor on
 * the page. CreateItemsWorkspace makes the widgets, links their selections, registers them as dock
 * windows and lays the page out last. A selection then flows from the item list to the side lists
 * and from each of these to its editor. The search handed back walks the same path from item to
 * part, and all of it works on one shared ItemsPage.
 */
#include "workspaces/ItemsWorkspace.h"

#include "application/MainFrame.h"
#include "canvas/EditorAnimation.h"
#include "commands/TreeListActions.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorCondition.h"
#include "panels/EditorObjectProperties.h"
#include "panels/EditorSprite.h"
#include "panels/EditorValue.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "window/DockManager.h"
#include "workspaces/WorkspacePageParts.h"

#include <memory>
#include <vector>

// The names here are the ids passed to RegisterWindow below, and ShowFoundItem uses some of them
// too, so a renamed id must change in all these places.
const char* const kItemsWorkspaceLayout = "180:items,?properties,action,conditions,values}}";

namespace {

constexpr float kItemSideListWidth = 200.0f;

// Plain pointers to the page's widgets; the struct deletes none of them. The search closure keeps
// it alive after the page is built.
struct ItemsPage {
    DockManager* page = nullptr;
    TesObjectList* items = nullptr;
    TesObjectList* conditions = nullptr;
    TesObjectList* values = nullptr;
    TesObjectList* actions = nullptr;
    EditorActionProperties* actionEditor = nullptr;
    EditorAnimation* animation = nullptr;
    EditorObjectProperties* properties = nullptr;
    EditorValue* value = nullptr;
    EditorCondition* condition = nullptr;
    EditorSprite* sprite = nullptr;
};

// Needs the three editors to exist already, so it is called only after they are created.
Container* PropertiesColumn(const ItemsPage& items) {
    auto* box = new Container("");
    auto* column = new AlignSizer(1);
    box->SetSizer(column);
    column->Add(items.properties);
    column->Add(items.sprite);
    column->Add(items.animation);
    return box;
}

void OnItemPageSelection(const TTesObjRef& object) { RecordPageSelection(object, eObjects, kItemsWorkspace); }

// The search hands over the innermost object first, so the chain is reversed: {part, action, item}
// becomes {item, action, part}. The item must be selected first, because the side lists show the
// rows of the selected item. A chain of one ends with the item; a second object from another table
// leaves just the item selected.
void ShowFoundItem(const ItemsPage& items, const std::vector<TTesObjRef>& found) {
    const std::vector<TTesObjRef> chain(found.rbegin(), found.rend());
    if (chain.empty() || chain[0].GetRef().tableIndex != eObjects) return;
    items.items->GetListCtrl()->SelectObject(chain[0]);
    if (chain.size() < 2) return;
    const int32_t table = chain[1].GetRef().tableIndex;
    if (table == eConditions) {
        ShowInList(*items.page, "conditions", items.conditions, chain[1]);
    } else if (table == eValues) {
        ShowInList(*items.page, "values", items.values, chain[1]);
    } else if (table == eActions) {
        ShowInList(*items.page, "action", items.actions, chain[1]);
        if (chain.size() > 2) items.actionEditor->SelectPart(chain[2], false);
    }
}

// Two levels of links: the item list leads the side lists, the sprite and the properties, and each
// side list leads its own editor. The animation is not among them; a selection handler feeds it
// instead.
void MakeItemLinks(const ItemsPage& items) {
    const auto ctx = [](TesObjectList* list) { return list->GetSelectionContext(0); };
    const auto ed = [](TesEditor* editor) { return editor->GetSelectionContext(0); };
    LinkSelection(ctx(items.conditions), ed(items.condition));
    LinkSelection(ctx(items.values), ed(items.value));
    for (SelectionContext* follower : {ctx(items.values), ed(items.sprite), ctx(items.conditions),
                                       ctx(items.actions), ed(items.properties)})
        LinkSelection(ctx(items.items), follower);
    LinkSelection(ctx(items.actions), ed(items.actionEditor));
}

} // namespace

DockManager* CreateItemsWorkspace(ShowObjectsFunction& search) {
    auto items = std::make_shared<ItemsPage>();
    items->page = new DockManager;
    // This path starts at the game and keeps objects whose VObjectIsItem is true. The three paths
    // below start at an object, which the link to this list supplies.
    items->items = MakeObjectList("\\eGame\\VGameItems\\eObjects(VObjectIsItem=true)", true);
    items->conditions = MakeObjectList("\\eObjects\\VObjectConditions\\eConditions", false);
    items->values = MakeObjectList("\\eObjects\\VObjectValues\\eValues", false);
    items->actions = MakeObjectList("\\eObjects\\VObjectActions\\eActions", false);
    items->items->GetListCtrl()->SetCreateCallback(
        [](const TTesObjRef& created, int32_t, int32_t) { OnItemAdded(created); });
    GiveActionRows(*items->actions);
    items->actionEditor = new EditorActionProperties("Items");
    items->animation = new EditorAnimation();
    items->properties = new EditorObjectProperties(true);
    items->value = new EditorValue();
    items->condition = new EditorCondition(false);
    items->sprite = new EditorSprite(xn::ObjectSprite);
    items->animation->SetParameter(L"ShowAnimationCenter", L"true");
    DockManager& page = *items->page;
    // List and editor share one container, and that container is registered, so a tab shows both
    // together.
    Container* conditions = PlaceBesideList(items->conditions, items->condition, kItemSideListWidth);
    Container* values = PlaceBesideList(items->values, items->value, kItemSideListWidth);
    Container* actions = PlaceBesideList(items->actions, items->actionEditor, kItemSideListWidth);
    MakeItemLinks(*items);
    page.RegisterWindow("items", tr("#Items"), items->items);
    page.RegisterWindow("conditions", tr("#ItemConditions"), conditions);
    page.RegisterWindow("values", tr("#ItemValues"), values);
    page.RegisterWindow("properties", tr("#ItemProperties"), PropertiesColumn(*items));
    page.RegisterWindow("action", tr("#ItemActions"), actions);
    TesObjListCtrl* list = items->items->GetListCtrl();
    EditorAnimation* animation = items->animation;
    // The animation editor gets the object behind the item's ObjectAnimation link, not the item
    // itself. Without a selected object it keeps what it showed.
    list->onItemSelected.push_back([list, animation](int64_t) {
        TTesObjRef item;
        if (list->GetSelectedObject(item)) animation->SetObject(item.GetLink(xn::ObjectAnimation));
    });
    for (TesObjectList* each : {items->items, items->conditions, items->values, items->actions})
        each->GetListCtrl()->onObjectSelected.push_back(OnItemPageSelection);
    // Parts are chosen inside the action editor, not in one of the four lists, so they need their
    // own hook to be recorded.
    items->actionEditor->PartSelectedHandlers.push_back(OnItemPageSelection);
    search = [items](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        ShowFoundItem(*items, chain);
    };
    // Comes after the RegisterWindow calls, since the layout refers to windows by their ids.
    LayOutPage(page, kItemsWorkspace, kItemsWorkspaceLayout);
    return items->page;
}
