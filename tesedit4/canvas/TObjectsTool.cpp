/*
 * Shows a list of linked objects through one sub-tool and keeps two parallel lists for it: the
 * objects, and the records the sub-tool made of them, where the same index means the same object.
 * Refresh loads or takes back both lists, and the link events then keep them in step with the
 * data, moving the active index along. Pointer events go to the object being edited first, and
 * otherwise a hit test over the records picks the next one. Records are made and freed by the
 * sub-tool alone, so they have to go before it does.
 */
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
    // The order matters: both the current and the kept records are freed through the sub-tool, so
    // it is deleted after them.
    SetActiveIndex(-1);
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
    kept.secondFieldId = SecondFieldId();
    kept.objects = std::move(objects);
    kept.records = std::move(records);
    kept.order = std::move(order);
    // TakeBack compares this count with the one at that time, so a single notice posted in
    // between, whatever object it concerns, makes the kept records unusable.
    kept.notices = PostedNotificationCount();
    // A moved-from vector need not be empty. Cleared here, so that the FreeRecords that follows in
    // Refresh cannot free records that now belong to the kept list.
    objects.clear();
    records.clear();
}

bool TObjectsTool::TakeBack(TKeptList& list) {
    if (subTool == nullptr || list.records.empty()) return false;
    // The second field counts too, since the records were created with it. On a mismatch the list
    // stays untouched and the caller still has to free it.
    if (!(list.object == GetObject()) || list.fieldId != FieldId() || list.secondFieldId != SecondFieldId() ||
        list.notices != PostedNotificationCount())
        return false;
    objects = std::move(list.objects);
    records = std::move(list.records);
    subTool->TakeBackObjectData(list.order);
    // Drops the pointers that were just taken over, so a later FreeKept of this list finds nothing
    // to free.
    list = TKeptList();
    return true;
}

// Gives one record per object in list order. Without a sub-tool the records stay empty while the
// objects do not, which is why other methods check an index against the records separately.
void TObjectsTool::BuildRecords() {
    FreeRecords();
    if (subTool == nullptr) return;
    records.reserve(objects.size());
    for (const TTesObjRef& listed : objects)
        records.push_back(subTool->CreateObjectData(listed, SecondFieldId()));
}

void TObjectsTool::RebuildRecord(int32_t index) {
    if (subTool == nullptr || index < 0 || index >= static_cast<int32_t>(records.size())) return;
    subTool->FreeObjectData(records[index]);
    records[index] = subTool->CreateObjectData(objects[index], SecondFieldId());
}

// Makes the sub-tool once; it then survives a switch to another object, and Refresh deletes it
// only when there is no object or field to show. The side panel is handed over before the
// parameters are applied.
void TObjectsTool::MakeSubTool() {
    if (SubToolName().IsEmpty() || subTool != nullptr) return;
    subTool = CreateTool(SubToolName(), PaintBox());
    if (subTool == nullptr) return;
    subTool->SetOwnerTool(this);
    subTool->SetName(SubToolName());
    if (toolEditor != nullptr)
        if (auto* graphics = dynamic_cast<TGraphicsTool*>(subTool)) graphics->SetToolEditor(toolEditor);
    ApplyToolParameters(*subTool, SubToolName(), SubToolParameters());
}

void TObjectsTool::Refresh() {
    SetActiveIndex(-1);
    // Another list than the one shown: the shown one is kept for a switch
    // back, in place of the one kept before, which may be the list wanted now.
    TKeptList previous = std::move(kept);
    kept = TKeptList();
    // Going from list A to B and back: the first Refresh puts A aside, the second moves A to
    // previous, puts B aside and takes A back. A Refresh of the same object and field puts nothing
    // aside and builds the records anew.
    if (!(GetObject() == shownObject) || FieldId() != shownFieldId) SetAsideRecords();
    objects.clear();
    FreeRecords();
    shownObject = TTesObjRef();
    shownFieldId = -1;
    listLink->ClearObject();
    objectLink->ClearObject();
    if (subTool != nullptr) subTool->SetActive(false);
    if (GetObject().IsEmpty() || FieldId() < 1) {
        // Both kept lists need the sub-tool to free their records, so they go before it is
        // deleted.
        FreeKept(previous);
        FreeKept(kept);
        if (subTool != nullptr) {
            subTool->Close();
            delete subTool;
            subTool = nullptr;
        }
        return;
    }
    // Has to come before TakeBack, which refuses without a sub-tool, and before BuildRecords,
    // which would make no records.
    MakeSubTool();
    if (!TakeBack(previous)) {
        FreeKept(previous);
        GetObject().GetLinkedObjects(FieldId(), objects);
        BuildRecords();
    }
    shownObject = GetObject();
    shownFieldId = FieldId();
    // The first link follows the list itself, its additions, removals and order; the second
    // follows the table its objects live in, for changes within them.
    listLink->SetObject(GetObject(), FieldId());
    objectLink->SetTable(GetObject().GetFieldLinkTable(FieldId()), nullptr);
    if (subTool != nullptr) subTool->OnObjectsReloaded();
}

void TObjectsTool::Close() {
    if (subTool != nullptr) subTool->Close();
}

// Drawn from the last object to the first, so the first listed one is on top.
void TObjectsTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (subTool == nullptr) return;
    // The active object is drawn at its own place in the order, so editing does not bring it to
    // the front; the overlay comes after every object.
    for (int32_t i = static_cast<int32_t>(objects.size()) - 1; i >= 0; --i) {
        if (i == ActiveIndex())
            subTool->Draw(box);
        else if (i < static_cast<int32_t>(records.size()))
            subTool->DrawObject(box, records[i]);
    }
    subTool->DrawOverlay(box);
}

void TObjectsTool::SetParameter(const wxString& parameterName, const wxString& value) {
    // Records built under the old value would come back unlike new ones.
    FreeKept(kept);
    if (subTool != nullptr) subTool->SetParameter(parameterName, value);
}

TTool* TObjectsTool::FindTool(const wxString& toolName) {
    if (subTool != nullptr && subTool->Name() == toolName) return subTool;
    return nullptr;
}

// A child of the object shown is accepted as well, because SetObject takes it as the listed object
// to edit and not as the owner of a new list.
bool TObjectsTool::AcceptsObject(const TTesObjRef& candidate) {
    if (subTool != nullptr && !GetObject().IsEmpty() && candidate.GetParent() == GetObject()) return true;
    return TTool::AcceptsObject(candidate);
}

int32_t TObjectsTool::IndexOf(const TTesObjRef& listed) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == listed) return static_cast<int32_t>(i);
    return -1;
}

// The caller makes sure that there is a sub-tool and that the index is within the list.
void TObjectsTool::StartEditing(int32_t index) {
    SetActiveIndex(index);
    subTool->SetActive(true);
    subTool->Configure(0, SecondFieldId(), wxString(), {});
    subTool->SetObject(objects[index], -1);
}

void TObjectsTool::SetObject(const TTesObjRef& newObject, int32_t index) {
    if (subTool != nullptr && !GetObject().IsEmpty() && newObject.GetParent() == GetObject()) {
        const int32_t found = IndexOf(newObject);
        // A child that is not listed, or is already being edited, changes nothing; in particular a
        // running edit is not started over.
        if (found < 0 || found == ActiveIndex()) return;
        StartEditing(found);
        return;
    }
    TTool::SetObject(newObject, index);
}

void TObjectsTool::SelectInToolBox(const TTesObjRef& target, bool select) {
    SelectionContext* selection = ToolBoxSelection(PaintBox());
    if (selection == nullptr) return;
    if (select)
        selection->Select(target);
    else
        selection->Deselect(target);
}

void TObjectsTool::OnObjectDeselected(const TTesObjRef& deselected) {
    if (subTool == nullptr || ActiveIndex() < 0 || !(objects[ActiveIndex()] == deselected)) return;
    subTool->Reset();
    // The record is rebuilt while the active index still names it. A sub-tool that keeps its
    // records current itself, as the graphics tool does, answers false and keeps the old one.
    if (subTool->NeedsDataRefresh()) RebuildRecord(ActiveIndex());
    SetActiveIndex(-1);
}

bool TObjectsTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    if (subTool == nullptr || ActiveIndex() < 0) return false;
    return subTool->UpdateCursor(point, target);
}

// Passes a change to the record of the listed object it concerns; an object that is not in the
// list is ignored.
void TObjectsTool::UpdateObject(const TTesObjRef& listed, const TTesObjRef& changed, int32_t changedField,
                                int32_t index, int32_t kind) {
    if (subTool == nullptr) return;
    const int32_t found = IndexOf(listed);
    if (found < 0 || found >= static_cast<int32_t>(records.size())) return;
    subTool->UpdateObjectData(records[found], changed, changedField, index, kind);
}

void TObjectsTool::EndInteraction() {
    if (subTool->NeedsDataRefresh()) RebuildRecord(ActiveIndex());
    if (ActiveIndex() >= 0 && ActiveIndex() < static_cast<int32_t>(objects.size()))
        SelectInToolBox(objects[ActiveIndex()], false);
    SetActiveIndex(-1);
}

// Runs on every pointer move: the sub-tool tests every record in one call.
int32_t TObjectsTool::HitObject(const TCanvasPoint& point) const {
    return subTool->HitObjectData(records.data(), std::min(objects.size(), records.size()), point);
}

bool TObjectsTool::HandlePointer(Event& event) {
    if (ActiveIndex() >= 0) {
        // False is passed on with the object still active. True with the sub-tool still active
        // means the edit goes on; true with it inactive means the edit is over.
        if (!subTool->HandleEvent(&event)) return false;
        if (subTool->IsActive()) return true;
        // The same event then goes on to the hit test, so one press can end the edit of one object
        // and start that of another.
        EndInteraction();
    }
    if (subTool == nullptr) return true;
    const TCanvasPoint point{static_cast<float>(event.x), static_cast<float>(event.y)};
    const int32_t hit = HitObject(point);
    // Over empty canvas, or for an event that starts nothing such as a plain move over a graphics
    // object, the sub-tool still gets the event, but no object becomes active.
    if (hit < 0 || !subTool->StartsInteraction(event)) return subTool->HandleEvent(&event);
    StartEditing(hit);
    SelectInToolBox(objects[hit], true);
    // The sub-tool is set up first and then given the very event that chose the object, so a drag
    // can begin with this press.
    subTool->HandleEvent(&event);
    if (!subTool->IsActive()) {
        if (GetLogLevel() >= 0)
            Log(0, L"Tool '%s' returns incorrect results from MouseHit()", subTool->Name().wc_str());
        SetActiveIndex(-1);
    }
    return true;
}

bool TObjectsTool::HandleEvent(Event* event) {
    if (event == nullptr) return true;
    if (event->IsPointerEvent()) return HandlePointer(*event);
    // Keys reach the sub-tool only during an edit; otherwise they are reported with the same true
    // as other events not dealt with here.
    if (event->type == kEventKeyDown || event->type == kEventKeyUp)
        return subTool != nullptr && subTool->IsActive() ? subTool->HandleEvent(event) : true;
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
    // Equal sort indexes keep their order of arrival: adding 3 to 1, 3, 3, 5 puts it at position
    // 3. An active index of 3 then becomes 4, while 2 stays.
    while (at < objects.size() && objects[at].GetSortIndex() <= added.GetSortIndex())
        ++at;
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), added);
    if (subTool != nullptr)
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(at),
                       subTool->CreateObjectData(added, SecondFieldId()));
    if (ActiveIndex() >= static_cast<int32_t>(at)) SetActiveIndex(ActiveIndex() + 1);
}

// Searches by id, as the removal notice gives it, and does nothing for an id that is not listed.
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
    // Removing entry 2 while 4 is active makes 3 the active index, still the same object. Removing
    // the active object itself ends its edit and resets the sub-tool.
    if (ActiveIndex() > found) {
        SetActiveIndex(ActiveIndex() - 1);
    } else if (ActiveIndex() == found) {
        SetActiveIndex(-1);
        subTool->Reset();
    }
}

// Both indexes have to be within the list, which the callers check. The active index follows its
// object: with 3 active, swapping 3 and 2 makes it 2.
void TObjectsTool::SwapListed(int32_t a, int32_t b) {
    std::swap(objects[a], objects[b]);
    if (subTool != nullptr && b < static_cast<int32_t>(records.size())) std::swap(records[a], records[b]);
    if (ActiveIndex() == a)
        SetActiveIndex(b);
    else if (ActiveIndex() == b)
        SetActiveIndex(a);
}

void TObjectsTool::HandleListChange(const TesLinkEvent& event) {
    const int32_t count = static_cast<int32_t>(objects.size());
    switch (event.kind) {
    case ON_ADD: {
        const TTesObjRef added = GetLinkEventObject(event);
        // An object already listed is not inserted again, so a repeated notice makes no second
        // record.
        if (!added.IsEmpty() && IndexOf(added) < 0) InsertSorted(added);
        break;
    }
    case ON_REMOVE:
        RemoveListed(event.secondId);
        break;
    case ON_MOVED_UP: {
        const int32_t at = IndexOf(event.second);
        // Up means towards index 0, which is also towards the top of the drawing; the first object
        // has nowhere to go and stays.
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
    if (event.kind == ON_CHANGE || (event.kind == ON_CHANGEFIELD && event.field == SecondFieldId())) {
        // The record of the object being edited is not replaced under the sub-tool. If the
        // sub-tool needs fresh data, the rebuild comes when the edit ends.
        if (at != ActiveIndex()) RebuildRecord(at);
    } else if (event.kind == ON_CHANGEFIELD) {
        subTool->OnFieldChanged(changed, event.field);
    } else if (event.kind == ON_RENAME) {
        subTool->OnObjectRenamed(changed);
    }
}
