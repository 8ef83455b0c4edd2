/*
 * Shows a filter's objects as check rows and turns the ticks into the value of the bound link
 * field. SetObjFilter copies the filter and sets up candidateLink to watch the target table and,
 * with a start object, startLink to watch a field of that object; HandleEvent answers their
 * notices by refilling, refreshing or dropping the rows. Every refill ends in UpdateFromData,
 * which sets the ticks from the field, while a toggle goes the other way through ApplyToData. A
 * row number is also the index into candidates, so the check list and that vector have to change
 * together.
 */
#include "window/TesLinksCtrl.h"
#include "datalayer/EditCommand.h"

#include "data/store/TTessarline.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/ScrollPane.h"

#include <algorithm>

namespace {

constexpr float kLinksMinWidth = 200.0f;

// Takes the pointer by reference and nulls it, so a second call for the same member does nothing.
void DeleteLink(TDataLink*& link) {
    if (link != nullptr) TDataLink::Delete(link);
    link = nullptr;
}

} // namespace

TesLinksCtrl::TesLinksCtrl() : TesPanelCtrlBase("teslinkctrl") {
    SetMinSize(kLinksMinWidth, kUnsetSize);
    auto* sizer = new AlignSizer(1);
    SetSizer(sizer);
    checkList = new CheckListBox;
    checkList->SetMinSize(kLinksMinWidth, kUnsetSize);
    auto* pane = new ScrollPane(checkList);
    AddToSizer(pane, 1);
    checkList->checkToggledHandlers.push_back([this](int32_t) { ApplyToData(); });
}

// Both links have this control as their handler, so they must not outlive it.
TesLinksCtrl::~TesLinksCtrl() {
    filter.reset();
    DeleteLink(candidateLink);
    DeleteLink(startLink);
}

void TesLinksCtrl::DropFilter() {
    filter.reset();
    checkList->Clear();
    candidates.clear();
    DeleteLink(candidateLink);
    DeleteLink(startLink);
}

// Any step of a chain may be passed, as the copy starts at Root(). The old filter is freed before
// the new one is read, so newFilter must not be the pointer GetFilter returned. An empty filter is
// accepted, with no rows and no watchers.
bool TesLinksCtrl::SetObjFilter(const TTesObjFilter* newFilter, int32_t mode, const TTesObjRef& start) {
    DropFilter();
    if (newFilter == nullptr) return false;
    const TTesObjFilter* first = newFilter->Root();
    if (first->isEmpty) return true;
    const int32_t depth = first->Depth();
    if (start.IsEmpty() ? depth < 1 : depth < 2) return false;
    filter = std::make_unique<TTesObjFilter>(*first);
    sortMode = mode;
    startObject = start;
    candidateLink = new TDataLink;
    candidateLink->SetTable(filter->TargetTable(), new TTesObjFilter(*filter));
    candidateLink->newGameHandler = candidateLink->renameHandler = this;
    // Left open by the design, decided: additions and deletions refill too.
    candidateLink->deleteHandler = candidateLink->addHandler = this;
    candidateLink->SetWatching(true);
    if (!start.IsEmpty()) {
        const TTesObjFilter* last = filter->Last();
        // In a two-step chain last->Prev() is the first step, so startLink watches that step's
        // linkField on the start object.
        const TTesObjFilter* before = last->Prev() != nullptr ? last->Prev() : last;
        startLink = new TDataLink;
        startLink->SetObject(start, before->linkField);
        startLink->moveHandler = startLink->fieldChangeHandler = startLink->deleteHandler = this;
        startLink->removeHandler = startLink->addHandler = this;
        startLink->SetWatching(true);
    }
    Refill();
    return true;
}

void TesLinksCtrl::Refill() {
    RefillWithout(TObjectId());
}

void TesLinksCtrl::RefillWithout(const TObjectId& gone) {
    checkList->Clear();
    candidates.clear();
    if (filter && !filter->isEmpty) {
        TObjectVector objects;
        // Mode 1 alone passes order 1; mode 2 is sorted by objectId below, and other modes keep
        // the order the filter gives.
        const int32_t order = sortMode == 1 ? 1 : 0;
        if (startObject.IsEmpty())
            filter->CollectObjects(objects, order, false);
        else
            filter->ResolveTarget(objects, startObject, order);
        if (sortMode == 1)
            std::stable_sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
                return CompareObjectsBySortIndex(a.Get(), b.Get());
            });
        if (sortMode == 2)
            std::stable_sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
                return a.GetRef().objectId < b.GetRef().objectId;
            });
        for (const TTesObjRef& object : objects) {
            // A skipped object gets neither a row nor a candidate, which keeps the two in step. An
            // empty gone, as Refill passes, excludes nothing.
            if (object.IsEmpty() || (!gone.IsEmpty() && object.GetRef() == gone)) continue;
            checkList->AddCheckItem(object.GetName().c_str());
            candidates.push_back(object.GetRef());
        }
    }
    UpdateFromData();
}

bool TesLinksCtrl::IsCandidate(const TObjectId& id) const {
    return std::find(candidates.begin(), candidates.end(), id) != candidates.end();
}

bool TesLinksCtrl::UpdateFromData() {
    return RefreshFrame([this] {
        TObjectVector held;
        link->object.GetLinkObjects(link->field, 0, held);
        for (size_t row = 0; row < candidates.size(); ++row) {
            const bool ticked = std::any_of(held.begin(), held.end(), [&](const TTesObjRef& object) {
                return !object.IsEmpty() && object.GetRef() == candidates[row];
            });
            checkList->SetChecked(int64_t(row), ticked);
        }
    });
}

// Example: the field holds X, B, A, where X is no candidate, and of the rows A, B, C the first and
// last are ticked. The list written is X, A, C: the ticked ones follow in row order, whatever
// order the field had them in.
bool TesLinksCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) {
        std::vector<TCommandValue> table;
        const auto add = [&table](const TObjectId& id) { table.push_back(TCommandValue::LinkId(id)); };
        TObjectVector held;
        bound.object.GetLinkObjects(bound.field, 0, held);
        for (const TTesObjRef& object : held)
            if (!object.IsEmpty() && !IsCandidate(object.GetRef())) add(object.GetRef());
        for (size_t row = 0; row < candidates.size(); ++row)
            if (checkList->IsChecked(int64_t(row))) add(candidates[row]);
        TEditCommand::SetValue(bound.object, bound.field, TCommandValue::List(table)).Run();
    });
}

bool TesLinksCtrl::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    if (event->type != kEventTesLink) return Container::HandleEvent(event);
    auto* notice = static_cast<TesLinkEvent*>(event);
    // Tested first, because these notices concern the rows and not the field's value; kinds
    // without a branch here are consumed too.
    if (notice->link == candidateLink && candidateLink != nullptr) {
        if (notice->kind == ON_DELETE)
            RefillWithout(notice->object.GetRef());
        else if (notice->kind == ON_NEWGAME || notice->kind == ON_RENAME || notice->kind == ON_ADD)
            Refill();
        return true;
    }
    // What HandleLinkEvent leaves over falls into the switch, together with the notices of
    // startLink.
    if (notice->link == link && HandleLinkEvent(event)) return true;
    switch (notice->kind) {
    case ON_CHANGE:
        UpdateFromData();
        break;
    case ON_CHANGEFIELD:
        if (notice->field == link->field) UpdateFromData();
        break;
    case ON_DELETE:
        DropFilter();
        break;
    case ON_ADD:
    case ON_REMOVE:
        Refill();
        break;
    default:
        break;
    }
    return true;
}

void TesLinksCtrl::Draw() {
    Tick();
    TesPanelCtrlBase::Draw();
}
