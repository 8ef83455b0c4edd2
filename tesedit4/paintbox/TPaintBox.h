#pragma once

// The editor's canvas: a component that shows a picture or a scene at a
// zoom factor and a scroll offset, pans with the middle button or
// Ctrl+left drag, zooms with Ctrl+wheel about the pointer, and draws for
// its owner's callback in canvas coordinates (IPaintBox.h). Listeners
// follow it through CustomDataEvents; they are not owned and leave the
// list themselves. The zoom settings come from EditorSettings().
// UI thread only.

#include "paintbox/IPaintBox.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <vector>

class TPaintBox : public Component, public IPaintBox, public CssSkinnedObject {
public:
    TPaintBox();
    ~TPaintBox() override;

    // True, except for a wheel without Ctrl that no registered handler takes.
    bool HandleEvent(Event* event) override;
    void Draw() override;

    // --- IPaintBox ---
    void NotifyPosition(const float* point) override;
    void AddListener(Component* listener) override;
    void RemoveListener(Component* listener) override;
    void SetSuspended(bool on) override;
    void ClearSuspended() override;
    bool IsMouseInside() const override { return mouseInside; }
    void SetPaintSize(const wxSize& size) override { paintSize = size; }
    void SetDrawCallback(void (*callback)(void* context), void* context) override;
    void SetFlagA(bool on) override { flagA = on; }
    void SetFlagB(bool on) override { flagB = on; }
    void SetFlagC(bool on) override { flagC = on; }
    void Zoom(int32_t step) override;
    void ResetView() override;
    void GetView(int32_t* offsetX, int32_t* offsetY, float* zoomOut) const override;
    void SetView(int32_t offsetX, int32_t offsetY, float newZoom) override;
    void SetCanvasSize(const wxSize& size) override;
    int32_t GetCanvasWidth() const override { return canvasWidth; }
    int32_t GetCanvasHeight() const override { return canvasHeight; }
    void ScreenToCanvas(float* point) const override;
    void SetDashStyle(int32_t style) override { dashStyle = style; }
    TMatrix3 GetTransform() const override;
    void DrawLine(const float* from, const float* to, uint32_t colour1, uint32_t colour2) override;
    void DrawPointRelations(const std::vector<wxPoint>& points, const TObjectVector& objects,
                            uint32_t colour1, uint32_t colour2) override;
    void DrawPolygon(const std::vector<wxPoint>& points, uint32_t colour1, uint32_t colour2,
                     float alpha) override;
    void DrawPolygonTransformed(const TMatrix3& transform, const std::vector<wxPoint>& points,
                                uint32_t colour1, uint32_t colour2, float alpha) override;
    void FillRect(const TRect& rect, uint32_t colour, float alpha) override;
    void FillRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour,
                             float alpha) override;
    void DrawRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour1, uint32_t colour2,
                             float alpha) override;
    float DrawRect(const TRect& rect, uint32_t colour1, uint32_t colour2, float alpha) override;
    float DrawRects(const std::vector<TRect>& rects, uint32_t colour1, uint32_t colour2,
                    float alpha) override;
    void DrawPicture(const TMatrix3& transform, TPictureIO* picture, const float* position, int32_t colour,
                     TShader* shader, float alpha) override;
    void DrawPictureInRect(TPictureIO* picture, const float* position, const TRect& rect,
                           float alpha) override;
    void DrawPictureRotated(TPictureIO* picture, const float* centre, float alpha, float angle) override;
    void FillTriangle(const TMatrix3& transform, const wxPoint& a, const wxPoint& b, const wxPoint& c,
                      uint32_t colour, float alpha) override;

    // --- Beyond the interface ---
    // Canvas to screen without the draw origin.
    void CanvasToScreen(float* point) const;
    // Sets the zoom and posts "ZoomChanged".
    void SetZoomAndNotify(float newZoom);
    void NotifyOffsetChanged();
    void NotifyZoomChanged();
    void NotifyCanvasSizeChanged();
    void NotifySizeChanged();
    void NotifyCursorPosition(const float* canvasPoint);
    // The renderer's dashed line mode with the pattern, and back to solid.
    void BeginDashedLines(uint16_t pattern);
    void EndDashedLines();

    bool IsSuspended() const { return suspended; }
    bool IsPainting() const { return painting; }
    const std::vector<Component*>& GetListeners() const { return listeners; }
    // Whether any paint box is being panned (one pan at a time).
    static bool IsPanning();

private:
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    bool flagA = false;
    bool flagB = true;
    bool flagC = false;
    bool suspended = false;
    bool autoSuspend = false;
    bool mouseInside = false;
    void (*drawCallback)(void*) = nullptr;
    void* drawContext = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float zoom = 1.0f;
    wxSize paintSize;
    bool painting = false;
    int32_t lastDrawnWidth = 0;
    int32_t lastDrawnHeight = 0;
    int32_t dashStyle = 1;
    float pointerX = 0;
    float pointerY = 0;
    std::vector<Component*> listeners;
    int32_t notifying = 0;

    void Post(int32_t type, int32_t value1, int32_t value2);
    // Canvas point to the screen with the draw origin, truncated.
    wxPoint ToScreen(float x, float y) const;
    // False when the event was consumed by a pan.
    bool HandlePointer(Event& event);
    void WheelZoom(const Event& event);
    float WheelTarget(int32_t amount) const;
    void SetOutlineMode(bool on, uint32_t value1, uint32_t value2);
};
