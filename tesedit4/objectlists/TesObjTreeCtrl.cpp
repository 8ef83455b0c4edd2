/*
 * Shows game objects as a tree shaped by a model of TesObjTreeLink nodes, and turns selection,
 * keys and tool calls into edit commands. SetModel has to come before SetObject, whose Rebuild
 * walks links and objects side by side and keeps a record for each item. The commands start from
 * the selected item's record, and several give way to an action the model has set. Link events
 * replace or clear the root, while the insert, remove, retitle and move methods patch the existing
 * tree. ExpandedTreeNodes keeps what the user opened or closed across rebuilds.
 */
#include "objectlists/TesObjTreeCtrl.h"

#include "application/TreeStateFile.h"

#include "commands/DialogTreeActions.h"
#include "commands/TreeListActions.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "objectlists/AudioAddMenu.h"
#include "objectlists/SearchHighlight.h"
#include "objectlists/TesObjectList.h"
#include "platform/Log.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/Menu.h"
#include "window/TesControl.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Utf8Caption(const std::wstring& caption) {
    return tr(wxString(caption.c_str())).ToUtf8();
}

// Spans are byte offsets into the name, which hold because lowering single bytes keeps the length.
// "door" in "Door to Doorway" gives {0, 4} and {8, 12}. The loop's test for an empty pin stops a
// search that would never move on.
std::vector<TreeHighlight> TreeMatches(const std::string& name, const std::string& needle) {
    std::vector<TreeHighlight> found;
    const auto fold = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string hay = fold(name);
    const std::string pin = fold(needle);
    for (size_t at = hay.find(pin); !pin.empty() && at != std::string::npos; at = hay.find(pin, at + pin.size()))
        found.push_back({at, at + pin.size()});
    return found;
}

// The objects a build passes through, so that a link back to one of them
// (a next dialog that leads to a dialog above it) ends the branch.
std::vector<TTesObjRef>& BuildPath() {
    // One path serves all trees. Build pushes and pops in pairs, and BuildRoot and InsertBelow
    // clear it first, so one build must not start in the middle of another.
    static std::vector<TTesObjRef> path;
    return path;
}

bool IsOnBuildPath(const TTesObjRef& object) {
    const auto& path = BuildPath();
    return std::find(path.begin(), path.end(), object) != path.end();
}

// An item that opens by itself and that the author closed is kept under a
// table number of its own below the game object's -1, so that it stays
// closed in the next build and after the project is opened again.
int32_t ClosedKey(int32_t tableIndex) {
    // Table 0 becomes -2 and table 5 becomes -7, so closed entries share the map with the open
    // ones without meeting a table's own number.
    return -2 - tableIndex;
}

bool IsRecorded(int32_t key, int32_t objectId) {
    // Looked up with find, because the index operator would add an empty set to the map for each
    // table merely asked about.
    const TreeNodeSets& sets = ExpandedTreeNodes();
    const auto table = sets.find(key);
    return table != sets.end() && table->second.count(objectId) != 0;
}

bool IsRecordedOpen(const TObjectId& id) {
    return IsRecorded(id.tableIndex, id.objectId);
}

bool IsRecordedClosed(const TObjectId& id) {
    return IsRecorded(ClosedKey(id.tableIndex), id.objectId);
}

// Only an object's own row is recorded: a captioned group row below it
// ("Walk animations") carries the same object, and its folding must not
// stand for the object's.
bool IsObjectRow(const TesObjTreeItemData* data) {
    return data != nullptr && data->link != nullptr && data->link->caption.empty();
}

} // namespace

TesObjTreeCtrl::TesObjTreeCtrl() {
    dataLink = new TDataLink();
    onSelectionChanged.push_back([this] { OnSelectionChanged(); });
    onRenameDone.push_back([this] { OnRenamed(); });
    // The opened items are the project's tree state, saved beside it; the
    // object lists' folded rows stay apart in the fold registry, where an id
    // means the opposite.
    onExpand.push_back([this](TreeItem* item) {
        // Opening records the object as open and drops an earlier closed record, so the two never
        // contradict each other in the next build.
        const TesObjTreeItemData* data = DataOf(item);
        if (!IsObjectRow(data)) return;
        const TObjectId id = data->object.GetRef();
        ExpandedTreeNodes()[id.tableIndex].insert(id.objectId);
        if (IsRecordedClosed(id)) ExpandedTreeNodes()[ClosedKey(id.tableIndex)].erase(id.objectId);
    });
    onCollapse.push_back([this](TreeItem* item) {
        const TesObjTreeItemData* data = DataOf(item);
        if (!IsObjectRow(data)) return;
        const TObjectId id = data->object.GetRef();
        if (IsRecordedOpen(id)) ExpandedTreeNodes()[id.tableIndex].erase(id.objectId);
        // A closed record is needed just for links that open by themselves; other items start
        // closed, and removing the open record is enough.
        if (data->link->expand) ExpandedTreeNodes()[ClosedKey(id.tableIndex)].insert(id.objectId);
    });
    onFileDropped.push_back([this](TreeItem* item, const wxString& path) {
        TesObjTreeItemData* data = DataOf(item);
        if (data == nullptr) return;
        for (const auto& listener : dropListeners)
            listener(data->object, path);
    });
    canRename = [this](TreeItem* item) {
        TesObjTreeItemData* data = DataOf(item);
        return data != nullptr && data->link != nullptr && data->link->canRename;
    };
    DeleteAllItems();
}

TesObjTreeCtrl::~TesObjTreeCtrl() {
    *alive = false;
    // The items go before the model is released, since each record holds a plain pointer to one of
    // the model's links.
    ClearItems();
    if (objectTree != nullptr) objectTree->EnableAllTools(false);
    if (model != nullptr) model->Release();
    model = nullptr;
    TDataLink::Delete(dataLink);
    DeletePendingLinks();
    // The base class outlives this class's members during destruction, so it has to let go of the
    // image list before imageList is destroyed.
    SetImageList(nullptr);
}

// Gives null for a null item and for one without a record, so callers can pass GetSelection()
// straight in. The record belongs to records and is gone once the item is removed or the tree is
// rebuilt.
TesObjTreeItemData* TesObjTreeCtrl::DataOf(TreeItem* item) const {
    if (item == nullptr) return nullptr;
    const auto found = records.find(item);
    return found == records.end() ? nullptr : found->second.get();
}

void TesObjTreeCtrl::DrawTextMarks(TreeItem* item, float textX, float y) {
    const std::vector<TreeHighlight>* spans = Highlights(item);
    TFreetypeFont* font = GetItemStyle().font;
    TRenderer* renderer = GetRenderer();
    if (spans == nullptr || font == nullptr || renderer == nullptr) return;
    const std::string& text = item->text;
    for (const TreeHighlight& span : *spans) {
        // Spans were found in the object's name, but the label drawn is the item's own text, which
        // can be shorter. A span that runs past it is skipped.
        if (span.end > text.size() || span.end <= span.start) continue;
        const auto x = float(font->MeasureWidth(text.data(), text.data() + span.start));
        const auto width = float(font->MeasureWidth(text.data() + span.start, text.data() + span.end));
        renderer->FillRectF(kSearchHighlight, textX + x, y, width, float(font->GetLineHeight()),
                            kSearchHighlightOpacity);
    }
}

const std::vector<TreeHighlight>* TesObjTreeCtrl::Highlights(TreeItem* item) const {
    const auto found = highlights.find(item);
    return found == highlights.end() ? nullptr : &found->second;
}

// Both maps are keyed by item address and must be emptied along with the items: a new item at a
// reused address would otherwise find an old entry. As the records go first, DataOf gives null for
// the old items while they are being deleted.
void TesObjTreeCtrl::ClearItems() {
    records.clear();
    highlights.clear();
    DeleteAllItems();
}

// Chooses the model once per tree; a second call or an unknown name returns false and changes
// nothing. Actions a model leaves unset fall back to the plain edit commands. It does not build
// the tree, and SetObject ignores an object that is already the root, so set the model first.
bool TesObjTreeCtrl::SetModel(const std::string& name) {
    if (model != nullptr) {
        if (GetLogLevel() >= 1) Log(1, L"Model for object tree is already set.");
        return false;
    }
    if (name == "OutfitAnimations") {
        model = CreateOutfitAnimationsRoot(this, &imageList);
    } else if (name == "DialogParts") {
        model = CreateDialogPartsRoot(this, &imageList);
        addAction = [](const TTesObjRef& object, int32_t, TesObjTreeLink*) { OnAddDialogPart(object); };
        deleteAction = OnDeleteDialogPart;
        pasteAction = OnPasteDialogParts;
        renameAction = OnRenameDialogPart;
        orderAction = OnMoveDialogPart;
    } else if (name == "SceneWaySystems") {
        model = CreateSceneWaySystemsRoot(this, &imageList);
        addAction = [](const TTesObjRef& scene, int32_t table, TesObjTreeLink*) { OnAddWaySystem(scene, table); };
    } else if (name == "AudioBusses" || name == "AudioBussesBusOnly" || name == "AudioBussesMixOnly") {
        const int32_t variant = name == "AudioBusses" ? 0 : name == "AudioBussesBusOnly" ? 1 : 2;
        model = CreateAudioBusRoot(this, &imageList, variant);
        addAction = [this](const TTesObjRef& object, int32_t table, TesObjTreeLink* link) {
            // The link's field tells which list to add to, with -1 when there is no link. A null
            // menu means there is nothing to choose from here.
            if (Menu* menu = OnAddAudioBus(object, table, link != nullptr ? link->field : -1)) ShowAddMenu(menu);
        };
        deleteAction = OnDeleteAudioBus;
    } else {
        if (GetLogLevel() >= 1) Log(1, L"The model \"%s\" is not supported.", wxString::FromStdString(name).wc_str());
        return false;
    }
    SetImageList(imageList.get());
    return true;
}

bool TesObjTreeCtrl::SetObject(const TTesObjRef& object) {
    // Setting the same root again keeps the tree with its selection and folding; Rebuild is the
    // way to force a fresh one.
    if (object == rootObject) return true;
    rootObject = object;
    if (object.IsEmpty()) {
        dataLink->Unregister();
    } else {
        dataLink->SetHandler(this);
        dataLink->SetWatching(true);
        dataLink->SetObject(object, -1);
    }
    Rebuild();
    return true;
}

// Empties the tree first, so a missing model or root leaves it blank with the tools switched off.
// The order of the later steps matters: recorded folding is applied over the defaults, and the
// filter comes last because it decides anew which rows are shown and open.
void TesObjTreeCtrl::Rebuild() {
    ClearItems();
    if (objectTree != nullptr) objectTree->EnableAllTools(false);
    if (model == nullptr || rootObject.IsEmpty()) return;
    BuildRoot(model, rootObject);
    if (expandAll) {
        SetExpanded(GetRoot(), true);
        ExpandAll();
    } else if (model->showItem) {
        SetExpanded(GetRoot(), true);
    }
    OpenRecorded(GetRoot());
    // Passes a copy, as SetFilter assigns to filter while still holding a reference to its
    // argument.
    if (!filter.empty()) SetFilter(std::string(filter));
    SetNeedsLayout();
}

TreeItem* TesObjTreeCtrl::AddItem(TreeItem* parent, size_t position, TesObjTreeLink* link, const TTesObjRef& object,
                                  const std::string& text, int32_t image) {
    auto record = std::make_unique<TesObjTreeItemData>();
    record->link = link;
    record->object = object;
    record->parentItem = parent;
    // The item gets a plain pointer to the record, while ownership moves into records two lines
    // on. The map needs the item's address as its key, so the record cannot be stored before the
    // item exists.
    TreeItem* item = InsertItem(parent, std::min(position, parent->children.size()), text, image, record.get());
    record->item = item;
    records[item] = std::move(record);
    return item;
}

void TesObjTreeCtrl::BuildRoot(TesObjTreeLink* link, const TTesObjRef& object) {
    ClearItems();
    auto record = std::make_unique<TesObjTreeItemData>();
    record->link = link;
    record->object = object;
    record->item = GetRoot();
    // The root is not made by AddItem, so its record is attached by hand. This counts on
    // ClearItems leaving a root item in the tree.
    GetRoot()->data = record.get();
    records[GetRoot()] = std::move(record);
    BuildPath().clear();
    Build(link, object, GetRoot());
}

// Adds the rows for one link and one object below item, then goes deeper. A link with field -1
// groups: each of its children is applied to the same object. Any other field is read from the
// object, and link->child describes the objects found there. A link with showItem off makes no
// row, so its content lands directly under item.
void TesObjTreeCtrl::Build(TesObjTreeLink* link, const TTesObjRef& object, TreeItem* item) {
    if (link == nullptr) return;
    const TesObjTreeItemData* own = DataOf(item);
    // Links without a row call Build again with the same item, perhaps for another object. The
    // closed record counts only when the item's own object is the one being built.
    const bool closedByAuthor =
        IsObjectRow(own) && own->object == object && IsRecordedClosed(object.GetRef());
    if (link->expand && !closedByAuthor) SetExpanded(item, true);
    // Must be matched by the pop at the end; a return in between would leave the object on the
    // path and hide it from later branches.
    BuildPath().push_back(object);
    if (link->field == -1) {
        for (TesObjTreeLink* group : link->children) {
            if (!group->showItem) {
                Build(group, object, item);
                continue;
            }
            TreeItem* made = AddItem(item, item->children.size(), group, object, Utf8Caption(group->caption),
                                     group->ImageFor(object));
            Build(group, object, made);
        }
    } else if (TesObjTreeLink* next = link->child) {
        TObjectVector found;
        if (link->isList) {
            object.GetLinkObjects(link->field, 1, found);
        } else if (TTesObjRef single = object.GetLink(link->field); !single.IsEmpty()) {
            found.push_back(single);
        }
        for (const TTesObjRef& each : found) {
            // If A leads to B and B back to A, the second A is left out. An object may still
            // appear in several branches, because only those above it are on the path.
            if (each.IsEmpty() || IsOnBuildPath(each)) continue;
            if (!next->showItem) {
                Build(next, each, item);
                continue;
            }
            const std::string text = next->caption.empty() ? std::string(each.GetName().c_str())
                                                           : Utf8Caption(next->caption);
            TreeItem* made = AddItem(item, item->children.size(), next, each, text, next->ImageFor(each));
            Build(next, each, made);
        }
    }
    BuildPath().pop_back();
}

// Searches depth first, starting with from itself, and returns the first hit in row order. An
// object's own row is therefore found before the group rows below it. Objects can have several
// rows, so a caller that needs them all has to repeat the search as RemoveObjectItem does.
TreeItem* TesObjTreeCtrl::FindItem(TreeItem* from, const TTesObjRef& object) const {
    if (from == nullptr) return nullptr;
    if (TesObjTreeItemData* data = DataOf(from); data != nullptr && data->object == object) return from;
    for (TreeItem* child : from->children)
        if (TreeItem* found = FindItem(child, object)) return found;
    return nullptr;
}

// Returning true means that the owner's row was found and the search is over, not that a row was
// added: InsertBelow also returns true when the model has no place for the object.
bool TesObjTreeCtrl::InsertObjectItem(TreeItem* item, const TTesObjRef& owner, const TTesObjRef& added) {
    TesObjTreeItemData* data = DataOf(item);
    if (data != nullptr && data->object == owner) return InsertBelow(item, owner, added);
    for (TreeItem* child : item->children)
        if (InsertObjectItem(child, owner, added)) return true;
    return false;
}

bool TesObjTreeCtrl::InsertBelow(TreeItem* item, const TTesObjRef&, const TTesObjRef& added) {
    TesObjTreeLink* link = DataOf(item)->link;
    if (link == nullptr) return true;
    TesObjTreeLink* next = link->child;
    // The owner's link has no single child when it groups. The new object then belongs under the
    // direct child row whose link has the object's parent field.
    if (next == nullptr) {
        TreeItem* group = nullptr;
        for (TreeItem* child : item->children) {
            TesObjTreeItemData* data = DataOf(child);
            if (data != nullptr && data->link != nullptr && data->link->field == added.GetParentField()) {
                group = child;
                break;
            }
        }
        if (group == nullptr) return true;
        item = group;
        link = DataOf(group)->link;
        next = link->child;
    }
    if (next == nullptr) return true;
    // Steps over links that make no row, as Build does, so that link and next end up as the pair
    // that describes the new row.
    while (!next->showItem) {
        link = next;
        next = next->child;
        if (next == nullptr) return true;
    }
    if (link->table != added.GetRef().tableIndex || (link->field != -1 && link->field != added.GetParentField()))
        return true;
    // The row goes before the first sibling with a greater sort index, and after equal ones. Among
    // siblings 1, 3 and 5, a new 3 lands at position 2 and a new 9 at the end.
    size_t position = item->children.size();
    for (size_t i = 0; i < item->children.size(); ++i) {
        TesObjTreeItemData* data = DataOf(item->children[i]);
        if (data != nullptr && data->object.GetSortIndex() > added.GetSortIndex()) {
            position = i;
            break;
        }
    }
    // Has to be read before AddItem, after which the list is not empty. An item that gets its
    // first child is opened to show it.
    const bool first = item->children.empty();
    TreeItem* made = AddItem(item, position, next, added, added.GetName().c_str(), next->ImageFor(added));
    if (first) SetExpanded(item, true);
    // The build starts in the middle of the tree, so the path is filled from the rows above;
    // without it a link back to one of them would not be cut. The order does not matter, as the
    // path is just searched for membership.
    BuildPath().clear();
    for (TreeItem* above = item; above != nullptr; above = above->parent)
        if (TesObjTreeItemData* data = DataOf(above)) BuildPath().push_back(data->object);
    Build(next, added, made);
    BuildPath().clear();
    SetNeedsLayout();
    return true;
}

// Every item of the object goes, and is freed with its records: no
// selection, hover or key may reach an item whose object is gone.
void TesObjTreeCtrl::RemoveObjectItem(const TTesObjRef& object) {
    // The root is kept even if it shows the object: the loop ends there, and emptying the tree is
    // left to SetObject.
    for (TreeItem* item = FindItem(GetRoot(), object); item != nullptr && item != GetRoot();
         item = FindItem(GetRoot(), object)) {
        std::vector<TreeItem*> doomed{item};
        // The list grows while it is walked, hence the index: push_back may move its storage. The
        // inner loop runs over the item's own children, which stay as they are.
        for (size_t i = 0; i < doomed.size(); ++i)
            for (TreeItem* child : doomed[i]->children)
                doomed.push_back(child);
        for (TreeItem* gone : doomed) {
            records.erase(gone);
            highlights.erase(gone);
        }
        DestroyItem(item);
    }
    SetNeedsLayout();
}

void TesObjTreeCtrl::RetitleObjectItem(const TTesObjRef& object) {
    if (TreeItem* item = FindItem(GetRoot(), object)) {
        SetItemText(item, object.GetName().c_str());
        SetNeedsLayout();
    }
}

// Moves the row by count places among its siblings, down when positive, and ignores a move past
// either end. It changes the display, not the stored order.
void TesObjTreeCtrl::MoveObjectItem(const TTesObjRef& object, int32_t count) {
    TreeItem* item = FindItem(GetRoot(), object);
    if (item == nullptr || item->parent == nullptr) return;
    std::vector<TreeItem*>& siblings = item->parent->children;
    const auto from = int64_t(std::find(siblings.begin(), siblings.end(), item) - siblings.begin());
    const int64_t to = from + count;
    if (to < 0 || to >= int64_t(siblings.size())) return;
    // The target index still holds after the erase. Moving A by 2 in A, B, C leaves B, C, and
    // inserting at 2 gives B, C, A.
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, item);
    SetNeedsLayout();
}

// Opens rows but closes none, so it can run over defaults already applied. It also goes below
// closed rows, which then show the right folding when they are opened.
void TesObjTreeCtrl::OpenRecorded(TreeItem* item) {
    for (TreeItem* child : item->children) {
        TesObjTreeItemData* data = DataOf(child);
        if (IsObjectRow(data) && !child->children.empty() && IsRecordedOpen(data->object.GetRef()))
            SetExpanded(child, true);
        OpenRecorded(child);
    }
}

// --- selection and search ---

void TesObjTreeCtrl::OnSelectionChanged() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr || data->link == nullptr) return;
    const TesObjTreeLink& link = *data->link;
    if (objectTree != nullptr) {
        TesObjTreeItemData* parent = DataOf(data->parentItem);
        // The parent counts too because OnAdd falls back to it when the selected row cannot take
        // children.
        objectTree->EnableAddTool(link.canAdd || (parent != nullptr && parent->link != nullptr && parent->link->canAdd));
        objectTree->EnableEditTools(link.canDelete);
        objectTree->EnableRenameTool(link.canRename);
    }
    // Copied because a listener that rebuilds the tree during the first Select would free the
    // record before the second one reads it.
    const TTesObjRef object = data->object;
    // At most one of the two selections gets the object and the other is cleared; a selectTarget
    // other than 0 or 1 clears both.
    primarySelection.Select(link.selectTarget == 0 ? object : TTesObjRef());
    secondarySelection.Select(link.selectTarget == 1 ? object : TTesObjRef());
}

TTesObjRef TesObjTreeCtrl::GetSelectedObject() const {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr || data->object.IsEmpty() || data->object.GetRef().tableIndex == -1) return TTesObjRef();
    return data->object;
}

// The horizontal position is ignored, so the whole row counts. object and rect are written only
// when the result is true.
bool TesObjTreeCtrl::ObjectAtPoint(float, float rootY, TTesObjRef& object, UiRect& rect) {
    UiRect row;
    TesObjTreeItemData* data = DataOf(TreeRowAtPoint(*this, rootY, row));
    if (data == nullptr || data->object.IsEmpty() || data->object.GetRef().tableIndex == -1) return false;
    object = data->object;
    rect = row;
    return true;
}

void TesObjTreeCtrl::SelectObject(const TTesObjRef& object) {
    if (GetRoot() == nullptr) return;
    // Starts below the root, so the root itself is not selected even if it shows the object. An
    // object without a row leaves the selection as it was.
    for (TreeItem* top : GetRoot()->children) {
        TreeItem* found = FindItem(top, object);
        if (found == nullptr) continue;
        Select(found);
        for (TreeItem* above = found->parent; above != nullptr && above != GetRoot(); above = above->parent)
            SetExpanded(above, true);
        // Comes after the rows above are open, since the item has no visible place to scroll to
        // before that.
        EnsureVisible();
        return;
    }
}

void TesObjTreeCtrl::ClearMarks(TreeItem* item) {
    for (TreeItem* child : item->children) {
        SetShown(child, true);
        SetExpanded(child, false);
        ClearMarks(child);
    }
}

// Hides every row and shows again those that match or have a match below them. With a hit on a
// grandchild, the rows above it are shown and opened, while children of a matching row that do not
// match stay hidden.
bool TesObjTreeCtrl::MarkMatches(TreeItem* item) {
    bool anyMatched = false;
    for (TreeItem* child : item->children) {
        SetShown(child, false);
        highlights.erase(child);
        TesObjTreeItemData* data = DataOf(child);
        bool matched = false;
        // Rows with a caption cannot match themselves, as their text is not the object's name;
        // they appear when something below them does.
        if (data != nullptr && data->link != nullptr && data->link->caption.empty()) {
            std::vector<TreeHighlight> spans = TreeMatches(data->object.GetName().c_str(), filter);
            matched = !spans.empty();
            if (matched) highlights[child] = std::move(spans);
        }
        // Evaluated for every child, also one that matches itself, because the rows below need
        // their own marks and spans refreshed.
        const bool below = MarkMatches(child);
        if (matched || below) {
            SetShown(child, true);
            if (!child->children.empty()) SetExpanded(child, true);
        }
        anyMatched = anyMatched || matched || below;
    }
    return anyMatched;
}

// Returns whether any row matched, and false for an empty text, which ends the search.
bool TesObjTreeCtrl::SetFilter(const std::string& text) {
    if (GetRoot() == nullptr) return false;
    if (text.empty()) {
        filter.clear();
        highlights.clear();
        // ClearMarks shows and folds all rows below the root, so the recorded, root and
        // first-child openings have to follow it.
        ClearMarks(GetRoot());
        OpenRecorded(GetRoot());
        SetExpanded(GetRoot(), true);
        if (!GetRoot()->children.empty()) Expand(GetRoot()->children.front(), false);
        SetNeedsLayout();
        return false;
    }
    filter = text;
    if (scrollPane != nullptr) scrollPane->ScrollTo(0, 0);
    const bool matched = MarkMatches(GetRoot());
    SetNeedsLayout();
    return matched;
}

// --- item commands ---

void TesObjTreeCtrl::ShowAddMenu(Menu* menu) {
    // The tree keeps the last menu until the next call or until it is itself taken apart, and
    // frees the old one here. Passing null just removes the old menu.
    if (addMenu != nullptr) {
        Detach(addMenu);
        delete addMenu;
    }
    addMenu = menu;
    if (menu == nullptr) return;
    AddChild(menu);
    const BaseContainer* base = GetBaseContainer();
    const UiPoint pointer = base != nullptr ? base->GetPointerPosition() : UiPoint{0, 0};
    int32_t left = 0;
    int32_t top = 0;
    LocalToScreen(left, top, false);
    const auto row = float(GetRowHeight());
    // Turns the pointer's position into the tree's own coordinates and goes up one row, so the
    // menu's lower edge is at the pointer. Pointer (300, 200), origin (100, 50) and a row of 20
    // give (200, 130).
    menu->SetRect({pointer.x - float(left), pointer.y - float(top) - row, 1, row});
    // The menu is opened by handing it a left press, as if it had been clicked.
    Event open(kEventLeftDown, this);
    menu->ProcessEvent(&open);
}

void TesObjTreeCtrl::OnAdd() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr || data->link == nullptr) return;
    // A row that cannot take children adds next to itself, by using its parent's record. If the
    // parent cannot add either, nothing happens.
    if (!data->link->canAdd) {
        TesObjTreeItemData* parent = DataOf(data->parentItem);
        if (parent == nullptr || parent->link == nullptr || !parent->link->canAdd) return;
        data = parent;
    }
    const TesObjTreeLink* link = data->link;
    if (addAction) {
        addAction(data->object, link->table, data->link);
        return;
    }
    TEditCommand::CreateObject(link->table, data->object, link->field).Run();
}

void TesObjTreeCtrl::OnDelete() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr) return;
    // The question may be answered after the selection or the tree has changed, so the lambda
    // carries copies and does not touch this or the record.
    const TTesObjRef object = data->object;
    const auto action = deleteAction;
    TesControl::AskDelete(GetBaseContainer(), [object, action] {
        if (action)
            action(object);
        else
            TEditCommand::DeleteObject(object).Run();
    });
}

void TesObjTreeCtrl::OnDuplicate() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr) return;
    TEditCommand::DuplicateObject(data->object, data->object.GetName().ToWx()).Run();
}

void TesObjTreeCtrl::OnCopy() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data != nullptr) TEditCommand::CopyObjects({data->object}).Run();
}

// Climbs from the selection to the nearest row whose link names both a table and a field. Grouping
// links with field -1 are passed over, and null means there is nowhere to paste.
TreeItem* TesObjTreeCtrl::PasteTarget() const {
    for (TreeItem* item = GetSelection(); item != nullptr;) {
        TesObjTreeItemData* data = DataOf(item);
        if (data == nullptr) return nullptr;
        if (data->link != nullptr && data->link->table >= 0 && data->link->field >= 0) return item;
        item = data->parentItem;
    }
    return nullptr;
}

bool TesObjTreeCtrl::RunPaste(TreeItem* target, const TEditCommand& command) {
    TScriptValue* result = nullptr;
    if (target == nullptr || !command.Run(&result)) return false;
    // Goes before the selecting, so that listeners have reacted to the paste by the time
    // SelectObject looks for the first new object.
    DispatchLinkEvents();
    if (result != nullptr && !result->GetObjectList().empty()) SelectObject(result->GetObjectList().front());
    return true;
}

void TesObjTreeCtrl::OnPaste() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr) return;
    if (pasteAction) {
        pasteAction(data->object);
        return;
    }
    TreeItem* target = PasteTarget();
    if (target == nullptr) return;
    TesObjTreeItemData* at = DataOf(target);
    RunPaste(target, TEditCommand::PasteObjects(at->link->table, at->object, at->link->field));
}

bool TesObjTreeCtrl::PasteFromString(const wxString& text) {
    TreeItem* target = PasteTarget();
    if (target == nullptr) return false;
    TesObjTreeItemData* at = DataOf(target);
    return RunPaste(target,
                    TEditCommand::PasteObjectsFromString(at->link->table, text, at->object, at->link->field));
}

void TesObjTreeCtrl::OnMoveUp() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr) return;
    if (orderAction) {
        orderAction(data->object, true);
        return;
    }
    const TTesObjRef parent = data->object.GetParent();
    // The children of a locked bus keep their order. The test applies to the plain command; a
    // model with its own orderAction has returned above.
    if (!parent.IsEmpty() && parent.GetRef().tableIndex == eAudioBusses && parent.GetBool(xn::AudioBusLocked)) return;
    TEditCommand::ChangeOrder(data->object, true).Run();
}

void TesObjTreeCtrl::OnMoveDown() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr) return;
    if (orderAction) {
        orderAction(data->object, false);
        return;
    }
    const TTesObjRef parent = data->object.GetParent();
    if (!parent.IsEmpty() && parent.GetRef().tableIndex == eAudioBusses && parent.GetBool(xn::AudioBusLocked)) return;
    TEditCommand::ChangeOrder(data->object, false).Run();
}

void TesObjTreeCtrl::StartRename() {
    if (DataOf(GetSelection()) != nullptr) EditLabel(GetSelection());
}

void TesObjTreeCtrl::OnRenamed() {
    TesObjTreeItemData* data = DataOf(GetSelection());
    if (data == nullptr) return;
    // By now the item already carries the new label, so the name is read from the selection, which
    // must still be the renamed item.
    const std::string& text = GetSelection()->text;
    const wxString name = wxString::FromUtf8(text.data(), text.size());
    if (renameAction) {
        renameAction(data->object, name);
        return;
    }
    TEditCommand::SetName(data->object, name).Run();
}

// --- events ---

void TesObjTreeCtrl::HandleKey(const Event& event) {
    if (event.key == kKeyF1 + 3) { // F4, also while a label is edited
        OnDuplicate();
        return;
    }
    // While a label is being edited, Delete, Enter and the copy and paste keys belong to the text
    // field.
    if (IsEditing()) return;
    // The sums are F3, and C and V further down, counted on from F1 and A.
    if (event.key == kKeyF1 + 2 || event.key == kKeyEnter)
        OnAdd();
    else if (event.key == kKeyDelete)
        OnDelete();
    else if (event.ctrl && event.key == kKeyA + 2)
        OnCopy();
    else if (event.ctrl && event.key == kKeyA + ('V' - 'A'))
        OnPaste();
    else if (event.alt && event.key == kKeyUp)
        OnMoveUp();
    else if (event.alt && event.key == kKeyDown)
        OnMoveDown();
}

void TesObjTreeCtrl::OnLinkEvent(const TesLinkEvent& event) {
    // An event without a link reports a selection: the selected object becomes the root, and a
    // deselection empties the tree. Both then clear this tree's own two selections, whose rows may
    // be gone.
    if (event.link == nullptr) {
        if (event.kind == ON_SELECTED) {
            if (!(event.object == rootObject)) SetObject(event.object);
        } else if (event.kind == kLinkDeselected) {
            SetObject(TTesObjRef());
        } else {
            return;
        }
        primarySelection.Select(TTesObjRef());
        secondarySelection.Select(TTesObjRef());
        return;
    }
    // Deletion of the root object arrives through the tree's own link and empties the tree; events
    // from other links are ignored here.
    if (event.link == dataLink && event.kind == ON_DELETE) SetObject(TTesObjRef());
}

bool TesObjTreeCtrl::HandleEvent(Event* event) {
    if (event->type == kEventTesLink) OnLinkEvent(*static_cast<TesLinkEvent*>(event));
    // Then the tree view moves the selection and starts renaming as usual.
    if (event->type == kEventKeyDown) HandleKey(*event);
    // The base class also sees events already handled above, and its answer alone is returned.
    return TreeView::HandleEvent(event);
}
