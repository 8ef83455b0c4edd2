/*
 * Edits a field that holds one rectangle or a list of them; both are worked on as the list rects,
 * and IsRectField decides how they are written back. HandleEvent passes pointer events to a press,
 * preview and release sequence and keys to the move, resize and delete methods. PressAt fixes the
 * selection, the hit zone and the rectangle at the press, ShowDrag works out each preview from
 * these, and CommitDrag writes the result. Until then a drag changes rects alone, so dropping it
 * just means reading the object again.
 */
#include "canvas/TRectangleTool.h"
#include "datalayer/EditCommand.h"

#include "canvas/ToolCursors.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "lua/geometry/PolygonGeometry.h"
#include "paintbox/IPaintBox.h"
#include "ui/toolkit/Component.h"

namespace {

constexpr int32_t kFieldTypeRect = 14;
constexpr int32_t kNewRectSize = 12;

// In a zone, x 1 is the left edge and 2 the right, y 1 the top and 2 the bottom, and 0 means
// between them. So {1, 1} and {2, 2} are opposite corners and share a cursor, and {0, 0} moves the
// whole rectangle.
int32_t ZoneCursor(const HitZone& zone) {
    if (zone == HitZone{1, 1} || zone == HitZone{2, 2}) return kCursorResizeNWSE;
    if (zone == HitZone{2, 1} || zone == HitZone{1, 2}) return kCursorResizeNESW;
    if (zone.y == 0 && zone.x != 0) return kCursorResizeEW;
    if (zone.x == 0 && zone.y != 0) return kCursorResizeNS;
    return kCursorMove;
}

} // namespace

TRectangleTool::TRectangleTool(IPaintBox* paintBox) : TTool(paintBox), dataLink(new TDataLink()) {
    dataLink->SetHandler(this);
    dataLink->SetWatching(true);
}

TRectangleTool::~TRectangleTool() {
    TDataLink::Delete(dataLink);
}

bool TRectangleTool::IsRectField() const {
    return GetObject().GetFieldType(SecondFieldId()) == kFieldTypeRect;
}

// A single-rectangle field gives a list of exactly one entry, whatever its value; a list field
// gives as many as it holds. An empty object or a field id of zero or less gives none.
std::vector<TRect> TRectangleTool::ReadRects(const TTesObjRef& source, int32_t field) {
    std::vector<TRect> out;
    if (source.IsEmpty() || field <= 0) return out;
    if (source.GetFieldType(field) == kFieldTypeRect) {
        out.push_back(source.GetRect(field));
        return out;
    }
    TRectList list;
    source.GetRects(field, list);
    out.assign(list.begin(), list.end());
    return out;
}

void TRectangleTool::Refresh() {
    CancelDrag();
    rects.clear();
    dataLink->ClearObject();
    if (!GetObject().IsEmpty() && SecondFieldId() > 0) {
        rects = ReadRects(GetObject(), SecondFieldId());
        dataLink->SetObject(GetObject(), SecondFieldId());
    }
    // The selection survives a re-read as long as its index still exists.
    if (SelectedIndex() >= static_cast<int32_t>(rects.size())) SetSelectedIndex(-1);
}

void TRectangleTool::OnDataChanged(const TesLinkEvent& change) {
    if (!IsOwnEcho(change)) Refresh();
}

void TRectangleTool::Reset() {
    CancelDrag();
    TTool::Reset();
}

// A drag cut off before its release is dropped: the rectangles are those of
// the object again.
void TRectangleTool::ShowDragOrigin() {
    // If the flag stayed set, the next drag of an existing rectangle would be committed as a new
    // one. A rectangle being created is not in the object yet, so the re-read removes it.
    creating = false;
    Refresh();
}

// The rectangles are read once, when the record is made; drawing and hit tests use that copy.
TToolObjectData* TRectangleTool::CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) {
    auto* record = new RectangleRecord();
    record->rects = ReadRects(listed, listedFieldId);
    return record;
}

void TRectangleTool::FreeObjectData(TToolObjectData* data) {
    delete data;
}

void TRectangleTool::DrawObject(IPaintBox* box, TToolObjectData* data) {
    if (box == nullptr || data == nullptr) return;
    const TEditorOptions& options = EditorSettings();
    box->DrawRects(static_cast<RectangleRecord*>(data)->rects, options.InactiveColor1, options.InactiveColor2,
                   1.0f);
}

TRect TRectangleTool::MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) {
    if (data == nullptr) return TRect();
    const std::vector<TRect>& list = static_cast<RectangleRecord*>(data)->rects;
    const int32_t at = FindContainingShape(point.Truncated(), list);
    return at < 0 ? TRect() : list[at];
}

TRect TRectangleTool::MouseHit(const TCanvasPoint& point) {
    const int32_t at = FindContainingShape(point.Truncated(), rects);
    return at < 0 ? TRect() : rects[at];
}

bool TRectangleTool::StartsInteraction(Event& event) {
    return event.type == kEventLeftDown;
}

// A single-rectangle field is replaced as a value, a list field only at the selected index, so
// this suits changes that leave the number of rectangles alone.
void TRectangleTool::CommitSelected() {
    if (!HasSelection()) return;
    const TCommandValue value = TCommandValue::Rect(rects[SelectedIndex()]);
    if (IsRectField())
        RunOwnCommand(TEditCommand::SetValue(GetObject(), SecondFieldId(), value));
    else
        RunOwnCommand(TEditCommand::SetElement(GetObject(), SecondFieldId(), value, SelectedIndex()));
}

// Used when a rectangle was added or removed. An empty list clears the field for both kinds; a
// single-rectangle field goes through CommitSelected and so needs a selection.
void TRectangleTool::CommitAll() {
    if (rects.empty()) {
        RunOwnCommand(TEditCommand::ClearValue(GetObject(), SecondFieldId()));
        return;
    }
    if (IsRectField()) {
        CommitSelected();
        return;
    }
    RunOwnCommand(TEditCommand::SetValue(GetObject(), SecondFieldId(),
                                         TCommandValue::ListOf(rects, TCommandValue::Rect)));
}

void TRectangleTool::MoveSelected(int32_t dx, int32_t dy) {
    if (!HasSelection()) return;
    rects[SelectedIndex()].x += dx;
    rects[SelectedIndex()].y += dy;
    CommitSelected();
}

// The x and y stay, so the rectangle grows or shrinks at its right and bottom edges.
void TRectangleTool::ResizeSelected(int32_t dw, int32_t dh) {
    if (!HasSelection()) return;
    rects[SelectedIndex()].width += dw;
    rects[SelectedIndex()].height += dh;
    CommitSelected();
}

void TRectangleTool::DeleteSelected() {
    if (!HasSelection()) return;
    rects.erase(rects.begin() + SelectedIndex());
    // The index stays, so the following rectangle becomes selected; after the last one it steps
    // back. Deleting index 2 of three selects 1, and deleting the only one gives -1.
    if (SelectedIndex() >= static_cast<int32_t>(rects.size()))
        SetSelectedIndex(static_cast<int32_t>(rects.size()) - 1);
    CommitAll();
}

void TRectangleTool::PressAt(const wxPoint& q) {
    const int32_t at = FindContainingShape(q, rects);
    if (at >= 0) {
        // Selection, starting rectangle and zone must be set before the drag begins, as ShowDrag
        // reads all three.
        SetSelectedIndex(at);
        rectAtPress = rects[at];
        zone = HitZoneAt(rects[at], q);
        BeginDrag(q);
        return;
    }
    // A press on empty ground with StateChanged set creates nothing; HandlePointer then clears the
    // flag, so the next press can.
    if (StateChanged()) return;
    // The field has room for one rectangle, so the new one takes the place of the old.
    if (IsRectField()) rects.clear();
    rects.emplace_back(q.x, q.y, 1, 1);
    SetSelectedIndex(static_cast<int32_t>(rects.size()) - 1);
    creating = true;
    // The new rectangle is dragged by its bottom right corner, away from the pressed point.
    // Nothing is written before CommitDrag.
    zone = {2, 2};
    rectAtPress = rects.back();
    BeginDrag(q, true);
}

void TRectangleTool::ShowDrag(const wxPoint& d) {
    if (!HasSelection()) return;
    const TRect& p = rectAtPress;
    TRect& r = rects[SelectedIndex()];
    // Each preview starts again from the rectangle at the press, so offsets do not add up.
    r = p;
    if (zone.x == 0 && zone.y == 0) {
        r.x = p.x + d.x;
        r.y = p.y + d.y;
    }
    if (zone.x == 1) {
        r.x = p.x + d.x;
        // The right edge stays in place: x 10 and width 30 dragged by 5 give x 15 and width 25,
        // both ending at 40. Dragged by 40, the width becomes -10, which is left for CommitDrag to
        // normalise.
        r.width = p.width - d.x;
    } else if (zone.x == 2) {
        r.width = p.width + d.x;
    }
    if (zone.y == 1) {
        r.y = p.y + d.y;
        r.height = p.height - d.y;
    } else if (zone.y == 2) {
        r.height = p.height + d.y;
    }
}

// The stored rectangle is always the normalised one, also when an edge was
// dragged past the opposite one.
void TRectangleTool::CommitDrag(const wxPoint&) {
    if (!HasSelection()) return;
    TRect& r = rects[SelectedIndex()];
    if (creating) {
        creating = false;
        // Still 1 by 1 means a click without a drag. The new rectangle then takes the size of the
        // first one, or 12 by 12 if it is alone, because the first would then be the new one
        // itself.
        if (r.width == 1 && r.height == 1) {
            const TRect& first = rects.front();
            const bool alone = rects.size() == 1;
            r.width = alone ? kNewRectSize : first.width;
            r.height = alone ? kNewRectSize : first.height;
        } else {
            r = NormalizedRect(r);
        }
        // The list has a new entry, so all of it is written; changing an existing rectangle writes
        // just that one.
        CommitAll();
        return;
    }
    r = NormalizedRect(r);
    CommitSelected();
}

bool TRectangleTool::HandlePointer(const Event& event) {
    if (!IsActive()) return false;
    const wxPoint q(event.x, event.y);
    switch (event.type) {
    case kEventLeftDown:
        PressAt(q);
        break;
    case kEventRightDown:
    case kEventButton11:
        // The first right press drops the selection; the next one switches the tool off, provided
        // it has an owner.
        if (HasSelection())
            SetSelectedIndex(-1);
        else if (OwnerTool() != nullptr)
            SetActive(false);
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
    SetStateChanged(false);
    return true;
}

// Arrow keys move by one unit, or resize with ctrl, and each press is written as its own command.
// Keys count as handled even without a selection.
bool TRectangleTool::HandleKey(const Event& event) {
    if (!HasSelection()) return true;
    switch (event.key) {
    case kKeyLeft:
        event.ctrl ? ResizeSelected(-1, 0) : MoveSelected(-1, 0);
        break;
    case kKeyRight:
        event.ctrl ? ResizeSelected(1, 0) : MoveSelected(1, 0);
        break;
    case kKeyUp:
        event.ctrl ? ResizeSelected(0, -1) : MoveSelected(0, -1);
        break;
    case kKeyDown:
        event.ctrl ? ResizeSelected(0, 1) : MoveSelected(0, 1);
        break;
    case kKeyDelete:
        if (!event.ctrl) DeleteSelected();
        break;
    default:
        break;
    }
    return true;
}

bool TRectangleTool::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type == kEventTesLink) {
        // Link events are told apart by their type alone, which is what makes this cast valid.
        OnDataChanged(static_cast<const TesLinkEvent&>(*event));
        return true;
    }
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type == kEventKeyDown) return HandleKey(*event);
    return false;
}

void TRectangleTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (box == nullptr) return;
    const TEditorOptions& options = EditorSettings();
    if (!IsActive()) {
        box->DrawRects(rects, options.InactiveColor1, options.InactiveColor2, 1.0f);
        return;
    }
    box->DrawRects(rects, options.ActiveColor1, options.ActiveColor2, Dragging() ? 0.5f : 1.0f);
    if (!HasSelection()) return;
    // Handles belong to the selected rectangle and appear only while the tool is active.
    for (const TRect& handle : HandleRects(rects[SelectedIndex()]))
        box->FillRect(handle, options.PointColor, 1.0f);
}

bool TRectangleTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    if (target == nullptr) return true;
    if (Dragging()) {
        ShowToolCursor(target, kCursorCross);
        return true;
    }
    const wxPoint q = point.Truncated();
    const int32_t at = FindContainingShape(q, rects);
    if (at >= 0)
        target->SetCursor(ZoneCursor(HitZoneAt(rects[at], q)));
    else
        ShowToolCursor(target, kCursorNew);
    return true;
}
