/*
 * Keeps a zoom and a whole-pixel offset, changes them on mouse, wheel and key input, and maps
 * canvas points through them for the drawing calls. Draw raises the painting flag only around the
 * draw callback, and the drawing methods return at once while it is down. View changes reach the
 * listeners through Post, except where a setter is silent, as SetView is. Line stipple is state of
 * the renderer, not of one call, so the outline methods switch it on and off around their own
 * lines.
 */
#include "paintbox/TPaintBox.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorOptions.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// All sixteen bits set, a pattern without gaps; handed over when dashes are switched off.
constexpr uint32_t kSolidPattern = 0xFFFF;
// Must stay ascending, since NextLevelUp takes the first level above the zoom. 8 is missing here
// because kMaxZoom supplies it once the list is exhausted.
constexpr float kZoomLevelsUp[] = {0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f};
// The wheel's own list, without 0.75 and with 8. WheelTarget searches it from both ends, so it has
// to stay sorted.
constexpr float kWheelLevels[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
// Limits only the percentage steps of the wheel; fitting a large canvas may go below it.
constexpr float kWheelMinZoom = 0.1f;
constexpr float kMaxZoom = 8.0f;

// One pan at a time across every paint box: where it began and the offset
// the panned box had then; (-1, -1) while no pan runs.
struct PanAnchor {
    int32_t x = -1;
    int32_t y = -1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// One instance for the whole program, created at the first call and shared by reference, so a
// write through the result is seen by every box.
PanAnchor& Pan() {
    static PanAnchor anchor;
    return anchor;
}

// 0.6 gives 0.75 and 4 gives 8. A zoom already past the maximum, say 10 after fitting a tiny
// canvas, stays 10 instead of dropping to 8 on a step up.
float NextLevelUp(float z) {
    for (float level : kZoomLevelsUp)
        if (level > z) return level;
    return std::max(kMaxZoom, z);
}

// Strictly below: 1 gives 0.75, and 0.25 or anything smaller stays as it is.
float NextLevelDown(float z) {
    for (float level : {4.0f, 2.0f, 1.0f, 0.75f, 0.5f, 0.25f})
        if (z > level) return level;
    return z;
}

// Tests one direction only; a relation listed by both ends needs a second call with the arguments
// swapped.
bool ListsRelation(const TTesObjRef& from, const TTesObjRef& to) {
    TObjectVector related;
    from.GetLinks(xn::PointRelations, 0, related);
    return std::find(related.begin(), related.end(), to) != related.end();
}

// A point passes through first and then through then. Swapping the arguments changes the result as
// soon as a translation meets a zoom or a rotation.
TMatrix3 Product(const TMatrix3& first, const TMatrix3& then) {
    TMatrix3 out{};
    Matrix3Multiply(out.data(), first.data(), then.data());
    return out;
}

TMatrix3 Translation(float x, float y) {
    TMatrix3 out{};
    Matrix3Translation(out.data(), x, y);
    return out;
}

} // namespace

TPaintBox::TPaintBox() : Component("paintbox"), CssSkinnedObject(this) {
    paintSize = wxSize(int32_t(width), int32_t(height));
}

TPaintBox::~TPaintBox() {
    // Listeners are not owned and may outlive the box: those still
    // registered are told to forget it.
    std::vector<Component*> remaining;
    // The list is emptied before anyone is called, so a listener that removes itself in its
    // handler finds nothing to erase and cannot disturb the walk.
    remaining.swap(listeners);
    CustomDataEvent event(kEventPaintBoxDestroyed, 0, 0);
    for (Component* listener : remaining)
        listener->HandleEvent(&event);
}

// One coordinate other than -1 is enough, so a pan begun at (-1, 40) still counts as running.
bool TPaintBox::IsPanning() {
    return Pan().x != -1 || Pan().y != -1;
}

// --- Listeners and state ---

void TPaintBox::Post(int32_t type, int32_t value1, int32_t value2) {
    // Lives on the stack for this call only; a listener that wants to keep it has to Clone it.
    CustomDataEvent event(type, value1, value2);
    // Walked by index, with no copy per event (pointer moves post one each):
    // a listener added meanwhile hears the next event, one removed meanwhile
    // is blanked, so it is neither called after it went nor shifts the walk.
    ++notifying;
    // Taken before the walk, so entries appended by a handler lie beyond it. Indexing also
    // survives the reallocation such an append may cause, which an iterator would not.
    const size_t count = listeners.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* listener = listeners[i]) listener->HandleEvent(&event);
    // A handler may trigger another Post. The inner one brings the counter from 2 to 1 and leaves
    // the blanks alone; only the outermost sweeps them, when no walk depends on the positions any
    // more.
    if (--notifying == 0) std::erase(listeners, nullptr);
}

void TPaintBox::AddListener(Component* listener) {
    listeners.push_back(listener);
}

// Takes out one entry per call, so a component added twice needs two removals before it hears
// nothing.
void TPaintBox::RemoveListener(Component* listener) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end()) return;
    if (notifying > 0)
        *found = nullptr;
    else
        listeners.erase(found);
}

// Switching off always works, but with autoSuspend on the next leave suspends the box again.
void TPaintBox::SetSuspended(bool on) {
    if (on && autoSuspend) return;
    suspended = on;
}

// Dropping autoSuspend too is what makes this last: entering and leaving no longer touch suspended
// afterwards.
void TPaintBox::ClearSuspended() {
    suspended = false;
    autoSuspend = false;
}

// The context is kept as a bare pointer and passed on at each Draw, so it must stay valid until
// another callback is set.
void TPaintBox::SetDrawCallback(void (*callback)(void* context), void* context) {
    drawCallback = callback;
    drawContext = context;
}

void TPaintBox::NotifyPosition(const float* point) {
    Post(kEventPositionChanged, int32_t(point[0]), int32_t(point[1]));
}
void TPaintBox::NotifyOffsetChanged() {
    Post(kEventOffsetChanged, offsetX, offsetY);
}
void TPaintBox::NotifyZoomChanged() {
    Post(kEventZoomChanged, int32_t(100.0f * zoom), 0);
}
void TPaintBox::NotifyCanvasSizeChanged() {
    Post(kEventCanvasSizeChanged, canvasWidth, canvasHeight);
}
void TPaintBox::NotifySizeChanged() {
    Post(kEventPaintSizeChanged, int32_t(width), int32_t(height));
}
void TPaintBox::NotifyCursorPosition(const float* canvasPoint) {
    Post(kEventCursorPositionChanged, int32_t(canvasPoint[0]), int32_t(canvasPoint[1]));
}

// --- View ---

void TPaintBox::Zoom(int32_t step) {
    // The offset is left alone, so unlike the wheel no canvas point is held in place: with offset
    // 100 the left edge shows canvas x 100 at zoom 1 and x 50 at zoom 2. An unknown step changes
    // nothing but still notifies.
    switch (step) {
    case 1:
        zoom = NextLevelUp(zoom);
        break;
    case -1:
        zoom = NextLevelDown(zoom);
        break;
    case 0:
        zoom = 1.0f;
        break;
    case 2:
        // A fit onto a box without area would make the zoom 0, and every
        // screen-to-canvas conversion after it a division by zero.
        if (canvasWidth != 0 && width > 0 && height > 0) {
            // The smaller ratio wins so that both sides fit: a canvas of 800 × 600 in a box of 400
            // × 150 gives 0.5 and 0.25, hence 0.25. A canvas without height is fitted by width
            // alone.
            const double byWidth = double(width) / canvasWidth;
            const double byHeight = canvasHeight != 0 ? double(height) / canvasHeight : byWidth;
            zoom = float(std::min(byWidth, byHeight));
        }
        break;
    default:
        break;
    }
    NotifyZoomChanged();
}

// Zoom goes first: a listener that calls GetView on the zoom event still reads the old offset, and
// hears of the new one right after.
void TPaintBox::ResetView() {
    if (zoom != 1.0f) {
        zoom = 1.0f;
        NotifyZoomChanged();
    }
    if (offsetX != 0 || offsetY != 0) {
        offsetX = 0;
        offsetY = 0;
        NotifyOffsetChanged();
    }
}

void TPaintBox::GetView(int32_t* outX, int32_t* outY, float* outZoom) const {
    *outX = offsetX;
    *outY = offsetY;
    *outZoom = zoom;
}

// The zoom is stored unchecked and must not be 0, because ScreenToCanvas and WheelZoom divide by
// it.
void TPaintBox::SetView(int32_t newX, int32_t newY, float newZoom) {
    offsetX = newX;
    offsetY = newY;
    zoom = newZoom;
}

void TPaintBox::SetZoomAndNotify(float newZoom) {
    zoom = newZoom;
    NotifyZoomChanged();
}

void TPaintBox::SetCanvasSize(const wxSize& size) {
    canvasWidth = size.width;
    canvasHeight = size.height;
    // Done before the notification, so a listener reading the view on the size event gets the new
    // zoom. The offset is kept.
    if (EditorSettings().AutoZoomPaintBox) zoom = 1.0f;
    NotifyCanvasSizeChanged();
}

// Expects a point relative to the box, without the draw origin. With offset 50 and zoom 2, screen
// 150 becomes (150 + 50) / 2 = 100, and CanvasToScreen turns 100 back into 150.
void TPaintBox::ScreenToCanvas(float* point) const {
    point[0] = (point[0] + float(offsetX)) / zoom;
    point[1] = (point[1] + float(offsetY)) / zoom;
}

void TPaintBox::CanvasToScreen(float* point) const {
    point[0] = point[0] * zoom - float(offsetX);
    point[1] = point[1] * zoom - float(offsetY);
}

TMatrix3 TPaintBox::GetTransform() const {
    // Column-major, so the last three entries are the translation. The offset is not scaled: it
    // counts screen pixels, not canvas pixels.
    const TMatrix3 view{zoom, 0, 0, 0, zoom, 0, -float(offsetX), -float(offsetY), 1};
    const UiPoint& origin = DrawOrigin();
    return Product(view, Translation(origin.x, origin.y));
}

// Everything is summed before the one truncation: 10.6 plus an origin of 0.6 gives 11, where
// cutting each part first would give 10.
wxPoint TPaintBox::ToScreen(float px, float py) const {
    const UiPoint& origin = DrawOrigin();
    return {int32_t(px * zoom - float(offsetX) + origin.x), int32_t(py * zoom - float(offsetY) + origin.y)};
}

// --- Painting and events ---

void TPaintBox::Draw() {
    // Paired with the PopClipRect at the end; an early return in between would leave the clip on
    // the stack.
    PushClip();
    const UiPoint& origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    const int32_t w = int32_t(width);
    const int32_t h = int32_t(height);
    // Sent before painting is raised: listeners can adjust the view to the new size in time for
    // this frame, but drawing calls from their handlers have no effect.
    if (w != lastDrawnWidth || h != lastDrawnHeight) Post(kEventPaintSizeChanged, w, h);
    lastDrawnWidth = w;
    lastDrawnHeight = h;
    painting = true;
    // What the tools ask for while they draw plays inside the canvas: the
    // part of it they name, or all of it, is drawn again for them.
    int64_t within = -1, namedWithin = -1;
    std::vector<UiRect> named;
    {
        RedrawRequestScope tools;
        if (drawCallback != nullptr) drawCallback(drawContext);
        namedWithin = tools.TakeArea(named);
        within = tools.Take();
    }
    // Lowered as soon as the callback is done, so a tool that draws at any other time does
    // nothing.
    painting = false;
    const UiRect shown = ShownArea();
    // Negative means that nothing was asked for; 0 is a valid request.
    if (within >= 0) RequestAreaRedraw(shown, uint32_t(within));
    for (UiRect& area : named) {
        // Cut to the visible part, so that a tool naming a larger area does not have the box's
        // surroundings drawn again.
        RectIntersect(area, shown);
        if (namedWithin >= 0) RequestAreaRedraw(area, uint32_t(namedWithin));
    }
    if (BaseContainer* root = GetBaseContainer()) root->PopClipRect();
}

// Handles the event for the view first, then hands it to Component. Three cases end earlier: a
// left press with ctrl, a move that pans, and a wheel turn without ctrl.
bool TPaintBox::HandleEvent(Event* event) {
    PanAnchor& pan = Pan();
    switch (event->type) {
    case kEventLeftDown:
    case kEventMiddleDown:
        if (event->type == kEventMiddleDown || event->ctrl) {
            // Keeps the offset at the press along with the pointer, so each move can be computed
            // from the start. The left press with ctrl stops here; a middle press still reaches
            // Component.
            pan = {event->x, event->y, offsetX, offsetY};
            if (event->type == kEventLeftDown) return true;
        }
        break;
    case kEventLeftUp:
    case kEventMiddleUp:
        // The anchor is shared, so a left or middle release over any paint box ends the pan, not
        // just over the one where it began.
        pan.x = pan.y = -1;
        break;
    case kEventMove:
        if (!HandlePointer(*event)) return true;
        break;
    case kEventEnter:
        mouseInside = true;
        if (autoSuspend) suspended = false;
        break;
    case kEventLeave:
        mouseInside = false;
        if (autoSuspend) suspended = true;
        break;
    case kEventWheelUp:
    case kEventWheelDown:
        if (event->ctrl) {
            WheelZoom(*event);
            break;
        }
        // A wheel no handler takes goes back to the scroll pane around the
        // box, which scrolls with it.
        return Component::HandleEvent(event);
    case kEventKeyDown:
        if (event->key == kKeyHome) {
            // Only 100 % has a settled home; elsewhere listeners just hear
            // the offset again.
            if (zoom == 1.0f) {
                offsetX = 0;
                offsetY = 0;
            } else {
                NotifyOffsetChanged();
            }
        }
        break;
    default:
        break;
    }
    // The result is dropped: the box reports the event as handled whatever Component says.
    Component::HandleEvent(event);
    return true;
}

// Returns false only when the move panned the view, which keeps that move from Component. The
// position stored here is also what WheelZoom zooms around.
bool TPaintBox::HandlePointer(Event& event) {
    pointerX = float(event.x);
    pointerY = float(event.y);
    float point[2] = {pointerX, pointerY};
    ScreenToCanvas(point);
    // Posted before a pan shifts the offset, so the canvas point belongs to the view as it was
    // when the pointer moved.
    NotifyCursorPosition(point);
    const PanAnchor& pan = Pan();
    const bool panning = pan.x != -1 || pan.y != -1;
    // The anchor alone does not decide: the move itself must report the button as held, so an
    // anchor left set cannot drag the view along with a free pointer.
    if (!panning || !(event.middleDown || (event.leftDown && event.ctrl))) return true;
    // Always from the anchor, not from the previous move, so nothing accumulates. Pressed at x 100
    // with offset 20 and moved to 130, the offset becomes 20 + 100 - 130 = -10 and the picture
    // follows 30 pixels to the right.
    offsetX = pan.offsetX + pan.x - event.x;
    offsetY = pan.offsetY + pan.y - event.y;
    NotifyOffsetChanged();
    return false;
}

// Returns the current zoom when no step is possible, never 0 as a sign of failure. With levels,
// 1.5 goes up to 2 and down to 1; at 8 a step up stays at 8.
float TPaintBox::WheelTarget(int32_t amount) const {
    const TEditorOptions& options = EditorSettings();
    if (options.ZoomStepSizeDouble) {
        if (amount > 0) {
            for (float level : kWheelLevels)
                if (level > zoom) return level;
        } else if (amount < 0) {
            for (auto level = std::rbegin(kWheelLevels); level != std::rend(kWheelLevels); ++level)
                if (*level < zoom) return *level;
        }
        return zoom;
    }
    // Only the direction of the wheel counts, not how far it turned. The step is in percentage
    // points: a step size of 10 adds 0.1, and from 0.95 the resulting 1.05 is pulled back to 1.
    const float sign = amount > 0 ? 1.0f : amount < 0 ? -1.0f : 0.0f;
    float target = zoom + sign * float(options.ZoomStepSize) / 100.0f;
    // The wheel never steps over 100 %.
    if ((zoom < 1.0f && target > 1.0f) || (zoom > 1.0f && target < 1.0f)) target = 1.0f;
    // A step past a limit is refused, not clamped: 7.95 plus 0.1 leaves the zoom at 7.95.
    if (target < kWheelMinZoom || target > kMaxZoom) return zoom;
    return target;
}

void TPaintBox::WheelZoom(const Event& event) {
    const float target = WheelTarget(event.amount);
    // The canvas point under the pointer stays where it is.
    const float scale = target / zoom;
    // Needs the old offset, and scale the old zoom, so zoom is assigned last. Pointer 100, offset
    // 50, zoom 1 to 2: the offset becomes 2 × 150 - 100 = 200, and the canvas point is 150 before
    // and (100 + 200) / 2 = 150 after.
    offsetX = int32_t(scale * (pointerX + float(offsetX)) - pointerX);
    offsetY = int32_t(scale * (pointerY + float(offsetY)) - pointerY);
    zoom = target;
    // Both events wait until zoom and offset are set, so no listener sees a half-changed view.
    NotifyZoomChanged();
    NotifyOffsetChanged();
}

// --- Drawing ---

void TPaintBox::SetOutlineMode(bool on, uint32_t value1, uint32_t value2) {
    if (TRenderer* renderer = GetRenderer()) renderer->SetLineStipple(on, value1, value2);
}

void TPaintBox::BeginDashedLines(uint16_t pattern) {
    // With a dash style other than 1 the stipple stays off, whatever the pattern.
    SetOutlineMode(dashStyle == 1, pattern, 0);
}

void TPaintBox::EndDashedLines() {
    SetOutlineMode(false, kSolidPattern, 0);
}

void TPaintBox::DrawLine(const float* from, const float* to, uint32_t colour1, uint32_t colour2) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return;
    renderer->SetLineStipple(true, colour1, colour2);
    renderer->DrawLine(ToScreen(from[0], from[1]), ToScreen(to[0], to[1]), colour1, 1.0f);
    renderer->SetLineStipple(false, colour1, colour2);
}

void TPaintBox::DrawPointRelations(const std::vector<wxPoint>& points, const TObjectVector& objects,
                                   uint32_t colour1, uint32_t colour2) {
    // Entry i of one list belongs to entry i of the other, hence the equal lengths.
    if (!painting || GetRenderer() == nullptr || objects.size() != points.size()) return;
    for (size_t i = 0; i < objects.size(); ++i) {
        TObjectVector related;
        // With ids 3 and 7 listing each other, 3 draws the line and 7 skips it. An object that
        // lists itself is skipped as well, its id being equal.
        objects[i].GetLinks(xn::PointRelations, 0, related);
        const int32_t ownId = objects[i].GetRef().objectId;
        for (const TTesObjRef& other : related) {
            // A relation both ends list is drawn once, from the end with the
            // smaller id; a one-way relation from its only end.
            if (other.GetRef().objectId <= ownId && ListsRelation(other, objects[i])) continue;
            const auto found = std::find(objects.begin(), objects.end(), other);
            const size_t j = size_t(found - objects.begin());
            // A related object that is not in the list is found at the end, an index equal to the
            // number of points, and gets no line.
            if (j >= points.size()) continue;
            const float from[2] = {float(points[i].x), float(points[i].y)};
            const float to[2] = {float(points[j].x), float(points[j].y)};
            DrawLine(from, to, colour1, colour2);
        }
    }
    EndDashedLines();
}

void TPaintBox::DrawPolygon(const std::vector<wxPoint>& points, uint32_t colour1, uint32_t colour2,
                            float alpha) {
    DrawPolygonTransformed(Translation(0, 0), points, colour1, colour2, alpha);
}

void TPaintBox::DrawPolygonTransformed(const TMatrix3& transform, const std::vector<wxPoint>& points,
                                       uint32_t colour1, uint32_t colour2, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return;
    std::vector<wxPoint> screen;
    screen.reserve(points.size());
    for (const wxPoint& p : points) {
        // The third component of 1 lets the transform's translation take effect. The result is
        // still in canvas coordinates; ToScreen adds the view.
        const Vec3 mapped = Matrix3TransformPoint(transform.data(), Vec3{float(p.x), float(p.y), 1.0f});
        screen.push_back(ToScreen(mapped.x, mapped.y));
    }
    // Two interleaved dash patterns make an outline that shows on any
    // background: one-pixel dashes below 100 %, two-pixel ones above.
    const bool small = zoom < 1.0f;
    // Each pair is complementary: 0xAAAA and 0x5555, like 0xCCCC and 0x3333, together set all
    // sixteen bits, so the second colour fills just the gaps of the first. Change them only as
    // pairs. 100 % itself takes the two-pixel pair.
    BeginDashedLines(small ? 0xAAAA : 0xCCCC);
    renderer->DrawPolyline(screen, colour1, alpha);
    BeginDashedLines(small ? 0x5555 : 0x3333);
    renderer->DrawPolyline(screen, colour2, alpha);
    EndDashedLines();
}

void TPaintBox::FillRect(const TRect& rect, uint32_t colour, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return;
    const wxPoint at = ToScreen(float(rect.x), float(rect.y));
    // Position and size are truncated separately, so small shapes can vanish: a width of 3 at zoom
    // 0.25 becomes 0.
    renderer->FillRect(
        TRect(at.x, at.y, int32_t(float(rect.width) * zoom), int32_t(float(rect.height) * zoom)), colour,
        alpha);
}

void TPaintBox::FillRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour,
                                    float alpha) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return;
    // The transform works in canvas space, so it has to come before the view.
    const TMatrix3 matrix = Product(transform, GetTransform());
    renderer->FillRectTransformed(matrix.data(), rect, colour, alpha);
}

void TPaintBox::DrawRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour1,
                                    uint32_t colour2, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return;
    renderer->SetLineStipple(true, colour1, colour2);
    renderer->DrawRectOutlineTransformed(transform.data(), rect, colour1, alpha);
    renderer->SetLineStipple(false, colour1, colour2);
    EndDashedLines();
}

// Hands back alpha as it came in, whether it painted or not.
float TPaintBox::DrawRect(const TRect& rect, uint32_t colour1, uint32_t colour2, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return alpha;
    const wxPoint at = ToScreen(float(rect.x), float(rect.y));
    const TRect screen(at.x, at.y, int32_t(float(rect.width) * zoom), int32_t(float(rect.height) * zoom));
    renderer->SetLineStipple(true, colour1, colour2);
    renderer->DrawRectOutline(screen, colour1, alpha);
    renderer->SetLineStipple(false, kSolidPattern, 0);
    return alpha;
}

float TPaintBox::DrawRects(const std::vector<TRect>& rects, uint32_t colour1, uint32_t colour2, float alpha) {
    float result = alpha;
    for (const TRect& rect : rects)
        result = DrawRect(rect, colour1, colour2, alpha);
    return result;
}

void TPaintBox::DrawPicture(const TMatrix3& transform, TPictureIO* picture, const float* position,
                            int32_t colour, TShader* shader, float alpha) {
    if (!painting || picture == nullptr) return;
    // The position belongs to the picture and is not an argument of Draw, so it is borrowed for
    // this call and put back for other users of the same picture.
    const wxPoint saved = picture->GetPosition();
    picture->SetPosition(wxPoint(int32_t(position[0]), int32_t(position[1])));
    picture->Draw(transform.data(), colour, shader, alpha, 1.0f);
    picture->SetPosition(saved);
}

void TPaintBox::DrawPictureInRect(TPictureIO* picture, const float* position, const TRect& rect,
                                  float alpha) {
    if (!painting || picture == nullptr) return;
    const wxPoint saved = picture->GetPosition();
    picture->SetPosition(wxPoint(int32_t((position[0] - float(offsetX)) * zoom),
                                 int32_t((position[1] - float(offsetY)) * zoom)));
    picture->DrawInRect(rect, -1, alpha);
    picture->SetPosition(saved);
}

void TPaintBox::DrawPictureRotated(TPictureIO* picture, const float* centre, float alpha, float angle) {
    if (!painting || picture == nullptr) return;
    const wxPoint saved = picture->GetPosition();
    // The picture keeps its own pixel size; the zoom moves only its centre. Integer halves, so a
    // width of 5 counts as 2.
    const int32_t halfW = picture->GetWidth() / 2;
    const int32_t halfH = picture->GetHeight() / 2;
    const UiPoint& origin = DrawOrigin();
    const wxPoint at(int32_t(centre[0] * zoom - float(offsetX) - float(halfW) + origin.x),
                     int32_t(centre[1] * zoom - float(offsetY) - float(halfH) + origin.y));
    picture->SetPosition(at);
    TMatrix3 rotation{};
    Matrix3Rotation(rotation.data(), angle);
    // Moves the pivot to (0, 0), where the rotation turns, and back again. With the centre at
    // screen x 100 and a width of 40 the picture stands at 80, and the shifts are -20 - 80 = -100
    // and +100.
    const TMatrix3 toCentre = Translation(-float(halfW) - float(at.x), -float(halfH) - float(at.y));
    const TMatrix3 back = Translation(float(at.x) + float(halfW), float(at.y) + float(halfH));
    const TMatrix3 matrix = Product(Product(toCentre, rotation), back);
    picture->Draw(matrix.data(), -1, nullptr, alpha, 1.0f);
    picture->SetPosition(saved);
}

void TPaintBox::FillTriangle(const TMatrix3& transform, const wxPoint& a, const wxPoint& b, const wxPoint& c,
                             uint32_t colour, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (!painting || renderer == nullptr) return;
    // Each corner is truncated to whole pixels by itself, after the transform and the view.
    const auto corner = [&](const wxPoint& p) {
        const Vec3 mapped = Matrix3TransformPoint(transform.data(), Vec3{float(p.x), float(p.y), 1.0f});
        return ToScreen(mapped.x, mapped.y);
    };
    renderer->FillTriangle(corner(a), corner(b), corner(c), colour, alpha);
}
