#include "workspaces/GamePage.h"

#include "application/TreeStateFile.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "objectlists/TActionDataProvider.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "application/WorkspaceLayouts.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "workspaces/GamePanel.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int32_t kNoTreeWorkspace = -1000;

// The project's tree page stood in under a button whose page was still to
// come; every button has its own page now. The editor's roads written on
// the tree still reach it under the button the environment names, until
// they move to the pages that replaced it.
int32_t TreeWorkspace() {
    const char* named = std::getenv("TES_TREE_PAGE_WORKSPACE");
    return named != nullptr && *named != 0 ? std::atoi(named) : kNoTreeWorkspace;
}

// A table's row reads its English name; a table without a text in the
// language keeps its own name rather than show a key.
std::string TableRowText(const TTessarline& root, int32_t table) {
    const std::string name = root.GetTableNameWx(table).ToUtf8();
    const std::string key = "#Table" + name;
    const std::string text = tr(key);
    return text != key ? text : name;
}

std::string RowText(const TTessarline& root, const TTesObjRef& object) {
    const std::string name = object.GetName().c_str();
    if (!name.empty()) return name;
    return root.GetSingularName(object.GetRef().tableIndex, false);
}

void* DataOf(size_t index) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1));
}

// Below the game panel, the game's characters as an object list and the
// first dialog as its dialog tree, whose chosen part the game panel shows.
void AddObjectPanels(DockManager& manager, GamePanel* panel) {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    auto* characters = new TesObjectList();
    TTesObjFilter filter;
    filter.Parse(data, "\\eGame\\VGameCharacterLinks\\eCharacters");
    characters->SetFilter(&filter, 1, data->GetGameObject(), L"");
    manager.RegisterWindow("characters", tr("#TableCharacters"), characters);
    // The game's texts, with the text filter's button.
    auto* texts = new TesObjectList();
    filter.Parse(data, "\\eTexts");
    texts->SetFilter(&filter, 1, L"");
    texts->SetFilterDialog(L"text");
    texts->GetListCtrl()->textMode = true;
    manager.RegisterWindow("texts", tr("#TableTexts"), texts);
    auto* dialogs = new TesObjectTree();
    dialogs->SetModel(L"DialogParts");
    TObjectVector found;
    data->GetObjects(eDialogs, found, true);
    if (!found.empty()) dialogs->SetObject(found.front());
    manager.RegisterWindow("dialog", tr("#TableDialogs"), dialogs);
    // A dialog part chosen in the tree shows its fields, its text among them.
    SelectionContext::SetItem(dialogs->GetSelectionContext(0), panel->GetSelectionContext(0), false, true);
    // The start action in an action editor, the chosen part also in the part
    // editor beside it, until the action editor has a workspace of its own.
    auto* parts = new EditorActionProperties("Game");
    parts->SetObject(data->GetGameObject().GetLink(xn::GameStartAction));
    manager.RegisterWindow("parts", tr("#TableActionParts"), parts);
    auto* part = new EditorActionPartProperties;
    manager.RegisterWindow("actionpart", tr("#TableActionParts"), part);
    SelectionContext::SetItem(&parts->GetProvider()->GetSelectionContext(), part->GetSelectionContext(0), false, true);
}

} // namespace

GamePageTree::GamePageTree() {
    link = new TDataLink();
    link->SetTable(TDataLink::kAllTables, nullptr);
    link->SetHandler(this);
    onRenameDone.push_back([this] { Renamed(); });
    onExpand.push_back([this](TreeItem* item) { RecordOpen(item, true); });
    onCollapse.push_back([this](TreeItem* item) { RecordOpen(item, false); });
    canRename = [this](TreeItem* item) {
        TObjectId id;
        return ItemObject(item, id) && id.tableIndex >= 0;
    };
    DeleteAllItems();
}

GamePageTree::~GamePageTree() {
    TDataLink::Delete(link);
}

bool GamePageTree::HandleEvent(Event* event) {
    if (event->type != kEventTesLink) return TreeView::HandleEvent(event);
    Rebuild();
    return true;
}

bool GamePageTree::ItemObject(TreeItem* item, TObjectId& id) const {
    if (item == nullptr || item->data == nullptr) return false;
    const auto n = reinterpret_cast<uintptr_t>(item->data) - 1;
    if (n >= ids.size()) return false;
    id = ids[n];
    return true;
}

bool GamePageTree::ObjectAtPoint(float, float rootY, TTesObjRef& object, UiRect& rect) {
    UiRect row;
    TreeItem* hit = TreeRowAtPoint(*this, rootY, row);
    TObjectId id;
    TTessarline* data = GetTessarline();
    if (!ItemObject(hit, id) || id.tableIndex < 0 || data == nullptr) return false;
    TTesObjRef found;
    if (!data->FindObjectById(id, found, false)) return false;
    object = found;
    rect = row;
    return true;
}

TreeItem* GamePageTree::FindItem(const TObjectId& id) const {
    std::vector<TreeItem*> open{GetRoot()};
    while (!open.empty()) {
        TreeItem* item = open.back();
        open.pop_back();
        TObjectId found;
        if (ItemObject(item, found) && found == id) return item;
        open.insert(open.end(), item->children.begin(), item->children.end());
    }
    return nullptr;
}

TreeItem* GamePageTree::AddObject(TreeItem* parent, const std::string& text, const TObjectId& id) {
    ids.push_back(id);
    return AppendItem(parent, text, -1, DataOf(ids.size() - 1));
}

void GamePageTree::Rebuild() {
    TObjectId selected;
    const bool hadSelection = ItemObject(GetSelection(), selected);
    DeleteAllItems();
    ids.clear();
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    const TTesObjRef game = data->GetGameObject();
    TreeItem* gameRow = AddObject(GetRoot(), TableRowText(*data, -1), game.GetRef());
    // Each scene's own objects go below its row.
    std::map<const void*, std::vector<TTesObjRef>> sceneChildren;
    std::vector<std::pair<int32_t, std::vector<TTesObjRef>>> tables;
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table) {
        TObjectVector objects;
        if (!data->GetObjects(table, objects, true)) continue;
        std::vector<TTesObjRef> top;
        for (const TTesObjRef& object : objects) {
            const TTesObjRef parent = object.GetParent();
            if (parent.IsNull() || parent.Get() == game.Get())
                top.push_back(object);
            else if (parent.GetRef().tableIndex == eScenes)
                sceneChildren[parent.Get()].push_back(object);
        }
        if (!top.empty()) tables.emplace_back(table, std::move(top));
    }
    for (const auto& [table, objects] : tables) {
        TreeItem* tableRow = AppendItem(gameRow, TableRowText(*data, table), -1, nullptr);
        for (const TTesObjRef& object : objects) {
            TreeItem* row = AddObject(tableRow, RowText(*data, object), object.GetRef());
            const auto below = sceneChildren.find(object.Get());
            if (below == sceneChildren.end()) continue;
            for (const TTesObjRef& child : below->second)
                AddObject(row, RowText(*data, child), child.GetRef());
        }
    }
    // The game and its tables stay open; a scene shows its objects while
    // the author keeps it open, which the tree-state file remembers.
    SetExpanded(GetRoot(), true);
    SetExpanded(gameRow, true);
    for (TreeItem* tableRow : gameRow->children) {
        SetExpanded(tableRow, true);
        for (TreeItem* row : tableRow->children)
            if (!row->children.empty() && IsRecordedOpen(row)) SetExpanded(row, true);
    }
    if (hadSelection) Select(FindItem(selected));
    Layout();
    SetNeedsLayout();
}

bool GamePageTree::IsRecordedOpen(TreeItem* item) const {
    TObjectId id;
    if (!ItemObject(item, id)) return false;
    const TreeNodeSets& sets = ExpandedTreeNodes();
    const auto table = sets.find(id.tableIndex);
    return table != sets.end() && table->second.count(id.objectId) != 0;
}

void GamePageTree::RecordOpen(TreeItem* item, bool open) {
    TObjectId id;
    if (!ItemObject(item, id) || id.tableIndex < 0) return;
    if (open)
        ExpandedTreeNodes()[id.tableIndex].insert(id.objectId);
    else
        ExpandedTreeNodes()[id.tableIndex].erase(id.objectId);
}

void GamePageTree::Renamed() {
    TObjectId id;
    TTessarline* data = GetTessarline();
    if (data == nullptr || !ItemObject(GetSelection(), id)) return;
    TTesObjRef object;
    if (!data->FindObjectById(id, object, false)) return;
    const std::string text = GetSelection()->text;
    // The row shows the data again once the command's notice arrives.
    TEditCommand::SetName(object, wxString::FromUtf8(text.data(), text.size())).Run();
}

const char* const kGamePageLayout =
    R"({"hierarchy":[{"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":0,"vertical":false,)"
    R"("subContainer":[{"hierarchy":false,"staticSizing":true,"prefSize":300,"alignment":0,"name":"tree"},)"
    R"({"hierarchy":true,"staticSizing":false,"prefSize":100,"alignment":0,"vertical":true,)"
    R"("subContainer":[{"hierarchy":false,"staticSizing":false,"prefSize":100,"alignment":0,"name":"game"},)"
    R"({"hierarchy":false,"staticSizing":true,"prefSize":250,"alignment":0,"name":"characters"},)"
    R"({"hierarchy":false,"staticSizing":true,"prefSize":250,"alignment":0,"name":"dialog"},)"
    R"({"hierarchy":false,"staticSizing":true,"prefSize":200,"alignment":0,"name":"texts"}]},)"
    R"({"hierarchy":true,"staticSizing":true,"prefSize":450,"alignment":0,"vertical":true,)"
    R"("subContainer":[{"hierarchy":false,"staticSizing":true,"prefSize":300,"alignment":0,"name":"parts"},)"
    R"({"hierarchy":false,"staticSizing":false,"prefSize":100,"alignment":0,"name":"actionpart"}]}]}]})";

Component* MakeGamePage(int32_t workspace) {
    if (workspace == kNoTreeWorkspace || workspace != TreeWorkspace()) return nullptr;
    auto* manager = new DockManager;
    auto* tree = new GamePageTree();
    tree->Rebuild();
    manager->RegisterWindow("tree", tr("#Objects"), new ScrollPane(tree));
    auto* panel = new GamePanel;
    manager->RegisterWindow("game", tr("#GameProperties"), panel);
    if (TTessarline* data = GetTessarline()) panel->SetObject(data->GetGameObject());
    tree->onSelectionChanged.push_back([tree, panel] {
        TObjectId id;
        TTessarline* data = GetTessarline();
        TTesObjRef object;
        if (data == nullptr || !tree->ItemObject(tree->GetSelection(), id)) return;
        if (id == data->GetGameObject().GetRef())
            object = data->GetGameObject();
        else if (!data->FindObjectById(id, object, false))
            return;
        panel->SetObject(object);
    });
    AddObjectPanels(*manager, panel);
    const std::string* saved = WorkspaceLayouts().Find(workspace);
    // An unreadable saved layout is logged by the reader; the page takes its
    // default instead of showing an empty dock.
    if (saved == nullptr || !manager->RestoreLayout(*saved)) manager->RestoreLayout(kGamePageLayout);
    manager->onLayoutChanged.push_back([manager, workspace] {
        WorkspaceLayouts().Set(workspace, manager->SaveLayout());
        SaveOpenWorkspaces();
    });
    return manager;
}
