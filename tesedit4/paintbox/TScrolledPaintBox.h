#pragma once

// A paint box inside a scroll pane: the bars show while the zoomed canvas
// is larger than the visible area and stay in step with the paint box's
// offset, the wheel scrolls (Alt: sideways), a resize rescales the zoom,
// and the whole IPaintBox interface forwards to the inner box. The bars lie
// over the inner box's right and bottom edges. The tool box derives from
// it. UI thread only.

#include "paintbox/IPaintBox.h"
#include "ui/toolkit/ScrollPane.h"

#include <cstdint>

class TPaintBox;

class TScrolledPaintBox : public ScrollPane, public IPaintBox {
public:
    static constexpr int32_t kAssumedBarThickness = 16;
    static constexpr int32_t kWheelStepPixels = 15;
    // A resize rescales the zoom only when both new sides exceed this.
    static constexpr int32_t kMinRescaleSide = 10;

    TScrolledPaintBox();
    ~TScrolledPaintBox() override;

    bool HandleEvent(Event* event) override;

    // Lays the bars out for the canvas and view: zoomChanged keeps the view
    // inside the canvas, fit shrinks the zoom to show the whole canvas,
    // centre centres the view where a bar is needed.
    void UpdateScrollBars(bool zoomChanged, bool fit, bool centre);
    void OnVerticalScroll();
    void OnHorizontalScroll();

    TPaintBox* GetPaintBox() const { return inner; }
    wxSize GetPaintBoxSize() const;
    void CapturePaintBoxMouse();
    void ReleasePaintBoxMouse();
    bool PaintBoxHasCapture() const;

    // --- IPaintBox, forwarded to the inner box unless said ---
    void AddListener(Component* listener) override;
    void RemoveListener(Component* listener) override;
    void SetSuspended(bool on) override;
    void ClearSuspended() override;
    bool IsMouseInside() const override;
    void SetPaintSize(const wxSize& size) override;
    void SetDrawCallback(void (*callback)(void* context), void* context) override;
    void SetFlagA(bool on) override;
    // Does nothing here.
    void SetFlagB(bool on) override;
    void SetFlagC(bool on) override;
    void Zoom(int32_t step) override;
    // The inner reset, unheard by this box, then the bars fit the canvas
    // when AutoZoomPaintBox is set, centred.
    void ResetView() override;
    void GetView(int32_t* offsetX, int32_t* offsetY, float* zoom) const override;
    void SetView(int32_t offsetX, int32_t offsetY, float zoom) override;
    void SetCanvasSize(const wxSize& size) override;
    int32_t GetCanvasWidth() const override;
    int32_t GetCanvasHeight() const override;
    void ScreenToCanvas(float* point) const override;
    void SetDashStyle(int32_t style) override;
    TMatrix3 GetTransform() const override;
    void DrawLine(const float* from, const float* to, uint32_t colour1, uint32_t colour2) override;
    void DrawPointRelations(const std::vector<wxPoint>& points, const TObjectVector& objects,
                            uint32_t colour1, uint32_t colour2) override;
    void DrawPolygon(const std::vector<wxPoint>& points, uint32_t colour1, uint32_t colour2,
                     float alpha) override;
    void DrawPolygonTransformed(const TMatrix3& transform, const std::vector<wxPoint>& points,
                                uint32_t colour1, uint32_t colour2, float alpha) override;
    void FillRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour,
                             float alpha) override;
    void FillRect(const TRect& rect, uint32_t colour, float alpha) override;
    float DrawRect(const TRect& rect, uint32_t colour1, uint32_t colour2, float alpha) override;
    void DrawRectTransformed(const TMatrix3& transform, const TRect& rect, uint32_t colour1, uint32_t colour2,
                             float alpha) override;
    float DrawRects(const std::vector<TRect>& rects, uint32_t colour1, uint32_t colour2,
                    float alpha) override;
    void DrawPicture(const TMatrix3& transform, TPictureIO* picture, const float* position, int32_t colour,
                     TShader* shader, float alpha) override;
    void DrawPictureInRect(TPictureIO* picture, const float* position, const TRect& rect,
                           float alpha) override;
    void DrawPictureRotated(TPictureIO* picture, const float* centre, float alpha, float angle) override;
    void FillTriangle(const TMatrix3& transform, const wxPoint& a, const wxPoint& b, const wxPoint& c,
                      uint32_t colour, float alpha) override;
    // Not forwarded once the destroying mark is set.
    void NotifyPosition(const float* point) override;

protected:
    // Set first thing by a subclass's destructor: no position notice may
    // reach the half-destroyed inner box.
    void SetDestroying() { destroying = true; }

private:
    TPaintBox* inner = nullptr; // a child of the pane, destroyed with it
    bool destroying = false;

    void Detach();
    void Attach();
    bool RoutePointer(Event* event);
    bool Wheel(Event* event);
    bool Resize(Event* event);
    void LayOutBars(bool verticalNeeded, bool horizontalNeeded);
};
