/*
 * Fills a combo box with a filter's objects and then keeps it current item by item. SetObjFilter
 * stores the settings, sets up the watching links and calls FillList; later notices reach
 * HandleEvent, which patches the list through Insert, Remove and Move. The items themselves carry
 * the objects, so they are matched with ObjectOfItem and FindObjectItemById instead of a second
 * list. The handler added in the constructor passes a choice on to the selection context; Insert
 * and Remove call selection.Select themselves where they pick another item.
 */
#include "window/TesObjComboBox.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "window/ObjectComboItems.h"

TesObjComboBox::TesObjComboBox() {
    selectionHandlers.push_back([this](int32_t index) {
        // A negative index, no selection, leaves the published choice as it was.
        if (index >= 0) selection.Select(ObjectOfItem(*this, index));
    });
}

TesObjComboBox::~TesObjComboBox() {
    filter.reset();
    ClearObjectItems(*this);
    DropLinks();
}

void TesObjComboBox::DropLinks() {
    if (startLink != nullptr) TDataLink::Delete(startLink);
    if (tableLink != nullptr) TDataLink::Delete(tableLink);
    startLink = tableLink = nullptr;
}

// With typePrefix an object Tom in a table shown as Characters reads "Characters: Tom". An object
// without a root has no table to look up and gets its bare name.
std::string TesObjComboBox::ItemText(const TTesObjRef& object) const {
    const std::string name = object.GetName().c_str();
    TTessarline* data = object.GetRoot();
    if (!typePrefix || data == nullptr) return name;
    return tr(data->GetTableNameWx(object.GetRef().tableIndex).ToUtf8()) + ": " + name;
}

// Both chains are compared from their roots, so any step of the same chain matches. Without a
// stored or a new filter the answer is false, and SetObjFilter rebuilds.
bool TesObjComboBox::IsEquivalent(const TTesObjFilter* other, const TTesObjRef& start) const {
    if (!filter || other == nullptr || !(start == startObject)) return false;
    return TTesObjFilter::SamePath(*filter->Root(), *other->Root());
}

void TesObjComboBox::SetObjFilter(const TTesObjFilter* newFilter, int32_t mode, const TTesObjRef& start,
                                  bool withEmpty, bool withAny, bool withPrefix, const std::string& placeholderText) {
    if (IsEquivalent(newFilter, start)) return;
    filter.reset();
    ClearObjectItems(*this);
    DropLinks();
    if (newFilter != nullptr) filter = std::make_unique<TTesObjFilter>(*newFilter->Root());
    sortMode = mode;
    startObject = start;
    showEmpty = withEmpty;
    showAny = withAny;
    typePrefix = withPrefix;
    placeholder = placeholderText;
    if (filter) {
        tableLink = new TDataLink;
        tableLink->SetTable(filter->TargetTable(), new TTesObjFilter(*filter));
        tableLink->renameHandler = this;
        // Without a start object the members come and go with the table, so this link reports
        // them. With one, a new object in the table need not belong to the list, and startLink
        // reports additions and removals instead; renames come from here in both cases.
        if (start.IsEmpty()) tableLink->deleteHandler = tableLink->addHandler = this;
        tableLink->SetWatching(true);
        if (!start.IsEmpty()) {
            const TTesObjFilter* last = filter->Last();
            const TTesObjFilter* before = last->Prev() != nullptr ? last->Prev() : last;
            startLink = new TDataLink;
            startLink->SetObject(start, before->linkField);
            startLink->moveHandler = startLink->fieldChangeHandler = startLink->deleteHandler = this;
            startLink->removeHandler = startLink->addHandler = this;
            startLink->SetWatching(true);
        }
    }
    FillList();
}

void TesObjComboBox::FillList() {
    ClearObjectItems(*this);
    if (!filter) return;
    TObjectVector candidates;
    if (startObject.IsEmpty())
        filter->CollectObjects(candidates, 1, false);
    else
        filter->ResolveTarget(candidates, startObject, 1);
    TTessarline* data = GetTessarline();
    if (showEmpty) AppendObjectItem(*this, tr("EmptyLink"), TTesObjRef());
    if (showAny && data != nullptr) AppendObjectItem(*this, tr("AnyLink"), data->GetAnyObject());
    bool found = false;
    for (const TTesObjRef& object : candidates) {
        if (object.IsEmpty()) continue;
        found = true;
        AppendObjectItem(*this, ItemText(object), object);
    }
    if (found || placeholder.empty()) return;
    AppendObjectItem(*this, tr(placeholder), TTesObjRef());
    Select(0);
}

void TesObjComboBox::Insert(const TTesObjRef& object) {
    if (object.IsEmpty()) return;
    const bool placeholderShown = GetCount() == 1 && !placeholder.empty() && ObjectOfItem(*this, 0).IsEmpty();
    if (placeholderShown) DeleteObjectItem(*this, 0);
    int32_t at = GetCount();
    // Mode 1 orders by sort index, mode 2 by objectId, and other modes append. With sort indices
    // 10 and 30 listed, 20 goes in at the position of 30; an equal key goes after the one present.
    // Items without an object are passed over, so a leading empty entry stays first.
    for (int32_t i = 0; i < GetCount() && (sortMode == 1 || sortMode == 2); ++i) {
        const TTesObjRef item = ObjectOfItem(*this, i);
        if (item.IsEmpty()) continue;
        const bool after = sortMode == 1 ? item.GetSortIndex() > object.GetSortIndex()
                                         : item.GetRef().objectId > object.GetRef().objectId;
        if (!after) continue;
        at = i;
        break;
    }
    InsertObjectItem(*this, ItemText(object), at, object);
    if (!placeholderShown) return;
    // The object that replaces the placeholder is selected and published at once.
    SetSelection(0);
    selection.Select(ObjectOfItem(*this, 0));
}

void TesObjComboBox::Remove(const TObjectId& id) {
    const int32_t index = FindObjectItemById(*this, id);
    if (index < 0) return;
    const bool wasSelected = index == GetSelection();
    DeleteObjectItem(*this, index);
    if (GetCount() == 0) {
        if (!placeholder.empty()) AppendObjectItem(*this, tr(placeholder), TTesObjRef());
        SetSelection(-1);
        return;
    }
    if (!wasSelected) return;
    // The item that moved up into the gap is selected, or else the new last one: removing index 4
    // of 5 selects 3, removing index 2 keeps 2.
    SetSelection(index < GetCount() ? index : GetCount() - 1);
    selection.Select(ComboBoxGetSelectedRef(*this));
}

void TesObjComboBox::Move(const TObjectId& id, int32_t offset) {
    const int32_t i = FindObjectItemById(*this, id);
    const int32_t j = i + offset;
    // An unknown id gives a negative i and is ignored, as is a step past either end.
    if (i < 0 || j < 0 || j >= GetCount() || j == i) return;
    std::swap(items[size_t(i)], items[size_t(j)]);
    SetSelection(GetSelection());
}

bool TesObjComboBox::HandleEvent(Event* event) {
    if (event->type != kEventTesLink) return ComboBox::HandleEvent(event);
    auto* notice = static_cast<TesLinkEvent*>(event);
    const TTesObjRef subject = NoticeSubject(*notice);
    switch (notice->kind) {
    case ON_RENAME: {
        const int32_t item = FindObjectItemById(*this, notice->object.GetRef());
        if (item < 0) break;
        SetString(item, notice->object.GetName().c_str());
        if (item == GetSelection()) SetSelection(item);
        break;
    }
    case ON_DELETE:
    case ON_REMOVE:
        Remove(subject.GetRef());
        break;
    case ON_ADD:
        Insert(subject);
        break;
    case ON_MOVED:
        Move(subject.GetRef(), notice->steps);
        break;
    case ON_MOVED_UP:
        Move(subject.GetRef(), -1);
        break;
    case ON_MOVED_DOWN:
        Move(subject.GetRef(), 1);
        break;
    case ON_SELECTED:
        startObject = notice->object;
        FillList();
        break;
    default:
        break;
    }
    return true;
}
