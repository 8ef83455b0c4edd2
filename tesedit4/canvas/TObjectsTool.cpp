#include "canvas/TObjectsTool.h"

#include <algorithm>
#include <utility>

#include "canvas/TGraphicsTool.h"
#include "canvas/ToolFactory.h"
#include "canvas/ToolSelection.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "platform/Log.h"
#include "window/SelectionContext.h"

namespace {

constexpr const wchar_t* kRecordsWithoutTool = L"ObjectTool should not be NULL if prepared data exists!";

} // namespace

TObjectsTool::TObjectsTool(IPaintBox* paintBox)
    : TTool(paintBox), listLink(new TDataLink()), objectLink(new TDataLink()) {
    for (TDataLink* link : {listLink, objectLink}) {
        link->SetHandler(this);
        link->SetWatching(true);
    }
}

TObjectsTool::~TObjectsTool() {
    activeIndex = -1;
    objects.clear();
    FreeRecords();
    FreeKept(kept);
    if (subTool != nullptr) {
        subTool->Close();
        delete subTool;
    }
    TDataLink::Delete(listLink);
    TDataLink::Delete(objectLink);
}

void TObjectsTool::FreeRecords() {
    if (subTool == nullptr && !records.empty() && GetLogLevel() >= 0) Log(0, kRecordsWithoutTool);
    // Last first: the sub-tool's own list then shrinks from its end.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        if (subTool != nullptr) subTool->FreeObjectData(*record);
    records.clear();
}

void TObjectsTool::FreeKept(TKeptList& list) {
    if (subTool != nullptr)
        for (auto record = list.records.rbegin(); record != list.records.rend(); ++record)
            subTool->FreeObjectData(*record);
    list = TKeptList();
}

// Only when nothing is on its way to the records: a notice delivered after
// they were put aside would never reach them.
void TObjectsTool::SetAsideRecords() {
    if (subTool == nullptr || records.empty() || shownObject.IsEmpty() || NotificationsOnTheirWay()) return;
    std::vector<TToolObjectData*> order;
    if (!subTool->SetAsideObjectData(order)) return;
    kept.object = shownObject;
    kept.fieldId = shownFieldId;
    kept.secondFieldId = secondFieldId;
    kept.objects = std::move(objects);
    kept.records = std::move(records);
    kept.order = std::move(order);
    kept.notices = PostedNotificationCount();
    objects.clear();
    records.clear();
}

bool TObjectsTool::TakeBack(TKeptList& list) {
    if (subTool == nullptr || list.records.empty()) return false;
    if (!(list.object == object) || list.fieldId != fieldId || list.secondFieldId != secondFieldId ||
        list.notices != PostedNotificationCount())
        return false;
    objects = std::move(list.objects);
    records = std::move(list.records);
    subTool->TakeBackObjectData(list.order);
    list = TKeptList();
    return true;
}

void TObjectsTool::BuildRecords() {
    FreeRecords();
    if (subTool == nullptr) return;
    records.reserve(objects.size());
    for (const TTesObjRef& listed : objects)
        records.push_back(subTool->CreateObjectData(listed, secondFieldId));
}

void TObjectsTool::RebuildRecord(int32_t index) {
    if (subTool == nullptr || index < 0 || index >= static_cast<int32_t>(records.size())) return;
    subTool->FreeObjectData(records[index]);
    records[index] = subTool->CreateObjectData(objects[index], secondFieldId);
}

void TObjectsTool::MakeSubTool() {
    if (toolNameText.IsEmpty() || subTool != nullptr) return;
    subTool = CreateTool(toolNameText, paintBox);
    if (subTool == nullptr) return;
    subTool->ownerTool = this;
    subTool->name = toolNameText;
    if (toolEditor != nullptr)
        if (auto* graphics = dynamic_cast<TGraphicsTool*>(subTool)) graphics->SetToolEditor(toolEditor);
    ApplyToolParameters(*subTool, toolNameText, parameterTexts);
}

void TObjectsTool::Refresh() {
    activeIndex = -1;
    // Another list than the one shown: the shown one is kept for a switch
    // back, in place of the one kept before, which may be the list wanted now.
    TKeptList previous = std::move(kept);
    kept = TKeptList();
    if (!(object == shownObject) || fieldId != shownFieldId) SetAsideRecords();
    objects.clear();
    FreeRecords();
    shownObject = TTesObjRef();
    shownFieldId = -1;
    listLink->ClearObject();
    objectLink->ClearObject();
    if (subTool != nullptr) {
        subTool->active = false;
        subTool->stateChanged = true;
    }
    if (object.IsEmpty() || fieldId < 1) {
        FreeKept(previous);
        FreeKept(kept);
        if (subTool != nullptr) {
            subTool->Close();
            delete subTool;
            subTool = nullptr;
        }
        return;
    }
    MakeSubTool();
    if (!TakeBack(previous)) {
        FreeKept(previous);
        object.GetLinkedObjects(fieldId, objects);
        BuildRecords();
    }
    shownObject = object;
    shownFieldId = fieldId;
    listLink->SetObject(object, fieldId);
    objectLink->SetTable(object.GetFieldLinkTable(fieldId), nullptr);
    if (subTool != nullptr && subTool->HasObjectsReloaded()) subTool->OnObjectsReloaded();
}

void TObjectsTool::Close() {
    if (subTool != nullptr) subTool->Close();
}

// Drawn from the last object to the first, so the first listed one is on top.
void TObjectsTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (subTool == nullptr) return;
    for (int32_t i = static_cast<int32_t>(objects.size()) - 1; i >= 0; --i) {
        if (i == activeIndex)
            subTool->Draw(box);
        else if (i < static_cast<int32_t>(records.size()))
            subTool->DrawObject(box, records[i]);
    }
    if (subTool->HasDrawOverlay()) subTool->DrawOverlay(box);
}

void TObjectsTool::SetParameter(const wxString& parameterName, const wxString& value) {
    // Records built under the old value would come back unlike new ones.
    FreeKept(kept);
    if (subTool != nullptr) subTool->SetParameter(parameterName, value);
}

TTool* TObjectsTool::FindTool(const wxString& toolName) {
    if (subTool != nullptr && subTool->name == toolName) return subTool;
    return nullptr;
}

bool TObjectsTool::AcceptsObject(const TTesObjRef& candidate) {
    if (subTool != nullptr && !object.IsEmpty() && candidate.GetParent() == object) return true;
    return TTool::AcceptsObject(candidate);
}

int32_t TObjectsTool::IndexOf(const TTesObjRef& listed) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == listed) return static_cast<int32_t>(i);
    return -1;
}

void TObjectsTool::StartEditing(int32_t index) {
    activeIndex = index;
    subTool->active = true;
    subTool->stateChanged = true;
    subTool->Configure(0, secondFieldId, wxString(), {});
    subTool->SetObject(objects[index], -1);
}

void TObjectsTool::SetObject(const TTesObjRef& newObject, int32_t index) {
    if (subTool != nullptr && !object.IsEmpty() && newObject.GetParent() == object) {
        const int32_t found = IndexOf(newObject);
        if (found < 0 || found == activeIndex) return;
        StartEditing(found);
        return;
    }
    TTool::SetObject(newObject, index);
}

void TObjectsTool::SelectInToolBox(const TTesObjRef& target, bool select) {
    SelectionContext* selection = ToolBoxSelection(paintBox);
    if (selection == nullptr) return;
    if (select)
        selection->Select(target);
    else
        selection->Deselect(target);
}

void TObjectsTool::OnObjectDeselected(const TTesObjRef& deselected) {
    if (subTool == nullptr || activeIndex < 0 || !(objects[activeIndex] == deselected)) return;
    subTool->Reset();
    if (subTool->NeedsDataRefresh()) RebuildRecord(activeIndex);
    activeIndex = -1;
}

bool TObjectsTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    if (subTool == nullptr || activeIndex < 0) return false;
    return subTool->UpdateCursor(point, target);
}

void TObjectsTool::UpdateObject(const TTesObjRef& listed, const TTesObjRef& changed, int32_t changedField,
                                int32_t index, int32_t kind) {
    if (subTool == nullptr || !subTool->HasUpdateObjectData()) return;
    const int32_t found = IndexOf(listed);
    if (found < 0 || found >= static_cast<int32_t>(records.size())) return;
    subTool->UpdateObjectData(records[found], changed, changedField, index, kind);
}

void TObjectsTool::EndInteraction() {
    if (subTool->NeedsDataRefresh()) RebuildRecord(activeIndex);
    if (activeIndex >= 0 && activeIndex < static_cast<int32_t>(objects.size()))
        SelectInToolBox(objects[activeIndex], false);
    activeIndex = -1;
}

// Runs on every pointer move: the sub-tool tests every record in one call.
int32_t TObjectsTool::HitObject(const TCanvasPoint& point) const {
    return subTool->HitObjectData(records.data(), std::min(objects.size(), records.size()), point);
}

bool TObjectsTool::HandlePointer(Event& event) {
    if (activeIndex >= 0) {
        if (!subTool->HandleEvent(&event)) return false;
        if (subTool->active) return true;
        EndInteraction();
    }
    if (subTool == nullptr) return true;
    const TCanvasPoint point{static_cast<float>(event.x), static_cast<float>(event.y)};
    const int32_t hit = HitObject(point);
    if (hit < 0 || !subTool->StartsInteraction(event)) return subTool->HandleEvent(&event);
    StartEditing(hit);
    SelectInToolBox(objects[hit], true);
    subTool->HandleEvent(&event);
    if (!subTool->active) {
        if (GetLogLevel() >= 0)
            Log(0, L"Tool '%s' returns incorrect results from MouseHit()", subTool->name.wc_str());
        activeIndex = -1;
    }
    return true;
}

bool TObjectsTool::HandleEvent(Event* event) {
    if (event == nullptr) return true;
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type == kEventKeyDown || event->type == kEventKeyUp)
        return subTool != nullptr && subTool->active ? subTool->HandleEvent(event) : true;
    if (event->type != kEventTesLink) return true;
    const auto& change = static_cast<const TesLinkEvent&>(*event);
    if (change.link == listLink)
        HandleListChange(change);
    else
        HandleObjectChange(change);
    return true;
}

void TObjectsTool::InsertSorted(const TTesObjRef& added) {
    size_t at = 0;
    while (at < objects.size() && objects[at].GetSortIndex() <= added.GetSortIndex())
        ++at;
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), added);
    if (subTool != nullptr)
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(at),
                       subTool->CreateObjectData(added, secondFieldId));
    if (activeIndex >= static_cast<int32_t>(at)) ++activeIndex;
}

void TObjectsTool::RemoveListed(const TObjectId& id) {
    int32_t found = -1;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].GetRef() == id) {
            found = static_cast<int32_t>(i);
            break;
        }
    if (found < 0) return;
    objects.Erase(static_cast<size_t>(found));
    if (found < static_cast<int32_t>(records.size())) {
        if (subTool != nullptr)
            subTool->FreeObjectData(records[found]);
        else if (GetLogLevel() >= 0)
            Log(0, kRecordsWithoutTool);
        records.erase(records.begin() + found);
    }
    if (activeIndex > found) {
        --activeIndex;
    } else if (activeIndex == found) {
        activeIndex = -1;
        subTool->Reset();
    }
}

void TObjectsTool::SwapListed(int32_t a, int32_t b) {
    std::swap(objects[a], objects[b]);
    if (subTool != nullptr && b < static_cast<int32_t>(records.size())) std::swap(records[a], records[b]);
    if (activeIndex == a)
        activeIndex = b;
    else if (activeIndex == b)
        activeIndex = a;
}

void TObjectsTool::HandleListChange(const TesLinkEvent& event) {
    const int32_t count = static_cast<int32_t>(objects.size());
    switch (event.kind) {
    case ON_ADD: {
        const TTesObjRef added = GetLinkEventObject(event);
        if (!added.IsEmpty() && IndexOf(added) < 0) InsertSorted(added);
        break;
    }
    case ON_REMOVE:
        RemoveListed(event.secondId);
        break;
    case ON_MOVED_UP: {
        const int32_t at = IndexOf(event.second);
        if (at > 0) SwapListed(at, at - 1);
        break;
    }
    case ON_MOVED_DOWN: {
        const int32_t at = IndexOf(event.second);
        if (at >= 0 && at < count - 1) SwapListed(at, at + 1);
        break;
    }
    default:
        break;
    }
}

void TObjectsTool::HandleObjectChange(const TesLinkEvent& event) {
    const TTesObjRef changed = GetLinkEventObject(event);
    const int32_t at = IndexOf(changed);
    if (at < 0 || subTool == nullptr) return;
    if (event.kind == ON_CHANGE || (event.kind == ON_CHANGEFIELD && event.field == secondFieldId)) {
        if (at != activeIndex) RebuildRecord(at);
    } else if (event.kind == ON_CHANGEFIELD) {
        if (subTool->HasFieldChanged()) subTool->OnFieldChanged(changed, event.field);
    } else if (event.kind == ON_RENAME) {
        if (subTool->HasObjectRenamed()) subTool->OnObjectRenamed(changed);
    }
}
