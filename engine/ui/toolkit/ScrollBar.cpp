/*
 * Moves a position through a range of total units, of which page are visible, by means of a thumb
 * on a bar. A press on the thumb captures the mouse and starts a drag that lasts until the left
 * button is released; a press beside it moves by one page. Both ways keep the position in range
 * and then run the positionChanged callbacks. ThumbSpan turns position, page and total into bar
 * coordinates for the press test and, through ThumbExtent, for drawing.
 */
#include "ui/toolkit/ScrollBar.h"

#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr float kThickness = 10.0f;
constexpr int32_t kMinVerticalThumb = 50;
constexpr int32_t kMinHorizontalThumb = 100;

} // namespace

ScrollBar::ScrollBar(int32_t orientation)
    : Component("scrollbar"), CssSkinnedObject(this), orientation(orientation) {
    // Only the size across the bar is set here; the length along it is left open.
    const float thickness = kThickness * UiScale();
    if (orientation == kVertical) {
        sizeHint.width = thickness;
        minSize.width = thickness;
    } else {
        sizeHint.height = thickness;
        minSize.height = thickness;
    }
}

void ScrollBar::ClampPosition() {
    // The outer max comes last, so a page larger than total gives 0 and not a negative position.
    // With total 100 and page 30, 90 becomes 70.
    position = std::max(0, std::min(position, total - page));
}

void ScrollBar::ThumbSpan(int32_t& offset, int32_t& length) const {
    const float barLength = Length();
    // Nothing to scroll through, or no bar to speak of: the thumb fills it.
    if (total <= 0 || barLength <= 0) {
        offset = 0;
        length = int32_t(barLength);
        return;
    }
    // With total 1000, page 200 and a bar of 300, the thumb is 60 long, and position 500 puts it
    // at 150. A page of 50 would give 15, which a vertical bar raises to 50.
    const int32_t proportional = int32_t(float(page) / float(total) * barLength);
    length = orientation == kVertical ? std::max(kMinVerticalThumb, proportional) : proportional;
    const float room = barLength - float(length);
    // Held within the room left, so a thumb raised to its minimum length does not run past the
    // bar's end.
    offset =
        int32_t(std::min(std::max(float(position) / float(total) * barLength, 0.0f), std::max(room, 0.0f)));
}

void ScrollBar::ThumbExtent(int32_t& offset, int32_t& length) const {
    ThumbSpan(offset, length);
    if (orientation == kHorizontal && total > 0 && Length() > 0)
        length = std::max(kMinHorizontalThumb, length);
}

void ScrollBar::RunPositionChanged() {
    for (size_t i = 0; i < positionChanged.size(); ++i)
        positionChanged[i]();
}

void ScrollBar::PressAt(int32_t coordinate) {
    int32_t offset = 0, length = 0;
    ThumbSpan(offset, length);
    if (coordinate >= offset && coordinate <= offset + length) {
        CaptureMouse();
        dragging = true;
        // Remembers where the thumb was grabbed, so it does not jump under the pointer. Grabbed at
        // 170 with the thumb at 150, this is 20.
        dragOffset = coordinate - offset;
        return;
    }
    position += coordinate < offset ? -page : page;
    position = std::max(0, std::min(position, total - page));
    RunPositionChanged();
}

void ScrollBar::DragTo(int32_t coordinate) {
    SetNeedsLayout();
    const float barLength = Length();
    // Guards the division below.
    if (barLength <= 0) return;
    // The reverse of ThumbSpan's offset: on a bar of 300 with total 1000, a pointer at 200 grabbed
    // at 20 gives 180 / 300 × 1000 = 600.
    position = int32_t(float(coordinate - dragOffset) / barLength * float(total));
    ClampPosition();
    RunPositionChanged();
}

bool ScrollBar::HandleEvent(Event* event) {
    const int32_t coordinate = orientation == kVertical ? event->y : event->x;
    switch (event->type) {
    case kEventLeftDown:
        if (orientation == kVertical || orientation == kHorizontal) PressAt(coordinate);
        break;
    case kEventLeftUp:
        ReleaseMouse();
        dragging = false;
        break;
    case kEventMove:
        if (dragging) DragTo(coordinate);
        break;
    case kEventEnter:
        thumbHovered = true;
        SetNeedsLayout();
        break;
    case kEventLeave:
        thumbHovered = false;
        SetNeedsLayout();
        break;
    default:
        break;
    }
    return true;
}

void ScrollBar::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    int32_t thumbOffset = 0, thumbLength = 0;
    ThumbExtent(thumbOffset, thumbLength);
    const float thickness = kThickness * UiScale();
    const UiRect thumbRect =
        orientation == kVertical
            ? UiRect{offset.x, offset.y + float(thumbOffset), thickness, float(thumbLength)}
            : UiRect{offset.x + float(thumbOffset), offset.y, float(thumbLength), thickness};
    thumb.DrawBackground(true, thumbHovered, false, false, -1, thumbRect);
}

void ScrollBar::UpdateSize() {
    ResolveSkin();
    // The thumb is skinned separately from the bar and gets the bar's parent before its own skin
    // is resolved.
    thumb.SetParent(parent);
    thumb.ResolveSkin();
}
