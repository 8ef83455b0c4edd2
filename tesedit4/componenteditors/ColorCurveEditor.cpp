/*
 * Edits a colour gradient through a picker, a pipette and a strip of stops, writing straight into
 * the curve it points at. The curve's keys and colours are parallel and the keys ascend, so stops
 * are inserted and erased in both vectors at the same index. A press selects or adds a stop and
 * captures the mouse, moves then drag it, and the release reports the change through onChange.
 * While the pipette is on, it takes over event handling until a button is released.
 */
#include "componenteditors/ColorCurveEditor.h"

#include "render/renderer/TRenderer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/ColorPicker.h"
#include "application/EditorUiScale.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSelectedOutline = 0x00FF00;
constexpr uint32_t kHoveredOutline = 0x0000FF;
constexpr int32_t kStopSize = 10;
constexpr float kStopGap = 0.01f;

// Drops the top byte so that stored colours keep the 0x00BBGGRR form: 0xFF3366CC becomes
// 0x003366CC.
uint32_t Rgb(uint32_t colour) { return colour & 0xFFFFFF; }

} // namespace

PipetteSampling& Pipette() {
    static PipetteSampling sampling;
    return sampling;
}

ColorCurveEditor::ColorCurveEditor() : Container(""), CssSkinnedObject(this) {
    SetSkinName("colorcurve");
    SetMinSize(kUnsetSize, 20.0f);
    picker = new ColorPicker();
    const std::string icon = SkinImagePath() + "cursors/cur_pipette.png";
    pipette = new Bitmap(icon, icon);
    AddChild(picker);
    AddChild(pipette);
    picker->changeHandlers.push_back([this] {
        // The picker can be used with no curve or no stop selected, and selected may be out of
        // range for the curve now set, so the index is checked before the write.
        if (curve == nullptr || selected < 0 || size_t(selected) >= curve->colours.size()) return;
        curve->colours[size_t(selected)] = Rgb(picker->GetColor());
        Notify();
    });
    pipette->clickHandlers.push_back([this] { StartPicking(); });
}

void ColorCurveEditor::UpdateSize() {
    const float s = UiScale();
    if (GetParent() != nullptr) width = GetParent()->width;
    // The picker is laid out first because the pipette starts at its right edge, and
    // ChildrenWidth, from which the strip is measured, reads the widths set here.
    picker->UpdateSize();
    const UiSize pickerSize = picker->GetMinSize();
    picker->SetRect({0, 0, pickerSize.width, pickerSize.height});
    pipette->SetRect({pickerSize.width, 0, 20.0f * s, 20.0f * s});
    Container::UpdateSize();
}

float ColorCurveEditor::ChildrenWidth() const { return picker->width + pipette->width; }

int32_t ColorCurveEditor::StripStart() const { return int32_t(ChildrenWidth() + 5.0f); }

// With a width of 400, children 120 wide and a scale of 1, the strip starts at 125 and is 400 -
// 120 - 20 - 10 = 250 wide. It can be zero or negative in a narrow parent.
int32_t ColorCurveEditor::StripWidth() const { return int32_t(width - ChildrenWidth() - 20.0f * UiScale()) - 10; }

void ColorCurveEditor::Notify() {
    // Works on a copy, so a callback that changes onChange does not disturb the loop.
    const auto callbacks = onChange;
    for (const auto& callback : callbacks) callback();
}

// Needs a curve. The loop does not stop at the first match, so where squares overlap the later
// stop wins, which is also the one drawn on top. Both edges are excluded: a square starting at 250
// is hit from 251 to 259.
int32_t ColorCurveEditor::HitStop(int32_t x) const {
    int32_t hit = -1;
    const int32_t x0 = StripStart(), w = StripWidth();
    for (size_t i = 0; i < curve->keys.size(); ++i) {
        const int32_t left = x0 + int32_t(float(w) * curve->keys[i]);
        if (x > left && x < left + kStopSize) hit = int32_t(i);
    }
    return hit;
}

void ColorCurveEditor::ShowStop(int32_t stop) {
    if (stop >= 0 && size_t(stop) < curve->colours.size()) picker->SetColor(curve->colours[size_t(stop)]);
}

void ColorCurveEditor::DragSelected(int32_t x) {
    // Stop 0 is fixed and -1 means no selection, so from here on keys[k - 1] exists.
    if (selected <= 0 || size_t(selected) >= curve->keys.size()) return;
    const size_t k = size_t(selected);
    const int32_t w = StripWidth();
    // Taking 5 off puts the middle of the 10 pixel square under the pointer. A zero width would
    // divide by zero, so it gives time 0.
    float t = w != 0 ? std::min(float((x - 5) - StripStart()) / float(w), 1.0f) : 0.0f;
    // Keeps the keys in order by stopping a hundredth short of a neighbour: between stops at 0.2
    // and 0.5, a drag to 0.1 gives 0.21 and a drag to 0.6 gives 0.49.
    if (curve->keys[k - 1] >= t) t = curve->keys[k - 1] + kStopGap;
    if (k + 1 < curve->keys.size() && t >= curve->keys[k + 1]) t = curve->keys[k + 1] - kStopGap;
    curve->keys[k] = t;
}

void ColorCurveEditor::PressStrip(int32_t x) {
    RequestFocus();
    hovered = HitStop(x);
    if (hovered >= 0) {
        selected = hovered;
        ShowStop(selected);
        CaptureMouse();
        return;
    }
    size_t at = 0;
    // The first stop goes to time 0 wherever the strip was pressed.
    if (curve->keys.empty()) {
        curve->keys.push_back(0.0f);
        curve->colours.push_back(kWhite);
    } else {
        const int32_t w = StripWidth();
        const float t = w != 0 ? std::clamp(float((x - 5) - StripStart()) / float(w), 0.0f, 1.0f) : 0.0f;
        while (at < curve->keys.size() && curve->keys[at] <= t) ++at;
        // Before the first stop there is no stop before it: the new one
        // takes the colour of the stop it comes in front of.
        const uint32_t colour = curve->colours[at > 0 ? at - 1 : 0];
        // With keys 0, 0.4 and 1, a press at 0.4 or just after it gives index 2, so the new stop
        // follows its equals and takes the colour of the stop at 0.4.
        curve->keys.insert(curve->keys.begin() + std::ptrdiff_t(at), t);
        curve->colours.insert(curve->colours.begin() + std::ptrdiff_t(at), colour);
    }
    // The new stop is selected and the mouse captured, so the same press can go on as a drag.
    // Notify waits for the release.
    selected = hovered = int32_t(at);
    ShowStop(selected);
    CaptureMouse();
}

void ColorCurveEditor::StartPicking() {
    Pipette().on = true;
    CaptureMouse();
    SetCursor(kCursorCrosshair);
    picking = true;
}

// With keep, the sampled colour goes into the selected stop and is reported; without it the curve
// stays untouched. Either way the shared flag is cleared, which ends the sampling by the main
// frame.
void ColorCurveEditor::StopPicking(bool keep) {
    picking = false;
    Pipette().on = false;
    SetCursor(kCursorArrow);
    if (keep && curve != nullptr && selected >= 0 && size_t(selected) < curve->colours.size()) {
        curve->colours[size_t(selected)] = Rgb(picker->GetColor());
        Notify();
    }
    ReleaseMouse();
}

bool ColorCurveEditor::WhilePicking(Event* event) {
    // The picker follows the sampled pixel on each event, but the curve is written just once, when
    // the left button is released.
    picker->SetColor(Pipette().picked);
    picker->alpha = 255;
    if (event->type == kEventLeftUp) StopPicking(true);
    if (event->type == kEventRightUp) StopPicking(false);
    return true;
}

bool ColorCurveEditor::HandleEvent(Event* event) {
    if (picking) return WhilePicking(event);
    if (curve == nullptr) return Container::HandleEvent(event);
    // Deleting clears the selection, as the index would otherwise point at the following stop or
    // past the end.
    if (event->type == kEventKeyUp && event->key == kKeyDelete && selected >= 0 &&
        size_t(selected) < curve->keys.size()) {
        curve->keys.erase(curve->keys.begin() + selected);
        curve->colours.erase(curve->colours.begin() + selected);
        selected = -1;
        Notify();
    }
    // Tested before the pointer's position, so that a drag released over the picker or pipette
    // still reports its change and gives up the mouse.
    if (event->type == kEventLeftUp && HasCapture()) {
        Notify();
        ReleaseMouse();
        return true;
    }
    if (!event->IsPointerEvent() || float(event->x) <= ChildrenWidth()) {
        hovered = -1;
        return Container::HandleEvent(event);
    }
    if (event->type == kEventLeftUp) {
        Notify();
        ReleaseMouse();
        return true;
    }
    if (HasCapture()) {
        DragSelected(event->x);
        return true;
    }
    if (event->type != kEventLeftDown) {
        hovered = HitStop(event->x);
        return true;
    }
    PressStrip(event->x);
    return true;
}

void ColorCurveEditor::Draw() {
    Container::Draw();
    const UiPoint o = DrawOrigin();
    const int32_t x0 = StripStart(), w = StripWidth();
    DrawBackground(true, false, false, false, -1, {o.x + ChildrenWidth(), o.y, float(w + 10), height});
    if (curve == nullptr) return;
    const int32_t mid = int32_t(height / 2.0f);
    if (TRenderer* renderer = GetRenderer())
        renderer->DrawLine(wxPoint(int32_t(o.x) + x0, int32_t(o.y) + mid), wxPoint(int32_t(o.x) + x0 + w, int32_t(o.y) + mid),
                           0, 1.0f);
    // Stops are drawn in index order, and the selected outline takes precedence over the hovered
    // one.
    for (size_t i = 0; i < curve->keys.size() && i < curve->colours.size(); ++i) {
        const int32_t left = int32_t(o.x) + x0 + int32_t(float(w) * curve->keys[i]);
        const int32_t top = int32_t(o.y) + mid - 5;
        UiFillRect(left, top, kStopSize, kStopSize, curve->colours[i], 1.0f);
        const uint32_t outline =
            int32_t(i) == selected ? kSelectedOutline : int32_t(i) == hovered ? kHoveredOutline : 0;
        UiOutlineRect(left, top, kStopSize, kStopSize, outline, 1.0f);
    }
}
