#pragma once

// FreeType inside the text library: the process-wide library handle (with
// the default LCD filter) and the rendering of an outline into a coverage
// grid. Only the text library's own sources and its tests include this.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One byte of anti-aliased coverage a pixel on a grid of FreeType pixel rows
// (growing upwards), and the extent of the spans the rasteriser reported. A
// span of coverage 0 counts for the extent: glyph boxes are measured that way.
struct GlyphCoverage {
    // The grid: cells hold gridWidth × gridHeight bytes, row gridY first;
    // empty when the spans were too many pixels apart to hold.
    int32_t gridX = 0;
    int32_t gridY = 0;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    std::vector<uint8_t> cells;
    // The spans' extent, one past the last spanned pixel on both axes.
    int32_t minX = INT32_MAX;
    int32_t minY = INT32_MAX;
    int32_t maxX = INT32_MIN;
    int32_t maxY = INT32_MIN;

    void ForgetSpans() {
        minX = minY = INT32_MAX;
        maxX = maxY = INT32_MIN;
    }
    bool HasSpans() const { return minX != INT32_MAX; }
    bool HasCells() const { return !cells.empty(); }
    // The first cell of row y from column x; both must lie on the grid.
    const uint8_t* Row(int32_t x, int32_t y) const {
        return cells.data() + size_t(y - gridY) * size_t(gridWidth) + size_t(x - gridX);
    }
};

FT_Library FreetypeLibrary();
// Renders the outline's anti-aliased spans into coverage, replacing what it
// held. A grid larger than gridLimit cells is measured first and then only
// the spanned part is rendered, clipped; when even that is larger, only the
// extent is kept.
void RenderOutlineSpans(FT_Outline& outline, GlyphCoverage& coverage, size_t gridLimit = size_t(1) << 22);
