/*
 * A list box that is its own data provider and shows the objects of a filter, either below a
 * parent or from a whole table. SetSource and SetTableSource unbind, copy the filter, connect the
 * links and call Refresh, which fills items and the arrays that run parallel to it. Link notices
 * then insert a single row where its place is certain, or rebuild the list while keeping the
 * selection by object id. Selection runs both ways between the rows and the selection context, and
 * the quiet flag keeps a change made by the code from being sent back or from starting scripts.
 */
#include "objectlists/TesObjListCtrl.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "lua/LuaRunners.h"
#include "objectlists/TesObjectList.h"
#include "ui/toolkit/ScrollPane.h"

#include <algorithm>

namespace {

// Counts the whole chain from its root, whichever step is passed in.
int32_t StepCount(const TTesObjFilter& filter) {
    int32_t steps = 0;
    for (const TTesObjFilter* step = filter.Root(); step != nullptr; step = step->Next())
        ++steps;
    return steps;
}

} // namespace

bool TesObjListCtrl::IsUsable(const TTesObjFilter* candidate) {
    return candidate != nullptr && !candidate->isEmpty;
}

TesObjListCtrl::TesObjListCtrl() : ListBox(nullptr) {
    // The base is built without a provider and gets this object now, when its provider part
    // exists.
    SetDataProvider(this);
    dragEnabled = true;
    editable = true;
    filtered = true;
    tableLink = new TDataLink();
    parentLink = new TDataLink();
}

TesObjListCtrl::~TesObjListCtrl() {
    *alive = false;
    delete subFilter;
    delete filter;
    TDataLink::Delete(tableLink);
    TDataLink::Delete(parentLink);
    // The provider is this object itself, so the list box must let go of it before the parts are
    // destroyed.
    SetDataProvider(nullptr);
}

void TesObjListCtrl::TellPanel(bool canAdd, bool hasSelection) {
    if (panel != nullptr) panel->UpdateTools(canAdd, hasSelection);
}

void TesObjListCtrl::RunScript(const std::wstring& script) {
    if (!script.empty()) RunLuaString(wxString(script.c_str()).ToUtf8().c_str());
}

// Rows, labels and folder flags share row numbers and so are emptied together. currentIndex goes
// with them, as it would otherwise point at whatever row is filled in next.
void TesObjListCtrl::ReleaseItems() {
    items.clear();
    rowLabels.clear();
    dashRows.clear();
    currentIndex = -1;
    ClearItemState(-1);
}

// The first steps of every binding: an emptied, deselected, unbound list.
void TesObjListCtrl::Unbind() {
    TellPanel(false, false);
    ClearSelection();
    if (scrollPane != nullptr) scrollPane->ScrollTo(0, 0);
    // Has to come before ReleaseItems, which clears both the index and the rows it reads. Deleting
    // the filter next means that a caller may not pass this list's own filter as the new source.
    selection.Deselect(GetObjectAt(currentIndex));
    delete filter;
    filter = nullptr;
    tableLink->Unregister();
    parentLink->Unregister();
    ReleaseItems();
}

void TesObjListCtrl::BindTableLink() {
    // The link receives its own copy, so it does not depend on how long filter lives.
    tableLink->SetTable(filter->TargetTable(), new TTesObjFilter(*filter));
    tableLink->SetWatching(true);
    tableLink->newGameHandler = this;
    tableLink->renameHandler = this;
}

// Whatever the result, the old binding is gone. A null source or one of fewer than two steps gives
// false; an empty filter gives true and an empty list.
bool TesObjListCtrl::SetSource(const TTesObjFilter* source, int32_t sort, const TTesObjRef& parent) {
    Unbind();
    if (source == nullptr) return false;
    if (source->isEmpty) return true;
    if (StepCount(*source) < 2) return false;
    // The copy starts at the root, so a source that points at a later step still brings the whole
    // chain.
    filter = new TTesObjFilter(*source->Root());
    sortMode = sort;
    parentObject = parent;
    parentField = filter->linkField;
    BindTableLink();
    // Without a parent there is nothing to walk from: the list stays empty until a parent is
    // chosen.
    if (!parent.IsEmpty()) {
        const TTesObjFilter* beforeLast = filter->Last()->Prev();
        // The parent's link to watch is that of the step before the last, which leads to the
        // listed objects; in a two-step filter that is the root.
        parentLink->SetObject(parent, beforeLast != nullptr ? beforeLast->linkField : parentField);
        parentLink->SetWatching(true);
        parentLink->fieldChangeHandler = this;
        parentLink->deleteHandler = this;
        parentLink->addHandler = this;
        parentLink->removeHandler = this;
        parentLink->moveHandler = this;
        // Zero leaves no object out.
        Refresh(true, 0);
    }
    TellPanel(!parent.IsEmpty(), false);
    return true;
}

bool TesObjListCtrl::SetTableSource(const TTesObjFilter* source, int32_t sort) {
    TellPanel(false, false);
    ClearSelection();
    if (scrollPane != nullptr) scrollPane->ScrollTo(0, 0);
    selection.Deselect(TTesObjRef());
    delete filter;
    filter = nullptr;
    tableLink->Unregister();
    parentLink->Unregister();
    ReleaseItems();
    if (source == nullptr) return false;
    if (source->isEmpty) return true;
    filter = new TTesObjFilter(*source->Root());
    sortMode = sort;
    parentField = filter->linkField;
    // An empty parent is what makes Refresh collect from the table instead of resolving from an
    // object.
    parentObject = TTesObjRef();
    BindTableLink();
    tableLink->deleteHandler = this;
    tableLink->addHandler = this;
    Refresh(true, 0);
    TellPanel(true, false);
    return true;
}

bool TesObjListCtrl::SetParentObject(const TTesObjRef& parent) {
    // Choosing the same parent again keeps rows, scroll position and selection.
    if (parent == parentObject) return false;
    // SetSource deletes the present filter before it reads its source, so it has to be given a
    // copy.
    std::unique_ptr<TTesObjFilter> copy(filter != nullptr ? new TTesObjFilter(*filter) : nullptr);
    SetSource(copy.get(), sortMode, parent);
    return true;
}

// Takes effect at the next Refresh. The old sub-filter is deleted first, so the source must not
// point into it; a null or empty source removes the sub-filter.
void TesObjListCtrl::SetSubFilter(const TTesObjFilter* source) {
    delete subFilter;
    subFilter = IsUsable(source) ? new TTesObjFilter(*source->Root()) : nullptr;
}

// Collects the objects, drops those not wanted, sorts, then builds folder flags and labels in row
// order. The order matters: flags and labels are matched to items by position, so no row may move
// after they are built.
void TesObjListCtrl::Refresh(bool applyLabels, int32_t excludedId) {
    ClearSelection();
    ReleaseItems();
    if (Bound()) {
        TObjectVector found;
        if (parentObject.IsEmpty())
            filter->CollectObjects(found, sortMode, true);
        else
            filter->ResolveTarget(found, parentObject, sortMode);
        for (TTesObjRef& object : found) {
            if (object.IsEmpty()) continue;
            // Leaves out an object whose removal is being reported, whether or not the walk still
            // finds it.
            if (excludedId != 0 && object.GetRef().objectId == excludedId) continue;
            // Names that start with "-" are folder rows and pass the sub-filter unasked, so the
            // folders stay when their contents are narrowed.
            if (subFilter != nullptr && object.GetName().c_str()[0] != '-' && !subFilter->Matches(object)) continue;
            items.push_back(object);
        }
    }
    const auto bySortIndex = [](const TTesObjRef& a, const TTesObjRef& b) { return a.GetSortIndex() < b.GetSortIndex(); };
    // With a path depth the walk's order is kept. Otherwise rows are sorted by sort index only if
    // they are out of order, and the stable sort leaves equal keys as they were found.
    if (pathDepth == 0 && sortMode == 1 && !std::is_sorted(items.begin(), items.end(), bySortIndex))
        std::stable_sort(items.begin(), items.end(),
                         [](const TTesObjRef& a, const TTesObjRef& b) { return a.GetSortIndex() < b.GetSortIndex(); });
    if (pathDepth == 0 && sortMode == 2)
        std::stable_sort(items.begin(), items.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
            return a.GetRef().objectId < b.GetRef().objectId;
        });
    for (const TTesObjRef& object : items)
        dashRows.push_back(object.GetName().c_str()[0] == '-' ? 1 : 0);
    // Labels are what a row says, never written into the data: rebuilding a
    // list must not change or mark the project.
    const bool labelled = labelFunction != nullptr && (applyLabels || !rowLabels.empty());
    // With neither labels nor paths rowLabels stays empty; otherwise it gets one text for each
    // row.
    if (labelled || pathDepth > 0) {
        for (const TTesObjRef& object : items) {
            std::string text = labelled ? labelFunction(object).ToUtf8() : std::string(object.GetName().c_str());
            TTesObjRef ancestor = object.GetParent();
            // The game object above the tables has no name to show.
            for (int32_t level = 0; level < pathDepth && !ancestor.IsEmpty() && ancestor.GetRef().tableIndex >= 0;
                 ++level) {
                // Each turn puts the next ancestor in front. With depth 2, an object C in B in A
                // becomes "B: C" and then "A: B: C". Running out of ancestors ends the path early.
                text = std::string(ancestor.GetName().c_str()) + ": " + text;
                ancestor = ancestor.GetParent();
            }
            rowLabels.push_back(std::move(text));
        }
    }
    // Comes last, because search and collapsing work on the finished rows.
    ApplySearch();
    RebuildCollapsedRows();
}

// Where a rebuild would put the object, or -1 when only a rebuild can
// tell: the order is found by the sort key only when the rows are sorted by
// it and no row shares the new object's key (ties keep the walk's order).
int64_t TesObjListCtrl::InsertionRow(const TTesObjRef& object) const {
    if (pathDepth != 0 || (sortMode != 1 && sortMode != 2)) return -1;
    const auto key = [this](const TTesObjRef& o) {
        return sortMode == 1 ? int64_t(o.GetSortIndex()) : int64_t(o.GetRef().objectId);
    };
    const int64_t wanted = key(object);
    // The binary search relies on the order Refresh made. With keys 1, 3 and 5, a new key 4 gives
    // row 2 and 9 gives row 3, the end, while 3 gives -1 because it is taken.
    const auto at = std::lower_bound(items.begin(), items.end(), wanted,
                                     [&key](const TTesObjRef& o, int64_t k) { return key(o) < k; });
    if (at != items.end() && key(*at) == wanted) return -1;
    return int64_t(at - items.begin());
}

// One added object gets its row without rebuilding the list; the result
// is what the rebuild gives. False, with nothing changed, where the rows
// depend on more than the object itself: search matches, folders, texts,
// a sub-filter, labels never applied.
bool TesObjListCtrl::InsertRow(const TTesObjRef& object) {
    if (!Bound() || object.IsEmpty() || !searchText.empty() || subFilter != nullptr) return false;
    if (object.GetRef().tableIndex == eTexts || object.GetName().c_str()[0] == '-') return false;
    // Where labels are in use there must be one for each row, or the insertion below would put the
    // new label beside the wrong object.
    if (labelFunction != nullptr && rowLabels.size() != items.size()) return false;
    // A listed object shares its own key: InsertionRow leaves it to the
    // rebuild, so no walk over the rows looks for it first.
    const int64_t row = InsertionRow(object);
    if (row < 0) return false;
    // Read before the insertion, while the row numbers still match their objects.
    const std::vector<int64_t> selected = SelectedRows();
    const auto offset = ptrdiff_t(row);
    // The parallel arrays all grow at the same place. The folder flag is 0 because names with a
    // dash were turned away above.
    items.insert(items.begin() + offset, object);
    dashRows.insert(dashRows.begin() + offset, 0);
    if (labelFunction != nullptr) rowLabels.insert(rowLabels.begin() + offset, labelFunction(object).ToUtf8());
    // Collapsed rows are kept as row numbers, so those from the new row on move along: an
    // insertion at 2 turns 1, 2 and 5 into 1, 3 and 6.
    for (int64_t& collapsed : collapsedRows)
        if (collapsed >= row) ++collapsed;
    ClearItemState(-1);
    ApplySearch();
    // The selected rows keep their objects: those from the new row on move
    // down one, without a search for each object's row.
    quiet = true;
    ClearSelection();
    int64_t last = -1;
    for (int64_t selectedRow : selected) {
        // With the new row at 2, a selected row 1 stays and a selected row 2 becomes 3.
        last = selectedRow >= row ? selectedRow + 1 : selectedRow;
        SelectItem(last, false);
    }
    // Ends as -1 if nothing was selected.
    currentIndex = last;
    quiet = false;
    SetNeedsLayout();
    return true;
}

TTesObjRef TesObjListCtrl::GetObjectAt(int64_t row) const {
    if (row < 0 || size_t(row) >= items.size()) return TTesObjRef();
    return items[size_t(row)];
}

// object and rect are written only when the point hits a listed object, so the caller's values
// survive a miss.
bool TesObjListCtrl::ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) {
    UiRect row;
    const TTesObjRef shown = GetObjectAt(ListRowAtPoint(*this, rootX, rootY, row));
    if (shown.IsEmpty()) return false;
    object = shown;
    rect = row;
    return true;
}

// Gives the first row with this id; the table is not compared.
int64_t TesObjListCtrl::IndexOfObjectId(int32_t objectId) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].GetRef().objectId == objectId) return int64_t(i);
    return -1;
}

// Builds a text that tells lists of different content apart: a fixed start, the class name of the
// target table and, for the Objects table, whether the filter asks for items. An unbound list, or
// one without a project, gets the fixed start alone.
std::string TesObjListCtrl::GetContentKey() const {
    std::string key = "/TesObjListCtrl/";
    if (!Bound() || GetTessarline() == nullptr) return key;
    const int32_t table = filter->TargetTable();
    key += "_" + GetTessarline()->GetClassNameE(table, false);
    if (table != eObjects) return key;
    // Hides the member of the same name inside this function.
    bool items = false;
    for (const TObjFilterCondition& condition : filter->Last()->conditions)
        if (condition.fieldId == xn::ObjectIsItem && condition.valueType == 0)
            items = condition.op == TObjFilterCondition::kEqual ? condition.boolValue : !condition.boolValue;
    return key + (items ? "(VObjectIsItem=true)" : "(VObjectIsItem=false)");
}

// --- selection ---

std::vector<int64_t> TesObjListCtrl::SelectedRows() const {
    // The list box may still hold selections past the end of items; they are dropped, so callers
    // can index items directly.
    std::vector<int64_t> rows;
    for (int64_t row : GetSelections())
        if (row >= 0 && size_t(row) < items.size()) rows.push_back(row);
    return rows;
}

// A selection of two or more rows is not passed on, and currentIndex stays at the last single row.
// The quiet flag holds back the selection context and the scripts, but the handlers and the panel
// are still told.
void TesObjListCtrl::OnSelectionChanged(const std::vector<uint64_t>& rows) {
    if (rows.size() >= 2) return;
    if (rows.size() == 1) {
        const auto row = int64_t(rows.front());
        currentIndex = row;
        const TTesObjRef object = GetObjectAt(row);
        if (!quiet) {
            if (!object.IsEmpty()) selection.Select(object);
            RunScript(onSelectScript);
        }
        for (const auto& handler : onItemSelected)
            handler(row);
        // These handlers receive an object, so they are not called for a row outside items.
        if (size_t(row) < items.size())
            for (const auto& handler : onObjectSelected)
                handler(object);
        TellPanel(!parentObject.IsEmpty(), true);
        return;
    }
    for (const auto& handler : onSelectionCleared)
        handler(0);
    // currentIndex still names the row that was selected before; it is reset at the end for this
    // reason.
    const TTesObjRef object = GetObjectAt(currentIndex);
    if (!quiet && !object.IsEmpty()) {
        TTesObjRef current;
        // The script runs only if the object is still the context's current one, so the question
        // has to come before Deselect.
        if (selection.GetCurrent(current) && current == object) RunScript(onDeselectScript);
        selection.Deselect(object);
    }
    currentIndex = -1;
    TellPanel(!parentObject.IsEmpty(), false);
}

bool TesObjListCtrl::SelectObject(const TTesObjRef& object) {
    if (object.IsEmpty()) return false;
    const int64_t row = IndexOfObjectId(object.GetRef().objectId);
    if (row < 0) return false;
    // While quiet is set, OnSelectionChanged neither selects in the context nor runs the script,
    // so both happen once, below.
    quiet = true;
    ClearSelection();
    SelectItem(row, true);
    selection.Select(object);
    quiet = false;
    TellPanel(true, true);
    RunScript(onSelectScript);
    return true;
}

void TesObjListCtrl::DeselectObject(const TTesObjRef& object) {
    if (object.IsEmpty() || IndexOfObjectId(object.GetRef().objectId) < 0) return;
    quiet = true;
    ClearSelection();
    selection.Deselect(object);
    quiet = false;
    TellPanel(true, false);
    TTesObjRef current;
    // The script runs only when the context has no current object left, not when another one has
    // taken over.
    if (!selection.GetCurrent(current)) RunScript(onDeselectScript);
}

// 0 selects nothing, 1 the first row and any other number the last; an empty list is treated like
// 0.
void TesObjListCtrl::SelectFirstOrLast(int32_t which) {
    ClearSelection();
    if (which == 0 || items.empty()) {
        selection.Select(TTesObjRef());
        return;
    }
    const int64_t row = which == 1 ? 0 : int64_t(items.size()) - 1;
    SelectItem(row, false);
    currentIndex = row;
    selection.Select(items[size_t(row)]);
    RunScript(onSelectScript);
}

bool TesObjListCtrl::GetSelectedObject(TTesObjRef& out) const {
    // On false out is left as it was.
    if (currentIndex < 0 || size_t(currentIndex) >= items.size()) return false;
    out = items[size_t(currentIndex)];
    return true;
}

std::vector<TTesObjRef> TesObjListCtrl::GetSelectedObjects() const {
    std::vector<TTesObjRef> objects;
    for (int64_t row : SelectedRows())
        objects.push_back(items[size_t(row)]);
    return objects;
}

// Ids are kept rather than row numbers, since a rebuild can move, add or drop rows.
void TesObjListCtrl::RememberSelection() {
    rememberedIds.clear();
    for (int64_t row : SelectedRows())
        rememberedIds.push_back(items[size_t(row)].GetRef().objectId);
}

void TesObjListCtrl::RestoreSelection() {
    // The same objects are selected again, which is no new choice: quiet keeps it from the scripts
    // and the context.
    quiet = true;
    ClearSelection();
    int64_t last = -1;
    for (int32_t id : rememberedIds) {
        last = IndexOfObjectId(id);
        // An object that is no longer listed is passed over.
        if (last >= 0) SelectItem(last, false);
    }
    currentIndex = last;
    rememberedIds.clear();
    quiet = false;
}

void TesObjListCtrl::RebuildKeepingSelection(bool applyLabels, int32_t excludedId) {
    // Must come first: Refresh clears the selection and the rows from which the ids are read.
    RememberSelection();
    Refresh(applyLabels, excludedId);
    RestoreSelection();
    SetNeedsLayout();
}

// An accepted object gets its row in place; only when that fails is the
// whole list rebuilt.
void TesObjListCtrl::RefreshIfAccepted(const TTesObjRef& object) {
    // An object the filter rejects cannot be a row of this list, so nothing is rebuilt for it.
    if (filter != nullptr && !filter->Matches(object)) return;
    if (!InsertRow(object)) RebuildKeepingSelection(true, 0);
}

// An undo may take away the row being renamed (a new row's creation
// undone): its edit ends unwritten, or leaving it would give its name to
// the row that takes its place.
void TesObjListCtrl::DropEditOf(int32_t objectId) {
    if (!IsEditing()) return;
    const std::vector<int64_t> rows = SelectedRows();
    // The first selected row is taken as the one being edited. If none is left, the edit ends too,
    // as its object cannot be told.
    const TTesObjRef edited = rows.empty() ? TTesObjRef() : GetObjectAt(rows.front());
    if (edited.IsEmpty() || edited.GetRef().objectId == objectId) StopEditing();
}

void TesObjListCtrl::RefreshExcluding(int32_t objectId) {
    RebuildKeepingSelection(true, objectId);
}

void TesObjListCtrl::RefreshWithoutLabels() {
    RebuildKeepingSelection(false, 0);
}

// A rename may move a row in or out of the folder rows ("-" names).
void TesObjListCtrl::RedrawIfListed(int32_t objectId) {
    const int64_t row = IndexOfObjectId(objectId);
    if (row < 0) return;
    dashRows[size_t(row)] = items[size_t(row)].GetName().c_str()[0] == '-' ? 1 : 0;
    lastPreparedIndex = -2;
    ClearItemState(-1);
    SetNeedsLayout();
}

// --- events ---

bool TesObjListCtrl::HandleEvent(Event* event) {
    // Link notices are used up here. A released key goes to the list box only if HandleKeyRelease
    // did not take it.
    if (event->type == kEventTesLink) {
        OnLinkEvent(*static_cast<TesLinkEvent*>(event));
        return true;
    }
    if (event->type == kEventKeyUp && HandleKeyRelease(*event)) return true;
    return ListBox::HandleEvent(event);
}

// The object is either a possible parent, which decides what the list shows, or a possible row,
// which is selected or deselected. The filter's step test tells them apart; an unbound list treats
// all objects as rows.
void TesObjListCtrl::OnSelectionEvent(const TesLinkEvent& event) {
    const bool parentKind = Bound() && filter->TestStep(event.object);
    if (event.kind == ON_SELECTED) {
        if (!parentKind) {
            SelectObject(event.object);
            return;
        }
        // The copy outlives the filter that SetSource deletes while it unbinds.
        std::unique_ptr<TTesObjFilter> copy(new TTesObjFilter(*filter));
        SetSource(copy.get(), 1, event.object);
        // SetSource built the rows of a parent already; without labels to
        // leave out, a second build would only find them again.
        if (!event.object.IsEmpty() && Bound() && labelFunction == nullptr) {
            SetNeedsLayout();
            return;
        }
        RefreshWithoutLabels();
        return;
    }
    if (!parentKind) {
        DeselectObject(event.object);
        return;
    }
    // The parent was deselected: the rows go, but the filter stays bound, so the next parent
    // selected can fill the list again.
    ReleaseItems();
    TTesObjRef current;
    selection.GetCurrent(current);
    selection.Deselect(current);
    SetNeedsLayout();
}

void TesObjListCtrl::OnLinkEvent(const TesLinkEvent& event) {
    // A notice without a link comes from a selection, not from watched data, and just the two
    // selection kinds count.
    if (event.link == nullptr) {
        if (event.kind == ON_SELECTED || event.kind == kLinkDeselected) OnSelectionEvent(event);
        return;
    }
    const TTesObjRef object = GetLinkEventObject(event);
    if (event.link == tableLink) {
        if (event.kind == ON_NEWGAME && Bound()) {
            std::unique_ptr<TTesObjFilter> copy(new TTesObjFilter(*filter));
            // A filter whose table is -1 starts at the game object, so it is bound to the one of
            // the new project; others list their table again. Both read a copy, since binding
            // deletes the present filter.
            if (filter->table == -1)
                SetSource(copy.get(), 1, GetTessarline() ? GetTessarline()->GetGameObject() : TTesObjRef());
            else
                SetTableSource(copy.get(), 1);
        } else if (event.kind == ON_RENAME && !object.IsEmpty()) {
            RedrawIfListed(object.GetRef().objectId);
        }
        return;
    }
    if (event.link != parentLink) return;
    switch (event.kind) {
    case ON_DELETE:
        // The parent is gone, so an open edit ends before its row does. The rows are released
        // before ClearSelection, which then finds no current object to deselect or run a script
        // for.
        StopEditing();
        ReleaseItems();
        ClearSelection();
        TellPanel(false, false);
        SetNeedsLayout();
        break;
    case ON_ADD:
        RefreshIfAccepted(object);
        break;
    case ON_REMOVE:
        // Comes before the rebuild, while the edited row can still be found. The removed object's
        // id is in secondId.
        DropEditOf(event.secondId.objectId);
        RefreshExcluding(event.secondId.objectId);
        break;
    case ON_MOVED:
    case ON_MOVED_UP:
    case ON_MOVED_DOWN:
        RefreshWithoutLabels();
        break;
    default:
        break;
    }
}
