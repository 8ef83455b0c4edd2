#pragma once

// Where the text console, the statistics overlay and the scene debug overlay
// draw: screen-pixel rectangles, lines and triangles with a colour (0xBBGGRR)
// and an alpha, and text in one of the game's fonts. The player draws through
// the renderer and the game's font manager; a test installs a recorder.
// Main thread only.

#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <vector>

class TDebugCanvas {
public:
    virtual ~TDebugCanvas() = default;

    virtual int32_t ScreenWidth() = 0;
    virtual int32_t ScreenHeight() = 0;
    virtual void FillRect(const TRect& rect, uint32_t color, float alpha) = 0;
    virtual void DrawRectOutline(const TRect& rect, uint32_t color, float alpha) = 0;
    virtual void DrawLine(const wxPoint& from, const wxPoint& to, uint32_t color, float alpha) = 0;
    // The closed polygon as a line.
    virtual void DrawPolygon(const std::vector<wxPoint>& points, uint32_t color, float alpha) = 0;
    virtual void FillTriangle(const wxPoint& a, const wxPoint& b, const wxPoint& c, uint32_t color,
                              float alpha) = 0;
    // The scene's projection, again, after something else set its own.
    virtual void SetupProjection() = 0;
    // Lines between these go out as one batch.
    virtual void BeginLines() = 0;
    virtual void EndLines() = 0;

    // Fonts: the selection persists; an index out of range is wrapped and
    // written back. Without fonts the line height is 0 and nothing is drawn.
    virtual int64_t FontCount() = 0;
    virtual void SelectFont(int32_t& index) = 0;
    virtual int32_t LineHeight() = 0;
    virtual int32_t TextWidth(const wxString& text) = 0;
    virtual void DrawText(const wxString& text, const wxPoint& position, float alpha) = 0;
    virtual void WrapLines(std::vector<wxString>& lines, int32_t width) = 0;

    // The texture viewer: page index drawn at position (moved below what it
    // drew) at a zoom; false for a bad index or an empty slot.
    virtual int32_t TextureCount() = 0;
    virtual bool DrawTexture(int32_t index, wxPoint& position, uint32_t color, float alpha, float zoom,
                             const wxPoint& pointer, wxString& description) = 0;
};

// The canvas in use: the one a test installed, else the renderer's (null
// while there is no renderer).
TDebugCanvas* DebugCanvas();
// Null goes back to the renderer's.
void SetDebugCanvas(TDebugCanvas* canvas);
