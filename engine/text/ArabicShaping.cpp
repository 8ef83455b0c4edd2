#include "text/ArabicShaping.h"

#include <hb-ft.h>
#include <hb.h>

hb_font_t* MakeShapingFont(FT_FaceRec_* face) {
    return face != nullptr ? hb_ft_font_create(face, nullptr) : nullptr;
}

void ShapeArabicRun(hb_font_t* font, const char32_t* text, size_t count, std::vector<ShapedGlyph>& out) {
    out.clear();
    if (font == nullptr || count == 0) return;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buffer, hb_language_from_string("ar", -1));
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text), int(count), 0, int(count));
    hb_shape(font, buffer, nullptr, 0);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &glyphs);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &glyphs);
    out.reserve(glyphs);
    for (unsigned int i = 0; i < glyphs; ++i)
        out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].y_advance,
                       positions[i].x_offset, positions[i].y_offset});
    hb_buffer_destroy(buffer);
}
