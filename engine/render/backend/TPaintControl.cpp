/*
 * Keeps the scroll position twice, as floats and as whole pixels, and clamps it against the view
 * size and the scroll bounds. The clamping setters read both sizes as they stand, so view and
 * bounds have to be set before scrolling. SetScrollBounds clamps the old position again by itself.
 * ScreenToArea works from the whole-pixel copy.
 */
#include "render/backend/TPaintControl.h"

namespace {

// The view's far edge stays inside the bounds, then its near edge; the near
// edge is applied last, so it wins when the view is larger than the bounds.
float ClampAxis(float position, int32_t view, int32_t boundsStart, int32_t boundsLast) {
    // With a view of 40 and bounds 0 to 99, position 70 would end at 110, so it becomes 99 + 1 -
    // 40 = 60. A view of 150 gives -50 here, which the next line lifts to 0.
    if (float(view) + position > float(boundsLast)) position = float(boundsLast + 1 - view);
    if (position < float(boundsStart)) position = float(boundsStart);
    return position;
}

} // namespace

void TPaintControl::SetSize(int32_t width, int32_t height) {
    m_scrollF = TPointF();
    m_scroll = wxPoint();
    m_origin = wxPoint();
    m_areaWidth = m_viewWidth = width;
    m_areaHeight = m_viewHeight = height;
    m_scrollBounds = TRect(0, 0, width, height);
}

void TPaintControl::SetAreaSize(int32_t width, int32_t height) {
    m_areaWidth = width;
    m_areaHeight = height;
    m_scrollBounds = TRect(0, 0, width, height);
}

void TPaintControl::SetScrollBounds(const TRect& bounds, int32_t width, int32_t height) {
    m_areaWidth = width;
    m_areaHeight = height;
    TRect corrected = bounds;
    if (bounds.x < 0 || bounds.x > width) corrected.x = 0;
    if (bounds.GetRight() < 0 || bounds.GetRight() > width) corrected.width = width;
    if (bounds.y < 0 || bounds.y > height) corrected.y = 0;
    if (bounds.GetBottom() < 0 || bounds.GetBottom() > height) corrected.height = height;
    m_scrollBounds = corrected;
    // The old position may lie outside the new bounds, so both axes pass through the clamp again,
    // after m_scrollBounds is stored.
    SetScrollX(m_scrollF.x);
    SetScrollY(m_scrollF.y);
}

void TPaintControl::SetViewSize(int32_t width, int32_t height) {
    // The scroll position is not clamped again here; the new size counts from the next clamped
    // scroll.
    m_viewWidth = width;
    m_viewHeight = height;
}

void TPaintControl::SetOrigin(int32_t x, int32_t y) {
    m_origin = wxPoint(x, y);
}

void TPaintControl::SetScrollX(float x) {
    m_scrollF.x = ClampAxis(x, m_viewWidth, m_scrollBounds.x, m_scrollBounds.GetRight());
    // The cast drops the fraction (12.9 gives 12), but m_scrollF keeps it for callers that scroll
    // by less than a pixel at a time.
    m_scroll.x = int32_t(m_scrollF.x);
}

void TPaintControl::SetScrollY(float y) {
    m_scrollF.y = ClampAxis(y, m_viewHeight, m_scrollBounds.y, m_scrollBounds.GetBottom());
    m_scroll.y = int32_t(m_scrollF.y);
}

void TPaintControl::SetScrollPosition(const wxPoint& position) {
    m_scroll = position;
    m_scrollF = {float(position.x), float(position.y)};
}

void TPaintControl::SetScrollPositionF(const TPointF& position) {
    m_scrollF = position;
    m_scroll = wxPoint(int32_t(position.x), int32_t(position.y));
}

wxPoint TPaintControl::ScreenToArea(const wxPoint& screen) const {
    // For example, screen x 100 with scroll 30 and origin 20 is area x 110.
    return screen + m_scroll - m_origin;
}
