/*
 * Draws the diagnostic layers that are switched on, with data pulled from the registered source
 * onto the shared debug canvas. DrawSceneDebugOverlay is the entry: it tests the switches, then
 * the canvas and the source, and hands the canvas to one function per layer. Those functions use
 * the source without testing it, so they must be reached through that entry. The switches, the
 * source and the last walk target are shared state that lasts from frame to frame.
 */
#include "debug/SceneDebugOverlay.h"

#include "data/schema/GameXmlIds.h"
#include "debug/DebugCanvas.h"
#include "lua/geometry/PolygonGeometry.h"
#include "lua/geometry/WalkTriangle.h"
#include "platform/Clock.h"

#include <string_view>

namespace {

// Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;
constexpr uint32_t kCyan = 0xFFFF00, kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int64_t kBlinkPeriodMs = 600, kBlinkShownMs = 300;

TSceneOverlaySource* source = nullptr;

// Column-major 3 × 3, with weight 1.
wxPoint Map(const std::array<float, 9>& m, const wxPoint& p) {
    // m[6] and m[7] are the shift. With m[0] = m[4] = 2, m[6] = 10 and the other terms 0, point
    // (3, 4) becomes (16, 8). The casts cut toward zero and do not round.
    const float x = float(p.x), y = float(p.y);
    return wxPoint(int32_t(m[0] * x + m[3] * y + m[6]), int32_t(m[1] * x + m[4] * y + m[7]));
}

void DrawArea(TDebugCanvas& canvas, const TOverlayArea& area, const wxPoint& mouse) {
    if (area.polygons != nullptr) {
        for (const TPointList* polygon : *area.polygons) {
            std::vector<wxPoint> mapped;
            mapped.reserve(polygon->size());
            for (const wxPoint& point : *polygon) {
                const wxPoint at = Map(area.transform, point);
                mapped.emplace_back(at.x + area.offset.x, at.y + area.offset.y);
            }
            canvas.DrawPolygon(mapped, kRed, 1.0f);
        }
    }
    const wxPoint pointer = Map(area.transform, mouse);
    const wxPoint topLeft = Map(area.transform, wxPoint(area.bounds.x, area.bounds.y));
    const wxPoint bottomRight = Map(area.transform, wxPoint(area.bounds.GetRight(), area.bounds.GetBottom()));
    const bool over = area.bounds.Contains(pointer);
    // The rectangle takes a size, not a second corner: mapped corners (10, 20) and (50, 80) give
    // 40 by 60.
    canvas.DrawRectOutline(TRect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y),
                           over ? kYellow : kRed, 1.0f);
    // The name needs a hit inside a polygon as well as in the box, so a box can be yellow and show
    // no name.
    if (over && area.polygons != nullptr && IsPointInsidePolygons(pointer, *area.polygons))
        canvas.DrawText(wxString::Format(L"%d ", area.entity) + area.name, topLeft, 1.0f);
}

void DrawInteractionAreas(TDebugCanvas& canvas) {
    std::vector<TOverlayArea> areas;
    source->InteractionAreas(areas);
    const wxPoint mouse = source->MousePosition();
    for (const TOverlayArea& area : areas)
        DrawArea(canvas, area, mouse);
}

void DrawCross(TDebugCanvas& canvas, const wxPoint& at, uint32_t color) {
    canvas.DrawLine(wxPoint(at.x - 6, at.y - 6), wxPoint(at.x + 6, at.y + 6), color, 1.0f);
    canvas.DrawLine(wxPoint(at.x + 6, at.y - 6), wxPoint(at.x - 6, at.y + 6), color, 1.0f);
}

void DrawWaySystem(TDebugCanvas& canvas, const std::vector<TOverlayCharacter>& characters,
                   const TOverlayWays& ways) {
    canvas.SetupProjection();
    const wxPoint pointer = source->PointerPosition();
    if (ways.triangles != nullptr) {
        for (const WalkTriangle& triangle : *ways.triangles) {
            const wxPoint a(int32_t(triangle.X(0)), int32_t(triangle.Y(0)));
            const wxPoint b(int32_t(triangle.X(1)), int32_t(triangle.Y(1)));
            const wxPoint c(int32_t(triangle.X(2)), int32_t(triangle.Y(2)));
            canvas.FillTriangle(a, b, c, triangle.Contains(pointer) ? kGreen : kRed, 0.1f);
            canvas.DrawLine(a, b, kRed, 0.4f);
            canvas.DrawLine(b, c, kRed, 0.4f);
            canvas.DrawLine(c, a, kRed, 0.4f);
        }
    }
    if (ways.polygons != nullptr)
        for (const TPointList* polygon : *ways.polygons)
            canvas.DrawPolygon(*polygon, kGreen, 1.0f);
    // Static, so the blink runs on across frames; a local stopwatch would start anew on each call.
    static TStopWatch blink;
    const wxPoint target = LastWalkTarget();
    // Shown in the first half of each period: 750 ms leaves 150 and draws, 1000 ms leaves 400 and
    // does not.
    if (target.x != -1 && blink.Time().GetValue() % kBlinkPeriodMs < kBlinkShownMs) {
        // The black cross goes first and one pixel lower, so it shows as a shadow under the white
        // one.
        DrawCross(canvas, wxPoint(target.x, target.y + 1), kBlack);
        DrawCross(canvas, target, kWhite);
    }
    for (const TOverlayCharacter& character : characters) {
        const wxPoint& at = character.position;
        const wxPoint& to = character.destination;
        canvas.DrawRectOutline(TRect(at.x - 5, at.y - 5, 10, 10), kCyan, 1.0f);
        canvas.DrawRectOutline(TRect(to.x - 5, to.y - 5, 10, 10), kYellow, 1.0f);
        canvas.DrawText(wxString::Format(L"%d", at.y), wxPoint(at.x + 10, at.y + 10), 1.0f);
        // Without path points no line is drawn, not even to the destination. With points p1 and p2
        // the line runs from the position over p1 and p2 to the destination.
        if (character.path.empty()) continue;
        wxPoint from = at;
        for (const wxPoint& point : character.path) {
            canvas.DrawLine(from, point, kBlue, 1.0f);
            from = point;
        }
        canvas.DrawLine(from, to, kBlue, 1.0f);
    }
}

// Each linked pair once, from the point with the smaller object id.
void DrawWaypoints(TDebugCanvas& canvas, const TOverlayWays& ways) {
    canvas.SetupProjection();
    if (ways.wayPoints == nullptr) return;
    const TObjectVector& points = *ways.wayPoints;
    for (const TTesObjRef& point : points) {
        const int32_t id = point.GetRef().objectId;
        TObjectVector related;
        point.GetLinks(xn::PointRelations, 0, related);
        for (const TTesObjRef& other : related) {
            // A link found from both ends is drawn from the lower id: for points 3 and 7 it is
            // drawn at 3 and skipped at 7. The test also drops a point linked to itself.
            if (other.IsEmpty() || other.GetRef().objectId <= id) continue;
            // The other end must be in this way system's list too. The break keeps a repeated
            // entry from drawing the line twice.
            for (const TTesObjRef& candidate : points) {
                if (candidate != other) continue;
                canvas.DrawLine(point.GetPoint(xn::PointPosition), other.GetPoint(xn::PointPosition), kYellow, 1.0f);
                break;
            }
        }
    }
}

void DrawActionAreas(TDebugCanvas& canvas) {
    canvas.SetupProjection();
    std::vector<const TPtrList*> areas;
    source->ActionAreas(areas);
    for (const TPtrList* polygons : areas)
        for (const TPointList* polygon : *polygons)
            canvas.DrawPolygon(*polygon, kGreen, 1.0f);
}

} // namespace

// The caller flips the switch by assigning through the reference.
bool& ShowInteractionAreas() {
    static bool on = false;
    return on;
}

bool& ShowWaySystem() {
    static bool on = false;
    return on;
}

bool& ShowWaypoints() {
    static bool on = false;
    return on;
}

bool& ShowActionAreas() {
    static bool on = false;
    return on;
}

wxPoint& LastWalkTarget() {
    static wxPoint target(-1, -1);
    return target;
}

// Kept as a plain pointer and not owned: null has to be passed before the source is destroyed.
void SetSceneOverlaySource(TSceneOverlaySource* overlaySource) {
    source = overlaySource;
}

void DrawSceneDebugOverlay() {
    if (!ShowInteractionAreas() && !ShowWaySystem() && !ShowWaypoints() && !ShowActionAreas()) return;
    TDebugCanvas* canvas = DebugCanvas();
    if (canvas == nullptr || source == nullptr) return;
    // Drawn first, as it sets no projection of its own; the other layers each call
    // SetupProjection, so after them it would be drawn under theirs.
    if (ShowInteractionAreas()) DrawInteractionAreas(*canvas);
    if (ShowWaySystem() || ShowWaypoints()) {
        // A scene without running characters has neither layer; the layers
        // after them are still drawn.
        std::vector<TOverlayCharacter> characters;
        TOverlayWays ways;
        if (source->RunningCharacters(characters, ways)) {
            if (ShowWaySystem()) DrawWaySystem(*canvas, characters, ways);
            if (ShowWaypoints()) DrawWaypoints(*canvas, ways);
        }
    }
    if (ShowActionAreas()) DrawActionAreas(*canvas);
}
