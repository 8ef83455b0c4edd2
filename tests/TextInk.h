#pragma once

// Reading a line of text off a capture of the editor's window: the ink of
// a row band, column by column, set against the same text drawn by FreeType
// in the skin's font as the editor draws its lists. It tells a text apart
// from a raw key, a missing row and another caption; it is no OCR.

#include "DemoRun.h"
#include "game/control/tests/player/WindowTitles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace textink {

// The skin's font as the editor's lists draw it.
constexpr const char* kSkinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSkinFontPixels = 14;

// The ink of a line of text, column by column from its first inked one:
// how much light its pixels add to the list's dark ground.
using InkColumns = std::vector<double>;

constexpr double kFaintInk = 40;

inline InkColumns Trimmed(InkColumns columns) {
    while (!columns.empty() && columns.back() < kFaintInk)
        columns.pop_back();
    const auto first =
        std::find_if(columns.begin(), columns.end(), [](double ink) { return ink >= kFaintInk; });
    columns.erase(columns.begin(), first);
    return columns;
}

// One glyph of a reference line: where its ink starts (in pixels from the
// pen's start) and its ink column by column.
struct TGlyphInk {
    long start = 0;
    InkColumns ink;
};

// The text's glyphs drawn by FreeType in the skin's font as the editor
// draws its lists (hinted, for an LCD, whole-pixel advances), at the
// pixel size given (the skin's times the UI scale): the reference a row is
// read against. Empty when the font cannot be had.
inline std::vector<TGlyphInk> RenderedGlyphs(const std::string& text, int pixels = kSkinFontPixels) {
    std::vector<TGlyphInk> glyphs;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return glyphs;
    FT_Library_SetLcdFilter(library, FT_LCD_FILTER_DEFAULT);
    FT_Face face = nullptr;
    if (FT_New_Face(library, kSkinFont, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) == 0) {
        long pen = 0;
        for (const char c : text) {
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LCD) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            TGlyphInk glyph{pen + slot->bitmap_left, InkColumns(bitmap.width / 3, 0)};
            for (unsigned y = 0; y < bitmap.rows; ++y)
                for (unsigned x = 0; x < bitmap.width / 3 * 3; ++x)
                    glyph.ink[x / 3] += bitmap.buffer[y * unsigned(bitmap.pitch) + x] / 3.0;
            if (!glyph.ink.empty()) glyphs.push_back(std::move(glyph));
            pen += slot->advance.x >> 6;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyphs;
}

// The width of the reference's ink.
inline long InkWidth(const std::vector<TGlyphInk>& glyphs) {
    long right = 0;
    for (const TGlyphInk& glyph : glyphs)
        right = std::max(right, glyph.start + long(glyph.ink.size()));
    return glyphs.empty() ? 0 : right - glyphs.front().start;
}

inline int Brightness(uint32_t pixel) {
    return int(std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}));
}

// The ink of one row band of the capture between left and right: how much
// brighter each column's pixels are than its darkest one, the ground just
// above or below the letters. The orange bar of a nested part is no ink.
inline InkColumns ShownInk(const playertest::TWindowShot& shot, std::pair<int, int> band, int left,
                           int right) {
    InkColumns columns;
    for (int x = left; x < right; ++x) {
        int ground = 255;
        for (int y = band.first - 2; y <= band.second + 2; ++y)
            ground = std::min(ground, Brightness(shot.At(x, y)));
        double ink = 0;
        for (int y = band.first - 2; y <= band.second + 2; ++y)
            if (!demotest::Near(shot.At(x, y), 0xF6, 0xBE, 0x5A, 40))
                ink += Brightness(shot.At(x, y)) - ground;
        columns.push_back(ink);
    }
    return Trimmed(columns);
}

// Pearson's correlation of two ink profiles of the same length.
inline double Likeness(const InkColumns& a, const InkColumns& b) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = double(a.size());
    for (size_t x = 0; x < a.size(); ++x)
        sa += a[x], sb += b[x], saa += a[x] * a[x], sbb += b[x] * b[x], sab += a[x] * b[x];
    const double spread = std::sqrt((n * saa - sa * sa) * (n * sbb - sb * sb));
    return spread > 0 ? (n * sab - sa * sb) / spread : 0;
}

// Adds the glyph's ink into the line at the column; how far the line's
// ink over the glyph's columns then stays from the shown ink.
inline double Place(InkColumns& line, const InkColumns& shown, const TGlyphInk& glyph, long at) {
    double miss = 0;
    for (size_t x = 0; x < glyph.ink.size(); ++x) {
        const long column = at + long(x);
        if (column < 0 || size_t(column) >= line.size()) continue;
        line[size_t(column)] += glyph.ink[x];
        miss += std::pow(line[size_t(column)] - shown[size_t(column)], 2);
    }
    return miss;
}

// How well the shown line reads as the reference text: 0 when their widths
// differ by more than a few pixels, else the likeness of the shown ink to
// the reference's glyphs laid one after the other, each within a pixel of
// where the last one's place puts it (the editor's glyph positions may
// round otherwise). A raw key or another text differs in width or in
// where its letters' strokes stand.
inline double Reading(const InkColumns& shown, const std::vector<TGlyphInk>& glyphs) {
    if (glyphs.empty() || std::abs(long(shown.size()) - InkWidth(glyphs)) > 3) return 0;
    InkColumns line(shown.size(), 0);
    long drift = -glyphs.front().start;
    for (const TGlyphInk& glyph : glyphs) {
        int best = 0;
        double least = -1;
        for (const int step : {0, -1, 1}) {
            InkColumns trial = line;
            const double miss = Place(trial, shown, glyph, glyph.start + drift + step);
            if (least < 0 || miss < least) least = miss, best = step;
        }
        drift += best;
        Place(line, shown, glyph, glyph.start + drift);
    }
    return Likeness(shown, line);
}

} // namespace textink
