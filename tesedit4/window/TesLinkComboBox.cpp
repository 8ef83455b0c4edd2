#include "window/TesLinkComboBox.h"

#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "lua/ObjectReferences.h"
#include "window/ObjectComboItems.h"

#include <algorithm>
#include <climits>
#include <utility>

TesLinkComboBox::TesLinkComboBox() {
    Attach(this);
    selectionHandlers.push_back([this](int32_t) { OnChanged(); });
}

TesLinkComboBox::~TesLinkComboBox() {
    Unbind();
}

void TesLinkComboBox::Unbind() {
    ClearObjectItems(*this);
    for (Target& target : targets) {
        if (target.membershipLink != nullptr) TDataLink::Delete(target.membershipLink);
        if (target.tableLink != nullptr) TDataLink::Delete(target.tableLink);
    }
    targets.clear();
}

namespace {

const TTessarlineObject* OwnerOf(const TTesObjRef& object) {
    return object.Get() != nullptr ? object.Get()->GetParent() : nullptr;
}

// An object two targets list (an item that lies in a scene) is one choice,
// where the rule's order first puts it: its later places are emptied. One
// sorted array of places, not a hash node per candidate.
void EmptyRepeatedPlaces(std::vector<TObjectVector>& lists) {
    std::vector<TTesObjRef*> places;
    for (TObjectVector& list : lists)
        for (TTesObjRef& object : list)
            if (!object.IsEmpty()) places.push_back(&object);
    std::vector<std::pair<const TTessarlineObject*, size_t>> order(places.size());
    for (size_t i = 0; i < places.size(); ++i)
        order[i] = {places[i]->Get(), i};
    std::sort(order.begin(), order.end());
    for (size_t i = 1; i < order.size(); ++i)
        if (order[i].first == order[i - 1].first) places[order[i].second]->Reset();
}

} // namespace

std::string TesLinkComboBox::ItemText(const TTesObjRef& object) const {
    std::string text = object.GetName().c_str();
    const TTessarlineObject* owner = OwnerOf(object);
    // The game, which holds the items, has no name to tell.
    if (ownersNamed && owner != nullptr && owner->GetName().HasText())
        text += " (" + std::string(owner->GetName().c_str()) + ")";
    return text;
}

void TesLinkComboBox::FillList() {
    TTessarline* data = GetTessarline();
    if (showEmpty) AppendObjectItem(*this, tr(emptyText), TTesObjRef());
    if (showAny && data != nullptr) AppendObjectItem(*this, tr("AnyLink"), data->GetAnyObject());
    firstCandidate = GetCount();
    candidatesInSortOrder = false;
    ownersNamed = false;
    if (targets.empty()) return;
    std::vector<TObjectVector> lists(targets.size());
    size_t total = 0;
    const TTessarlineObject* firstOwner = nullptr;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target& target = targets[i];
        if (target.start.IsEmpty())
            target.filter->CollectObjects(lists[i], sortedFlag, false);
        else
            target.filter->ResolveTarget(lists[i], target.start, sortedFlag);
        // What is no choice leaves before the repeats are looked for: another
        // target may still list it.
        for (TTesObjRef& object : lists[i])
            if ((excludeStart && object == target.start) || (excludeSelf && object == selfObject))
                object.Reset();
        // Candidates of several owners (every scene's objects) are told
        // apart by their owner's name: "Gate (Garden)".
        for (const TTesObjRef& object : lists[i]) {
            if (ownersNamed || object.IsEmpty()) continue;
            if (firstOwner == nullptr) firstOwner = OwnerOf(object);
            ownersNamed = OwnerOf(object) != firstOwner;
        }
        total += lists[i].size();
    }
    if (lists.size() > 1) EmptyRepeatedPlaces(lists);
    Reserve(GetCount() + int32_t(total));
    for (TObjectVector& list : lists)
        for (TTesObjRef& object : list)
            if (!object.IsEmpty()) AppendObjectItem(*this, ItemText(object), std::move(object));
    const TTesObjFilter* only = targets.front().filter.get();
    candidatesInSortOrder = targets.size() == 1 && targets.front().start.IsEmpty() && sortedFlag != 0 &&
                            only->Root() == only->Last();
}

void TesLinkComboBox::AddTarget(const TTesObjFilter& newFilter, const TTesObjRef& start) {
    Target target;
    target.filter = std::make_unique<TTesObjFilter>(*newFilter.Root());
    target.start = start;
    const TTesObjFilter* last = target.filter->Last();
    const int32_t table = target.filter->TargetTable();
    // Targets over one table share the links of the first: each notice
    // comes once.
    bool tableWatched = false, membersWatched = false;
    for (const Target& earlier : targets) {
        if (earlier.filter->TargetTable() != table) continue;
        tableWatched = true;
        membersWatched = membersWatched || (start.IsEmpty() && earlier.start.IsEmpty());
    }
    if (!membersWatched) {
        target.membershipLink = new TDataLink;
        if (start.IsEmpty()) {
            target.membershipLink->SetTable(table, nullptr);
        } else {
            const TTesObjFilter* before = last->Prev() != nullptr ? last->Prev() : last;
            target.membershipLink->SetObject(start, before->linkField);
        }
        target.membershipLink->addHandler = target.membershipLink->removeHandler = this;
        target.membershipLink->SetWatching(true);
    }
    if (!tableWatched) {
        target.tableLink = new TDataLink;
        target.tableLink->SetTable(table, nullptr);
        target.tableLink->renameHandler = this;
        // A deleted object leaves its list with no remove notice of its own:
        // its item must not stay to be chosen.
        target.tableLink->deleteHandler = this;
        target.tableLink->SetWatching(true);
    }
    targets.push_back(std::move(target));
    // The conditions' fields arrive as field notices through the change slot
    // of the link that watches the table.
    if (last->conditions.empty()) return;
    for (const Target& each : targets)
        if (each.tableLink != nullptr && each.filter->TargetTable() == table)
            each.tableLink->changeHandler = this;
}

void TesLinkComboBox::SetObjFilter(const TTesObjFilter* newFilter, int32_t sorted, const TTesObjRef& start) {
    Unbind();
    sortedFlag = sorted;
    if (newFilter != nullptr) AddTarget(*newFilter, start);
    FillList();
}

void TesLinkComboBox::SetObjFilters(const std::vector<TTesObjFilter>& filters, int32_t sorted,
                                    const TTesObjRef& object) {
    Unbind();
    sortedFlag = sorted;
    for (const TTesObjFilter& each : filters)
        if (!each.isEmpty) AddTarget(each, each.relative ? object : TTesObjRef());
    FillList();
}

void TesLinkComboBox::SetObject(const TTesObjRef& object, int32_t newFieldId) {
    // The field this call binds: looking up the one from before would find
    // no rule for a control bound in one call.
    const int32_t field = newFieldId != -1 ? newFieldId : fieldId;
    selfObject = excludeSelf ? object : TTesObjRef();
    const ValidLink* rule = object.IsEmpty() ? nullptr : GetValidLinkRule(object, field);
    if (rule != nullptr)
        SetObjFilters(rule->targetFilters, 1, object);
    else
        SetObjFilter(nullptr, 1, TTesObjRef());
    TesControl::SetObject(object, newFieldId);
}

void TesLinkComboBox::SetEnabled(bool on) {
    enabledWanted = on;
    enabled = on && (alwaysEnabled || !IsUnbound());
}

void TesLinkComboBox::Draw() {
    SetEnabled(enabledWanted);
    ComboBox::Draw();
}

bool TesLinkComboBox::ApplyToData() {
    if (HoldsAlready(ComboBoxGetSelectedObject(*this))) return true;
    return WriteFrame([this](const TDataLink& bound) {
        const TTesObjRef value = ComboBoxGetSelectedObject(*this);
        if (bound.object.GetFieldType(bound.field) == kTypeString)
            bound.SetStringValue(value.IdText());
        else
            bound.SetLinkValue(value);
    });
}

TTesObjRef TesLinkComboBox::CurrentTarget() const {
    if (IsUnbound()) return TTesObjRef();
    const TTesObjRef& object = link->object;
    if (object.GetFieldType(link->field) != kTypeString) return object.GetLink(link->field);
    TTesObjRef target;
    const wxString text = object.GetStringWx(link->field);
    if (!ParseObjectReference(text, target, false)) return TTesObjRef();
    return target;
}

// Choosing what the field names already is no edit and writes no step; a
// reference text of another form is written anew.
bool TesLinkComboBox::HoldsAlready(const TTesObjRef& value) const {
    if (IsUnbound()) return false;
    const TTesObjRef current = CurrentTarget();
    // The any-object reads as empty too.
    const bool same = value.IsAnyObject() || current.IsAnyObject()
                          ? value.IsAnyObject() && current.IsAnyObject()
                          : (value.IsEmpty() ? current.IsEmpty() : value == current);
    if (!same || link->object.GetFieldType(link->field) != kTypeString) return same;
    const wxString text = link->object.GetStringWx(link->field);
    return text.IsEmpty() || text == value.IdText();
}

void TesLinkComboBox::SelectTarget() {
    SetSelection(ComboBoxFindObject(*this, CurrentTarget()));
}

bool TesLinkComboBox::UpdateFromData() {
    return RefreshFrame([this] { SelectTarget(); });
}

void TesLinkComboBox::Rebuild() {
    ClearObjectItems(*this);
    FillList();
    updating = true;
    SelectTarget();
    updating = false;
}

// A field notice from the table link of the targets over its table.
bool TesLinkComboBox::LastStepTests(const TDataLink* tableLink, int32_t field) const {
    int32_t table = -2;
    for (const Target& target : targets)
        if (target.tableLink != nullptr && target.tableLink == tableLink)
            table = target.filter->TargetTable();
    for (const Target& target : targets) {
        if (target.filter->TargetTable() != table) continue;
        for (const TObjFilterCondition& condition : target.filter->Last()->conditions)
            if (condition.kind == TObjFilterCondition::kField && condition.fieldId == field) return true;
    }
    return false;
}

int32_t TesLinkComboBox::FindCandidateItem(const TTesObjRef& object) const {
    if (object.IsEmpty()) return -1;
    if (candidatesInSortOrder) {
        // A dozen objects read instead of one item after another; an item
        // that is not where the order puts it is looked for the long way.
        const int32_t key = object.Get()->GetSortIndex();
        const auto sortIndexAt = [this](int32_t i) {
            const auto* item = static_cast<const TTessarlineObject*>(GetClientData(i));
            return item != nullptr ? item->GetSortIndex() : INT32_MIN;
        };
        int32_t low = firstCandidate;
        int32_t high = GetCount();
        while (low < high) {
            const int32_t mid = low + (high - low) / 2;
            if (sortIndexAt(mid) < key)
                low = mid + 1;
            else
                high = mid;
        }
        for (int32_t i = low; i < GetCount() && sortIndexAt(i) == key; ++i)
            if (GetClientData(i) == object.Get()) return i;
    }
    return FindObjectItem(*this, object);
}

bool TesLinkComboBox::HandleEvent(Event* event) {
    if (event->type != kEventTesLink) return ComboBox::HandleEvent(event);
    auto* notice = static_cast<TesLinkEvent*>(event);
    if (notice->link == link) return HandleLinkEvent(event);
    const TTesObjRef subject = NoticeSubject(*notice);
    const int32_t item = FindCandidateItem(subject);
    switch (notice->kind) {
    case ON_RENAME:
        if (item < 0) break;
        SetString(item, ItemText(subject));
        if (CurrentTarget() == subject) SetSelection(item);
        break;
    case ON_REMOVE:
    case ON_DELETE:
        if (item < 0) break;
        if (CurrentTarget() == subject) SetSelection(0);
        DeleteObjectItem(*this, item);
        break;
    case ON_ADD:
        Rebuild();
        break;
    case ON_CHANGEFIELD:
        if (LastStepTests(notice->link, notice->field)) Rebuild();
        break;
    default:
        break;
    }
    return true;
}
