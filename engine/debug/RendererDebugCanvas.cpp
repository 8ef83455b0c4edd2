// The debug drawing of the player: the renderer in screen pixels and the
// running game's font manager.

#include "debug/DebugCanvas.h"

#include "debug/ConsoleHost.h"
#include "render/renderer/TRenderer.h"
#include "text/TFontManager.h"

#include <memory>

namespace {

// DrawText passes this to the font manager, so text lands at the given position with no scaling,
// turning or shift.
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

class TRendererDebugCanvas final : public TDebugCanvas {
public:
    explicit TRendererDebugCanvas(TRenderer& renderer) : m_renderer(renderer) {}

    int32_t ScreenWidth() override { return m_renderer.SurfaceWidth(); }
    int32_t ScreenHeight() override { return m_renderer.SurfaceHeight(); }
    void FillRect(const TRect& rect, uint32_t color, float alpha) override { m_renderer.FillRect(rect, color, alpha); }
    void DrawRectOutline(const TRect& rect, uint32_t color, float alpha) override {
        m_renderer.DrawRectOutline(rect, color, alpha);
    }
    void DrawLine(const wxPoint& from, const wxPoint& to, uint32_t color, float alpha) override {
        m_renderer.DrawLine(from, to, color, alpha);
    }
    // The renderer takes an open polyline, so the first point is added again at the end: (0,0),
    // (10,0), (10,10) goes out as four points and closes the triangle. An empty list returns
    // early, since front() on it is undefined.
    void DrawPolygon(const std::vector<wxPoint>& points, uint32_t color, float alpha) override {
        if (points.empty()) return;
        std::vector<wxPoint> closed = points;
        closed.push_back(points.front());
        m_renderer.DrawPolyline(closed, color, alpha);
    }
    void FillTriangle(const wxPoint& a, const wxPoint& b, const wxPoint& c, uint32_t color, float alpha) override {
        m_renderer.FillTriangle(a, b, c, color, alpha);
    }
    void SetupProjection() override { m_renderer.SetupProjection(0.0f, 0.0f); }
    // Flushes what is batched so far before a run of lines; EndLines ends the batch, so the two
    // calls belong in pairs around the run.
    void BeginLines() override { m_renderer.FlushBatch(); }
    void EndLines() override { m_renderer.EndBatch(); }

    int64_t FontCount() override {
        TFontManager* fonts = Fonts();
        return fonts != nullptr ? fonts->GetFontCount() : 0;
    }
    void SelectFont(int32_t& index) override {
        if (TFontManager* fonts = Fonts()) fonts->SelectFontByIndex(index);
    }
    int32_t LineHeight() override {
        TFontManager* fonts = Fonts();
        return fonts != nullptr ? fonts->GetLineHeight() : 0;
    }
    int32_t TextWidth(const wxString& text) override {
        TFontManager* fonts = Fonts();
        if (fonts == nullptr) return 0;
        wxSize size;
        fonts->MeasureText(text, size);
        return size.width;
    }
    void DrawText(const wxString& text, const wxPoint& position, float alpha) override {
        if (TFontManager* fonts = Fonts()) fonts->DrawText(kIdentity, text, 0, position, true, alpha);
    }
    void WrapLines(std::vector<wxString>& lines, int32_t width) override {
        if (TFontManager* fonts = Fonts()) fonts->WrapLines(lines, width);
    }

    int32_t TextureCount() override { return m_renderer.TextureCount(); }
    bool DrawTexture(int32_t index, wxPoint& position, uint32_t color, float alpha, float zoom,
                     const wxPoint& pointer, wxString& description) override {
        return m_renderer.DrawTexturePageInfo(index, position, color, description, pointer, alpha, zoom);
    }

private:
    // Asked for on each call, because the host may have no font manager; the text methods then
    // measure 0 and draw nothing.
    static TFontManager* Fonts() { return ConsoleHost().GetFontManager(); }
    TRenderer& m_renderer;
};

// Set by SetDebugCanvas and not owned here. While set it wins over the renderer's canvas, even
// when there is no renderer.
TDebugCanvas* installed = nullptr;

} // namespace

TDebugCanvas* DebugCanvas() {
    if (installed != nullptr) return installed;
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return nullptr;
    // One canvas per renderer: a new renderer (a test's, a restarted
    // player's) gets its own.
    static TRenderer* current = nullptr;
    static std::unique_ptr<TRendererDebugCanvas> canvas;
    // The canvas holds a reference, which cannot be pointed at another renderer, so a change needs
    // a new object. The old one is destroyed here, so a pointer from an earlier call must not be
    // kept across a change of renderer.
    if (current != renderer) {
        canvas = std::make_unique<TRendererDebugCanvas>(*renderer);
        current = renderer;
    }
    return canvas.get();
}

// Null goes back to the renderer's canvas. The caller keeps the object alive until it has been
// replaced.
void SetDebugCanvas(TDebugCanvas* canvas) {
    installed = canvas;
}
