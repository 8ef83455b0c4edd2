#pragma once

// FreeType inside the text library: the process-wide library handle (with
// the default LCD filter) and the rendering of an outline into coverage spans.
// Only the text library's own sources include this.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <vector>

struct GlyphSpan {
    int32_t x = 0;
    int32_t y = 0; // FreeType pixel rows, growing upwards
    int32_t length = 0;
    int32_t coverage = 0;
};

FT_Library FreetypeLibrary();
// Anti-aliased spans of the outline, appended to spans.
void RenderOutlineSpans(FT_Outline& outline, std::vector<GlyphSpan>& spans);
