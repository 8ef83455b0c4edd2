// A canvas that records what tools draw on it, for tool tests that need no
// pixels: every drawing call becomes one line of text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "paintbox/IPaintBox.h"

// Stands in for the real paint box behind the tools: drawing overrides format selected arguments
// into text and append it to public lists, while the view, listener and flag overrides do nothing
// or give fixed answers. A test passes the box to a tool, lets it draw, and compares the lists
// with the text it expects. The order of entries in a list is the order of drawing. Nothing here
// empties the lists, so a test that triggers several passes must clear them in between to see only
// the last one.
class FakePaintBox : public IPaintBox {
public:
    FakePaintBox() = default;
    ~FakePaintBox() = default;

    std::vector<std::string> calls;
    // Pictures as "x,y colour alpha" and two-colour outlines as
    // "x,y,w,h colour alpha", apart from calls so that those stay short.
    std::vector<std::string> pictures;
    // DrawRectTransformed writes here and not to calls, whereas a picture is recorded in both
    // calls and pictures.
    std::vector<std::string> outlines;
    // Handed out by GetView. Zoom and SetView leave it alone, so a test changes the scale by
    // assigning it directly.
    float zoom = 1.0f;

    void AddListener(Component*) override {}
    void RemoveListener(Component*) override {}
    void SetSuspended(bool) override {}
    void ClearSuspended() override {}
    bool IsMouseInside() const override { return true; }
    void SetPaintSize(const wxSize&) override {}
    void SetDrawCallback(void (*)(void*), void*) override {}
    void SetFlagA(bool) override {}
    void SetFlagB(bool) override {}
    void SetFlagC(bool) override {}
    void Zoom(int32_t) override {}
    void ResetView() override {}
    // The parameter hides the member of the same name, hence this->zoom. All three pointers are
    // written, so none may be null.
    void GetView(int32_t* offsetX, int32_t* offsetY, float* zoom) const override {
        *offsetX = 0;
        *offsetY = 0;
        *zoom = this->zoom;
    }
    void SetView(int32_t, int32_t, float) override {}
    void SetCanvasSize(const wxSize&) override {}
    int32_t GetCanvasWidth() const override { return 640; }
    int32_t GetCanvasHeight() const override { return 480; }
    // Leaves the point as it is, so mouse positions count as canvas positions even when zoom is
    // not 1.
    void ScreenToCanvas(float*) const override {}
    void SetDashStyle(int32_t) override {}
    TMatrix3 GetTransform() const override { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }
    // Coordinates are cut towards zero, so 10.9 is recorded as 10. The two colours are dropped.
    void DrawLine(const float* from, const float* to, uint32_t, uint32_t) override {
        calls.push_back(Text("line %d,%d %d,%d", int(from[0]), int(from[1]), int(to[0]), int(to[1])));
    }
    void DrawPointRelations(const std::vector<wxPoint>&, const TObjectVector&, uint32_t, uint32_t) override {}
    void DrawPolygon(const std::vector<wxPoint>&, uint32_t, uint32_t, float) override {}
    // Only the number of corners is kept: four points in 0xFF0000 at alpha 0.5 give "polygon 4
    // FF0000 0.5".
    void DrawPolygonTransformed(const TMatrix3&, const std::vector<wxPoint>& points, uint32_t colour1,
                                uint32_t, float alpha) override {
        calls.push_back(Text("polygon %d %06X %.1f", static_cast<int>(points.size()), colour1, alpha));
    }
    void FillRect(const TRect& r, uint32_t colour, float alpha) override {
        calls.push_back(Text("fill %d,%d,%d,%d %06X %.1f", r.x, r.y, r.width, r.height, colour, alpha));
    }
    // The word "handle" tells this apart from FillRect in calls. The matrix is ignored, so the
    // rectangle is recorded as it was before any transformation.
    void FillRectTransformed(const TMatrix3&, const TRect& r, uint32_t colour, float alpha) override {
        calls.push_back(Text("handle %d,%d,%d,%d %06X %.1f", r.x, r.y, r.width, r.height, colour, alpha));
    }
    void DrawRectTransformed(const TMatrix3&, const TRect& r, uint32_t colour1, uint32_t,
                             float alpha) override {
        outlines.push_back(Text("%d,%d,%d,%d %06X %.1f", r.x, r.y, r.width, r.height, colour1, alpha));
    }
    float DrawRect(const TRect& r, uint32_t colour1, uint32_t colour2, float alpha) override {
        calls.push_back(
            Text("rect %d,%d,%d,%d %06X/%06X %.1f", r.x, r.y, r.width, r.height, colour1, colour2, alpha));
        return alpha;
    }
    // Goes through DrawRect, so three rectangles add three lines. An empty list adds none and
    // returns alpha unchanged.
    float DrawRects(const std::vector<TRect>& rects, uint32_t colour1, uint32_t colour2,
                    float alpha) override {
        float last = alpha;
        for (const TRect& r : rects)
            last = DrawRect(r, colour1, colour2, alpha);
        return last;
    }
    // Adds one entry to each of three lists, so the same index in pictures and pictureObjects
    // describes the same drawing. The pointer is stored without ownership.
    void DrawPicture(const TMatrix3&, TPictureIO* picture, const float* at, int32_t colour, TShader*,
                     float alpha) override {
        calls.push_back(Text("picture %d,%d %.1f", int(at[0]), int(at[1]), alpha));
        pictures.push_back(Text("%d,%d %06X %.1f", static_cast<int>(at[0]), static_cast<int>(at[1]), colour, alpha));
        pictureObjects.push_back(picture);
    }
    std::vector<TPictureIO*> pictureObjects;
    void DrawPictureInRect(TPictureIO*, const float*, const TRect&, float) override {}
    void DrawPictureRotated(TPictureIO*, const float* centre, float alpha, float angle) override {
        calls.push_back(Text("arrow %d,%d %.1f %.4f", static_cast<int>(centre[0]),
                             static_cast<int>(centre[1]), alpha, angle));
    }
    void FillTriangle(const TMatrix3&, const wxPoint&, const wxPoint&, const wxPoint&, uint32_t colour,
                      float alpha) override {
        calls.push_back(Text("triangle %06X %.1f", colour, alpha));
    }
    void NotifyPosition(const float*) override {}

private:
    // The arguments reach snprintf unconverted and must match the format's specifiers. Text beyond
    // 127 characters is cut off.
    template <typename... Args> static std::string Text(const char* format, Args... args) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }
};
