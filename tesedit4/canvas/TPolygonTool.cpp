/*
 * Turns pointer and key events into edits of a working copy of the polygons and writes that copy
 * to the bound field as commands. HandleEvent sends pointer events to HandlePointer, which maps
 * them into the object's coordinates first, keys to HandleKey, and foreign data changes to
 * Refresh, which reads the copy afresh. The selection is held twice, as polygon and point numbers
 * and as an index into the flat stored list, and both forms must change together. Drags are worked
 * out from a snapshot, which has to be taken once the selection is set and before the drag begins.
 */
#include "canvas/TPolygonTool.h"
#include "datalayer/EditCommand.h"

#include "canvas/ArrowKeys.h"
#include "canvas/ObjectTransform.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/Log.h"

namespace {

constexpr float kSnapReach = 100.0f;

// The pointer snapped against the last point: to the horizontal, the
// vertical or one of the diagonals, whichever sector of 45 degrees it lies in.
wxPoint SnapToDirection(const wxPoint& last, const wxPoint& p) {
    // The angle is in whole degrees. The horizontal and vertical sectors span 47 of them and the
    // diagonal ones 43: 23 still snaps to the horizontal, 24 already to a diagonal.
    const int a = VectorToDirection(float(p.x - last.x), float(p.y - last.y));
    const auto diagonal = [&](int dx, int dy) {
        const int reach = static_cast<int>(kSnapReach);
        return ProjectPointOnLine(last, wxPoint(last.x + dx * reach, last.y + dy * reach), p);
    };
    if (a < 24 || a > 336 || (a >= 157 && a <= 203)) return wxPoint(p.x, last.y);
    if ((a >= 67 && a <= 113) || (a >= 247 && a <= 293)) return wxPoint(last.x, p.y);
    // These tests lean on the returns above: what is left is 24 to 66, 114 to 156, 204 to 246 and
    // 294 to 336. As y grows downwards, an angle of 45 takes (1, -1), right and up.
    if (a <= 66) return diagonal(1, -1);
    if (a <= 156) return diagonal(-1, -1);
    if (a <= 246) return diagonal(-1, 1);
    return diagonal(1, 1);
}

} // namespace

TPolygonTool::TPolygonTool(IPaintBox* paintBox) : TTool(paintBox), dataLink(new TDataLink()) {
    // A page that names no table gets a tool that is bound to nothing.
    SetAcceptedTable(-1);
    // The link reports data changes to HandleEvent; it gets its object in Refresh.
    dataLink->SetHandler(this);
    dataLink->SetWatching(true);
}

TPolygonTool::~TPolygonTool() {
    TDataLink::Delete(dataLink);
    if (PaintBox() != nullptr) NotifyPosition(wxPoint(-1, -1));
}

// DrawDeselected takes "true" in any letter case, DrawOnlyArea in lower case only, so "True"
// switches on just the former. Any other value switches the flag off.
void TPolygonTool::SetParameter(const wxString& parameterName, const wxString& value) {
    if (parameterName == wxString(L"DrawDeselected")) {
        drawDeselected = value.CmpNoCase(wxString(L"true")) == 0;
    } else if (parameterName == wxString(L"DrawOnlyArea")) {
        drawOnlyArea = value == wxString(L"true");
    } else if (GetLogLevel() >= 1) {
        Log(1, L"PolygonTool: Unknown parameter '%s'", parameterName.wc_str());
    }
}

bool TPolygonTool::AcceptsObject(const TTesObjRef& candidate) {
    return !candidate.IsEmpty() && candidate.GetRef().tableIndex == AcceptedTable();
}

bool TPolygonTool::StartsInteraction(Event& event) {
    return event.type == kEventLeftDown;
}

// The seam for the scene's graphics tool: once it lists the objects it
// shows, its entry for the object gives this transform; until then the
// object's own data does, as the player draws it.
TMatrix3 TPolygonTool::GetObjectTransform(const TTesObjRef& shown) const {
    return SceneObjectTransform(shown);
}

wxPoint TPolygonTool::ToObject(const TTesObjRef& shown, const TCanvasPoint& point) const {
    return InverseTransformPoint(GetObjectTransform(shown), point.x, point.y);
}

// Handles grow as the view is zoomed out but do not shrink when it is zoomed in: zoom 0.5 gives 10
// and 4, while zoom 2 would give 2.5 and 1 and is held at 5 and 2. A zoom of zero or less counts
// as 1, which keeps the division valid.
void TPolygonTool::HandleSizes(int32_t& size, int32_t& offset) const {
    int32_t x = 0, y = 0;
    float zoom = 1.0f;
    if (PaintBox() != nullptr) PaintBox()->GetView(&x, &y, &zoom);
    if (zoom <= 0.0f) zoom = 1.0f;
    const float scaledSize = 5.0f / zoom;
    const float scaledOffset = 2.0f / zoom;
    size = scaledSize > 5.0f ? static_cast<int32_t>(scaledSize) : 5;
    offset = scaledOffset > 2.0f ? static_cast<int32_t>(scaledOffset) : 2;
}

void TPolygonTool::NotifyPosition(const wxPoint& at) {
    if (PaintBox() == nullptr) return;
    const float point[2] = {float(at.x), float(at.y)};
    PaintBox()->NotifyPosition(point);
}

// Callers index the lists on the strength of this test. It checks the polygon before the point,
// because Refresh can replace the polygons and still keep the selection numbers.
bool TPolygonTool::HasSelectedPoint() const {
    return selectedPolygon >= 0 && selectedPolygon < static_cast<int32_t>(polygons.Count()) &&
           selectedPoint >= 0 &&
           selectedPoint < static_cast<int32_t>(polygons.At(size_t(selectedPolygon))->size());
}

void TPolygonTool::ClearSelection() {
    SetSelectedIndex(-1);
    selectedPolygon = -1;
    selectedPoint = -1;
    NotifyPosition(wxPoint(-1, -1));
}

// The polygon must be in the list already, since its offset in the flat list plus the point's
// number gives the index that Commit hands to SetElement.
void TPolygonTool::SelectPoint(int32_t polygon, int32_t point) {
    selectedPolygon = polygon;
    selectedPoint = point;
    SetSelectedIndex(PolygonPointOffset(polygons, polygon, 0) + point);
}

void TPolygonTool::TakeSnapshot() {
    snapshot.Assign(polygons);
}

void TPolygonTool::Refresh() {
    CancelDrag();
    polygons.Clear();
    dataLink->ClearObject();
    if (GetObject().IsEmpty() || SecondFieldId() <= 0) {
        drawing = false;
        ClearSelection();
        return;
    }
    TPointList points;
    GetObject().GetPoints(SecondFieldId(), points);
    SplitPolygonList(points, polygons);
    dataLink->SetObject(GetObject(), SecondFieldId());
    const int32_t n = static_cast<int32_t>(points.size());
    // An index still inside the new list keeps the selection and an unfinished polygon; so does
    // -1, which stands for no selection.
    if (SelectedIndex() < n) return;
    // The index is now at or past the end. If just the last point went, as when adding it is
    // undone, the one before takes over: with index 2 and two points left, 1 is selected and
    // drawing goes on. A separator there is no point to select, so the selection is dropped below.
    if (SelectedIndex() > 0 && SelectedIndex() <= n &&
        !IsPolygonSeparator(points[size_t(SelectedIndex() - 1)])) {
        SetSelectedIndex(SelectedIndex() - 1);
        --selectedPoint;
        return;
    }
    drawing = false;
    ClearSelection();
}

// Every command that runs posts a change of the field, whose echo the flag
// swallows; a command that fails posts none and must not eat the next one.
void TPolygonTool::Commit(bool whole) {
    // Writing one element suits only a change that neither adds nor removes points, because the
    // index counts in the stored list. Callers that change the number of points pass true.
    if (!whole && SelectedIndex() != -1) {
        // A selection that names no point of the polygons has nothing to store.
        if (!HasSelectedPoint()) return;
        const wxPoint p = GetPolygonPoint(polygons, selectedPolygon, selectedPoint);
        RunOwnCommand(
            TEditCommand::SetElement(GetObject(), SecondFieldId(), TCommandValue::Point(p), SelectedIndex()));
    } else {
        TPointList flat;
        PolygonsToPointList(polygons, flat);
        RunOwnCommand(flat.empty()
                          ? TEditCommand::ClearValue(GetObject(), SecondFieldId())
                          : TEditCommand::SetValue(GetObject(), SecondFieldId(),
                                                   TCommandValue::ListOf(flat, TCommandValue::Point)));
    }
}

// Stores the rubber band, not p, because shift may have snapped it. While drawing, the selection
// sits on the last point of the last polygon, so both of its forms step on by one.
void TPolygonTool::AddRubberBandPoint(const wxPoint& p) {
    if (polygons.IsEmpty()) return;
    (*polygons.LastAddr())->push_back(rubberBand);
    ++selectedPoint;
    SetSelectedIndex(SelectedIndex() + 1);
    TakeSnapshot();
    BeginDrag(p);
    NotifyPosition(rubberBand);
    Commit(true);
}

// The point is appended and selected before the snapshot is taken, so that a drag finds its
// starting place there.
void TPolygonTool::StartPolygon(const wxPoint& p) {
    polygons.Append(new TPointList{p});
    SelectPoint(static_cast<int32_t>(polygons.Count()) - 1, 0);
    TakeSnapshot();
    BeginDrag(p);
    drawing = true;
    // A next press with no move in between stores the rubber band, so it must start here and not
    // keep a place from an earlier polygon.
    rubberBand = p;
    NotifyPosition(p);
    Commit(true);
}

// The point goes in before the one numbered at and lies on the edge, not under the pointer. No
// drag starts here; moving the new point takes another press.
void TPolygonTool::InsertOnEdge(int32_t polygon, int32_t at, const wxPoint& onEdge, const wxPoint& p) {
    TPointList& points = *polygons.At(size_t(polygon));
    points.insert(points.begin() + at, onEdge);
    SelectPoint(polygon, at);
    TakeSnapshot();
    NotifyPosition(p);
    Commit(true);
}

// The order of the tests decides what a press means: close the polygon being drawn, pick a point,
// add a point, split an edge, then act on the inside and last on the outside. False comes back
// just for the ctrl press inside, which starts a drag of everything.
bool TPolygonTool::PressLeft(const Event& event, const wxPoint& p) {
    int32_t size = 5, offset = 2;
    HandleSizes(size, offset);
    int32_t polygon = -1, point = -1;
    const bool near = FindPolygonPointNear(p, polygons, polygon, point, size, offset);
    const int32_t last = static_cast<int32_t>(polygons.Count()) - 1;
    // Closing writes nothing, as each point was stored when it was placed. With fewer than three
    // points, a press on the first one falls through and adds another.
    if (near && drawing && polygon == last && point == 0 && polygons.At(size_t(last))->size() >= 3) {
        drawing = false;
        ClearSelection();
        return true;
    }
    if (near && !drawing) {
        SelectPoint(polygon, point);
        TakeSnapshot();
        BeginDrag(p);
        NotifyPosition(GetPolygonPoint(polygons, polygon, point));
        return true;
    }
    if (drawing) {
        // With StateChanged set, the press places no point; HandlePointer clears the flag
        // afterwards, so the next press does.
        if (!StateChanged() && !event.ctrl) AddRubberBandPoint(p);
        return true;
    }
    int32_t insertAt = -1;
    wxPoint onEdge;
    if (!event.ctrl && FindNearestPolygonEdge(p, polygons, polygon, insertAt, onEdge)) {
        InsertOnEdge(polygon, insertAt, onEdge, p);
        return true;
    }
    if (IsPointInsidePolygons(p, polygons)) {
        if (event.ctrl) {
            // This sets selectedPolygon to -1, which ShowDrag takes as the order to move every
            // polygon.
            ClearSelection();
            TakeSnapshot();
            BeginDrag(p);
            return false;
        }
        if (event.alt)
            StartPolygon(p);
        else
            ClearSelection();
        return true;
    }
    if (!StateChanged() && !event.ctrl) StartPolygon(p);
    return true;
}

// Goes on only with the right button down. One call takes back one step: it ends the drawing, else
// drops the selection, else resets a tool that has an owner.
void TPolygonTool::PressOther(const Event& event) {
    if (event.type != kEventRightDown && !event.rightDown) return;
    if (drawing) {
        // The points of the unfinished polygon are already stored, so removing it has to be
        // written too.
        if (!polygons.IsEmpty() && (*polygons.LastAddr())->size() < 3) {
            polygons.Erase(polygons.LastAddr());
            Commit(true);
        }
        drawing = false;
        ClearSelection();
        return;
    }
    if (SelectedIndex() != -1) {
        ClearSelection();
    } else if (selectedPolygon != -1) {
        selectedPolygon = -1;
    } else if (OwnerTool() != nullptr) {
        Reset();
    }
}

// The drag moves every polygon, or the selected point, from where the press
// found them; the tool's own copy shows it until the release writes it.
void TPolygonTool::ShowDrag(const wxPoint& d) {
    // Each preview is counted from the snapshot, so offsets do not add up: a point at 10 dragged
    // by 3 and then by 5 stands at 15, not 18.
    if (selectedPolygon == -1) {
        for (size_t i = 0; i < polygons.Count() && i < snapshot.Count(); ++i) {
            TPointList& points = *polygons.At(i);
            const TPointList& before = *snapshot.At(i);
            for (size_t j = 0; j < points.size() && j < before.size(); ++j)
                points[j] = wxPoint(before[j].x + d.x, before[j].y + d.y);
        }
    } else if (HasSelectedPoint()) {
        const wxPoint before = GetPolygonPoint(snapshot, selectedPolygon, selectedPoint);
        if (before.x == -1 && before.y == -1) return;
        wxPoint& at = (*polygons.At(size_t(selectedPolygon)))[size_t(selectedPoint)];
        at = wxPoint(before.x + d.x, before.y + d.y);
        NotifyPosition(at);
    }
}

void TPolygonTool::ShowDragOrigin() {
    polygons.Assign(snapshot);
}

// Writes the polygons as they stand, so the offset is not needed. The whole list goes out because
// a drag without a selection moves every point.
void TPolygonTool::CommitDrag(const wxPoint&) {
    Commit(true);
}

void TPolygonTool::FollowPointer(const Event& event, const wxPoint& p) {
    if (!drawing) return;
    rubberBand = p;
    if (event.shift && !polygons.IsEmpty() && !(*polygons.LastAddr())->empty())
        rubberBand = SnapToDirection((*polygons.LastAddr())->back(), p);
}

bool TPolygonTool::HandlePointer(const Event& event) {
    if (!IsActive() || GetObject().IsEmpty()) return false;
    const wxPoint p = ToObject(GetObject(), {float(event.x), float(event.y)});
    bool handled = true;
    bool keepState = false;
    switch (event.type) {
    case kEventLeftDown:
        handled = PressLeft(event, p);
        // An unhandled press leaves StateChanged as it is; the other events that get this far
        // clear it.
        keepState = !handled;
        break;
    case kEventMiddleDown:
    case kEventRightDown:
    case kEventDoubleClick:
        PressOther(event);
        break;
    case kEventLeftUp:
        EndDrag(p);
        break;
    case kEventMove:
        // While drawing, a move steers the rubber band even with a button held; a drag is
        // previewed only outside drawing.
        if (event.IsDragging() && !drawing) {
            if (event.leftDown) PreviewDrag(p);
        } else {
            FollowPointer(event, p);
        }
        break;
    default:
        break;
    }
    if (!keepState) SetStateChanged(false);
    return handled;
}

// Without a selected index all points move, and Commit(false) then writes the whole list; with
// one, it writes just that element.
void TPolygonTool::MoveSelection(int32_t dx, int32_t dy) {
    if (SelectedIndex() != -1) {
        if (!HasSelectedPoint()) return;
        wxPoint& at = (*polygons.At(size_t(selectedPolygon)))[size_t(selectedPoint)];
        at = wxPoint(at.x + dx, at.y + dy);
    } else {
        for (TPointList* points : polygons)
            for (wxPoint& at : *points)
                at = wxPoint(at.x + dx, at.y + dy);
    }
    Commit(false);
}

void TPolygonTool::MoveSelectionIfIdle(int32_t dx, int32_t dy) {
    if (!drawing) MoveSelection(dx, dy);
}

// Three scopes: with no selection every polygon goes, with ctrl the selected polygon, otherwise
// the selected point.
void TPolygonTool::DeleteSelection(bool ctrl) {
    if (SelectedIndex() == -1) {
        polygons.Clear();
        Commit(true);
        return;
    }
    const bool polygonExists =
        selectedPolygon >= 0 && selectedPolygon < static_cast<int32_t>(polygons.Count());
    if (ctrl) {
        if (polygonExists) polygons.Erase(polygons.AtAddr(size_t(selectedPolygon)));
        drawing = false;
        ClearSelection();
        Commit(true);
        return;
    }
    if (!HasSelectedPoint()) return;
    TPointList& points = *polygons.At(size_t(selectedPolygon));
    points.erase(points.begin() + selectedPoint);
    if (points.empty()) {
        polygons.Erase(polygons.AtAddr(size_t(selectedPolygon)));
        drawing = false;
        ClearSelection();
    } else {
        // The point before the deleted one is selected, and the first wraps round to the last:
        // deleting point 0 of four leaves three and selects 2.
        SelectPoint(selectedPolygon,
                    selectedPoint > 0 ? selectedPoint - 1 : static_cast<int32_t>(points.size()) - 1);
    }
    Commit(true);
}

bool TPolygonTool::HandleKey(const Event& event) {
    int32_t dx = 0, dy = 0;
    if (event.key == kKeyBackspace || event.key == kKeyDelete)
        DeleteSelection(event.ctrl);
    else if (ArrowKeyStep(event.key, dx, dy))
        MoveSelectionIfIdle(dx, dy);
    return true;
}

bool TPolygonTool::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type == kEventTesLink) {
        // The working copy already holds what the tool's own commands wrote. Refreshing on their
        // echo would also cancel the drag that StartPolygon begins just before it commits.
        if (!IsOwnEcho(static_cast<const TesLinkEvent&>(*event))) Refresh();
        return true;
    }
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type == kEventKeyDown) return HandleKey(*event);
    return true;
}
