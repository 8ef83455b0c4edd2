/*
 * Builds the game's own page as a dock manager with named windows, together with a search function
 * that brings a found action forward on it. CreateGameWorkspace creates the panels, registers
 * them, restores the layout and then hands out the search function, which carries a copy of the
 * panel pointers. A search result arrives as an object followed by its owners; ShowGameObjects
 * turns it round and uses the field that holds the action to choose between the key list, the
 * mouse links and the start action link.
 */
#include "workspaces/GameWorkspace.h"

#include "commands/TreeListActions.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorGameInformation.h"
#include "panels/EditorGameProperties.h"
#include "panels/EditorMouseProperties.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "window/TesEditor.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/FastLayout.h"

#include <string>

namespace {

// Plain pointers to the page's panels; nothing is deleted through them here. The search function
// copies this struct by value, so each pointer must be set before that copy is made, and the copy
// is usable only while the panels live.
struct GamePageParts {
    DockManager* page = nullptr;
    EditorGameProperties* properties = nullptr;
    EditorMouseProperties* mouse = nullptr;
    TesObjListCtrl* actions = nullptr;
    EditorActionProperties* keys = nullptr;
};

// The part in the action editor of the dialog a link just opened: the
// newest overlay of the root.
void SelectPartInOpenedDialog(const DockManager& page, const TTesObjRef& part) {
    BaseContainer* root = const_cast<DockManager&>(page).GetBaseContainer();
    if (root == nullptr) root = GlobalRootContainer();
    if (root == nullptr || root->GetOverlays().empty()) return;
    // The cast doubles as the check that the newest overlay is an action dialog; with another kind
    // on top the part is left unselected.
    auto* dialog = dynamic_cast<ActionDialog*>(root->GetOverlays().back());
    if (dialog == nullptr) return;
    if (auto* editor = dynamic_cast<EditorActionProperties*>(dialog->GetEditor()))
        editor->SelectPart(part, false);
}

void ShowGameObjects(const GamePageParts& parts, const std::vector<TTesObjRef>& found) {
    // Owners come last in `found`, so reversing puts the game first: {part, action, game} becomes
    // {game, action, part}. The game has table index -1, and a chain without an action directly
    // below it is ignored.
    const std::vector<TTesObjRef> chain(found.rbegin(), found.rend());
    if (chain.size() < 2 || chain[0].GetRef().tableIndex != -1 || chain[1].GetRef().tableIndex != eActions)
        return;
    const TTesObjRef& action = chain[1];
    const int32_t field = action.GetParentField();
    if (field == xn::GameActions) {
        parts.page->FindWindow("key_properties");
        // KeyActions ties the editor to this list's selection, so the action is selected first and
        // its part only once the editor has that action.
        parts.actions->SelectObject(action);
        if (chain.size() > 2) parts.keys->SelectPart(chain[2], false);
        return;
    }
    TesActionLinkCtrl* link = nullptr;
    if (field == xn::GameStartAction) {
        parts.page->FindWindow("game_properties");
        link = parts.properties->GetStartAction();
    } else if (field == xn::GameLeftClickAction || field == xn::GameLeftDblClickAction ||
               field == xn::GameLeftHoldAction || field == xn::GameLeftHoldingAction ||
               field == xn::GameRightClickAction) {
        parts.page->FindWindow("mouse_properties");
        link = parts.mouse->GetActionLink(field);
    }
    // An action held by a field not matched above gets here with no link and no window brought
    // forward.
    if (link == nullptr) return;
    // The dialog has to be open before the part is looked for, because SelectPartInOpenedDialog
    // takes whatever overlay was added last.
    link->ViewAction();
    if (chain.size() > 2) SelectPartInOpenedDialog(*parts.page, chain[2]);
}

Container* KeyActions(GamePageParts& parts) {
    auto* keys = new Container("");
    auto* row = new AlignSizer(0);
    keys->SetSizer(row);
    auto* actions = new TesObjectList();
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    // With no project, or a path that does not parse, the list is given no filter and the page is
    // still built.
    if (data != nullptr && filter.Parse(data, "\\eGame\\VGameActions\\eActions"))
        actions->SetFilter(&filter, 1, data->GetGameObject(), L"");
    actions->SetMinSize(200, kUnsetSize);
    auto* editor = new EditorActionProperties("Keys");
    TesObjListCtrl* list = actions->GetListCtrl();
    parts.actions = list;
    parts.keys = editor;
    list->SetCreateCallback([](const TTesObjRef& created, int32_t, int32_t) { OnActionAdded(created); });
    list->SetLabelFunction([](const TTesObjRef& action) { return ObjectDisplayName(action); });
    SelectionContext::SetItem(&list->GetSelectionContext(), editor->GetSelectionContext(0), false, true);
    row->Add(actions);
    row->Add(editor, -1, 1);
    return keys;
}

} // namespace

const char* const kGameWorkspaceLayout =
    "?game_properties,mouse_properties,key_properties,languages,game_info,game_comp]}";

DockManager* CreateGameWorkspace(ShowObjectsFunction& search) {
    GamePageParts parts;
    auto* properties = new EditorGameProperties();
    auto* mouse = new EditorMouseProperties();
    TesEditor* components =
        NewComponentControl(xn::GameBehaviours, "GameBehaviour", nullptr, [](const TTesObjRef&) {}, true);
    auto* manager = new DockManager;
    manager->SetSkinName("game");
    parts.page = manager;
    parts.properties = properties;
    parts.mouse = mouse;
    Container* keys = KeyActions(parts);
    auto* gameInfo = new EditorGameInfo();
    auto* overview = new EditorGameOverview();
    auto* info = new Container("game");
    auto* infoRow = new AlignSizer(0);
    info->SetSizer(infoRow);
    infoRow->Add(gameInfo);
    infoRow->Add(new ScrollPane(overview), -1, 1);
    manager->RegisterWindow("game_properties", tr("GameProperties"), new ScrollPane(properties));
    manager->RegisterWindow("mouse_properties", tr("MouseProperties"), mouse);
    manager->RegisterWindow("key_properties", tr("KeyActions"), keys);
    manager->RegisterWindow("game_info", tr("GameInfo"), info);
    if (components != nullptr) manager->RegisterWindow("game_comp", tr("Components"), components);
    // The description names "languages", which no window is: the dock
    // manager logs and drops it. Reading the tree back and restoring that
    // leaves the page with the layout as it was built.
    manager->RestoreLayout(FastLayout(kGameWorkspaceLayout, false));
    manager->RestoreLayout(manager->SaveLayout());
    // No list selection feeds the components control, so it is given the game object once, here.
    if (components != nullptr)
        if (TTessarline* data = GetTessarline()) components->SetObject(data->GetGameObject());
    search = [parts](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        ShowGameObjects(parts, chain);
    };
    return manager;
}
