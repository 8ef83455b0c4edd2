/*
 * Shows the project as a tree with a panel for the selected item, and turns context-menu choices
 * into edit commands. Tree items carry raw pointers to records owned by the dialog, and the
 * handlers read the record of the selected item or of the item the menu was opened on. An object's
 * fields and a list's links are added when their item is expanded. A create or delete runs its
 * command, lets the link notices out and then rebuilds the tree, which frees the records, so
 * nothing from a record may be used after that.
 */
#include "structure_dialogs/DlgExplorer.h"
#include "datalayer/EditCommand.h"
#include "structure_dialogs/ExplorerSupport.h"

#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "datalayer/ValidLinks.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "panels/ExplorerPanels.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "structure_dialogs/ActionPartAdminHooks.h"
#include "structure_dialogs/DlgFilterPath.h"
#include "structure_dialogs/DlgValidLinks.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/Menu.h"
#include "window/TreeView.h"

#include <set>

namespace {

using namespace explorer;

// A table reads its English name ("#TableScenes"); one without a text in
// the language keeps its registered name rather than show a key.
std::string TableText(const TTessarline& data, int32_t table) {
    const std::string key =
        "#Table" + (table == kFirstTable ? std::string("Game") : data.GetTableNameWx(table).ToUtf8());
    // A text equal to its key means that no translation was found.
    const std::string text = tr(key);
    return text != key ? text : data.GetClassNameE(table, false);
}

// Compared with a schema's storage class in Listed and with a field's kind in ExpandObject; what
// matches stays out of the tree.
constexpr int32_t kRunTimeState = 1;

int32_t instances = 0;

// Indexed by the Kind value, so the order must follow the enum: 2 gives "kiObject". FieldSelected
// masks the index with 3, which fits these four entries.
const char* const kKindNames[] = {"kiNone", "kiTable", "kiObject", "kiField"};


std::string NameOf(const TTesObjRef& object) {
    return object.IsEmpty() ? std::string() : std::string(object.GetName().c_str());
}

// The change notices go out before the tree is read again.
bool RunCommand(const TEditCommand& command) {
    // The result is held while the notices go out, so they are dispatched after a failed command
    // too.
    const bool ran = command.Run();
    DispatchLinkEvents();
    return ran;
}

// The tables the explorer lists: a current schema that is game data.
bool Listed(const TTessarline& root, int32_t table) {
    const TTypeGroup* schema = root.GetTableSchema(table);
    return schema != nullptr && schema->GetProjectTo() == -1 && schema->GetStorageClass() != kRunTimeState;
}

// The name also becomes part of translation keys such as "NewObject" plus the name, so a change
// here changes which menu texts are found.
std::string SingularName(const TTessarline& root, int32_t table) {
    return table == kFirstTable ? std::string("Game") : root.GetSingularName(table, false);
}

} // namespace

int32_t DlgExplorer::InstanceCount() { return instances; }

// The tree is filled before its handlers are attached, so the first fill calls neither
// OnSelChanged nor OnExpand. The data link comes last: its notices lead to HandleEvent, which
// walks the tree and needs it built.
DlgExplorer::DlgExplorer() : Dialog("Explorer") {
    if (instances != 0 && GetLogLevel() > 0) Log(1, L"It is NOT recommended to open two instances of DlgExplorer.");
    ++instances;
    tree = new TreeView;
    tree->SetOption(false);
    caption = new Label("-");
    panelArea = new Container("");
    panelSizer = new AlignSizer(1);
    panelArea->SetSizer(panelSizer);
    // The area is empty when the dialog is first arranged: without a minimum
    // of its own it would keep no room for the panels.
    panelArea->SetMinSize(380, 300);

    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    auto* row = new AlignSizer(0);
    rows->AddSizer(row, -1, 0);
    row->Add(new ScrollPane(tree), -1, 0);
    auto* column = new Container("");
    auto* columnSizer = new AlignSizer(1);
    column->SetSizer(columnSizer);
    auto* captionRow = new Container("");
    auto* captionSizer = new AlignSizer(0);
    captionRow->SetSizer(captionSizer);
    captionSizer->Add(caption, -1, 0);
    columnSizer->Add(captionRow, -1, 0);
    columnSizer->Add(panelArea, -1, 0);
    // The panels need room beside a tree as wide as its longest row.
    column->SetMinSize(380, 200);
    row->Add(column, -1, 0);

    BuildTree();
    tree->onSelectionChanged.push_back([this] { OnSelChanged(); });
    tree->onExpand.push_back([this](TreeItem* item) { OnExpand(item); });
    tree->onRightClick.push_back([this](TreeItem* item) { OnTreeMenu(item); });
    link = new TDataLink();
    link->SetTable(TDataLink::kAllTables, nullptr);
    link->SetHandler(this);
}

DlgExplorer::~DlgExplorer() {
    // The link names this dialog as its handler, so it goes while the dialog's members still
    // exist.
    TDataLink::Delete(link);
    --instances;
    DropMenu();
}

// The popup lives on the root beside the dialog: it closes while the menu
// still reaches the root, else the root would keep the freed popup.
void DlgExplorer::DropMenu() {
    if (menu == nullptr) return;
    menu->Close();
    // The parent is null when OpenMenu found no root to attach the menu to; then there is just the
    // menu to free.
    if (menu->GetParent() != nullptr) menu->GetParent()->RemoveChild(menu);
    delete menu;
    menu = nullptr;
}

// The cast relies on Append being the place that sets an item's data. Another kind of pointer
// stored there would be read as a record.
wxTesObjFieldTreeItem* DlgExplorer::RecordOf(const TreeItem* item) {
    return item != nullptr ? static_cast<wxTesObjFieldTreeItem*>(item->data) : nullptr;
}

// Makes record and item point at each other. The record is allocated on its own, so the raw
// address kept by the tree stays good when the vector of records grows. The meaning of first and
// second depends on the kind: object 40 of table 3 stores 40 and 3.
TreeItem* DlgExplorer::Append(TreeItem* parent, const std::string& text, int32_t kind, int32_t first,
                              int32_t second, const TTesObjRef& object) {
    auto record = std::make_unique<wxTesObjFieldTreeItem>();
    record->kind = kind;
    record->first = first;
    record->second = second;
    record->object = object;
    TreeItem* item = tree->AppendItem(parent, text, -1, record.get());
    record->item = item;
    records.push_back(std::move(record));
    return item;
}

void DlgExplorer::AppendObject(TreeItem* parent, const TTesObjRef& object) {
    TreeItem* item = Append(parent, NameOf(object), wxTesObjFieldTreeItem::kiObject, object.GetRef().objectId,
                            object.GetRef().tableIndex, object);
    // Marked as having children before any exist, so that it can be expanded and ExpandObject can
    // add the fields. Filling on demand also keeps objects that link back to each other from
    // unrolling without end.
    tree->SetItemHasChildren(item, true);
}

// Items point to records and menuItem points to an item, so the three are dropped together.
// Callers must not use a record or item they fetched before this call. Objects come back without
// their fields until they are expanded again.
void DlgExplorer::BuildTree() {
    TreeItem* root = tree->DeleteAllItems();
    records.clear();
    menuItem = nullptr;
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    for (int32_t table = kFirstTable; table <= kLastTable; ++table) {
        if (!Listed(*data, table)) continue;
        TreeItem* tableItem =
            Append(root, TableText(*data, table), wxTesObjFieldTreeItem::kiTable, table, 0, TTesObjRef());
        // The game table takes its one object from GetGameObject instead of the object list.
        if (table == kFirstTable) {
            AppendObject(tableItem, data->GetGameObject());
            continue;
        }
        TObjectVector objects;
        data->GetObjects(table, objects, sortObjects);
        for (const TTesObjRef& object : objects) AppendObject(tableItem, object);
    }
}

// Link notices end here, including kinds that leave the tree as it is; other events go on to the
// base class.
bool DlgExplorer::HandleEvent(Event* event) {
    if (event->type != kEventTesLink) return Dialog::HandleEvent(event);
    const auto* notice = static_cast<const TesLinkEvent*>(event);
    if (notice->kind == ON_RENAME) RenameItems(notice->object);
    if (notice->kind == ON_DELETE) RemoveItems(notice->object);
    return true;
}

// Walks the whole tree with its own stack, because an object can stand under its table and again
// below link lists. An item is noted before its children are pushed, so an outer item precedes
// those inside it, and RemoveItems depends on that order. Unexpanded branches need no visit, since
// their items read the name when they are made.
std::vector<TreeItem*> DlgExplorer::ItemsOf(const TTesObjRef& object) const {
    std::vector<TreeItem*> found;
    if (object.IsEmpty()) return found;
    std::vector<TreeItem*> open{tree->GetRoot()};
    while (!open.empty()) {
        TreeItem* item = open.back();
        open.pop_back();
        const wxTesObjFieldTreeItem* record = RecordOf(item);
        if (record != nullptr && record->kind == wxTesObjFieldTreeItem::kiObject && record->object == object)
            found.push_back(item);
        open.insert(open.end(), item->children.begin(), item->children.end());
    }
    return found;
}

// NameOf asks for the object's present name, so this has to run after the rename was carried out.
void DlgExplorer::RenameItems(const TTesObjRef& object) {
    for (TreeItem* item : ItemsOf(object)) tree->SetItemText(item, NameOf(object));
}

// No panel, menu or selection may keep an item of a deleted object: they
// would bind what is gone. A selection below it goes with a notice, which
// empties the panel.
void DlgExplorer::RemoveItems(const TTesObjRef& object) {
    // Climbs the parent pointers; an item counts as below itself. A null item never enters the
    // loop and gives false, so a missing selection or menu item needs no check of its own.
    const auto below = [](const TreeItem* item, const TreeItem* top) {
        for (const TreeItem* at = item; at != nullptr; at = at->parent)
            if (at == top) return true;
        return false;
    };
    // Found outermost first: the inner ones go before what holds them.
    const std::vector<TreeItem*> items = ItemsOf(object);
    // If an object links to itself, its outer item holds a list that holds the inner one. Going
    // backwards destroys the inner item first; the other way round, its pointer in the list would
    // already be dead.
    for (auto at = items.rbegin(); at != items.rend(); ++at) {
        TreeItem* item = *at;
        if (below(tree->GetSelection(), item)) tree->Select(nullptr);
        if (below(menuItem, item)) menuItem = nullptr;
        tree->DestroyItem(item);
    }
}

// Table items need nothing here, as BuildTree has already added their objects. For a field, second
// is the type code.
void DlgExplorer::OnExpand(TreeItem* item) {
    wxTesObjFieldTreeItem* record = RecordOf(item);
    if (record == nullptr) return;
    if (record->kind == wxTesObjFieldTreeItem::kiObject) ExpandObject(item, *record);
    if (record->kind == wxTesObjFieldTreeItem::kiField && record->second == kLinkListType)
        ExpandLinkList(item, *record);
}

// Renews the text at each expansion but adds the fields once: an item that has children keeps
// them.
void DlgExplorer::ExpandObject(TreeItem* item, wxTesObjFieldTreeItem& record) {
    tree->SetItemText(item, NameOf(record.object));
    if (!item->children.empty()) return;
    TTessarline* data = GetTessarline();
    const TTypeGroup* schema = data != nullptr ? data->GetTableSchema(record.second) : nullptr;
    if (schema == nullptr) return;
    const std::vector<TFieldDef> fields = schema->GetFields();
    for (const TFieldDef& field : fields) {
        // The test of Listed, applied to a single field.
        if (field.GetProjectTo() != -1 || field.GetKind() == kRunTimeState) continue;
        TreeItem* fieldItem = Append(item, Utf8(GetFieldName(field.GetFieldId())), wxTesObjFieldTreeItem::kiField,
                                     field.GetFieldId(), field.GetType(), TTesObjRef());
        if (field.GetType() == kLinkListType) tree->SetItemHasChildren(fieldItem, true);
    }
}

// Unlike ExpandObject, this reads the list at each expansion and replaces the children, so links
// changed in the meantime show up. The owner is the record of the parent item, since a field's own
// record holds an empty reference.
void DlgExplorer::ExpandLinkList(TreeItem* item, wxTesObjFieldTreeItem& record) {
    const wxTesObjFieldTreeItem* owner = RecordOf(item->parent);
    TObjectVector linked;
    const bool found = owner != nullptr && !owner->object.IsEmpty() &&
                       owner->object.GetLinks(record.first, 1, linked) && !linked.empty();
    // This exit comes before DeleteChildren, so earlier children stay when there is nothing to put
    // in their place.
    if (!found) {
        if (GetLogLevel() > 0)
            Log(1, L"Can't get links from %s.%s\n", owner ? Wide(NameOf(owner->object)).wc_str() : L"",
                GetFieldName(record.first).wc_str());
        return;
    }
    // The records of the old children stay with the dialog until the next
    // rebuild; only their items go.
    tree->DeleteChildren(item);
    for (const TTesObjRef& object : linked) AppendObject(item, object);
}

// An object item answers with its own object, a field item with that of its parent. The parent of
// a table item is the root, which has no record, so the result is empty.
TTesObjRef DlgExplorer::GetPanelObject() const {
    TreeItem* selected = tree->GetSelection();
    const wxTesObjFieldTreeItem* record = RecordOf(selected);
    if (record != nullptr && record->kind == wxTesObjFieldTreeItem::kiObject) return record->object;
    const wxTesObjFieldTreeItem* parent = selected != nullptr ? RecordOf(selected->parent) : nullptr;
    return parent != nullptr ? parent->object : TTesObjRef();
}

// The first child is the panel, because ClearPanel runs before each PlacePanel and the area holds
// one panel at a time.
Component* DlgExplorer::GetPanel() const {
    std::vector<Component*>& children = panelArea->GetChildren();
    return children.empty() ? nullptr : children.front();
}

Component* DlgExplorer::FindPanel(const char* className) const {
    for (Component* child : panelArea->GetChildren())
        if (std::string(PanelClassName(child)) == className) return child;
    return nullptr;
}

// The sizer lets go of the panel before it is deleted, and the area does so as well, so neither
// keeps a pointer to freed memory.
void DlgExplorer::ClearPanel() {
    Component* panel = GetPanel();
    panelSizer->Clear();
    if (panel == nullptr) return;
    panelArea->RemoveChild(panel);
    delete panel;
}

// Keeps a panel that already has the wanted class, so moving from one object to the next builds no
// new controls. The caller must bind the object or table afterwards, as a kept panel still shows
// the previous one.
template <typename T>
T* DlgExplorer::ShowPanel(const char* className) {
    if (auto* kept = dynamic_cast<T*>(FindPanel(className))) return kept;
    ClearPanel();
    auto* panel = new T;
    PlacePanel(panel);
    return panel;
}

// Measuring the dialog places nothing: the area arranges the new panel in
// the room it has.
void DlgExplorer::PlacePanel(Component* panel) {
    panelSizer->Add(panel, -1, 0);
    panelArea->UpdateSize();
}

void DlgExplorer::OnSelChanged() {
    const wxTesObjFieldTreeItem* record = RecordOf(tree->GetSelection());
    TTessarline* data = GetTessarline();
    if (record == nullptr || data == nullptr) {
        ClearPanel();
        return;
    }
    switch (record->kind) {
    case wxTesObjFieldTreeItem::kiObject:
        // The table index is in second for an object but in first for a table, as AppendObject and
        // BuildTree store them.
        caption->SetText(SingularName(*data, record->second));
        ShowPanel<PanelObject>("PanelObject")->SetObject(GetPanelObject());
        return;
    case wxTesObjFieldTreeItem::kiField:
        caption->SetText(record->item->text);
        FieldSelected();
        return;
    case wxTesObjFieldTreeItem::kiTable:
        caption->SetText(TableText(*data, record->first));
        ShowPanel<PanelTable>("PanelTable")->SetTable(record->first);
        return;
    default:
        ClearPanel();
    }
}

void DlgExplorer::FieldSelected() {
    const wxTesObjFieldTreeItem* record = RecordOf(tree->GetSelection());
    if (record == nullptr || record->kind != wxTesObjFieldTreeItem::kiField) {
        const int32_t kind = record != nullptr ? record->kind : 0;
        if (GetLogLevel() > 1)
            Log(2, L"DlgExplorer::FieldSelected() called for wrong item type (%s).\n",
                Wide(kKindNames[kind & 3]).wc_str());
        return;
    }
    // The field's type code chooses the panel class; a type without an entry leaves the area
    // empty.
    const FieldPanelKind* kind = FieldPanelFor(record->second);
    if (kind == nullptr) {
        ClearPanel();
        return;
    }
    auto* panel = dynamic_cast<PanelField*>(FindPanel(kind->className));
    if (panel == nullptr) {
        ClearPanel();
        panel = kind->make();
        PlacePanel(panel);
    }
    // A kept panel is rebound here as well, which is how two fields of the same type share one
    // panel.
    panel->SetField(GetPanelObject(), record->first);
}

void DlgExplorer::OnTreeMenu(TreeItem* item) {
    // The commands run later and start from this item. RemoveItems and BuildTree set it to null
    // when the item goes, so a late handler finds null, not a freed item.
    menuItem = item;
    const wxTesObjFieldTreeItem* record = RecordOf(item);
    TTessarline* data = GetTessarline();
    if (record == nullptr || data == nullptr) return;
    // The previous popup is freed before the pointer to it is overwritten.
    DropMenu();
    menu = new Menu("", "", 0);
    if (record->kind == wxTesObjFieldTreeItem::kiObject) {
        // An object of table -1 can be dumped but gets no entry for deleting it.
        if (record->second != -1) menu->Handlers(menu->Add(tr("#DelObject"), "")).push_back([this] { OnDelObject(); });
        menu->Handlers(menu->Add(tr("#DumpObject"), "")).push_back([this] { OnDumpObject(); });
    }
    // A result of -1 means that no link-list field was found, and the table then offers no new
    // object.
    if (record->kind == wxTesObjFieldTreeItem::kiTable && FindLinkListField(*data, -1, record->first) != -1) {
        const std::string key = "NewObject" + SingularName(*data, record->first);
        const std::string label = tr(key);
        menu->Handlers(menu->Add(label, "")).push_back([this] { OnNewObject(); });
    }
    if (record->kind == wxTesObjFieldTreeItem::kiField) OnTreeFieldMenu(*menu, *record);
    OpenMenu();
}

// Without a root the menu stays unattached but still owned, and the next DropMenu frees it.
void DlgExplorer::OpenMenu() {
    BaseContainer* base = GetBaseContainer();
    if (base == nullptr) return;
    base->AddChild(menu);
    const UiPoint at = base->GetPointerPosition();
    menu->OpenAt(int32_t(at.x), int32_t(at.y));
}

void DlgExplorer::OnTreeFieldMenu(Menu& popup, const wxTesObjFieldTreeItem& field) {
    const wxTesObjFieldTreeItem* owner = RecordOf(field.item->parent);
    TTessarline* data = GetTessarline();
    if (owner == nullptr || owner->object.IsEmpty() || data == nullptr) return;
    if (field.second == kLinkType) {
        const std::unordered_set<int32_t> found = GetValidTargetTables(owner->object, field.first);
        // The ordered set sorts the tables, so the entries keep one order: 7, 2 and 5 are offered
        // as 2, 5, 7.
        const std::set<int32_t> targets(found.begin(), found.end());
        const ValidLink* rule = GetValidLinkRule(owner->object, field.first);
        for (const int32_t table : targets) {
            // A rule with parentLink set leads to the two-step walk of OnAddValidLink, otherwise
            // the entry opens the valid-links dialog. The flag is captured by value, because the
            // handler runs after the loop has ended.
            const bool create = rule != nullptr && rule->parentLink;
            const wxString label = wxString::Format(create ? L"Create '%s'..." : L"Link to '%s'...",
                                                    Wide(SingularName(*data, table)).wc_str());
            popup.Handlers(popup.Add(Utf8(label), "")).push_back([this, create] {
                if (create)
                    OnAddValidLink();
                else
                    OnEditValidLink();
            });
        }
        return;
    }
    if (field.second != kLinkListType) return;
    const TTypeGroup* schema = data->GetTableSchema(owner->object.GetRef().tableIndex);
    // A missing schema and a field without a target table both end as a negative value, so one
    // test covers them.
    const int32_t target = schema != nullptr ? schema->GetFieldLinkTable(field.first) : -1;
    if (target < 0) {
        if (GetLogLevel() > 0) Log(1, L"Field \"%s\" is missing link-type!", GetFieldName(field.first).wc_str());
        return;
    }
    const std::string label = tr("AddObject" + SingularName(*data, target));
    popup.Handlers(popup.Add(label, "")).push_back([this] { OnAddObject(); });
}

void DlgExplorer::OnNewObject() {
    const wxTesObjFieldTreeItem* record = RecordOf(menuItem);
    TTessarline* data = GetTessarline();
    if (record == nullptr || record->kind != wxTesObjFieldTreeItem::kiTable || data == nullptr) return;
    // The table index is read before BuildTree frees the record. The command's result is not
    // looked at, so the tree is rebuilt after a failure too.
    RunCommand(TEditCommand::CreateObject(record->first));
    BuildTree();
}

void DlgExplorer::OnAddObject() {
    const wxTesObjFieldTreeItem* field = RecordOf(menuItem);
    const wxTesObjFieldTreeItem* owner = menuItem != nullptr ? RecordOf(menuItem->parent) : nullptr;
    TTessarline* data = GetTessarline();
    if (field == nullptr || owner == nullptr || owner->object.IsEmpty() || data == nullptr) return;
    const TTypeGroup* schema = data->GetTableSchema(owner->object.GetRef().tableIndex);
    // Worked out again from the schema, since the menu entry carries no table with it.
    const int32_t target = schema != nullptr ? schema->GetFieldLinkTable(field->first) : -1;
    if (target < 0) return;
    RunCommand(TEditCommand::CreateObject(target, owner->object, field->first));
    BuildTree();
}

void DlgExplorer::OnDelObject() {
    const wxTesObjFieldTreeItem* record = RecordOf(menuItem);
    if (record == nullptr || record->kind != wxTesObjFieldTreeItem::kiObject) return;
    // The panel may show the object: it goes before the object does.
    ClearPanel();
    // The deletion notice may destroy the tree item during this call, but RemoveItems leaves the
    // records alone, so the reference passed here lasts until BuildTree.
    RunCommand(TEditCommand::DeleteObject(record->object));
    BuildTree();
}

void DlgExplorer::OnDumpObject() {
    const wxTesObjFieldTreeItem* record = RecordOf(menuItem);
    if (record == nullptr || record->kind != wxTesObjFieldTreeItem::kiObject) {
        if (GetLogLevel() > 0) Log(1, L"Selected item is not an object");
        return;
    }
    DumpObject(record->object);
}

void DlgExplorer::OnEditValidLink() {
    const wxTesObjFieldTreeItem* field = RecordOf(menuItem);
    const wxTesObjFieldTreeItem* owner = menuItem != nullptr ? RecordOf(menuItem->parent) : nullptr;
    BaseContainer* base = GetBaseContainer();
    if (field == nullptr || owner == nullptr || owner->object.IsEmpty() || base == nullptr) return;
    auto* dialog = new DlgValidLinks;
    dialog->SetTitle(Utf8(wxString::Format(L"\"Valid links\" for data field \"%s\".", GetFieldName(field->first).wc_str())));
    dialog->SetTableField(owner->object.GetRef().tableIndex, field->first);
    // The callback ignores the dialog's result, so the table is written however the dialog was
    // closed.
    dialog->ShowModal(base, [](char) { SaveValidLinkTable(); });
}

// The tables from the top of the object's parent chain down to its own, each
// reached through the field by which the parent holds the child
// ("\eGame\VGameSceneLinks\eScenes").
std::string DlgExplorer::OwnerPathText(const TTessarline& data, const TTesObjRef& object) {
    // The chain begins with the object and grows outward. It ends at an object without a parent,
    // at one that is its own parent, or at 64 entries, so a ring of parents cannot keep the loop
    // running.
    std::vector<TTesObjRef> chain{object};
    while (chain.size() < 64) {
        const TTesObjRef parent = chain.back().GetParent();
        if (parent.IsEmpty() || parent.GetRef() == chain.back().GetRef()) break;
        chain.push_back(parent);
    }
    std::string text = "\\" + data.GetClassNameE(chain.back().GetRef().tableIndex, false);
    // The outermost table is already written, so the loop starts one below it: with three entries,
    // i is 1 and then 0. A single entry skips the loop. The linking field is asked of the child.
    for (size_t i = chain.size() - 1; i-- > 0;)
        text += "\\V" + Utf8(GetFieldName(chain[i].GetParentField())) + "\\" +
                data.GetClassNameE(chain[i].GetRef().tableIndex, false);
    return text;
}

// Two steps of the path editor: the owner's path (its steps fixed, their
// constraints free), then a link path from the game, which joins the owner's
// entry of the field. Cancel in either step ends the walk with nothing added.
void DlgExplorer::OnAddValidLink() {
    const wxTesObjFieldTreeItem* field = RecordOf(menuItem);
    const wxTesObjFieldTreeItem* owner = menuItem != nullptr ? RecordOf(menuItem->parent) : nullptr;
    BaseContainer* base = GetBaseContainer();
    TTessarline* data = GetTessarline();
    if (field == nullptr || owner == nullptr || owner->object.IsEmpty() || base == nullptr || data == nullptr)
        return;
    TTesObjFilter ownerPath;
    // If the text does not parse, the path becomes a single step, the owner's table.
    if (!ownerPath.Parse(data, OwnerPathText(*data, owner->object)))
        ownerPath.ResetTo(data, owner->object.GetRef().tableIndex, false);
    auto* editor = new DlgFilterPath;
    editor->SetTitle(tr("#ValidLinkOwnerPath"));
    editor->okButton->SetLabel(tr("#ValidLinkNext"));
    editor->SetFilter(ownerPath, true);
    // Copied out because the callbacks run later, when a rebuild may have freed the record behind
    // field.
    const int32_t fieldId = field->first;
    editor->ShowModal(base, [editor, base, data, fieldId](char result) {
        if (result != 1) return;
        // Copied so that the second dialog's callback does not depend on the first editor.
        const TTesObjFilter chosenOwner = editor->filter;
        auto* links = new DlgFilterPath;
        links->SetTitle(Utf8(wxString::Format(wxString::FromStdString(tr("#ValidLinkPathFor")).wc_str(),
                                              GetFieldName(fieldId).wc_str())));
        TTesObjFilter start;
        start.Parse(data, "\\eGame");
        links->SetFilter(start, false);
        links->ShowModal(base, [links, chosenOwner, fieldId](char linked) {
            if (linked != 1) return;
            GetValidLinkTargets(chosenOwner, fieldId).push_back(links->filter);
            SaveValidLinkTable();
        });
    });
}

// The editor's own rules only: what a project's plug-ins declared stays out
// of the shipped file, as the action-part administration keeps it out.
bool SaveValidLinkTable() {
    bool saved = false;
    // The flag is captured by reference and read right after, so the callback must have run by the
    // time this call returns. If it never runs, the save counts as failed.
    WriteWithoutPluginDeclarations([&saved] { saved = SaveValidLinks(EditorFilePath(L"xml/validlinks.xml")); });
    if (saved && GetLogLevel() > 1) Log(2, L"Successfully saved 'xml/validlinks.xml'.");
    if (!saved && GetLogLevel() >= 0) Log(0, L"Failed to save 'xml/validlinks.xml'.");
    return saved;
}
