/*
 * Turns characters into glyph records, which hold metrics and a place in an atlas picture. Records
 * are made on first use and cached in two steps, character to glyph index and glyph index to
 * record. A lookup that misses goes through LoadCharacter, which loads the glyph into the face's
 * slot, paints it (fill and border, or an LCD bitmap) and inserts it into the atlas. A fallback or
 * sub-font reads its own face but paints into the atlas of the font that owns it. Load has to
 * succeed first; until then lookups give an empty record. When the atlas fills up, a flag asks
 * FlushAtlasIfFull to empty it together with this font's tables.
 */
#include "text/TFreetypeFont.h"
#include "text/TextChars.h"

#include "platform/Log.h"
#include "platform/Utf8.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "text/ArabicShaping.h"
#include "text/FaceCache.h"
#include "text/FreetypeFunctions.h"
#include "text/FreetypeSupport.h"
#include "text/MissingCharacters.h"
#include "text/TextHooks.h"

#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

TFreetypeFont::TFreetypeFont() {
    m_atlas.SetSize(kAtlasSize, kAtlasSize);
}

TFreetypeFont::~TFreetypeFont() {
    DropShapingFonts();
    DropFace();
    ReleaseFaceEntry(m_faceEntry);
}

void TFreetypeFont::DropFace() {
    // The face is given back through the entry it came from, so this has to run before m_faceEntry
    // is released or replaced.
    ReleaseSizedFace(m_faceEntry, m_face);
    m_face = nullptr;
}

// A shaping font reads the FreeType face it was made from without holding it
// open: it goes before the font lets go of the face, which may close it.
void TFreetypeFont::DropShapingFonts() {
    DestroyShapingFont(m_shapeOwn);
    DestroyShapingFont(m_shapeFallback);
    m_shapeOwn = nullptr;
    m_shapeFallback = nullptr;
}

bool TFreetypeFont::Load(const wxString& path, uint32_t colourValue, bool border, uint32_t borderColour,
                         bool shadow, float size, float borderSize, wxPoint shadowOffset,
                         uint32_t shadowColour) {
    m_path = path.ToUtf8();
    // Counts up at every Load, even one that fails, and at every Unload.
    ++m_revision;
    DropShapingFonts();
    // Taking the new entry and face before letting go of the old ones keeps a
    // reload of the same file from reading it again, and at the same size
    // from opening the face again.
    FaceCacheEntry* entry = AcquireFaceEntry(path);
    // FreeType takes sizes in 64ths, so 12.5 becomes 800. The load flags depend on lcdMode, which
    // therefore has to be set before Load.
    FT_Face face =
        entry != nullptr ? AcquireSizedFace(entry, FT_F26Dot6(size * 64.0f), GlyphLoadFlags()) : nullptr;
    DropFace();
    ReleaseFaceEntry(m_faceEntry);
    m_faceEntry = entry;
    m_face = face;
    // The old face is already gone here, so a failed load leaves the font unloaded and does not
    // fall back to the previous file.
    m_loaded = false;
    if (entry == nullptr) return false;
    m_maximumAscent = 0;
    if (face == nullptr) {
        ReleaseFaceEntry(m_faceEntry);
        m_faceEntry = nullptr;
        return false;
    }
    m_loaded = true;
    if (m_atlas.GetUsedArea() > 0) {
        m_atlas.Clear();
        m_atlas.Wipe();
    }
    m_atlas.Clear();
    colour = colourValue;
    m_border = border;
    m_borderColour = borderColour;
    m_shadow = shadow;
    m_borderSize = borderSize;
    m_shadowOffset = shadowOffset;
    m_shadowColour = shadowColour;
    m_size = int32_t(size);
    // A reload clears the spacing and unlocks the metrics, so whoever sets them has to do it after
    // each Load.
    letterSpacing = 0;
    metricsLocked = false;
    // Both tables go along with the atlas: their glyph indexes belong to the old face and their
    // places to the old picture.
    m_characters.Clear();
    m_glyphs.Clear();
    m_lineHeight = int32_t(size);
    return true;
}

void TFreetypeFont::Unload() {
    ++m_revision;
    // One of these shaping fonts may read the fallback's face, so they go before the fallback is
    // destroyed at the end.
    DropShapingFonts();
    DropFace();
    ReleaseFaceEntry(m_faceEntry);
    m_faceEntry = nullptr;
    m_loaded = false;
    m_characters.Clear();
    m_glyphs.Clear();
    m_atlas.Destroy();
    m_fallback.reset();
}

// Maps ch to a glyph and makes sure that glyph has a record. With an owner, the picture goes into
// the owner's atlas; skipOwnerRecord keeps the record out of the owner's table. False means there
// is no glyph for ch.
bool TFreetypeFont::LoadCharacter(uint32_t ch, TFreetypeFont* owner, bool skipOwnerRecord) {
    if (ch == kReturn || ch == kLineFeed || !m_loaded) return false;
    // The atlas is created at the first character instead of in the constructor, so a font can
    // exist before there is a graphics system. A font that paints for an owner does not need one
    // of its own.
    if (owner == nullptr && !m_atlas.IsCreated() && GetGraphicsSubSystem() != nullptr)
        m_atlas.Create(kAtlasSize, kAtlasSize);
    // FreeType answers 0 when the face has no glyph for the character.
    const FT_UInt index = Freetype()->FT_Get_Char_Index(m_face, ch);
    // Several characters can share one glyph. The second one only needs its mapping, not another
    // picture in the atlas.
    if (index != 0 && m_glyphs.Find(index) != nullptr) {
        m_characters.Set(ch, int32_t(index));
        return true;
    }
    if (index != 0 && LoadGlyphSlot(index)) {
        // The slot was filled by LoadGlyphSlot in the condition above, so the last argument saves
        // a second load.
        Rasterize(index, owner, skipOwnerRecord, true);
        m_characters.Set(ch, int32_t(index));
        return true;
    }
    // The fallback is called with this font as owner, so it cannot look for a fallback of its own
    // and the search ends after one step.
    if (owner == nullptr && !TextSwitches().PlayerRuntimeFlag) {
        if (!m_fallback) {
            m_fallback = std::make_unique<TFreetypeFont>();
            m_fallback->lcdMode = lcdMode;
        }
        if (m_fallback->IsLoaded()) return m_fallback->LoadCharacter(ch, this, skipOwnerRecord);
    }
    if (ch != kTab) ReportMissingCharacter(ch, m_path);
    return false;
}

bool TFreetypeFont::RasterizeGlyph(uint32_t glyphIndex, TFreetypeFont* owner, bool useFallback,
                                   bool skipOwnerRecord) {
    // A glyph index has meaning only for the face it came from, so useFallback decides which face
    // reads it. The picture still goes into this font's atlas.
    if (useFallback && m_fallback) {
        m_fallback->RasterizeGlyph(glyphIndex, this, false, skipOwnerRecord);
        return true;
    }
    return Rasterize(glyphIndex, owner, skipOwnerRecord, false);
}

int32_t TFreetypeFont::GlyphLoadFlags() const {
    return lcdMode ? FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LCD : FT_LOAD_NO_BITMAP;
}

// The slot is the face's, shared with every font on it: whatever reads it
// must follow this without another glyph load between.
bool TFreetypeFont::LoadGlyphSlot(uint32_t glyphIndex) {
    if (Freetype()->FT_Load_Glyph(m_face, glyphIndex, GlyphLoadFlags()) != 0) return false;
    // In LCD mode the slot then holds a rendered bitmap; otherwise it keeps the outline, which
    // RasterizeNormal fills and strokes.
    return !lcdMode || Freetype()->FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_LCD) == 0;
}

bool TFreetypeFont::Rasterize(uint32_t glyphIndex, TFreetypeFont* owner, bool skipOwnerRecord,
                              bool slotReady) {
    if (lcdMode) return RasterizeLcd(glyphIndex, owner, skipOwnerRecord, slotReady);
    return RasterizeNormal(glyphIndex, owner, skipOwnerRecord, slotReady);
}

namespace {

GlyphRecord MetricsRecord(uint32_t glyphIndex, const FT_Glyph_Metrics& metrics) {
    GlyphRecord record;
    record.key = int32_t(glyphIndex);
    // FreeType's metrics are in 64ths of a pixel and the division truncates toward zero: an
    // advance of 735 becomes 11, a bearing of -32 becomes 0.
    record.bearingX = int32_t(metrics.horiBearingX / 64);
    record.bearingY = int32_t(metrics.horiBearingY / 64);
    record.advance = int32_t(metrics.horiAdvance / 64);
    return record;
}

struct TSpanBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The spans of both, with one spare column on the right: that is the
// picture size glyphs have always had.
TSpanBox BoxOf(const GlyphCoverage& fill, const GlyphCoverage& border) {
    // A fill from x 2 to 12 inside a border from 0 to 14 gives a box at 0 that is 15 wide, spare
    // column included. A coverage without spans is passed in as well, so its limits must not widen
    // the box.
    const int32_t minX = std::min(fill.minX, border.minX), minY = std::min(fill.minY, border.minY);
    const int32_t maxX = std::max(fill.maxX, border.maxX) + 1, maxY = std::max(fill.maxY, border.maxY);
    return TSpanBox{minX, minY, maxX - minX, maxY - minY};
}

// Fill coverage c becomes the pixel (c, 0, 0, c). Written so the compiler
// turns it into vector code: this runs for every pixel of every glyph.
void FillRow(const uint8_t* coverage, int32_t width, uint8_t* pixels) {
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t c = coverage[x];
        // The low byte comes first in memory, so coverage 0x80 gives 0x80000080 and the bytes 80,
        // 0, 0, 80. This relies on a little-endian machine.
        const uint32_t pixel = c | c << 24;
        std::memcpy(pixels + size_t(x) * 4, &pixel, 4);
    }
}

// The row's coverage from column x on, 0 off the grid.
void CopyRow(const GlyphCoverage& coverage, int32_t x, int32_t y, int32_t width, uint8_t* out) {
    std::memset(out, 0, size_t(width));
    if (y < coverage.gridY || y >= coverage.gridY + coverage.gridHeight) return;
    // Only the overlap of row and grid is copied. For x 0 and width 15 over a grid that starts at
    // 2 and is 8 wide, columns 2 to 9 are filled and the rest stay 0.
    const int32_t first = std::max(x, coverage.gridX);
    const int32_t last = std::min(x + width, coverage.gridX + coverage.gridWidth);
    if (first < last) std::memcpy(out + (first - x), coverage.Row(first, y), size_t(last - first));
}

// Fill in red, the border in green fading under the fill, both in alpha.
void BorderRow(const uint8_t* fill, const uint8_t* border, int32_t width, uint8_t* pixels) {
    for (int32_t x = 0; x < width; ++x, pixels += 4) {
        const int32_t f = fill[x], b = border[x];
        pixels[0] = uint8_t(f);
        // Full fill hides the border: 255 and 255 give red 255, green 0. On a soft edge with both
        // at 100, green is 100 * 155 / 255 = 60 and alpha is 200.
        pixels[1] = uint8_t(b * (255 - f) / 255);
        pixels[2] = 0;
        pixels[3] = uint8_t(std::min(b + f, 255));
    }
}

// The box's picture, bottom row first. Without a border the box lies on the
// fill's grid and its rows are read in place; when it is as wide as the grid
// (nearly every glyph) they follow one another there as in the picture, and
// go in one run.
void Paint(const GlyphCoverage& fill, const GlyphCoverage* border, const TSpanBox& box, uint8_t* pixels) {
    const size_t rowBytes = size_t(box.width) * 4;
    if (border == nullptr && box.x == fill.gridX && box.width == fill.gridWidth) {
        FillRow(fill.Row(box.x, box.y), box.width * box.height, pixels);
        return;
    }
    if (border == nullptr) {
        for (int32_t row = 0; row < box.height; ++row)
            FillRow(fill.Row(box.x, box.y + row), box.width, pixels + size_t(row) * rowBytes);
        return;
    }
    // Holds two rows side by side, the fill first and the border after it. It is kept between
    // calls to avoid an allocation per glyph.
    static std::vector<uint8_t> rows;
    rows.resize(size_t(box.width) * 2);
    for (int32_t row = 0; row < box.height; ++row) {
        CopyRow(fill, box.x, box.y + row, box.width, rows.data());
        CopyRow(*border, box.x, box.y + row, box.width, rows.data() + box.width);
        BorderRow(rows.data(), rows.data() + box.width, box.width, pixels + size_t(row) * rowBytes);
    }
}

// Reused between glyphs: rasterising runs on the main thread only.
GlyphCoverage& FillCoverage() {
    static GlyphCoverage coverage;
    return coverage;
}

GlyphCoverage& BorderCoverage() {
    static GlyphCoverage coverage;
    return coverage;
}

std::vector<uint8_t>& GlyphPixels() {
    static std::vector<uint8_t> pixels;
    return pixels;
}

} // namespace

bool TFreetypeFont::RasterizeNormal(uint32_t glyphIndex, TFreetypeFont* owner, bool skipOwnerRecord,
                                    bool slotReady) {
    TFreetypeFont& target = owner != nullptr ? *owner : *this;
    if (!slotReady && !LoadGlyphSlot(glyphIndex)) {
        // A glyph that does not load gets a blank record, so later lookups find it and do not try
        // the load again.
        GlyphRecord blank;
        blank.key = int32_t(glyphIndex);
        m_glyphs.Set(glyphIndex, blank);
        return true;
    }
    FT_GlyphSlot slot = m_face->glyph;
    GlyphCoverage& fill = FillCoverage();
    GlyphCoverage& border = BorderCoverage();
    // The coverage is shared by all glyphs and still holds the last one. A slot without an outline
    // leaves it empty, which the check below treats as a glyph without a picture.
    fill.ForgetSpans();
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) RenderOutlineSpans(slot->outline, fill);
    GlyphRecord record = MetricsRecord(glyphIndex, slot->metrics);
    // A glyph such as the space has an advance but nothing to paint. It skips StoreRecord, so it
    // does not touch the ascent or the line height.
    if (!fill.HasSpans()) {
        m_glyphs.Set(glyphIndex, record);
        if (owner != nullptr && !skipOwnerRecord) owner->m_glyphs.Set(glyphIndex, record);
        return true;
    }
    border.ForgetSpans();
    if (m_border) StrokeBorder(border);
    // Fill alone paints as a border of no coverage would.
    const GlyphCoverage* bordered = border.HasSpans() ? &border : nullptr;
    const TSpanBox box = BoxOf(fill, border);
    TAtlasPlace place;
    // A glyph larger than the atlas can never be placed: no picture for it.
    // (Coverage too large to hold is larger than any atlas.)
    if (box.width <= target.m_atlas.GetWidth() && box.height <= target.m_atlas.GetHeight() &&
        fill.HasCells() && (bordered == nullptr || bordered->HasCells())) {
        std::vector<uint8_t>& pixels = GlyphPixels();
        pixels.resize(size_t(box.width) * size_t(box.height) * 4);
        Paint(fill, bordered, box, pixels.data());
        place = target.m_atlas.Insert(box.width, box.height, pixels.data());
    }
    // A place of width 0 means the glyph was not put in the atlas. Its record is stored all the
    // same, so the text keeps its advance until a flush lets the glyph be tried again.
    if (place.width == 0) target.m_atlasFull = true;
    record.x0 = int32_t(place.x);
    record.x1 = record.x0 + box.width;
    record.y0 = int32_t(place.y);
    record.y1 = record.y0 + box.height;
    StoreRecord(record, box.height, owner, skipOwnerRecord);
    return true;
}

bool TFreetypeFont::RasterizeLcd(uint32_t glyphIndex, TFreetypeFont* owner, bool skipOwnerRecord,
                                 bool slotReady) {
    TFreetypeFont& target = owner != nullptr ? *owner : *this;
    GlyphRecord record;
    record.key = int32_t(glyphIndex);
    if (!slotReady && !LoadGlyphSlot(glyphIndex)) {
        m_glyphs.Set(glyphIndex, record);
        return true;
    }
    FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An LCD bitmap has three bytes per pixel across, one for each colour stripe, so a bitmap
    // width of 30 is a glyph 10 pixels wide.
    const int32_t width = int32_t(bitmap.width / 3);
    const int32_t rows = int32_t(bitmap.rows);
    record = MetricsRecord(glyphIndex, slot->metrics);
    TAtlasPlace place;
    if (width > 0 && rows > 0 && width <= target.m_atlas.GetWidth() && rows <= target.m_atlas.GetHeight()) {
        std::vector<uint8_t>& pixels = GlyphPixels();
        pixels.assign(size_t(width) * size_t(rows) * 4, 0);
        const int32_t pitch = std::abs(bitmap.pitch);
        for (int32_t i = 0; i < rows; ++i) {
            const uint8_t* source = bitmap.buffer + size_t(i) * size_t(pitch);
            // FreeType's top row goes to the end of the picture, which gives the same bottom-first
            // order as Paint: of 20 rows, row 0 lands in row 19.
            uint8_t* row = &pixels[size_t(rows - 1 - i) * size_t(width) * 4];
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t r = source[x * 3], g = source[x * 3 + 1], b = source[x * 3 + 2];
                row[x * 4] = r;
                row[x * 4 + 1] = g;
                row[x * 4 + 2] = b;
                // Alpha is the mean of the three stripes: 255, 128 and 1 give 128.
                row[x * 4 + 3] = uint8_t((r + g + b) / 3);
            }
        }
        place = target.m_atlas.Insert(width, rows, pixels.data());
        if (place.width == 0) target.m_atlasFull = true;
    } else if (width > 0 && rows > 0) {
        target.m_atlasFull = true;
    }
    record.x0 = int32_t(place.x);
    record.x1 = record.x0 + width;
    record.y0 = int32_t(place.y);
    record.y1 = record.y0 + rows;
    StoreRecord(record, rows, owner, skipOwnerRecord);
    return true;
}

// The outside border of the loaded glyph: a round-capped, round-joined stroke
// of the border size, rendered like the fill.
void TFreetypeFont::StrokeBorder(GlyphCoverage& coverage) {
    FT_Stroker stroker = nullptr;
    // Without a stroker the coverage stays empty and the glyph is painted without its border.
    if (Freetype()->FT_Stroker_New(FreetypeLibrary(), &stroker) != 0) return;
    Freetype()->FT_Stroker_Set(stroker, FT_Fixed(m_borderSize * 64.0f), FT_STROKER_LINECAP_ROUND,
                               FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph glyph = nullptr;
    // Works on a copy of the slot's glyph, because the stroke replaces the glyph it is given and
    // frees the old one. The pointer then holds whichever glyph is left, so one FT_Done_Glyph is
    // right whether or not the stroke succeeded.
    if (Freetype()->FT_Get_Glyph(m_face->glyph, &glyph) == 0) {
        if (Freetype()->FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 &&
            glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            RenderOutlineSpans(reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, coverage);
        Freetype()->FT_Done_Glyph(glyph);
    }
    Freetype()->FT_Stroker_Done(stroker);
}

void TFreetypeFont::StoreRecord(const GlyphRecord& record, int32_t height, TFreetypeFont* owner,
                                bool skipOwnerRecord) {
    // Locked metrics keep a tall glyph that arrives later from moving lines already laid out.
    // Unlocked, they only grow: with a line height of 20, a picture 24 high makes it 25. They
    // belong to the font whose face was read, not to the owner.
    if (!metricsLocked) m_maximumAscent = std::max(m_maximumAscent, record.bearingY);
    m_glyphs.Set(uint32_t(record.key), record);
    if (owner != nullptr && !skipOwnerRecord) owner->m_glyphs.Set(uint32_t(record.key), record);
    if (!metricsLocked) m_lineHeight = std::max(m_lineHeight, height + 1);
}

const GlyphRecord& TFreetypeFont::RecordOf(int32_t index) {
    if (GlyphRecord* found = m_glyphs.Find(uint32_t(index))) return *found;
    return m_glyphs.Set(uint32_t(index), GlyphRecord());
}

// The tab becomes two spaces wide and a space without width gets one from the
// size: both measured against the font whose size and spacing apply.
void TFreetypeFont::FixBlankRecords(uint32_t ch, TFreetypeFont& reference) {
    if (ch == kTab) {
        const int32_t* index = m_characters.Find(kTab);
        if (index == nullptr) return;
        GlyphRecord& tab = const_cast<GlyphRecord&>(RecordOf(*index));
        // Only a tab without an advance is changed: a spacing of 1 and a space of 5 make it 11.
        if (tab.advance == 0) tab.advance = reference.letterSpacing + 2 * reference.GetGlyph(kSpace).advance;
        return;
    }
    if (ch != kSpace) return;
    const int32_t* index = m_characters.Find(kSpace);
    // The space may have no mapping here, for instance when the fallback supplied it. It then gets
    // a made-up record under index -1, so the lookup below cannot come back null.
    if (index == nullptr || m_glyphs.Find(uint32_t(*index)) == nullptr) {
        m_glyphs.Set(uint32_t(-1), GlyphRecord());
        m_characters.Set(kSpace, -1);
        index = m_characters.Find(kSpace);
    }
    GlyphRecord& space = *m_glyphs.Find(uint32_t(*index));
    // With size 24 and spacing 1 this is 5.71 + 1, cut to 6.
    if (space.advance == 0) space.advance = int32_t(double(reference.m_size) / 4.2 + reference.letterSpacing);
}

const GlyphRecord& TFreetypeFont::GetGlyph(uint32_t ch) {
    static const GlyphRecord kEmpty;
    if (!m_loaded) return kEmpty;
    if (const int32_t* index = m_characters.Find(ch)) return RecordOf(*index);
    // The fallback keeps the character's mapping, while the record is looked up here: rasterising
    // for an owner also stored it in the owner's table, under the same index.
    if (m_fallback)
        if (const int32_t* index = m_fallback->m_characters.Find(ch)) return RecordOf(*index);
    if (!LoadCharacter(ch, nullptr, false)) return kEmpty;
    FixBlankRecords(ch, *this);
    if (const int32_t* index = m_characters.Find(ch)) return RecordOf(*index);
    if (m_fallback)
        if (const int32_t* index = m_fallback->m_characters.Find(ch)) return RecordOf(*index);
    return kEmpty;
}

const GlyphRecord& TFreetypeFont::GetSubfontGlyph(uint32_t ch, int32_t n) {
    static const GlyphRecord kEmpty;
    if (!m_loaded) return kEmpty;
    if (n < 0 || size_t(n) >= m_subfonts.size() || !m_subfonts[size_t(n)]) return GetGlyph(ch);
    TFreetypeFont& sub = *m_subfonts[size_t(n)];
    if (const int32_t* index = sub.m_characters.Find(ch)) return sub.RecordOf(*index);
    // The picture goes into this font's atlas, but the record stays with the sub-font alone. Its
    // index belongs to another face and could overwrite an unrelated glyph of this font.
    if (!sub.LoadCharacter(ch, this, true)) return kEmpty;
    sub.FixBlankRecords(ch, *this);
    if (const int32_t* index = sub.m_characters.Find(ch)) return sub.RecordOf(*index);
    return kEmpty;
}

const GlyphRecord& TFreetypeFont::GetGlyphByIndex(uint32_t index, bool useFallback) {
    static const GlyphRecord kEmpty;
    if (!m_loaded) return kEmpty;
    // The first pass looks, then rasterises; the second only looks again. A glyph that still has
    // no record ends as the empty one instead of looping.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (GlyphRecord* found = m_glyphs.Find(index)) return *found;
        if (m_fallback)
            if (GlyphRecord* found = m_fallback->m_glyphs.Find(index)) return *found;
        if (attempt == 0) RasterizeGlyph(index, nullptr, useFallback, false);
    }
    return kEmpty;
}

void TFreetypeFont::FlushAtlasIfFull() {
    if (!m_loaded) return;
    // The flush comes before the atlas is quite full: at 1000 by 1000 it starts once the used area
    // passes 900000, or earlier when a glyph found no place.
    const int64_t limit = int64_t(0.9 * double(m_atlas.GetWidth()) * double(m_atlas.GetHeight()));
    if (m_atlas.GetUsedArea() <= limit && !m_atlasFull) return;
    m_atlasFull = false;
    m_atlas.Clear();
    // Records and places taken before this point no longer hold, so a flush must not come in the
    // middle of laying out or drawing a text.
    m_characters.Clear();
    m_glyphs.Clear();
}

hb_font_t* TFreetypeFont::GetShapingFont() {
    // A loaded fallback takes precedence, so the glyph indexes that come out of shaping then
    // belong to its face. Each shaping font is made at the first request and kept until
    // DropShapingFonts.
    if (m_fallback && m_fallback->IsLoaded()) {
        if (m_shapeFallback == nullptr) m_shapeFallback = MakeShapingFont(m_fallback->m_face);
        return m_shapeFallback;
    }
    if (m_shapeOwn == nullptr && m_face != nullptr) m_shapeOwn = MakeShapingFont(m_face);
    return m_shapeOwn;
}

// The caller makes sure *pos is before end, since the first byte is read unchecked. At least one
// byte is consumed each time, so a loop over broken text still ends; a bad sequence comes back as
// the replacement character U+FFFD.
uint32_t NextUtf8Char(const char** pos, const char* end) {
    const unsigned char lead = static_cast<unsigned char>(**pos);
    ++*pos;
    if (lead < 0x80) return lead;
    const int32_t code = DecodeUtf8Char(lead, *pos, end);
    return code < 0 ? 0xFFFDu : uint32_t(code);
}
