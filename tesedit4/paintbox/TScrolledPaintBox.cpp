/*
 * Wraps a paint box in a scroll pane and keeps the inner box's zoom and offset, the two bars and
 * the pane's size in agreement. HandleEvent passes pointer and key events to the inner box and
 * turns its zoom, offset and canvas notices into calls of UpdateScrollBars. A moved bar goes the
 * other way, into the inner view. Offsets and bar positions are both in zoomed pixels, so they are
 * copied without conversion. Notices this box triggers itself are sent between Detach and Attach,
 * or they would come back as events.
 */
#include "paintbox/TScrolledPaintBox.h"

#include "datalayer/EditorOptions.h"
#include "paintbox/TPaintBox.h"
#include "ui/toolkit/ScrollBar.h"

#include <algorithm>

TScrolledPaintBox::TScrolledPaintBox() : inner(new TPaintBox) {
    SetChild(inner);
    // From here on the inner box's notices arrive in HandleEvent, so the bars also follow changes
    // made directly on the inner box.
    inner->AddListener(this);
    GetVerticalBar()->positionChanged.push_back([this] { OnVerticalScroll(); });
    GetHorizontalBar()->positionChanged.push_back([this] { OnHorizontalScroll(); });
}

TScrolledPaintBox::~TScrolledPaintBox() {
    // The inner box goes with the pane's children, after this part: it must
    // not post its farewell to a listener that is half gone.
    inner->RemoveListener(this);
}

// Leaving and rejoining the inner box's listeners is how this box keeps
// from reacting to the events it causes itself.
void TScrolledPaintBox::Detach() {
    inner->RemoveListener(this);
}
// Every Detach needs its Attach on each path out, or the bars stop following the inner box. The
// pairs do not nest: an Attach inside an outer pair would end the silence too early.
void TScrolledPaintBox::Attach() {
    inner->AddListener(this);
}

// Resize gives the inner box the pane's whole rectangle, so this size includes the strips under
// the bars. Fractions are cut off.
wxSize TScrolledPaintBox::GetPaintBoxSize() const {
    return wxSize(int32_t(inner->width), int32_t(inner->height));
}
// The capture belongs to the inner box, not to the pane, so PaintBoxHasCapture asks the inner box
// as well.
void TScrolledPaintBox::CapturePaintBoxMouse() {
    inner->CaptureMouse();
}
void TScrolledPaintBox::ReleasePaintBoxMouse() {
    inner->ReleaseMouse();
}
bool TScrolledPaintBox::PaintBoxHasCapture() const {
    return inner->HasCapture();
}

// --- Events ---

bool TScrolledPaintBox::HandleEvent(Event* event) {
    // Keys skip the container's routing, go straight to the inner box and count as taken whatever
    // it answers.
    if (event->IsKeyboardEvent()) {
        inner->HandleEvent(event);
        return true;
    }
    switch (event->type) {
    case kEventLeftDown:
    case kEventLeftUp:
        RequestFocus();
        return RoutePointer(event);
    case kEventMiddleDown:
    case kEventMiddleUp:
    case kEventRightDown:
    case kEventRightUp:
    case kEventDoubleClick:
    case kEventMove:
    case kEventEnter:
    case kEventLeave:
        return RoutePointer(event);
    case kEventWheelUp:
    case kEventWheelDown:
        return Wheel(event);
    case kEventLayout:
        return Resize(event);
    case kEventZoomChanged:
        // A new zoom can leave the offset beyond the canvas edge, so here the view is clamped too;
        // an offset notice only moves the bars.
        UpdateScrollBars(true, false, false);
        return true;
    case kEventOffsetChanged:
        UpdateScrollBars(false, false, false);
        return true;
    case kEventCanvasSizeChanged:
        UpdateScrollBars(false, EditorSettings().AutoZoomPaintBox, false);
        return true;
    default:
        return Container::HandleEvent(event);
    }
}

bool TScrolledPaintBox::RoutePointer(Event* event) {
    // The pane's children share its parent's coordinates.
    SavedEventPoint saved(*event);
    // With the pane at x 40, an event at x 10 reaches the children as 50.
    event->x = int32_t(float(event->x) + x);
    event->y = int32_t(float(event->y) + y);
    Container::HandleEvent(event);
    return true;
}

// The children are asked first, which lets the inner box take a Ctrl wheel for zooming. Otherwise
// an amount of 2 moves a bar back by 30 pixels. Alt picks the horizontal bar, but while that is
// hidden the vertical one scrolls instead.
bool TScrolledPaintBox::Wheel(Event* event) {
    if (Container::HandleEvent(event)) return true;
    if (!event->ctrl) {
        const int32_t step = kWheelStepPixels * event->amount;
        if (event->alt && IsHorizontalShown()) {
            GetHorizontalBar()->position -= step;
            GetHorizontalBar()->ClampPosition();
            OnHorizontalScroll();
        } else if (IsVerticalShown()) {
            GetVerticalBar()->position -= step;
            GetVerticalBar()->ClampPosition();
            OnVerticalScroll();
        }
    }
    SyncOffsets();
    return true;
}

// The old size and the view have to be read before the inner box gets its new rectangle, because
// the zoom is scaled by the ratio of new to old size. An old side of 0, as before the first
// layout, skips the scaling and so the division.
bool TScrolledPaintBox::Resize(Event* event) {
    const int32_t oldWidth = int32_t(inner->width);
    const int32_t oldHeight = int32_t(inner->height);
    int32_t ox = 0, oy = 0;
    float zoom = 1.0f;
    inner->GetView(&ox, &oy, &zoom);
    inner->HandleEvent(event);
    inner->SetRect(GetRect());
    Detach();
    if (oldWidth != 0 && oldHeight != 0 && width > kMinRescaleSide && height > kMinRescaleSide) {
        const float rw = width / float(oldWidth);
        const float rh = height / float(oldHeight);
        // If either side shrinks, the smaller ratio wins: 200x100 to 400x50 gives 0.5. Otherwise
        // the larger does: 200x100 to 300x100 gives 1.5.
        const float factor = (rw < 1.0f || rh < 1.0f) ? std::min(rw, rh) : std::max(rw, rh);
        inner->SetZoomAndNotify(zoom * factor);
    }
    Attach();
    UpdateScrollBars(false, false, false);
    return true;
}

// The bar supplies only the vertical offset; the horizontal one and the zoom are read back and
// written unchanged. The other listeners hear of the move, while this box stays out, as its bar is
// already in place.
void TScrolledPaintBox::OnVerticalScroll() {
    int32_t ox = 0, oy = 0;
    float zoom = 1.0f;
    inner->GetView(&ox, &oy, &zoom);
    inner->SetView(ox, GetVerticalBar()->position, zoom);
    Detach();
    inner->NotifyOffsetChanged();
    Attach();
}

void TScrolledPaintBox::OnHorizontalScroll() {
    int32_t ox = 0, oy = 0;
    float zoom = 1.0f;
    inner->GetView(&ox, &oy, &zoom);
    inner->SetView(GetHorizontalBar()->position, oy, zoom);
    Detach();
    inner->NotifyOffsetChanged();
    Attach();
}

// --- The bars ---

namespace {

// The offset that keeps a visible span of `visible` canvas pixels inside
// the canvas.
int32_t KeepInside(int32_t offset, int32_t canvas, int32_t visible, float zoom) {
    // The offset is in zoomed pixels, the other two sizes in canvas pixels. A canvas that fits
    // entirely is pinned to 0.
    if (offset < 0 || canvas <= visible) return 0;
    // Canvas 400, visible 100, zoom 2: offset 700 leaves 400 - 350 = 50 canvas pixels, too few, so
    // it becomes 300 * 2 = 600. Offset 500 leaves 150 and stays.
    if (float(canvas) - float(offset) / zoom < float(visible)) return int32_t(float(canvas - visible) * zoom);
    return offset;
}

} // namespace

void TScrolledPaintBox::UpdateScrollBars(bool zoomChanged, bool fit, bool centre) {
    int32_t w = int32_t(width);
    int32_t h = int32_t(height);
    // A pane without area has nothing to lay out, and a zero side would make the fitted zoom 0, by
    // which the code further down divides.
    if (w == 0 || h == 0) return;
    const int32_t cw = inner->GetCanvasWidth();
    const int32_t ch = inner->GetCanvasHeight();
    int32_t ox = 0, oy = 0;
    float z = 1.0f;
    inner->GetView(&ox, &oy, &z);
    int32_t zw = int32_t(float(cw) * z);
    int32_t zh = int32_t(float(ch) * z);
    bool verticalNeeded = false;
    bool horizontalNeeded = false;
    if (fit && !(h < zh || w < zw)) {
        // The whole canvas shows: no bars, the zoom stays.
    } else {
        if (fit) {
            // The tighter side decides: a 200x100 pane with an 800x200 canvas gives min(0.5, 0.25)
            // = 0.25.
            z = std::min(float(h) / float(ch), float(w) / float(cw));
            zw = int32_t(float(cw) * z);
            zh = int32_t(float(ch) * z);
        }
        // The vertical bar is decided first, and the width it takes can call for the horizontal
        // one: in a 200x100 pane a zoomed canvas of 190x150 needs the vertical bar, which leaves
        // 184 of width, less than 190, so both show.
        verticalNeeded = h < zh;
        if (verticalNeeded) w -= kAssumedBarThickness;
        bool centring = centre && !fit;
        int32_t newX = ox;
        int32_t newY = oy;
        horizontalNeeded = w < zw;
        if (horizontalNeeded) {
            h -= kAssumedBarThickness;
            if (centring) {
                // Half the zoomed canvas less half the view: 400 wide in a view of 184 gives 200 -
                // 92 = 108.
                newX = zw / 2 - w / 2;
                if (h < zh) newY = zh / 2 - h / 2;
            }
            ScrollBar& bar = *GetHorizontalBar();
            bar.page = w;
            bar.total = zw;
            bar.position = std::clamp(newX, 0, zw);
            bar.ClampPosition();
        } else if (centring) {
            // Without a horizontal bar only the vertical offset can be centred; if the height fits
            // too, there is nothing to centre and the view is left alone.
            if (h < zh)
                newY = zh / 2 - h / 2;
            else
                centring = false;
        }
        if (verticalNeeded) {
            ScrollBar& bar = *GetVerticalBar();
            bar.page = h;
            bar.total = zh;
            bar.position = std::clamp(newY, 0, zh);
            bar.ClampPosition();
        }
        // For a plain refresh the bars follow the view, so the view is written only when centring
        // asked for it.
        if (!fit && !zoomChanged) {
            if (centring) {
                Detach();
                inner->SetView(newX, newY, z);
                Attach();
            }
            LayOutBars(verticalNeeded, horizontalNeeded);
            return;
        }
    }
    // The remaining view in canvas pixels, the unit KeepInside expects: 184 at zoom 2 shows 92.
    const int32_t visibleHeight = int32_t(double(h) * (1.0 / double(z)));
    const int32_t visibleWidth = int32_t(double(w) * (1.0 / double(z)));
    ox = KeepInside(ox, cw, visibleWidth, z);
    oy = KeepInside(oy, ch, visibleHeight, z);
    inner->SetView(ox, oy, z);
    if (fit) {
        // The notice tells the other listeners of the fitted zoom; heard here, it would start this
        // method again.
        Detach();
        inner->SetZoomAndNotify(z);
        Attach();
    }
    LayOutBars(verticalNeeded, horizontalNeeded);
}

void TScrolledPaintBox::LayOutBars(bool verticalNeeded, bool horizontalNeeded) {
    SetVerticalShown(verticalNeeded);
    SetHorizontalShown(horizontalNeeded);
    if (verticalNeeded) {
        ScrollBar& bar = *GetVerticalBar();
        // The bars' rectangles are in the parent's coordinates, like the pane's own, hence the
        // added x and y.
        bar.SetRect({x + width - bar.minSize.width, y, bar.minSize.width, height});
    }
    if (horizontalNeeded) {
        ScrollBar& bar = *GetHorizontalBar();
        // It stops one bar thickness short of the right edge.
        bar.SetRect({x, y + height - bar.minSize.height, width - bar.minSize.height, bar.minSize.height});
    }
}

// --- IPaintBox ---

void TScrolledPaintBox::ResetView() {
    Detach();
    inner->ResetView();
    Attach();
    // One layout replaces those the reset's notices would have caused. With the option set,
    // fitting overrides centring.
    UpdateScrollBars(false, EditorSettings().AutoZoomPaintBox, true);
}

void TScrolledPaintBox::NotifyPosition(const float* point) {
    if (!destroying) inner->NotifyPosition(point);
}

// The inner box's flag, which starts as true, cannot be changed through this interface, only
// through GetPaintBox().
void TScrolledPaintBox::SetFlagB(bool) {}

// Outside listeners join the inner box's list directly, so they keep hearing notices while this
// box is detached.
void TScrolledPaintBox::AddListener(Component* listener) {
    inner->AddListener(listener);
}
void TScrolledPaintBox::RemoveListener(Component* listener) {
    inner->RemoveListener(listener);
}
void TScrolledPaintBox::SetSuspended(bool on) {
    inner->SetSuspended(on);
}
void TScrolledPaintBox::ClearSuspended() {
    inner->ClearSuspended();
}
bool TScrolledPaintBox::IsMouseInside() const {
    return inner->IsMouseInside();
}
void TScrolledPaintBox::SetPaintSize(const wxSize& size) {
    inner->SetPaintSize(size);
}
void TScrolledPaintBox::SetDrawCallback(void (*callback)(void* context), void* context) {
    inner->SetDrawCallback(callback, context);
}
void TScrolledPaintBox::SetFlagA(bool on) {
    inner->SetFlagA(on);
}
void TScrolledPaintBox::SetFlagC(bool on) {
    inner->SetFlagC(on);
}
// This box stays attached here, so a zoom notice from the inner box comes back to HandleEvent and
// updates the bars.
void TScrolledPaintBox::Zoom(int32_t step) {
    inner->Zoom(step);
}
void TScrolledPaintBox::GetView(int32_t* offsetX, int32_t* offsetY, float* zoom) const {
    inner->GetView(offsetX, offsetY, zoom);
}
void TScrolledPaintBox::SetView(int32_t offsetX, int32_t offsetY, float zoom) {
    inner->SetView(offsetX, offsetY, zoom);
}
void TScrolledPaintBox::SetCanvasSize(const wxSize& size) {
    inner->SetCanvasSize(size);
}
int32_t TScrolledPaintBox::GetCanvasWidth() const {
    return inner->GetCanvasWidth();
}
int32_t TScrolledPaintBox::GetCanvasHeight() const {
    return inner->GetCanvasHeight();
}
void TScrolledPaintBox::ScreenToCanvas(float* point) const {
    inner->ScreenToCanvas(point);
}
void TScrolledPaintBox::SetDashStyle(int32_t style) {
    inner->SetDashStyle(style);
}
TMatrix3 TScrolledPaintBox::GetTransform() const {
    return inner->GetTransform();
}
void TScrolledPaintBox::DrawLine(const float* from, const float* to, uint32_t colour1, uint32_t colour2) {
    inner->DrawLine(from, to, colour1, colour2);
}
void TScrolledPaintBox::DrawPointRelations(const std::vector<wxPoint>& points, const TObjectVector& objects,
                                           uint32_t colour1, uint32_t colour2) {
    inner->DrawPointRelations(points, objects, colour1, colour2);
}
void TScrolledPaintBox::DrawPolygon(const std::vector<wxPoint>& points, uint32_t colour1, uint32_t colour2,
                                    float alpha) {
    inner->DrawPolygon(points, colour1, colour2, alpha);
}
void TScrolledPaintBox::DrawPolygonTransformed(const TMatrix3& transform, const std::vector<wxPoint>& points,
                                               uint32_t colour1, uint32_t colour2, float alpha) {
    inner->DrawPolygonTransformed(transform, points, colour1, colour2, alpha);
}
void TScrolledPaintBox::FillRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour,
                                            float alpha) {
    inner->FillRectTransformed(transform, rect, colour, alpha);
}
void TScrolledPaintBox::FillRect(const TRect& rect, uint32_t colour, float alpha) {
    inner->FillRect(rect, colour, alpha);
}
// The result is the inner box's; outside its draw callback that is the alpha passed in.
float TScrolledPaintBox::DrawRect(const TRect& rect, uint32_t colour1, uint32_t colour2, float alpha) {
    return inner->DrawRect(rect, colour1, colour2, alpha);
}
void TScrolledPaintBox::DrawRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour1,
                                            uint32_t colour2, float alpha) {
    inner->DrawRectTransformed(transform, rect, colour1, colour2, alpha);
}
float TScrolledPaintBox::DrawRects(const std::vector<TRect>& rects, uint32_t colour1, uint32_t colour2,
                                   float alpha) {
    return inner->DrawRects(rects, colour1, colour2, alpha);
}
void TScrolledPaintBox::DrawPicture(const TMatrix3& transform, TPictureIO* picture, const float* position,
                                    int32_t colour, TShader* shader, float alpha) {
    inner->DrawPicture(transform, picture, position, colour, shader, alpha);
}
void TScrolledPaintBox::DrawPictureInRect(TPictureIO* picture, const float* position, const TRect& rect,
                                          float alpha) {
    inner->DrawPictureInRect(picture, position, rect, alpha);
}
void TScrolledPaintBox::DrawPictureRotated(TPictureIO* picture, const float* centre, float alpha,
                                           float angle) {
    inner->DrawPictureRotated(picture, centre, alpha, angle);
}
void TScrolledPaintBox::FillTriangle(const TMatrix3& transform, const wxPoint& a, const wxPoint& b,
                                     const wxPoint& c, uint32_t colour, float alpha) {
    inner->FillTriangle(transform, a, b, c, colour, alpha);
}
