#include "text/FreetypeSupport.h"

#include FT_LCD_FILTER_H

namespace {

void CollectSpans(int y, int count, const FT_Span* spans, void* user) {
    auto& out = *static_cast<std::vector<GlyphSpan>*>(user);
    for (int i = 0; i < count; ++i)
        out.push_back({spans[i].x, y, spans[i].len, spans[i].coverage});
}

} // namespace

// Never freed: fonts may be destroyed during exit in any order.
FT_Library FreetypeLibrary() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) return FT_Library(nullptr);
        FT_Library_SetLcdFilter(made, FT_LCD_FILTER_DEFAULT);
        return made;
    }();
    return library;
}

void RenderOutlineSpans(FT_Outline& outline, std::vector<GlyphSpan>& spans) {
    FT_Raster_Params params = {};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.gray_spans = CollectSpans;
    params.user = &spans;
    FT_Outline_Render(FreetypeLibrary(), &outline, &params);
}
