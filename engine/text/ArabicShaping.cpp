/*
 * Shapes a run of Arabic code points into positioned glyphs with HarfBuzz, reached through a table
 * of functions that may fail to open. A font can be made only when the table opened, so a non-null
 * font is what lets the other functions use the table unchecked.
 */
#include "text/ArabicShaping.h"

#include "text/HarfBuzzFunctions.h"

hb_font_t* MakeShapingFont(FT_FaceRec_* face) {
    const THarfBuzzFunctions* hb = HarfBuzz();
    return face != nullptr && hb != nullptr ? hb->hb_ft_font_create(face, nullptr) : nullptr;
}

void DestroyShapingFont(hb_font_t* font) {
    // A font was made through the opened table.
    if (font != nullptr) HarfBuzz()->hb_font_destroy(font);
}

void ShapeArabicRun(hb_font_t* font, const char32_t* text, size_t count, std::vector<ShapedGlyph>& out) {
    out.clear();
    if (font == nullptr || count == 0) return;
    // A font was made through the opened table.
    const THarfBuzzFunctions& hb = *HarfBuzz();
    hb_buffer_t* buffer = hb.hb_buffer_create();
    hb.hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb.hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    // The -1 tells HarfBuzz that the string is zero-terminated.
    hb.hb_buffer_set_language(buffer, hb.hb_language_from_string("ar", -1));
    hb.hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text), int(count), 0, int(count));
    hb.hb_shape(font, buffer, nullptr, 0);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* infos = hb.hb_buffer_get_glyph_infos(buffer, &glyphs);
    const hb_glyph_position_t* positions = hb.hb_buffer_get_glyph_positions(buffer, &glyphs);
    out.reserve(glyphs);
    // Both arrays belong to the buffer, so they are copied before it is destroyed. Right-to-left
    // glyphs come in visual order, leftmost first.
    for (unsigned int i = 0; i < glyphs; ++i)
        out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].y_advance,
                       positions[i].x_offset, positions[i].y_offset});
    hb.hb_buffer_destroy(buffer);
}
