// Untrusted font files through the glyph atlas font: loaded from a file of
// this process, with and without a border, glyphs rasterised into the atlas
// (no graphics device: the atlas packs without a texture), texts measured
// and an Arabic run shaped. Nothing may read or write out of bounds, however
// the file's tables lie.

#include "text/TFreetypeFont.h"

#include "FuzzInputSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    static const bool quiet = (SetLogLevel(-1), true);
    (void)quiet;
    const std::string path = FuzzInputPath("font_file", ".ttf");
    if (!FuzzWriteInput(path, data, size)) return 0;
    for (bool border : {false, true}) {
        TFreetypeFont font;
        if (!font.Load(wxString::FromCStr(path.c_str()), 0xffffffffu, border, 0xff000000u, false, 24, 2,
                       wxPoint(), 0))
            continue;
        const std::string text = "AHg Bq \xd8\xa7\xd9\x84\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 12";
        font.TextWidth(text);
        font.RunWidth(text.data(), text.data() + text.size());
        font.FitLength(text.data(), 0, int32_t(text.size()), 40);
        font.SubstringWidth(text, 0, int32_t(text.size()), 9, nullptr);
        for (uint32_t index = 0; index < 8; ++index)
            font.GetGlyphByIndex(index, false);
        font.FlushAtlasIfFull();
    }
    return 0;
}
