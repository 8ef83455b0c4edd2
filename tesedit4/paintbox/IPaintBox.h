#pragma once

// The one drawing and query interface every tool and the animation editor
// is given of its canvas. Drawing takes canvas coordinates (pixels of the
// picture or scene shown): screen = canvas × zoom − offset, plus the
// toolkit's draw origin while painting; positions become integers by
// truncation. Every drawing operation draws only while its canvas paints
// (inside the draw callback). Listeners receive CustomDataEvents of the
// types below. UI thread only.
//
// The interface has no data and is never deleted through: a paint box is
// owned as the component it is.

#include "platform/Geometry.h"
#include "ui/toolkit/Event.h"

#include <array>
#include <cstdint>
#include <vector>

class Component;
class TObjectVector;
class TPictureIO;
class TShader;

// A 3 × 3 transform as render/math/Matrix3.h stores it (column-major).
using TMatrix3 = std::array<float, 9>;

// The events a paint box sends its listeners; the quoted names are those an
// event label accepts.
constexpr int32_t kEventPaintSizeChanged = 32;      // component width, height
constexpr int32_t kEventZoomChanged = 33;           // "ZoomChanged": trunc(100 × zoom), 0
constexpr int32_t kEventOffsetChanged = 34;         // offset x, y
constexpr int32_t kEventCursorPositionChanged = 35; // "CursorPositionChanged": canvas x, y
constexpr int32_t kEventCanvasSizeChanged = 36;     // canvas width, height
constexpr int32_t kEventPositionChanged = 47;       // "PositionChanged": x, y (-1, -1: none)
// Sent by a paint box being destroyed to the listeners still registered,
// which must forget it: they are not owned and may outlive it.
constexpr int32_t kEventPaintBoxDestroyed = 48;

// Delivered synchronously to each listener's HandleEvent; its source is not set.
class CustomDataEvent : public Event {
public:
    CustomDataEvent(int32_t eventType, int32_t value1, int32_t value2) : Value1(value1), Value2(value2) {
        type = eventType;
    }
    ~CustomDataEvent() override;
    // A copy of the whole event, values included.
    Event* Clone() const override;

    int32_t Value1 = 0;
    int32_t Value2 = 0;
};

class IPaintBox {
public:
    IPaintBox(const IPaintBox&) = delete;
    IPaintBox& operator=(const IPaintBox&) = delete;

    // --- Listeners and state ---
    // Not owned; a listener removes itself before it is destroyed. The same
    // component may stand in the list more than once.
    virtual void AddListener(Component* listener) = 0;
    // The first entry equal to it; nothing when absent.
    virtual void RemoveListener(Component* listener) = 0;
    // True is ignored while entering and leaving the box suspend it.
    virtual void SetSuspended(bool suspended) = 0;
    virtual void ClearSuspended() = 0;
    virtual bool IsMouseInside() const = 0;
    virtual void SetPaintSize(const wxSize& size) = 0;
    // A null callback draws nothing over the background.
    virtual void SetDrawCallback(void (*callback)(void* context), void* context) = 0;
    virtual void SetFlagA(bool on) = 0;
    virtual void SetFlagB(bool on) = 0;
    virtual void SetFlagC(bool on) = 0;

    // --- View ---
    // 1 the next zoom level up, -1 the next down, 0 100 %, 2 fit; posts
    // "ZoomChanged" even when the zoom stays.
    virtual void Zoom(int32_t step) = 0;
    // Zoom 1 and offset (0, 0), posting what changed.
    virtual void ResetView() = 0;
    virtual void GetView(int32_t* offsetX, int32_t* offsetY, float* zoom) const = 0;
    // Posts nothing.
    virtual void SetView(int32_t offsetX, int32_t offsetY, float zoom) = 0;
    virtual void SetCanvasSize(const wxSize& size) = 0;
    virtual int32_t GetCanvasWidth() const = 0;
    virtual int32_t GetCanvasHeight() const = 0;
    // Screen to canvas, in place: (x + offset) / zoom.
    virtual void ScreenToCanvas(float* point) const = 0;
    // 1: polygon outlines are two-colour dashes.
    virtual void SetDashStyle(int32_t style) = 0;
    // Canvas to screen, the draw origin included.
    virtual TMatrix3 GetTransform() const = 0;

    // --- Drawing, canvas coordinates unless said ---
    virtual void DrawLine(const float* from, const float* to, uint32_t colour1, uint32_t colour2) = 0;
    // One line per relation (field PointRelations) between the objects at
    // the points; nothing when the two lists differ in length.
    virtual void DrawPointRelations(const std::vector<wxPoint>& points, const TObjectVector& objects,
                                    uint32_t colour1, uint32_t colour2) = 0;
    virtual void DrawPolygon(const std::vector<wxPoint>& points, uint32_t colour1, uint32_t colour2,
                             float alpha) = 0;
    // The points through the transform first.
    virtual void DrawPolygonTransformed(const TMatrix3& transform, const std::vector<wxPoint>& points,
                                        uint32_t colour1, uint32_t colour2, float alpha) = 0;
    virtual void FillRect(const TRect& rect, uint32_t colour, float alpha) = 0;
    // The transform first, then the canvas's.
    virtual void FillRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour,
                                     float alpha) = 0;
    // The caller's transform alone maps the rectangle (no zoom, offset or origin).
    virtual void DrawRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour1,
                                     uint32_t colour2, float alpha) = 0;
    // The renderer's result; alpha unchanged when not painting.
    virtual float DrawRect(const TRect& rect, uint32_t colour1, uint32_t colour2, float alpha) = 0;
    // DrawRect for each; the last result, alpha for none.
    virtual float DrawRects(const std::vector<TRect>& rects, uint32_t colour1, uint32_t colour2,
                            float alpha) = 0;
    // At the position as given (truncated); the transform does all mapping.
    virtual void DrawPicture(const TMatrix3& transform, TPictureIO* picture, const float* position,
                             int32_t colour, TShader* shader, float alpha) = 0;
    // The rect part of the picture at ((x − offset) × zoom), without the
    // draw origin.
    virtual void DrawPictureInRect(TPictureIO* picture, const float* position, const TRect& rect,
                                   float alpha) = 0;
    // Centred on the canvas point, turned by angle (radians).
    virtual void DrawPictureRotated(TPictureIO* picture, const float* centre, float alpha, float angle) = 0;
    // The corners through the transform, then to the screen.
    virtual void FillTriangle(const TMatrix3& transform, const wxPoint& a, const wxPoint& b, const wxPoint& c,
                              uint32_t colour, float alpha) = 0;
    // Posts "PositionChanged" with the truncated point.
    virtual void NotifyPosition(const float* point) = 0;

protected:
    IPaintBox() = default;
    ~IPaintBox() = default;
};
