#include "workspaces/GameWorkspace.h"

#include "commands/TreeListActions.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorGameInformation.h"
#include "panels/EditorGameProperties.h"
#include "panels/EditorMouseProperties.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "workspaces/FastLayout.h"

#include <string>

namespace {

GameComponentsFactory& ComponentsFactory() {
    static GameComponentsFactory factory = nullptr;
    return factory;
}

Container* KeyActions() {
    auto* keys = new Container("");
    auto* row = new AlignSizer(0);
    keys->SetSizer(row);
    auto* actions = new TesObjectList();
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data != nullptr && filter.Parse(data, "\\eGame\\VGameActions\\eActions"))
        actions->SetFilter(&filter, 1, data->GetGameObject(), L"");
    actions->SetMinSize(200, kUnsetSize);
    auto* editor = new EditorActionProperties("Keys");
    TesObjListCtrl* list = actions->GetListCtrl();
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

void SetGameComponentsFactory(GameComponentsFactory factory) {
    ComponentsFactory() = factory;
}

DockManager* CreateGameWorkspace() {
    auto* properties = new EditorGameProperties();
    auto* mouse = new EditorMouseProperties();
    Component* components = ComponentsFactory() != nullptr ? ComponentsFactory()() : nullptr;
    auto* manager = new DockManager;
    manager->SetSkinName("game");
    Container* keys = KeyActions();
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
    return manager;
}
