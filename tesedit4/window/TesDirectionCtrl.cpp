/*
 * Turns pointer offsets from the compass centre into whole degrees and draws the result as a
 * needle and a label. Pressing and dragging go through FollowPointer and DirectionAt and change
 * the member direction alone; ApplyToData then hands that value to the data when the button is
 * released or the pointer leaves with it held. A refresh overwrites the same member, so drawing
 * needs no access to the data.
 */
#include "window/TesDirectionCtrl.h"

#include "datalayer/EditorCursors.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/TDataLink.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

constexpr float kCompassSize = 60.0f;
constexpr float kControlWidth = 80.0f;
constexpr float kLabelX = 62.0f;
constexpr double kNeedleLength = 28.0;
constexpr uint32_t kNeedleColour = 0x0080FF; // orange, 0x00BBGGRR

void ShowEditorCursor(Component& component, int32_t id) {
    const PointerCursor* cursor = GetEditorCursor(id);
    if (cursor == nullptr || !cursor->picture) {
        component.SetCursor(kCursorNone);
        return;
    }
    component.SetCursorPicture(cursor->AsCursorPicture());
}

} // namespace

double PointerAngle(int32_t dx, int32_t dy) {
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d == 0) return 0;
    // acos gives 0 to 180 and cannot tell above from below; the sign of dy does. With y pointing
    // down, the offset (0, 10) gives 90 and is turned into 270, while (0, -10) stays 90.
    double a = std::acos(double(dx) / d) * 180.0 / std::numbers::pi;
    if (std::asin(double(dy) / d) > 0) a = 360.0 - a;
    return a;
}

int32_t SnapDirection(double angle, bool outerRing, int32_t step) {
    double a = angle;
    if (outerRing) {
        // Adding half of a 22.5 degree sector makes the floor below round to the nearest compass
        // point. 350 becomes 361.25, wraps to 1.25 and gives 0; 30 becomes 41.25 and gives 22.5.
        double g = a + 11.25;
        if (g >= 360.0) g -= 360.0;
        a = std::floor(g / 22.5) * 22.5;
    }
    // Drops the fraction, so a compass point of 22.5 enters the step rounding as 22; with step 5
    // the result is 20.
    const auto t = int32_t(a);
    if (step < 1 || step > 180) return t;
    const int32_t lo = step * (t / step);
    const int32_t hi = lo + step;
    const int32_t r = t % step;
    // The remainder brings a full turn back to 0: 358 with step 5 lies between 355 and 360, picks
    // 360 and returns 0. A tie such as 25 with step 10 gives 30.
    return (hi - t <= r ? hi : lo) % 360;
}

std::optional<int32_t> DirectionAt(int32_t dx, int32_t dy, int32_t step) {
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d >= kDirectionOuterRadius) return std::nullopt;
    if (d < kDirectionClearRadius) return -1;
    return SnapDirection(PointerAngle(dx, dy), d > kDirectionInnerRadius, step);
}

TesDirectionCtrl::TesDirectionCtrl() : Component("directionctrl"), CssSkinnedObject(this) {
    Attach(this);
    SetMinSize(kCompassSize, kCompassSize);
}

int32_t TesDirectionCtrl::Centre() const {
    return int32_t(kCompassSize * UiScale()) / 2;
}

void TesDirectionCtrl::UpdateSize() {
    ResolveSkin();
    width = kControlWidth * UiScale();
    height = kCompassSize * UiScale();
}

void TesDirectionCtrl::UpdateCursor(double d) {
    if (d < 6)
        ShowEditorCursor(*this, kCursorNoAngle);
    else if (d < 23)
        ShowEditorCursor(*this, kCursorBCross);
    else if (d < kDirectionOuterRadius)
        ShowEditorCursor(*this, kCursorAngle);
    else
        SetCursor(kCursorNone);
}

void TesDirectionCtrl::FollowPointer(int32_t dx, int32_t dy) {
    const std::optional<int32_t> picked = DirectionAt(dx, dy, EditorSettings().DirectionStepSize);
    // Outside the compass there is no value, so a drag that strays out keeps the last direction
    // picked; -1 is a value and is stored.
    if (picked) direction = *picked;
}

bool TesDirectionCtrl::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    // Link events arrive here too, and they are handled before the enabled check, so a disabled
    // compass still follows its data.
    if (!event->IsPointerEvent()) {
        HandleLinkEvent(event);
        return true;
    }
    if (!enabledWanted) return false;
    const int32_t dx = event->x - Centre(), dy = event->y - Centre();
    UpdateCursor(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (event->type == kEventLeftDown || (event->type == kEventMove && event->leftDown)) FollowPointer(dx, dy);
    // Leaving with the button held ends the drag like a release, so the direction picked so far is
    // written.
    if (event->type == kEventLeftUp || (event->type == kEventLeave && event->leftDown)) ApplyToData();
    return true;
}

bool TesDirectionCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) { bound.SetIntValue(direction); });
}

bool TesDirectionCtrl::UpdateFromData() {
    return RefreshFrame([this] { direction = link->object.GetInt(link->field); });
}

void TesDirectionCtrl::Draw() {
    Tick();
    const UiPoint o = DrawOrigin();
    if (font != nullptr) ApplyInheritedTextColor(this, *font, 0);
    if (Skin* skin = CurrentSkin()) skin->DrawPicture(o.x, o.y, "compass.png", 0xFFFFFF);
    if (!enabledWanted) return;
    const float labelX = o.x + kLabelX * UiScale();
    std::string label = "-";
    if (direction != -1) {
        // Negated because screen y grows downwards: direction 90 gives a sine of -1 and puts the
        // needle's end 28 pixels above the centre.
        const double t = -double(direction) * std::numbers::pi / 180.0;
        const int32_t c = Centre();
        const int32_t ex = c + int32_t(kNeedleLength * std::cos(t));
        const int32_t ey = c + int32_t(kNeedleLength * std::sin(t));
        // A 3-pixel line as a run of squares along it.
        for (int32_t step = 0; step <= int32_t(kNeedleLength); ++step) {
            const double f = double(step) / kNeedleLength;
            const int32_t px = int32_t(o.x) + c + int32_t(std::lround((ex - c) * f));
            const int32_t py = int32_t(o.y) + c + int32_t(std::lround((ey - c) * f));
            // Starting one pixel up and left centres the 3 by 3 square on the line.
            UiFillRect(px - 1, py - 1, 3, 3, kNeedleColour, 1.0f);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%d\xc2\xb0", direction);
        label = text;
    }
    if (font != nullptr && font->IsLoaded()) {
        font->colour = GetTextColor() & 0xFFFFFF;
        font->RenderString_i(labelX, o.y, label.data(), label.data() + label.size(), 1.0f, nullptr, 0, nullptr, true,
                             nullptr, nullptr);
    }
}
