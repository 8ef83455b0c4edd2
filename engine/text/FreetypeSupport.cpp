#include "text/FreetypeSupport.h"

#include "text/FreetypeFunctions.h"

#include FT_LCD_FILTER_H

#include <algorithm>
#include <cstring>

namespace {

void NoteExtent(GlyphCoverage& coverage, int32_t y, int32_t from, int32_t to) {
    coverage.minX = std::min(coverage.minX, from);
    coverage.maxX = std::max(coverage.maxX, to);
    coverage.minY = std::min(coverage.minY, y);
    coverage.maxY = std::max(coverage.maxY, y + 1);
}

// The spans come a row at a time, left to right (the rasteriser sweeps each
// row so, adding up the cover as it goes), so the first and the last span
// of a call give its extent. They stay within the clip box, each written
// once over the cleared grid, while the glyph's pixels fit a span's 16-bit
// coordinates; a damaged font's glyph can reach beyond them, and its spans
// then land anywhere. On a grid, a row off it is skipped and a span cut to
// it, and the extent is what was painted, so that it is read back from the
// grid alone.
void PaintSpans(int y, int count, const FT_Span* spans, void* user) {
    if (count <= 0) return;
    auto& coverage = *static_cast<GlyphCoverage*>(user);
    if (!coverage.HasCells()) {
        const FT_Span& last = spans[count - 1];
        NoteExtent(coverage, y, spans[0].x, int32_t(last.x) + int32_t(last.len));
        return;
    }
    if (y < coverage.gridY || y >= coverage.gridY + coverage.gridHeight) return;
    uint8_t* row = coverage.cells.data() + size_t(y - coverage.gridY) * size_t(coverage.gridWidth);
    const int32_t left = coverage.gridX;
    const int32_t right = coverage.gridX + coverage.gridWidth;
    int32_t painted = right;
    int32_t end = left;
    for (int i = 0; i < count; ++i) {
        const int32_t from = std::max(int32_t(spans[i].x), left);
        const int32_t to = std::min(int32_t(spans[i].x) + int32_t(spans[i].len), right);
        if (from >= to) continue;
        painted = std::min(painted, from);
        end = std::max(end, to);
        uint8_t* cell = row + (from - left);
        // Most spans are the single pixels where an edge crosses.
        if (to - from == 1)
            *cell = spans[i].coverage;
        else
            std::memset(cell, spans[i].coverage, size_t(to - from));
    }
    if (painted < end) NoteExtent(coverage, y, painted, end);
}

// Renders within the clip box (whole pixels, the maximum exclusive): the
// spans inside it are the ones an unclipped rendering gives there.
void Render(FT_Outline& outline, const FT_BBox& clip, GlyphCoverage& coverage) {
    FT_Raster_Params params = {};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = PaintSpans;
    params.user = &coverage;
    params.clip_box = clip;
    Freetype()->FT_Outline_Render(FreetypeLibrary(), &outline, &params);
}

// A grid over the clip box with one spare column and row, cleared; none
// above the limit.
void SetGrid(GlyphCoverage& coverage, const FT_BBox& clip, size_t gridLimit) {
    coverage.gridX = int32_t(clip.xMin);
    coverage.gridY = int32_t(clip.yMin);
    coverage.gridWidth = int32_t(clip.xMax - clip.xMin) + 1;
    coverage.gridHeight = int32_t(clip.yMax - clip.yMin) + 1;
    const size_t cells = size_t(coverage.gridWidth) * size_t(coverage.gridHeight);
    if (cells > gridLimit) {
        coverage.gridWidth = coverage.gridHeight = 0;
        coverage.cells.clear();
        return;
    }
    coverage.cells.assign(cells, 0);
}

} // namespace

// Never freed: fonts may be destroyed during exit in any order.
FT_Library FreetypeLibrary() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (Freetype() == nullptr || Freetype()->FT_Init_FreeType(&made) != 0) return FT_Library(nullptr);
        Freetype()->FT_Library_SetLcdFilter(made, FT_LCD_FILTER_DEFAULT);
        return made;
    }();
    return library;
}

// The clip box is the one FreeType takes for an unclipped direct rendering,
// the control box rounded out to whole pixels: passing it changes no span
// and keeps every span on the grid.
void RenderOutlineSpans(FT_Outline& outline, GlyphCoverage& coverage, size_t gridLimit) {
    coverage.ForgetSpans();
    FT_BBox clip;
    Freetype()->FT_Outline_Get_CBox(&outline, &clip);
    clip.xMin >>= 6;
    clip.yMin >>= 6;
    clip.xMax = (clip.xMax + 63) >> 6;
    clip.yMax = (clip.yMax + 63) >> 6;
    SetGrid(coverage, clip, gridLimit);
    Render(outline, clip, coverage);
    if (coverage.HasCells() || !coverage.HasSpans()) return;
    const FT_BBox spanned = {coverage.minX, coverage.minY, coverage.maxX, coverage.maxY};
    SetGrid(coverage, spanned, gridLimit);
    if (coverage.HasCells()) Render(outline, spanned, coverage);
}
