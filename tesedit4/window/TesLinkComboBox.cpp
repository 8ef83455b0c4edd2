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

#include <climits>

TesLinkComboBox::TesLinkComboBox() {
    Attach(this);
    selectionHandlers.push_back([this](int32_t) { OnChanged(); });
}

TesLinkComboBox::~TesLinkComboBox() {
    Unbind();
}

void TesLinkComboBox::Unbind() {
    filter.reset();
    ClearObjectItems(*this);
    if (membershipLink != nullptr) TDataLink::Delete(membershipLink);
    if (tableLink != nullptr) TDataLink::Delete(tableLink);
    membershipLink = tableLink = nullptr;
}

void TesLinkComboBox::FillList() {
    TTessarline* data = GetTessarline();
    if (showEmpty) AppendObjectItem(*this, tr(emptyText), TTesObjRef());
    if (showAny && data != nullptr) AppendObjectItem(*this, tr("AnyLink"), data->GetAnyObject());
    firstCandidate = GetCount();
    candidatesInSortOrder = false;
    if (!filter) return;
    TObjectVector candidates;
    if (startObject.IsEmpty())
        filter->CollectObjects(candidates, sortedFlag, false);
    else
        filter->ResolveTarget(candidates, startObject, sortedFlag);
    candidatesInSortOrder = startObject.IsEmpty() && sortedFlag != 0 && filter->Root() == filter->Last();
    Reserve(GetCount() + int32_t(candidates.size()));
    for (TTesObjRef& object : candidates) {
        if (object.IsEmpty() || (excludeStart && object == startObject) || (excludeSelf && object == selfObject))
            continue;
        AppendObjectItem(*this, object.GetName().c_str(), object);
        // Let go while the object is at hand, not in a second pass over the
        // whole list.
        object.Reset();
    }
}

void TesLinkComboBox::SetObjFilter(const TTesObjFilter* newFilter, int32_t sorted, const TTesObjRef& start) {
    Unbind();
    sortedFlag = sorted;
    startObject = start;
    if (newFilter != nullptr) {
        filter = std::make_unique<TTesObjFilter>(*newFilter->Root());
        const TTesObjFilter* last = filter->Last();
        const int32_t target = filter->TargetTable();
        if (start.IsEmpty()) {
            membershipLink = new TDataLink;
            membershipLink->SetTable(target, nullptr);
        } else {
            const TTesObjFilter* before = last->Prev() != nullptr ? last->Prev() : last;
            membershipLink = new TDataLink;
            membershipLink->SetObject(start, before->linkField);
        }
        membershipLink->addHandler = membershipLink->removeHandler = this;
        membershipLink->SetWatching(true);
        tableLink = new TDataLink;
        tableLink->SetTable(target, nullptr);
        tableLink->renameHandler = this;
        // A deleted object leaves its list with no remove notice of its own:
        // its item must not stay to be chosen.
        tableLink->deleteHandler = this;
        // The conditions' fields arrive as field notices through the change slot.
        if (!last->conditions.empty()) tableLink->changeHandler = this;
        tableLink->SetWatching(true);
    }
    FillList();
}

void TesLinkComboBox::SetObject(const TTesObjRef& object, int32_t newFieldId) {
    // The field this call binds: looking up the one from before would find
    // no rule for a control bound in one call.
    const int32_t field = newFieldId != -1 ? newFieldId : fieldId;
    selfObject = excludeSelf ? object : TTesObjRef();
    const ValidLink* rule = object.IsEmpty() ? nullptr : GetValidLinkRule(object, field);
    if (rule != nullptr && !rule->targetFilters.empty()) {
        const TTesObjFilter& first = rule->targetFilters.front();
        SetObjFilter(&first, 1, first.relative ? object : TTesObjRef());
    } else {
        Unbind();
        sortedFlag = 1;
        startObject = TTesObjRef();
        FillList();
    }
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
    return WriteFrame([this](const TDataLink& bound, int32_t mark) {
        const TTesObjRef value = ComboBoxGetSelectedObject(*this);
        if (bound.object.GetFieldType(bound.field) == kTypeString)
            bound.SetStringValue(ObjectIdText(value), mark, L"");
        else
            bound.SetLinkValue(value, mark, L"");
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

bool TesLinkComboBox::LastStepTests(int32_t field) const {
    if (!filter) return false;
    for (const TObjFilterCondition& condition : filter->Last()->conditions)
        if (condition.kind == TObjFilterCondition::kField && condition.fieldId == field) return true;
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
        SetString(item, subject.GetName().c_str());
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
        if (notice->link == tableLink && LastStepTests(notice->field)) Rebuild();
        break;
    default:
        break;
    }
    return true;
}
