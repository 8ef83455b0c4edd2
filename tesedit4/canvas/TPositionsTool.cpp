/*
 * Keeps one record per listed object, with its position, direction and hit marker, and edits the
 * position of the record that belongs to the current object. Refresh finds that record and sets
 * selectedEntry, on which pointer, key and drag handling depend. A drag writes its preview through
 * WritePosition into both record and object, while the lasting change goes through CommitPosition
 * as a command. Whatever drops the selection or its record must therefore cancel the drag first,
 * while selectedEntry still leads to the object. Foreign changes come back through
 * HandleLinkEvent, which updates the matching record.
 */
#include "canvas/TPositionsTool.h"
#include "datalayer/EditCommand.h"

#include <algorithm>

#include "canvas/ArrowKeys.h"
#include "canvas/ToolCursors.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "paintbox/IPaintBox.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Component.h"

namespace {

constexpr int32_t kMarkerReach = 10;
// The arrow's turn uses this rounded factor, not the full value of pi.
constexpr float kPiApprox = 3.1415f;

} // namespace

// Position and marker have to change together, as hit tests read the marker alone; set the
// position through here.
void PositionEntry::MoveTo(const wxPoint& to) {
    position = to;
    marker = TPositionsTool::MarkerRect(to);
}

TPositionsTool::TPositionsTool(IPaintBox* paintBox)
    : TTool(paintBox), dataLink(new TDataLink()), arrowPicture(std::make_unique<TPictureIO>()) {
    dataLink->SetHandler(this);
    dataLink->SetWatching(true);
    // The picture is loaded once and shared by all arrows; its path leads one folder up from the
    // skin images.
    wxString path = EditorSkinImagePath() + wxString(L"../direction.png");
    NormalizePath(path);
    arrowPicture->LoadFile(path, 0);
}

TPositionsTool::~TPositionsTool() {
    // The drag must end here and not in the base destructor: by then the virtual calls would no
    // longer reach this class, and the preview would stay in the object.
    CancelDrag();
    TDataLink::Delete(dataLink);
}

// For a position of (50, 40) this gives x 40, y 30 and a width and height of 20.
TRect TPositionsTool::MarkerRect(const wxPoint& position) {
    return TRect(position.x - kMarkerReach, position.y - kMarkerReach, 2 * kMarkerReach, 2 * kMarkerReach);
}

// The picture is unturned at 45 degrees. Direction 0 gives about 0.785 and direction 90 about
// -0.785 radians.
float TPositionsTool::ArrowAngle(int32_t direction) {
    return static_cast<float>(45 - direction) / 180.0f * kPiApprox;
}

// Both field ids have to be set before records are made, because CreateObjectData reads the object
// through them.
void TPositionsTool::SetParameter(const wxString& parameterName, const wxString& value) {
    if (parameterName == wxString(L"PositionField")) {
        positionField = FieldIdFromTaggedName(value);
    } else if (parameterName == wxString(L"DirectionField")) {
        directionField = FieldIdFromTaggedName(value);
    } else if (GetLogLevel() >= 1) {
        Log(1, L"TPositionsTool: Unknown parameter '%s'", parameterName.wc_str());
    }
}

// The record is returned and also kept in entries, so it has to be released through
// FreeObjectData, or entries would hold a dangling pointer.
TToolObjectData* TPositionsTool::CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) {
    auto* entry = new PositionEntry();
    entry->object = listed;
    entry->direction = listed.GetInt(directionField);
    entry->MoveTo(listed.GetPoint(positionField));
    SetSecondFieldId(listedFieldId);
    entries.push_back(entry);
    return entry;
}

void TPositionsTool::FreeObjectData(TToolObjectData* data) {
    const auto at = std::find(entries.begin(), entries.end(), data);
    if (at != entries.end()) {
        const int32_t index = static_cast<int32_t>(at - entries.begin());
        if (index == selectedEntry) {
            // The drag is cancelled while the record is still in the list, because putting the old
            // position back goes through entries[selectedEntry].
            CancelDrag();
            selectedEntry = -1;
        } else if (selectedEntry > index) {
            // Records behind the erased one move up by one: with entry 3 selected, freeing entry 1
            // makes it 2.
            --selectedEntry;
        }
        entries.erase(at);
    }
    delete data;
}

void TPositionsTool::Refresh() {
    // This has to come before selectedEntry is cleared, since ShowDragOrigin restores nothing
    // without a selected entry.
    CancelDrag();
    selectedEntry = -1;
    dataLink->ClearObject();
    if (GetObject().IsEmpty()) return;
    dataLink->SetObject(GetObject(), -1);
    // If the object is not among the records, selectedEntry stays -1 and the tool has nothing to
    // drag or move.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->object == GetObject()) {
            selectedEntry = static_cast<int32_t>(i);
            break;
        }
}

void TPositionsTool::Close() {
    CancelDrag();
}

void TPositionsTool::Reset() {
    CancelDrag();
    selectedEntry = -1;
    dataLink->ClearObject();
    TTool::Reset();
}

TRect TPositionsTool::MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) {
    const auto* entry = static_cast<const PositionEntry*>(data);
    if (entry == nullptr) return TRect();
    return entry->marker.Contains(point.Truncated()) ? entry->marker : TRect();
}

// The markers in place: the point truncated once, no call and no rectangle
// copied per marker.
int32_t TPositionsTool::HitObjectData(TToolObjectData* const* data, size_t count, const TCanvasPoint& point) {
    const wxPoint at = point.Truncated();
    int32_t hit = -1;
    const TRect* taken = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const auto* entry = static_cast<const PositionEntry*>(data[i]);
        if (entry == nullptr || !entry->marker.Contains(at)) continue;
        if (taken != nullptr && !TakesHit(entry->marker, *taken, true)) continue;
        if (entry->marker.IsEmpty()) continue;
        taken = &entry->marker;
        hit = static_cast<int32_t>(i);
    }
    return hit;
}

// The tool claims no place of its own; arrows are hit through their records.
TRect TPositionsTool::MouseHit(const TCanvasPoint&) {
    return TRect();
}

bool TPositionsTool::StartsInteraction(Event& event) {
    return event.type == kEventLeftDown;
}

void TPositionsTool::CommitPosition(const wxPoint& point) {
    if (selectedEntry < 0) return;
    RunOwnCommand(TEditCommand::SetValue(SelectedObject(), positionField, TCommandValue::Point(point)));
}

// The step is counted from the position stored in the object, not from the record.
void TPositionsTool::MovePosition(int32_t dx, int32_t dy) {
    if (selectedEntry < 0) return;
    const wxPoint at = SelectedObject().GetPoint(positionField);
    CommitPosition(wxPoint(at.x + dx, at.y + dy));
}

void TPositionsTool::CommitDirection(int32_t degrees) {
    if (selectedEntry < 0) return;
    RunOwnCommand(TEditCommand::SetValue(SelectedObject(), directionField, TCommandValue::Int(degrees)));
}

// The live preview of a drag: the record and the object, with notice.
void TPositionsTool::WritePosition(const wxPoint& position) {
    entries[selectedEntry]->MoveTo(position);
    TTesObjRef target = SelectedObject();
    if (target.SetPoint(positionField, position, kSetAlways)) PostFieldChange(target, positionField);
}

// The offset counts from dragOrigin, not from the last preview: origin (50, 40) with offset (3,
// -2) gives (53, 38).
void TPositionsTool::ShowDrag(const wxPoint& offset) {
    WritePosition(wxPoint(dragOrigin.x + offset.x, dragOrigin.y + offset.y));
}

void TPositionsTool::ShowDragOrigin() {
    if (selectedEntry >= 0) WritePosition(dragOrigin);
}

// The target is worked out from dragOrigin again, because the object holds its old position when
// the command runs; that is the value an undo returns to.
void TPositionsTool::CommitDrag(const wxPoint& offset) {
    CommitPosition(wxPoint(dragOrigin.x + offset.x, dragOrigin.y + offset.y));
}

bool TPositionsTool::HandlePointer(const Event& event) {
    if (!IsActive()) return true;
    if (selectedEntry < 0) return false;
    const wxPoint q(event.x, event.y);
    switch (event.type) {
    case kEventLeftDown: {
        const wxPoint at = SelectedObject().GetPoint(positionField);
        // A press outside the selected marker starts no drag but still counts as handled.
        if (!MarkerRect(at).Contains(q)) break;
        dragOrigin = at;
        BeginDrag(q);
        break;
    }
    case kEventRightDown:
    case kEventButton11:
        // During a drag the right button does nothing, so it cannot reset the tool halfway.
        if (!Dragging() && OwnerTool() != nullptr) Reset();
        break;
    case kEventMove:
        if (event.leftDown) PreviewDrag(q);
        break;
    case kEventLeftUp:
        EndDrag(q);
        break;
    default:
        break;
    }
    return true;
}

bool TPositionsTool::HandleKey(const Event& event) {
    if (selectedEntry < 0) return true;
    const wxPoint at = SelectedObject().GetPoint(positionField);
    int32_t dx = 0, dy = 0;
    if (ArrowKeyStep(event.key, dx, dy)) CommitPosition(wxPoint(at.x + dx, at.y + dy));
    return true;
}

void TPositionsTool::HandleLinkEvent(const Event& event) {
    const auto& change = static_cast<const TesLinkEvent&>(event);
    // Changes from other links leave before the echo test, so that test sees only this tool's own
    // link.
    if (change.link != dataLink) return;
    if (IsOwnEcho(change)) return;
    if (change.kind != ON_CHANGEFIELD || (change.field != positionField && change.field != directionField))
        return;
    const TTesObjRef changed = GetLinkEventObject(change);
    for (PositionEntry* entry : entries)
        if (entry->object == changed) {
            entry->direction = changed.GetInt(directionField);
            entry->MoveTo(changed.GetPoint(positionField));
            return;
        }
}

bool TPositionsTool::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type == kEventTesLink) {
        HandleLinkEvent(*event);
        // Link events are reported as not handled even when a record was updated.
        return false;
    }
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type == kEventKeyDown) return HandleKey(*event);
    return false;
}

void TPositionsTool::DrawArrow(IPaintBox* box, const PositionEntry& entry) {
    float centre[2] = {static_cast<float>(entry.position.x), static_cast<float>(entry.position.y)};
    box->DrawPictureRotated(arrowPicture.get(), centre, 1.0f, ArrowAngle(entry.direction));
}

void TPositionsTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    // While the tool is active, only the selected arrow is drawn, here; DrawObject draws the
    // listed ones while it is inactive.
    if (!IsActive() || selectedEntry < 0 || box == nullptr) return;
    DrawArrow(box, *entries[selectedEntry]);
}

void TPositionsTool::DrawObject(IPaintBox* box, TToolObjectData* data) {
    if (IsActive() || box == nullptr || data == nullptr) return;
    DrawArrow(box, *static_cast<const PositionEntry*>(data));
}

bool TPositionsTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    bool shown = false;
    if (Dragging())
        shown = ShowToolCursor(target, kCursorMoveSprite);
    else if (selectedEntry >= 0 &&
             MarkerRect(SelectedObject().GetPoint(positionField)).Contains(point.Truncated()))
        shown = ShowToolCursor(target, kCursorMoveSpriteHover);
    // The plain arrow is the fallback, both away from the marker and when ShowToolCursor reports
    // that it showed nothing.
    if (!shown && target != nullptr) target->SetCursor(kCursorArrow);
    return true;
}
