/*
 * Draws curves of time and value keys and lets the user drag, add and delete keys or set them
 * through two spinners. Values are stored unscaled; the graph, the grid and the value spinner work
 * with the stored value times scale. Pointer events go first to the spinners, then to scrolling
 * with the right button, then to the keys. A drag changes the curve directly, and onChange is
 * called when the button is released, while spinner edits and deletions report at once. Key 0 can
 * be neither moved in time nor deleted here.
 */
#include "componenteditors/CurveEditors.h"

#include "lua/geometry/ConstrainedTriangulation.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t kGridColour = 0xCCCCCC;
constexpr uint32_t kKeyColour = 0x0000FF;
constexpr uint32_t kFloatHighlight = 0xF00000;
constexpr uint32_t kMinMaxHighlight = 0xFFFFFF;
constexpr uint32_t kBandColour = 0x00FF00;
constexpr int32_t kKeyHalf = 5;
constexpr int32_t kLeft = 25;
// kLeft plus 10 pixels kept free on the right, so time 1 falls at width - 10.
constexpr int32_t kTimeWidthInset = 35;

float Pow10(int32_t decimals) { return std::pow(10.0f, float(decimals)); }

void SwapKeys(FloatCurve& curve, size_t a, size_t b) {
    std::swap(curve.keys[a], curve.keys[b]);
    std::swap(curve.values[a], curve.values[b]);
}

size_t KeyCount(const FloatCurve& curve) { return std::min(curve.keys.size(), curve.values.size()); }

void Line(const UiPoint& o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    if (TRenderer* renderer = GetRenderer())
        renderer->DrawLine(wxPoint(int32_t(o.x) + x1, int32_t(o.y) + y1), wxPoint(int32_t(o.x) + x2, int32_t(o.y) + y2),
                           colour, 1.0f);
}

bool IsDeleteRelease(const Event& event) { return event.type == kEventKeyUp && event.key == kKeyDelete; }

} // namespace

// Scale is tested first: a scale of 55 gives whole numbers whatever the maximum, while with a
// scale of 1 a maximum of 10 gives 3 decimals and one of 20 gives 1.
int32_t MinMaxDecimals(float scale, float maximum) {
    if (scale > 50.0f && scale < 60.0f) return 0;
    return maximum < 20.0f ? 3 : 1;
}

CurveEditorBase::CurveEditorBase(const CurveEditorRange& range, float minimumHeight, float graphHeight,
                                 int32_t rightInset, int32_t valueDecimals)
    : Container(""), CssSkinnedObject(this), scale(range.scale), maximum(range.maximum), minimum(range.minimum),
      span(range.span), bottom(range.bottom), gridStep(range.gridStep), graphHeight(graphHeight),
      rightInset(rightInset), decimals(valueDecimals) {
    SetSkinName("minmaxcurve");
    SetMinSize(kUnsetSize, minimumHeight);
    // Spinners count in whole steps: 250 here stands for time 0.250. The value spinner does the
    // same in display units, so with 1 decimal a maximum of 20 becomes 200.
    timeSpinner = new Spinner(0, 1000, 0);
    timeSpinner->SetDecimals(3);
    const float factor = Pow10(decimals);
    valueSpinner = new Spinner(int32_t(factor * minimum), int32_t(factor * maximum), 0);
    valueSpinner->SetDecimals(decimals);
    AddChild(timeSpinner);
    AddChild(valueSpinner);
}

CurveEditorBase::~CurveEditorBase() = default;

// Leaves 5 pixels free above and below the graph: 100 at a UI scale of 1 gives 90.
float CurveEditorBase::GraphHeight() const { return graphHeight * UiScale() - 10.0f; }

// Maps bottom to the lower edge and bottom plus the span to the upper one. With a height of 90
// these are y 95 and y 5, and a value halfway lies at 50.
int32_t CurveEditorBase::YOf(float displayValue) const {
    const float h = GraphHeight();
    return int32_t((h + 5.0f) - ((displayValue - bottom) / EffectiveSpan()) * h);
}

// With a width of 235, times 0, 0.5 and 1 fall at x 25, 125 and 225.
int32_t CurveEditorBase::XOf(float time) const { return int32_t(time * (width - kTimeWidthInset) + kLeft); }

// The inverse of YOf, returned as a stored value. The clamp uses the whole range rather than the
// visible part, so a drag past the edge can reach values that Follow then scrolls into view.
float CurveEditorBase::ValueAt(int32_t y) const {
    const float h = GraphHeight();
    float u = ((h - float(y - 5)) / h) * EffectiveSpan() + bottom;
    u = std::max(std::min(u, maximum), minimum);
    return u / scale;
}

// Positions beside the graph clamp to 0 or 1; a component no wider than the insets gives 0 instead
// of dividing by zero.
float CurveEditorBase::TimeAt(int32_t x) const {
    const float usable = width - kTimeWidthInset;
    if (usable <= 0) return 0.0f;
    return std::clamp(float(x - kLeft) / usable, 0.0f, 1.0f);
}

bool CurveEditorBase::HitsKey(const FloatCurve& curve, size_t key, int32_t x, int32_t y) const {
    return std::abs(XOf(curve.keys[key]) - x) <= kKeyHalf && std::abs(YOf(curve.values[key] * scale) - y) <= kKeyHalf;
}

void CurveEditorBase::UpdateSize() {
    const float s = UiScale();
    timeSpinner->UpdateSize();
    valueSpinner->UpdateSize();
    if (GetParent() != nullptr) width = GetParent()->width;
    const float top = (graphHeight + 5.0f) * s;
    const float spinnerHeight = timeSpinner->GetMinSize().height;
    timeSpinner->SetRect({width - 170.0f * s, top, 80.0f * s, spinnerHeight});
    valueSpinner->SetRect({width - 85.0f * s, top, 80.0f * s, spinnerHeight});
    Container::UpdateSize();
}

// Moves the selected key to its place after its time changed, taking its value and the selection
// along. It assumes that the other keys are in order and that selected is a valid index. With
// times 0, 0.2, 0.6 and the last set to 0.1, one swap gives 0, 0.1, 0.2 and selected becomes 1.
void CurveEditorBase::Resort(FloatCurve& curve) {
    if (selected <= 0) return;
    size_t k = size_t(selected);
    const size_t last = KeyCount(curve) - 1;
    // Stops at 1 so that key 0 stays first even when this key has an earlier time.
    while (k > 1 && curve.keys[k - 1] > curve.keys[k]) {
        SwapKeys(curve, k - 1, k);
        --k;
    }
    while (k < last && curve.keys[k + 1] < curve.keys[k]) {
        SwapKeys(curve, k, k + 1);
        ++k;
    }
    selected = int32_t(k);
}

void CurveEditorBase::ShowKey(const FloatCurve& curve) {
    if (selected < 0 || size_t(selected) >= KeyCount(curve)) return;
    timeSpinner->SetValue(int32_t(curve.keys[size_t(selected)] * 1000.0f));
    timeSpinner->SetEnabled(selected != 0);
    valueSpinner->SetValue(int32_t(curve.values[size_t(selected)] * scale * Pow10(decimals)));
}

void CurveEditorBase::Notify() {
    // Iterates over a copy, so a callback may change onChange without disturbing the loop.
    const auto callbacks = onChange;
    for (const auto& callback : callbacks) callback(0);
}

// Scrolls just far enough to show the value: with bottom 0 and a span of 10, a display value of 12
// moves bottom to 2.
void CurveEditorBase::Follow(float storedValue) {
    const float u = storedValue * scale;
    if (u > bottom + EffectiveSpan()) bottom = u - EffectiveSpan();
    if (u < bottom) bottom = u;
}

// A focused component gets every keyboard event, so a Delete release reaches the curve when
// GetFocused gives null. While the mouse is captured the spinners are passed over, so a drag that
// crosses them goes on editing the curve.
bool CurveEditorBase::ChildTakes(Event* event) {
    Component* focused = GetFocused();
    if (event->IsKeyboardEvent()) {
        if (focused == nullptr) return false;
        focused->HandleEvent(event);
        return true;
    }
    if (!event->IsPointerEvent() || HasCapture()) return false;
    for (Spinner* spinner : {timeSpinner, valueSpinner}) {
        const UiRect r = spinner->GetRect();
        if (event->x < r.x || event->y < r.y || event->x >= r.x + r.width || event->y >= r.y + r.height) continue;
        PassTranslated(spinner, event);
        return true;
    }
    return false;
}

void CurveEditorBase::ScrollBy(int32_t y) {
    // Dragging down raises bottom, so the graph follows the pointer; a drag over the full graph
    // height scrolls by one span.
    bottom += float(y - int32_t(lastY)) / GraphHeight() * EffectiveSpan();
    bottom = std::max(std::min(bottom, maximum - EffectiveSpan()), minimum);
    lastY = float(y);
}

void CurveEditorBase::DrawGrid(const char* format) {
    TFreetypeFont* skinFont = font;
    if (skinFont != nullptr) skinFont->colour = GetTextColor();
    const UiPoint o = DrawOrigin();
    // A step of 0 would never end the loop below.
    if (gridStep <= 0) return;
    // Starts at minimum, not at bottom, so the lines keep their values while the graph scrolls.
    for (float u = minimum; u <= maximum; u += gridStep) {
        if (u < bottom) continue;
        if ((u - bottom) / EffectiveSpan() > 1.0f) break;
        const int32_t y = YOf(u);
        Line(o, kLeft, y, int32_t(width) - (rightInset == 0 ? 5 : rightInset), y, kGridColour);
        if (skinFont == nullptr) continue;
        char label[32];
        std::snprintf(label, sizeof(label), format, double(u));
        skinFont->RenderString(o.x + 5, o.y + float(y) - float(skinFont->GetLineHeight()) / 2.0f, label, 1.0f, nullptr,
                               true, nullptr, nullptr, 0, nullptr);
    }
}

// A key is highlighted together with the line that leaves it. The last key's line runs level to
// the right edge.
void CurveEditorBase::DrawKeys(const FloatCurve& curve, uint32_t colour, uint32_t highlight, bool isSelectedCurve,
                               bool isHoveredCurve) {
    const UiPoint o = DrawOrigin();
    const size_t n = KeyCount(curve);
    for (size_t i = 0; i < n; ++i) {
        const bool lit = (isHoveredCurve && hovered == int32_t(i)) || (isSelectedCurve && selected == int32_t(i));
        const uint32_t c = lit ? highlight : colour;
        const int32_t x = XOf(curve.keys[i]), y = YOf(curve.values[i] * scale);
        UiFillRect(int32_t(o.x) + x - kKeyHalf, int32_t(o.y) + y - kKeyHalf, 2 * kKeyHalf, 2 * kKeyHalf, c, 1.0f);
        if (i + 1 < n)
            Line(o, x, y, XOf(curve.keys[i + 1]), YOf(curve.values[i + 1] * scale), c);
        else
            Line(o, x, y, int32_t(width) - rightInset, y, c);
    }
}

// Puts the key after those with an equal or earlier time: 0.5 added to 0, 0.5 and 1 gets index 2.
// Both lists take the entry at the same index, which keeps them paired.
size_t CurveEditorBase::InsertKey(FloatCurve& curve, float time, float value) {
    const size_t n = KeyCount(curve);
    size_t at = 0;
    while (at < n && curve.keys[at] <= time) ++at;
    curve.keys.insert(curve.keys.begin() + std::ptrdiff_t(at), time);
    curve.values.insert(curve.values.begin() + std::ptrdiff_t(at), value);
    return at;
}

void CurveEditorBase::SetFromValueSpinner(FloatCurve* curve, int32_t n) {
    if (curve == nullptr || selected < 0 || size_t(selected) >= KeyCount(*curve)) return;
    // Undoes the scaling of ShowKey: with 1 decimal and a scale of 100, a count of 505 is 50.5 on
    // display and stored as 0.505.
    curve->values[size_t(selected)] = float(n) / scale / Pow10(decimals);
    Notify();
}

void CurveEditorBase::SetFromTimeSpinner(FloatCurve* curve, int32_t n) {
    if (curve == nullptr || selected <= 0 || size_t(selected) >= KeyCount(*curve)) return;
    curve->keys[size_t(selected)] = float(n) / 1000.0f;
    Resort(*curve);
    Notify();
}

FloatCurveEditor::FloatCurveEditor(float scale, float maximum, float minimum, float span, float bottom,
                                   float gridStep)
    : CurveEditorBase({scale, maximum, minimum, span, bottom, gridStep}, 135.0f, 100.0f, 0, 1) {
    // The handlers read the curve pointer when they run, so the curve may be set or replaced after
    // construction.
    valueSpinner->valueHandlers.push_back([this](int32_t n) { SetFromValueSpinner(curve, n); });
    timeSpinner->valueHandlers.push_back([this](int32_t n) { SetFromTimeSpinner(curve, n); });
}

bool FloatCurveEditor::HandleEvent(Event* event) {
    // The answer of the later returns: event types 16 and 17 pass on as not handled.
    const bool handled = event->type != 16 && event->type != 17;
    if (curve == nullptr || ChildTakes(event)) return true;
    const int32_t x = event->x, y = event->y;
    if (IsDeleteRelease(*event) && selected > 0 && size_t(selected) < KeyCount(*curve)) {
        curve->keys.erase(curve->keys.begin() + selected);
        curve->values.erase(curve->values.begin() + selected);
        selected = -1;
        Notify();
    }
    if (event->type == kEventLeftDown) RequestFocus();
    if (event->type == kEventRightDown) {
        CaptureMouse();
        lastY = float(y);
        return true;
    }
    if (event->type == kEventMove && event->rightDown) {
        ScrollBy(y);
        return true;
    }
    if (event->type == kEventLeftUp || event->type == kEventRightUp) {
        Notify();
        ReleaseMouse();
        return handled;
    }
    if (event->type != kEventLeftDown && event->type != kEventMove) return handled;
    if (KeyCount(*curve) == 0) return handled;
    hovered = -1;
    if (event->type == kEventMove && event->leftDown) {
        if (selected < 0 || size_t(selected) >= KeyCount(*curve)) return handled;
        const size_t k = size_t(selected);
        // Follow may move bottom, so the value is computed from the pointer before it.
        curve->values[k] = ValueAt(y);
        Follow(curve->values[k]);
        if (k != 0) {
            curve->keys[k] = TimeAt(x);
            Resort(*curve);
        }
        ShowKey(*curve);
        return handled;
    }
    bool hit = false;
    // There is no break: where squares overlap the later key wins, which is also the one drawn on
    // top.
    for (size_t j = 0; j < KeyCount(*curve); ++j) {
        if (!HitsKey(*curve, j, x, y)) continue;
        hit = true;
        hovered = int32_t(j);
        if (event->type != kEventLeftDown) continue;
        selected = int32_t(j);
        ShowKey(*curve);
        CaptureMouse();
    }
    if (hit || event->type != kEventLeftDown) return handled;
    // A press on free ground adds a key there and selects it; onChange follows on release.
    selected = hovered = int32_t(InsertKey(*curve, TimeAt(x), ValueAt(y)));
    ShowKey(*curve);
    return handled;
}

void FloatCurveEditor::Draw() {
    const UiPoint o = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {o.x, o.y, width, height});
    if (curve == nullptr || KeyCount(*curve) == 0) return;
    DrawGrid("%.0f");
    DrawKeys(*curve, kKeyColour, kFloatHighlight, true, true);
    Container::Draw();
}

MinMaxCurveEditor::MinMaxCurveEditor(float scale, float maximum, float minimum, float span, float bottom,
                                     float gridStep)
    : CurveEditorBase({scale, maximum, minimum, span, bottom, gridStep}, 160.0f, 125.0f, 10,
                      MinMaxDecimals(scale, maximum)) {
    valueSpinner->valueHandlers.push_back([this](int32_t n) { SetFromValueSpinner(CurveOf(selectedCurve), n); });
    timeSpinner->valueHandlers.push_back([this](int32_t n) { SetFromTimeSpinner(CurveOf(selectedCurve), n); });
}

FloatCurve* MinMaxCurveEditor::CurveOf(int32_t which) const {
    if (curve == nullptr) return nullptr;
    return which == 1 ? &curve->max : &curve->min;
}

bool MinMaxCurveEditor::HandleEvent(Event* event) {
    if (curve == nullptr) return false;
    if (ChildTakes(event)) return true;
    if (event->type == kEventKeyUp) {
        FloatCurve* target = CurveOf(selectedCurve);
        if (IsDeleteRelease(*event) && selected > 0 && size_t(selected) < KeyCount(*target)) {
            target->keys.erase(target->keys.begin() + selected);
            target->values.erase(target->values.begin() + selected);
            selected = -1;
            Notify();
        }
        return true;
    }
    if (event->type == kEventLeftDown) {
        // The component that had the focus is told of its loss before this editor takes it.
        if (Component* focused = GetFocused()) {
            Event lost(kEventFocusLost, this);
            focused->HandleEvent(&lost);
            ForgetPointersTo(focused);
        }
        RequestFocus();
        CaptureMouse();
    }
    if (event->type == kEventRightDown) {
        CaptureMouse();
        lastY = float(event->y);
        return true;
    }
    if (event->type == kEventMove && event->rightDown) {
        ScrollBy(event->y);
        return true;
    }
    if (event->type == kEventLeftUp || event->type == kEventRightUp) {
        Notify();
        ReleaseMouse();
        return true;
    }
    if (event->type != kEventLeftDown && event->type != kEventMove) return false;
    return PointerStep(event);
}

bool MinMaxCurveEditor::PointerStep(Event* event) {
    SetCursor(kCursorArrow);
    if (KeyCount(curve->max) == 0) return true;
    hovered = -1;
    const int32_t x = event->x, y = event->y;
    if (event->type == kEventMove && event->leftDown) {
        FloatCurve& target = *CurveOf(selectedCurve);
        if (selected >= 0 && size_t(selected) >= KeyCount(target)) selected = -1;
        if (selected < 0) return true;
        const size_t k = size_t(selected);
        target.values[k] = ValueAt(y);
        Follow(target.values[k]);
        if (k != 0) {
            target.keys[k] = TimeAt(x);
            Resort(target);
        }
        ShowKey(target);
        return true;
    }
    bool hit = false;
    // Min comes second and so wins where keys of both curves overlap, as it does in Draw.
    for (int32_t which : {1, 0}) {
        FloatCurve& target = *CurveOf(which);
        for (size_t j = 0; j < KeyCount(target); ++j) {
            if (!HitsKey(target, j, x, y)) continue;
            hit = true;
            hovered = int32_t(j);
            hoveredCurve = which;
            SetCursor(kCursorHand);
            if (event->type != kEventLeftDown) continue;
            selected = int32_t(j);
            selectedCurve = which;
            ShowKey(target);
        }
    }
    if (hit) return true;
    // Keys are tested before lines, so a press on a key selects it rather than adding another. A
    // press on neither clears the selection, where FloatCurveEditor would add a key.
    if (HitSegment(curve->max, 1, event) || HitSegment(curve->min, 0, event)) return true;
    if (event->type == kEventLeftDown) selected = -1;
    return true;
}

bool MinMaxCurveEditor::HitSegment(FloatCurve& target, int32_t which, Event* event) {
    const size_t n = KeyCount(target);
    const float t = TimeAt(event->x), v = ValueAt(event->y);
    const float tolerance = 5.0f * scale / EffectiveSpan();
    for (size_t k = 0; k < n; ++k) {
        bool under = false;
        if (k + 1 < n) {
            const float t0 = target.keys[k], t1 = target.keys[k + 1];
            // Two keys at the same time would divide by zero; the line then takes the first one's
            // value.
            const float along = t1 != t0 ? (t - t0) / (t1 - t0) : 0.0f;
            const float line = target.values[k] + along * (target.values[k + 1] - target.values[k]);
            under = t < t1 && std::abs(line - v) < tolerance;
        } else {
            under = std::abs(target.values[k] - v) < tolerance;
        }
        if (!under) continue;
        hovered = int32_t(k);
        hoveredCurve = which;
        SetCursor(kCursorCrosshair);
        if (event->type == kEventLeftDown) {
            selected = hovered = int32_t(InsertKey(target, t, v));
            selectedCurve = which;
            ShowKey(target);
        }
        return true;
    }
    return false;
}

// Runs along max to the right edge and back along min, so the two form one closed ring: two keys
// each give 3 + 3 points.
std::vector<wxPoint> MinMaxCurveEditor::BandOutline() const {
    std::vector<wxPoint> outline;
    if (curve == nullptr) return outline;
    const auto add = [this, &outline](const FloatCurve& c, bool reversed) {
        std::vector<wxPoint> points;
        for (size_t i = 0; i < KeyCount(c); ++i) points.emplace_back(XOf(c.keys[i]), YOf(c.values[i] * scale));
        if (!points.empty()) points.emplace_back(int32_t(width) - rightInset, points.back().y);
        if (reversed) std::reverse(points.begin(), points.end());
        outline.insert(outline.end(), points.begin(), points.end());
    };
    add(curve->max, false);
    add(curve->min, true);
    return outline;
}

void MinMaxCurveEditor::Draw() {
    const UiPoint o = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {o.x, o.y, width, height});
    if (curve == nullptr || KeyCount(curve->max) == 0) return;
    DrawGrid(maximum < 2.0f ? "%.1f" : "%.0f");
    const TPointList outline = BandOutline();
    std::vector<TTriangleCorners> triangles;
    TRenderer* renderer = GetRenderer();
    // The outline is relative to the component, so each corner is shifted to the draw origin. When
    // triangulation fails the band is left out and the keys are still drawn.
    if (renderer != nullptr && TriangulateRings({&outline}, {}, triangles) == eTriangulation::Done) {
        const wxPoint shift(int32_t(o.x), int32_t(o.y));
        for (const TTriangleCorners& t : triangles)
            renderer->FillTriangle(t[0] + shift, t[1] + shift, t[2] + shift, kBandColour, 1.0f);
    }
    DrawKeys(curve->max, kKeyColour, kMinMaxHighlight, selectedCurve == 1, hoveredCurve == 1);
    DrawKeys(curve->min, kKeyColour, kMinMaxHighlight, selectedCurve == 0, hoveredCurve == 0);
    Container::Draw();
}
