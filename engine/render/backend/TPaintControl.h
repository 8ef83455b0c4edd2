#pragma once

// The base of the full-screen painters (the running game, the loading
// screen): the painted area's size, a view that scrolls over it inside
// bounds, the area's place on screen, and a paint hook.

#include "platform/Geometry.h"

#include <cstdint>

struct TPointF {
    float x = 0.0f;
    float y = 0.0f;
};

class TPaintControl {
public:
    TPaintControl() = default;
    // Not virtual: painters are never deleted through this base.
    ~TPaintControl() = default;

    virtual void OnIdle() {}
    virtual void Paint() {}

    // Scroll and origin back to 0; area, view and bounds all (0, 0, w, h).
    void SetSize(int32_t width, int32_t height);
    // Area and bounds only.
    void SetAreaSize(int32_t width, int32_t height);
    // Area = (width, height); the rectangle's edges are each pulled back into
    // the area, then the scroll position is clamped again.
    void SetScrollBounds(const TRect& bounds, int32_t width, int32_t height);
    int32_t GetAreaWidth() const { return m_areaWidth; }
    int32_t GetAreaHeight() const { return m_areaHeight; }
    const TRect& GetScrollBounds() const { return m_scrollBounds; }
    void SetViewSize(int32_t width, int32_t height);
    void SetOrigin(int32_t x, int32_t y);

    // Clamped into the bounds; the lower limit wins when the view is larger.
    void SetScrollX(float x);
    void SetScrollY(float y);
    // Unclamped.
    void SetScrollPosition(const wxPoint& position);
    void SetScrollPositionF(const TPointF& position);
    const wxPoint& GetScrollPosition() const { return m_scroll; }
    const TPointF& GetScrollPositionF() const { return m_scrollF; }

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetSecondFlag(bool flag) { m_secondFlag = flag; }
    bool GetSecondFlag() const { return m_secondFlag; }

    // Screen point + whole scroll position − origin.
    wxPoint ScreenToArea(const wxPoint& screen) const;

private:
    bool m_visible = true;
    bool m_secondFlag = false;
    TPointF m_scrollF;
    wxPoint m_scroll;
    wxPoint m_origin;
    int32_t m_areaWidth = 0;
    int32_t m_areaHeight = 0;
    TRect m_scrollBounds;
    int32_t m_viewWidth = 0;
    int32_t m_viewHeight = 0;
};
