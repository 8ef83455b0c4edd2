#pragma once

// Arabic runs shaped by HarfBuzz into positioned glyphs (26.6 units).

#include <cstddef>
#include <cstdint>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0; // index of its first character in the run
    int32_t xAdvance = 0;
    int32_t yAdvance = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

// Null without a face, or when HarfBuzz cannot be opened; then nothing is
// shaped. Destroying null does nothing.
hb_font_t* MakeShapingFont(FT_FaceRec_* face);
void DestroyShapingFont(hb_font_t* font);
// Right-to-left, Arabic script, language "ar", no features. Replaces out.
void ShapeArabicRun(hb_font_t* font, const char32_t* text, size_t count, std::vector<ShapedGlyph>& out);
