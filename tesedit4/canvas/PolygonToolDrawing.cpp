// The polygon tool's drawing, cursors and hit tests, and the records through
// which an objects tool shows the polygons or areas of its other objects.
// Nothing here writes data.

#include "canvas/ObjectTransform.h"
#include "canvas/TPolygonTool.h"
#include "canvas/ToolCursors.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorOptions.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/Log.h"
#include "window/WindowList.h"

namespace {

// Byte 0 is red.
constexpr uint32_t kAreaColour = 0x0000FF;
// Low enough that what lies under the filled area still shows through.
constexpr float kAreaOpacity = 0.3f;

// The first polygon without repeated points and without the closing point
// that repeats its start: what the triangulation takes as the outline.
TPointList TriangulationOutline(const TPointList& first) {
    TPointList outline;
    for (const wxPoint& p : first) {
        // Drops a point equal to the one just kept, so a double click's twin vertex does not make
        // an edge of no length.
        if (!outline.empty() && p == outline.back()) continue;
        // Drops every later return to the start, not just the last one: (0,0) (9,0) (9,9) (0,0)
        // gives three points.
        if (!outline.empty() && p == first.front()) continue;
        outline.push_back(p);
    }
    return outline;
}

// Needs at least one polygon in the record, since At(0) is read unchecked; CreateObjectData tests
// for that before calling.
void Triangulate(PolygonObjectData& record) {
    const TPointList outline = TriangulationOutline(*record.polygons.At(0));
    // Fewer than three distinct corners enclose nothing; the triangles stay empty and no message
    // is logged.
    if (outline.size() < 3) return;
    // The rings are borrowed pointers to the local outline and to the record's own polygons, so
    // both must stay in place until the triangulation returns.
    std::vector<const TPointList*> rings{&outline};
    for (size_t i = 1; i < record.polygons.Count(); ++i) {
        const TPointList* hole = record.polygons.At(i);
        // A further polygon is taken as a hole when its first point lies inside the outline. One
        // that starts outside is left out and gets no fill.
        if (!hole->empty() && IsPointInsidePolygon(hole->front(), outline)) rings.push_back(hole);
    }
    const eTriangulation result = TriangulateRings(rings, TPointList(), record.triangles);
    if (result != eTriangulation::Done && GetLogLevel() >= 1)
        Log(1, L"PolygonTool: the area of '%s' does not bound a surface and is not filled",
            record.object.GetName().ToWx().wc_str());
}

// The first polygon holding p, by its bounding rectangle; all zero for none.
TRect HitPolygons(const TPtrList& polygons, const wxPoint& p) {
    // Stored order decides: where polygons overlap, the earlier one answers.
    for (const TPointList* polygon : polygons)
        if (IsPointInsidePolygon(p, *polygon)) return PointsBoundingRect(*polygon);
    return TRect();
}

} // namespace

void TPolygonTool::DrawHandles(IPaintBox& box, const TMatrix3& transform) {
    int32_t size = 5, offset = 2;
    // With size 5 and offset 2 the handle is centred on its point: a point at x 10 covers pixels 8
    // to 12.
    HandleSizes(size, offset);
    const uint32_t colour = EditorSettings().PointColor;
    for (size_t i = 0; i < polygons.Count(); ++i) {
        const TPointList& points = *polygons.At(i);
        for (size_t j = 0; j < points.size(); ++j) {
            const wxPoint& p = points[j];
            const bool selected = int32_t(i) == selectedPolygon && int32_t(j) == selectedPoint;
            TRect handle(p.x - offset, p.y - offset, size, size);
            // The exact pixel shows while the point is dragged.
            if (selected && Dragging()) handle = TRect(p.x, p.y, 1, 1);
            // With nothing selected all handles are opaque; once a point is selected, the others
            // fade to half.
            const float alpha = SelectedIndex() == -1 || selected ? 1.0f : 0.5f;
            box.FillRectTransformed(transform, handle, colour, alpha);
        }
    }
}

void TPolygonTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (box == nullptr) return;
    const TEditorOptions& options = EditorSettings();
    const TMatrix3 transform = GetObjectTransform(GetObject());
    // An inactive tool shows plain outlines in the inactive colours and no handles.
    if (!IsActive()) {
        for (const TPointList* polygon : polygons)
            box->DrawPolygonTransformed(transform, *polygon, options.InactiveColor1, options.InactiveColor2,
                                        1.0f);
        return;
    }
    const float opacity = SelectedIndex() != -1 ? 0.5f : 1.0f;
    const size_t count = polygons.Count();
    // While drawing, the last polygon is still open and is left for the step below; with 3
    // polygons the loop then draws 2.
    const size_t finished = drawing && count > 0 ? count - 1 : count;
    for (size_t i = 0; i < finished; ++i)
        box->DrawPolygonTransformed(transform, *polygons.At(i), options.ActiveColor1, options.ActiveColor2,
                                    opacity);
    if (drawing && count > 0) {
        // A copy takes the rubber band point, so the pointer's place never enters the tool's own
        // polygon.
        TPointList open = *polygons.At(count - 1);
        open.push_back(rubberBand);
        box->DrawPolygon(open, options.ActiveColor1, options.ActiveColor2, opacity);
    }
    // A drag without a selected point shows the outlines alone.
    if (SelectedIndex() == -1 && Dragging()) return;
    DrawHandles(*box, transform);
}

// Reads the points and triangulates once, so that DrawObject can replay the result on each paint.
// The record is a plain new, which FreeObjectData deletes.
TToolObjectData* TPolygonTool::CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) {
    auto* record = new PolygonObjectData();
    record->object = listed;
    TPointList points;
    // An empty object or a field id of 0 or less still yields a record, one without points that
    // draws nothing and is never hit.
    if (!listed.IsEmpty() && listedFieldId > 0) listed.GetPoints(listedFieldId, points);
    SplitPolygonList(points, record->polygons);
    if (!record->polygons.IsEmpty()) Triangulate(*record);
    return record;
}

void TPolygonTool::FreeObjectData(TToolObjectData* data) {
    delete data;
}

void TPolygonTool::DrawObject(IPaintBox* box, TToolObjectData* data) {
    // While this tool is active, the other objects show only if drawDeselected is set.
    if (box == nullptr || data == nullptr || (IsActive() && !drawDeselected)) return;
    // The cast is unchecked and relies on the record having come from CreateObjectData.
    const auto& record = *static_cast<PolygonObjectData*>(data);
    const TMatrix3 transform = GetObjectTransform(record.object);
    // Area mode fills the triangles and draws no outline, so a record whose triangulation gave
    // none shows nothing.
    if (drawOnlyArea) {
        for (const TTriangleCorners& corners : record.triangles)
            box->FillTriangle(transform, corners[0], corners[1], corners[2], kAreaColour, kAreaOpacity);
        return;
    }
    const TEditorOptions& options = EditorSettings();
    for (const TPointList* polygon : record.polygons)
        box->DrawPolygonTransformed(transform, *polygon, options.InactiveColor1, options.InactiveColor2,
                                    1.0f);
}

TRect TPolygonTool::MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) {
    if (data == nullptr) return TRect();
    const auto& record = *static_cast<PolygonObjectData*>(data);
    // The pointer is taken back into the object's coordinates, because the polygons are kept as
    // stored; the returned rectangle is in those coordinates as well.
    return HitPolygons(record.polygons, ToObject(record.object, point));
}

TRect TPolygonTool::MouseHit(const TCanvasPoint& point) {
    return HitPolygons(polygons, ToObject(GetObject(), point));
}

// The tests run from the most specific target to the least: point, edge, inside, empty canvas. A
// result of -1 tells UpdateCursor to leave the cursor alone.
int32_t TPolygonTool::CursorAt(const wxPoint& p) {
    int32_t size = 5, offset = 2;
    HandleSizes(size, offset);
    // Reports the selected point, or (-1, -1) for none; a point under the pointer replaces this
    // report further down.
    NotifyPosition(HasSelectedPoint() ? GetPolygonPoint(polygons, selectedPolygon, selectedPoint)
                                      : wxPoint(-1, -1));
    int32_t polygon = -1, point = -1;
    if (FindPolygonPointNear(p, polygons, polygon, point, size, offset)) {
        const int32_t last = static_cast<int32_t>(polygons.Count()) - 1;
        // The open polygon can be closed on its first point once it has three points; before that
        // the hover falls through to the insert cursor.
        if (drawing && polygon == last && point == 0 && polygons.At(size_t(last))->size() >= 3)
            return kCursorClose;
        if (!drawing) {
            NotifyPosition(GetPolygonPoint(polygons, polygon, point));
            return kCursorMoveTool;
        }
    }
    if (drawing) return StateChanged() ? -1 : kCursorInsert;
    int32_t insertAt = -1;
    wxPoint onEdge;
    // Control skips the edge test, so that near an edge but inside the polygon it still gives the
    // move cursor below.
    if (!IsControlDown() && FindNearestPolygonEdge(p, polygons, polygon, insertAt, onEdge))
        return kCursorInsert;
    if (IsPointInsidePolygons(p, polygons)) {
        if (IsControlDown()) return kCursorMoveTool;
        return IsAltDown() ? kCursorNew : kCursorNo;
    }
    return StateChanged() ? -1 : kCursorNew;
}

bool TPolygonTool::UpdateCursor(const TCanvasPoint& point, Component* target) {
    // While a point is dragged CursorAt is not called, so no position is reported from here
    // either.
    const int32_t cursor = Dragging() && !drawing ? kCursorCross : CursorAt(ToObject(GetObject(), point));
    if (cursor >= 0) ShowToolCursor(target, cursor);
    return true;
}
