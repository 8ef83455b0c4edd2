#pragma once

// What a sample text made ready in a font just loaded: the glyph tables it
// filled, the atlas pictures in the order they were placed and the line
// metrics they raised. Kept with the font file's bytes (FaceCache.h), so
// that a later font on the same file, size and settings takes it over
// instead of rasterising the sample again: placed in the same order in an
// empty atlas, the pictures land where they did the first time.

#include "text/GlyphMaps.h"
#include "text/TSpritePartTexture.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TFontWarmUp {
    // Everything a glyph's picture and place depend on besides the file.
    struct Key {
        std::string sample;
        int32_t size = 0;
        int64_t xScale = 0, yScale = 0;
        int32_t xPpem = 0, yPpem = 0;
        bool lcdMode = false;
        bool border = false;
        float borderSize = 0;
        int32_t atlasWidth = 0, atlasHeight = 0;
        bool operator==(const Key&) const = default;
    };
    Key key;
    // Both in the order their keys were first set.
    std::vector<std::pair<uint32_t, int32_t>> characters;
    std::vector<std::pair<uint32_t, GlyphRecord>> glyphs;
    std::vector<TAtlasPicture> pictures;
    int32_t lineHeight = 0;
    int32_t maximumAscent = 0;
    bool atlasFull = false;
};
