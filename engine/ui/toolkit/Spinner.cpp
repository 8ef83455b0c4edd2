/*
 * Implements a text box whose text and integer value follow each other. Typing goes through
 * ParseText, which changes the value and leaves the text alone, while stepping, dragging and
 * committing also rewrite the text. The value is kept in units of the last decimal place, and
 * DecimalScale converts between it and the number shown. HandleEvent uses armed, dragged and lastY
 * to tell a click on the arrows from a drag.
 */
#include "ui/toolkit/Spinner.h"

#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kArrowAreaWidth = 30.0f;
constexpr float kDefaultWidth = 100.0f;

// Two decimals give 100, so a value of 150 stands for 1.5.
int32_t DecimalScale(int32_t decimals) {
    return int32_t(std::pow(10.0, double(decimals)));
}

} // namespace

Spinner::Spinner() {
    Init();
}

Spinner::Spinner(int32_t a, int32_t b, int32_t initial)
    : maximum(std::max(a, b)), minimum(std::min(a, b)), value(initial) {
    Init();
    SetPreferredWidth(80);
}

void Spinner::Init() {
    UpdateText();
    SetSingleLine(true);
    changeListeners.push_back([this] { ParseText(); });
    commitListeners.push_back([this] { CommitText(); });
    sizeHint.width = kDefaultWidth;
    minSize.width = kDefaultWidth;
}

void Spinner::SetValue(int32_t v) {
    value = v;
    UpdateText();
}

void Spinner::SetDecimals(int32_t d) {
    decimals = d;
    UpdateText();
}

void Spinner::UpdateText(bool force) {
    if (HasFocus() && !force) return;
    char buffer[64];
    if (decimals > 0) {
        std::snprintf(buffer, sizeof buffer, "%g", double(value) / double(DecimalScale(decimals)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%d", value);
    }
    SetText(buffer);
}

// With two decimals "1.5" gives 150. A trailing point, as in "1.", is refused while the user is
// still typing and accepted on commit, where it gives 100.
bool Spinner::ReadText(int32_t& v, bool allowTrailingPoint) const {
    if (decimals > 0) {
        float number = 0;
        if (std::sscanf(text.c_str(), "%g", &number) != 1) return false;
        if (!allowTrailingPoint && !text.empty() && text.back() == '.') return false;
        // The limits used below are the largest floats that fit an int32_t; the next one up is
        // 2^31, which the conversion could not hold.
        const float scaled = number * float(DecimalScale(decimals));
        // Out of the int range clamps rather than overflowing.
        v = int32_t(std::clamp(scaled, -2147483520.0f, 2147483520.0f));
        return true;
    }
    return std::sscanf(text.c_str(), "%d", &v) == 1;
}

// Takes 64 bits so that a step from the largest or smallest int32_t is clamped instead of
// overflowing.
int32_t Spinner::Clamped(int64_t v) const {
    return int32_t(std::max<int64_t>(std::min<int64_t>(v, maximum), minimum));
}

// Forces the text, since the field may have the focus while the user steps or drags. The handlers
// run even when clamping leaves the value unchanged.
void Spinner::Store(int32_t v) {
    value = Clamped(v);
    UpdateText(true);
    RunCallables(valueHandlers, value);
}

// Does not touch the text, so typing is not disturbed: with a maximum of 100, typing 150 sets the
// value to 100 while the field still shows 150.
void Spinner::ParseText() {
    int32_t v = 0;
    if (!ReadText(v, false)) return;
    value = Clamped(v);
    RunCallables(valueHandlers, value);
}

void Spinner::CommitText() {
    int32_t v = 0;
    if (!ReadText(v, true)) return;
    value = Clamped(v);
    UpdateText(true);
    RunCallables(valueHandlers, value);
}

void Spinner::Step(int32_t direction) {
    Store(Clamped(int64_t(value) + direction));
}

UiRect Spinner::ArrowArea() const {
    const float arrowsWidth = kArrowAreaWidth * UiScale();
    return {width - arrowsWidth, 0, arrowsWidth, height};
}

bool Spinner::InArrowArea(int32_t px) const {
    return float(px) > ArrowArea().x;
}

// The skin draws the up arrow over the upper half of the area and the down
// arrow over the lower half, whatever the field's height.
int32_t Spinner::ArrowStep(int32_t py) const {
    return float(py) <= 0.5f * height ? 1 : -1;
}

bool Spinner::HandleEvent(Event* event) {
    if (!IsEnabledInTree()) return TextBox::HandleEvent(event);
    const bool inArrows = InArrowArea(event->x);
    // While the arrows are held the cursor stays as it was, even if a drag leaves their area.
    if (event->type == kEventMove && !armed) cursor = inArrows ? kCursorHand : kCursorText;
    // A double click steps only over the arrows, like the clicks that make
    // it; over the text it is the text box's.
    const bool arrowDoubleClick = event->type == kEventDoubleClick && (armed || inArrows);
    if ((event->type == kEventLeftUp && armed) || arrowDoubleClick) {
        // A release that ends a drag must not add a step to the value the drag reached.
        if (!dragged) Step(ArrowStep(event->y));
        armed = false;
        ReleaseMouse();
        return true;
    }
    if (event->type == kEventMove && armed && HasCapture()) {
        dragged = true;
        // Moving up raises the value by one unit per pixel: from y 50 to 47, a value of 10 becomes
        // 13. lastY then advances, so every move adds just its own distance.
        const auto v = int32_t(float(value) + (lastY - float(event->y)));
        lastY = float(event->y);
        Store(v);
        return true;
    }
    if (event->type == kEventLeftDown && inArrows) {
        dragged = false;
        armed = true;
        lastY = float(event->y);
        CaptureMouse();
        return true;
    }
    if ((event->type == kEventWheelUp || event->type == kEventWheelDown) && IsHovered()) {
        Step(event->type == kEventWheelUp ? 1 : -1);
        return true;
    }
    if (event->type == kEventKeyDown && (event->key == kKeyUp || event->key == kKeyDown)) {
        Step(event->key == kKeyUp ? 1 : -1);
        return true;
    }
    // Commits before the text box handles the event, then lets it through so the base class also
    // sees the loss of focus.
    if (event->type == kEventFocusLost) CommitText();
    return TextBox::HandleEvent(event);
}

void Spinner::Draw() {
    TextBox::Draw();
    // The skin places the arrows' glyph over ArrowArea.
    const UiPoint origin = DrawOrigin();
    DrawBackgroundAt(false, {origin.x, origin.y, width, height});
}
