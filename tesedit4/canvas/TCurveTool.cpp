/*
 * Edits a list of curve points with the pointer and draws the curve they define. Refresh loads
 * points and curve type from the object; a press selects or adds a point, moves preview it, and
 * the release writes the whole list through Commit. The data link reports changes back to
 * HandleEvent, which reloads the points unless the change was the tool's own. For drawing, the
 * points are taken to screen coordinates, ShapeOf turns them into splines, SampleCurve walks those
 * into a line, and Stroke gathers the lines into one mesh.
 */
#include "canvas/TCurveTool.h"
#include "datalayer/EditCommand.h"

#include <cmath>

#include "canvas/ToolCursors.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "paintbox/IPaintBox.h"
#include "platform/Log.h"
#include "render/math/Matrix3.h"
#include "render/shapes/Polyline.h"
#include "render/shapes/ShapeMesh.h"
#include "ui/toolkit/Component.h"

namespace {

using FPoint = std::pair<float, float>;

// Reach to each side on both axes, so the area that grabs a point is a square, not a circle.
constexpr int32_t kCurvePressReach = 10;
constexpr uint32_t kCurveSelectedColour = 0xff00;
constexpr uint32_t kCurvePointColour = 0xff;
constexpr float kSampleStep = 5.0f;
constexpr float kLegExtension = 10.0f;

FPoint Add(FPoint a, FPoint b, float w) {
    return {a.first + b.first * w, a.second + b.second * w};
}

// Beyond the end point, away from its neighbour: the outer control point of
// a segment with handle points.
FPoint Extend(FPoint end, FPoint neighbour) {
    // With end (10, 0) and neighbour (8, 0) the result is (30, 0). The far control point gives a
    // short handle a strong pull on the curve's direction.
    return {end.first + kLegExtension * (end.first - neighbour.first),
            end.second + kLegExtension * (end.second - neighbour.second)};
}

// One uniform Catmull-Rom spline over its control points.
struct Spline {
    std::vector<FPoint> q;
    bool closed = false;

    // An open spline spends its first and last points on direction alone: 4 points give 1 span, 6
    // give 3. A closed one has a span for each point.
    int32_t Spans() const { return closed ? int32_t(q.size()) : int32_t(q.size()) - 3; }

    // Finds the span that u falls in and blends the four points around it. The derivative is taken
    // by the span's own t, not by u; SampleCurve makes up for that with Scale.
    FPoint Eval(float u, bool derivative) const {
        const int32_t m = int32_t(q.size());
        const int32_t s = Spans();
        if (m == 0 || s <= 0) return {0, 0};
        // u = 1 belongs to the end of the last span, as there is no span after it. For 6 open
        // points, u = 0.5 gives j = 1, t = 0.5 and k = 2, midway between q[2] and q[3].
        const int32_t j = u >= 1.0f ? s - 1 : int32_t(u * float(s));
        const float t = u * float(s) - float(j);
        const int32_t k = closed ? j : j + 1;
        const float t2 = t * t, t3 = t2 * t;
        const float wPrev = derivative ? -1.5f * t2 + 2 * t - 0.5f : -0.5f * t3 + t2 - 0.5f * t;
        const float wHere = derivative ? 4.5f * t2 - 5 * t : 1.5f * t3 - 2.5f * t2 + 1;
        const float wNext = derivative ? -4.5f * t2 + 4 * t + 0.5f : -1.5f * t3 + 2 * t2 + 0.5f * t;
        const float wAfter = derivative ? 1.5f * t2 - t : 0.5f * t3 - 0.5f * t2;
        // The index wraps round for a closed spline: with 4 points, the one after q[3] is q[0].
        const auto at = [&](int32_t i) { return q[size_t(((i % m) + m) % m)]; };
        FPoint out = Add({0, 0}, at(k), wHere);
        if (k > 0 || closed) out = Add(out, at(k - 1), wPrev);
        if (closed || k < m - 1) out = Add(out, at(k + 1), wNext);
        if (closed || k < m - 2) out = Add(out, at(k + 2), wAfter);
        return out;
    }
};

// The whole curve as one parameter u in [0, 1] over its splines.
struct CurveShape {
    std::vector<Spline> splines;
    // How many units of t the range of u covers. In a curve of several splines each has a single
    // span, so their count serves.
    float Scale() const { return splines.size() == 1 ? float(splines[0].Spans()) : float(splines.size()); }
    FPoint Eval(float u, bool derivative) const {
        if (splines.size() == 1) return splines[0].Eval(u, derivative);
        const int32_t k = int32_t(splines.size());
        // Picks the spline, then stretches its share of u back to [0, 1]: with 2 splines, u = 0.75
        // is the second at 0.5.
        const int32_t g = u >= 1.0f ? k - 1 : int32_t(u * float(k));
        return splines[size_t(g)].Eval(u * float(k) - float(g), derivative);
    }
};

CurveShape ShapeOf(const std::vector<FPoint>& p, int32_t curveType) {
    CurveShape shape;
    if (curveType == 0 || curveType == 1) {
        shape.splines.push_back({p, curveType == 1});
        return shape;
    }
    // The first segment takes four points and each further one three: 7 points make 2 segments,
    // and an eighth is not used yet.
    const int32_t segments = (int32_t(p.size()) - 1) / 3;
    // The first segment runs from p[1] to p[2], steered by p[0] and p[3]. The next starts at p[2],
    // the end of the one before, and runs to p[5], steered by p[4] and p[6].
    for (int32_t i = 1; i < 3 * segments; i += 3) {
        if (i == 1)
            shape.splines.push_back({{Extend(p[0], p[1]), p[1], p[2], Extend(p[3], p[2])}, false});
        else
            shape.splines.push_back({{Extend(p[size_t(i)], p[size_t(i - 2)]), p[size_t(i - 2)],
                                      p[size_t(i + 1)], Extend(p[size_t(i + 2)], p[size_t(i + 1)])},
                                     false});
    }
    return shape;
}

ShapePoint ToShape(const FPoint& p) {
    return {double(p.first), double(p.second)};
}

void Stroke(ShapeMesh& mesh, const std::vector<FPoint>& line, const ShapeColor& colour, double width) {
    std::vector<ShapePoint> shaped;
    shaped.reserve(line.size());
    for (const FPoint& p : line)
        shaped.push_back(ToShape(p));
    TessellationOptions tessellation;
    // The line is only tessellated into the mesh here; nothing shows until the mesh is drawn.
    tessellation.tessellateOnly = true;
    tessellation.mesh = &mesh;
    PolylineOptions options;
    options.tessellation = &tessellation;
    PolylineOneStyle(shaped.data(), int64_t(shaped.size()), &options, colour, width);
}

} // namespace

std::vector<std::pair<float, float>> SampleCurve(const std::vector<std::pair<float, float>>& points,
                                                 int32_t curveType) {
    std::vector<FPoint> out;
    // Below four points there is no full span, and the empty result means no curve.
    if (points.size() < 4) return out;
    const CurveShape shape = ShapeOf(points, curveType);
    if (shape.splines.empty()) return out;
    const float scale = shape.Scale();
    float u = 0.0f;
    out.push_back(shape.Eval(u, false));
    while (u < 1.0f) {
        const FPoint d = shape.Eval(u, true);
        const float speed = std::sqrt(d.first * d.first + d.second * d.second);
        // A standing point of the curve: step on by a fixed share.
        const float step = speed > 0.0f ? (kSampleStep / scale) / speed : 0.01f;
        // The clamp makes the last sample fall exactly on the curve's end, which for a closed
        // curve is its first point again.
        u = std::min(1.0f, u + step);
        out.push_back(shape.Eval(u, false));
    }
    return out;
}

// The tool owns the link until its destructor deletes it, and as its handler receives the link's
// events in HandleEvent.
TCurveTool::TCurveTool(IPaintBox* paintBox) : TTool(paintBox), link(new TDataLink()) {
    link->SetHandler(this);
    link->SetWatching(true);
}

TCurveTool::~TCurveTool() {
    TDataLink::Delete(link);
}

void TCurveTool::SetParameter(const wxString& parameterName, const wxString&) {
    if (GetLogLevel() > 0) Log(1, L"TCurveTool: Unknown parameter '%s'", parameterName.wc_str());
}

void TCurveTool::Refresh() {
    // The drag ends before the points are replaced, so that it cannot act on the new object's
    // list.
    CancelDrag();
    selectedPoint = -1;
    link->ClearObject();
    points.clear();
    if (GetObject().IsEmpty()) return;
    link->SetObject(GetObject(), -1);
    GetObject().GetPoints(FieldId(), points);
    curveType = GetObject().GetInt(SecondFieldId());
}

void TCurveTool::Reset() {
    CancelDrag();
    selectedPoint = -1;
    link->ClearObject();
    TTool::Reset();
}

bool TCurveTool::StartsInteraction(Event& event) {
    return event.type == kEventLeftDown;
}

bool TCurveTool::UpdateCursor(const TCanvasPoint&, Component* target) {
    const int32_t cursor = Dragging()           ? kCursorMoveTool
                           : selectedPoint >= 0 ? kCursorInsert
                                                : kCursorMoveSpriteHover;
    if (!ShowToolCursor(target, cursor) && target != nullptr) target->SetCursor(1);
    return true;
}

void TCurveTool::Commit() {
    // An empty list clears the field rather than storing a list of no points.
    RunOwnCommand(points.empty()
                      ? TEditCommand::ClearValue(GetObject(), FieldId())
                      : TEditCommand::SetValue(GetObject(), FieldId(),
                                               TCommandValue::ListOf(points, TCommandValue::Point)));
}

// A press on a point takes it; elsewhere it adds one after the selected
// point (or at the end), which the release writes even unmoved.
void TCurveTool::Press(const wxPoint& p) {
    // Taken before the press changes anything, so ShowDragOrigin can also take back a point that
    // this press added.
    pointsAtPress = points;
    selectedAtPress = selectedPoint;
    pressAt = p;
    for (size_t i = 0; i < points.size(); ++i) {
        const wxPoint& at = points[i];
        // The first point within reach wins, even if a later one is nearer.
        if (std::abs(p.x - at.x) <= kCurvePressReach && std::abs(p.y - at.y) <= kCurvePressReach) {
            selectedPoint = int32_t(i);
            BeginDrag(p);
            return;
        }
    }
    if (selectedPoint < 0) {
        points.push_back(p);
        selectedPoint = int32_t(points.size()) - 1;
    } else {
        // With point 1 selected, the new point becomes index 2 and is selected in turn, so
        // repeated presses extend the curve from there.
        points.insert(points.begin() + selectedPoint + 1, p);
        ++selectedPoint;
    }
    BeginDrag(p, true);
}

// The pointer's place, as the point follows it.
void TCurveTool::ShowDrag(const wxPoint& offset) {
    if (selectedPoint < 0 || selectedPoint >= int32_t(points.size())) return;
    // Measured from the press, not from the point's old place: a point at x 100 grabbed at 104 and
    // moved by 3 lands on 107.
    points[size_t(selectedPoint)] = wxPoint(pressAt.x + offset.x, pressAt.y + offset.y);
}

void TCurveTool::ShowDragOrigin() {
    points = pointsAtPress;
    selectedPoint = selectedAtPress;
}

void TCurveTool::CommitDrag(const wxPoint&) {
    Commit();
}

bool TCurveTool::HandlePointer(const Event& event) {
    if (!IsActive()) return true;
    const wxPoint p(event.x, event.y);
    switch (event.type) {
    case kEventLeftDown:
        Press(p);
        break;
    case kEventRightDown:
    case kEventButton11:
        if (!Dragging() && OwnerTool() != nullptr) Reset();
        selectedPoint = -1;
        break;
    case kEventMove:
        if (event.leftDown) PreviewDrag(p);
        break;
    case kEventLeftUp:
        EndDrag(p);
        break;
    default:
        break;
    }
    return true;
}

bool TCurveTool::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    if (event->type == kEventTesLink) {
        const auto& change = static_cast<const TesLinkEvent&>(*event);
        if (change.link != link) return false;
        // An own change is already in the points, and reloading would lose the selection. After a
        // foreign one the selected index may name another point, so it is dropped.
        if (!IsOwnEcho(change) && change.kind == ON_CHANGEFIELD) {
            points.clear();
            GetObject().GetPoints(FieldId(), points);
            selectedPoint = -1;
        }
        return false;
    }
    if (event->IsPointerEvent()) return HandlePointer(*event);
    if (event->type != kEventKeyDown) return false;
    if (event->key == kKeyDelete && selectedPoint >= 0 && selectedPoint < int32_t(points.size())) {
        points.erase(points.begin() + selectedPoint);
        Commit();
        selectedPoint = -1;
    }
    return true;
}

// Needs at least four points, which Draw checks, because screen[0] to screen[3] are read directly.
void TCurveTool::DrawCachedCurve(IPaintBox& box) const {
    const TMatrix3 toScreen = box.GetTransform();
    std::vector<FPoint> screen;
    screen.reserve(points.size());
    for (const wxPoint& p : points) {
        // Mapping before sampling keeps the sample spacing and the line widths in screen units,
        // whatever the zoom.
        const Vec3 at = Matrix3TransformPoint(toScreen.data(), Vec3{float(p.x), float(p.y), 1.0f});
        screen.push_back({at.x, at.y});
    }
    const ShapeColor grey{0.6f, 0.6f, 0.6f, 1.0f};
    const ShapeColor red{1.0f, 0.0f, 0.0f, 1.0f};
    const size_t n = screen.size();
    ShapeMesh mesh;
    if (curveType == 2) {
        Stroke(mesh, {screen[0], screen[1]}, grey, 2.0);
        Stroke(mesh, {screen[2], screen[3]}, grey, 2.0);
        // Joins each further curve point to its two handles: with 7 points, k = 1 links 2 to 4 and
        // 5 to 6.
        for (size_t k = 1; 3 * k + 1 < n - 2; ++k) {
            Stroke(mesh, {screen[3 * k - 1], screen[3 * k + 1]}, grey, 2.0);
            Stroke(mesh, {screen[3 * k + 2], screen[3 * k + 3]}, grey, 2.0);
        }
    }
    Stroke(mesh, SampleCurve(screen, curveType), red, 3.0);
    // An open curve does not reach its outer points, so grey legs tie them to the curve's ends.
    if (curveType == 0) {
        Stroke(mesh, {screen[0], screen[1]}, grey, 2.0);
        Stroke(mesh, {screen[n - 1], screen[n - 2]}, grey, 2.0);
    }
    mesh.Draw();
}

void TCurveTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (box == nullptr) return;
    if (points.size() >= 4) DrawCachedCurve(*box);
    for (size_t i = 0; i < points.size(); ++i) {
        const wxPoint& p = points[i];
        box->FillRect(TRect(p.x - 5, p.y - 5, 10, 10),
                      int32_t(i) == selectedPoint ? kCurveSelectedColour : kCurvePointColour, 1.0f);
    }
}
