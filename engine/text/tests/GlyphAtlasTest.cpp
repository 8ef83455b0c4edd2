// The glyph atlas font: the shared font file and faces, glyph records and
// their atlas pictures (checked against the span-by-span painting the font
// once did), the coverage grid, the blank and missing characters, sub-fonts
// and the flush.

#include "TextTestSupport.h"

#include "files/GameFileHooks.h"
#include "render/backend/TTexture.h"
#include "text/FreetypeSupport.h"
#include "text/MissingCharacters.h"
#include "text/TextHooks.h"
#include "text/TextVertexRing.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

using namespace texttest;

namespace {

// Tests that read atlas pixels back belong here, because they cast the atlas texture to
// RecordingTexture. The tests on GlyphTables look at records, metrics, caches and logs and never
// touch a texture.
class GlyphAtlas : public RecordingFixture {};
class GlyphTables : public NoDeviceFixture {};

// Binary mode keeps the bytes as they are on disk. The callers index the result by offsets from
// the font's own header, so the path has to name a complete font file.
std::string ReadBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Font files store numbers with the high byte first. Each char goes through uint8_t because a
// signed char of 0x80 or more would otherwise extend its sign over the higher bytes. The bytes 00
// 01 02 03 give 0x00010203.
uint32_t Be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// Looks a table up in the font's directory and returns its offset from the start of the file, or 0
// when no record has the tag. The tag must be four characters long, as exactly four bytes are
// compared.
uint32_t TableOffset(const std::string& font, const char* tag) {
    const uint32_t tables = uint32_t(uint8_t(font[4])) << 8 | uint8_t(font[5]);
    for (uint32_t i = 0; i < tables; ++i) {
        // The directory follows a 12-byte header and has 16 bytes per table: tag, checksum, offset
        // and length. The record with i = 2 starts at 44 and its offset field is at 52.
        const size_t record = 12 + size_t(i) * 16;
        if (font.compare(record, 4, tag) == 0) return Be32(font, record + 8);
    }
    return 0;
}

// The metrics table is indexed by glyph and not by character, so the space has to be translated
// first. This uses a library and face of its own and leaves the face cache and its counters alone.
uint32_t SpaceGlyphIndex(const char* path) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, path, 0, &face);
    const uint32_t index = FT_Get_Char_Index(face, ' ');
    // The face belongs to the library, so it has to be closed first; closing the library frees the
    // faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return index;
}

// DejaVu Sans with the space's advance set to 0 in its metrics table.
std::string FontWithZeroWidthSpace() {
    std::string font = ReadBytes(kSans);
    const uint32_t hmtx = TableOffset(font, "hmtx");
    const uint32_t space = SpaceGlyphIndex(kSans);
    // An entry in hmtx has four bytes, a 16-bit advance and then a 16-bit left bearing. Only the
    // first two are cleared. For a glyph index of 3 these would be bytes 12 and 13 of the table.
    font[hmtx + space * 4] = 0;
    font[hmtx + space * 4 + 1] = 0;
    return font;
}

struct TReferenceSpan {
    int32_t x, y, length, coverage;
};

// FreeType calls this for a scanline with a batch of spans, possibly several times for one
// outline, so it appends and never clears. In direct rendering y grows upwards, which is why the
// pictures built from it start with the bottom row.
void CollectReferenceSpans(int y, int count, const FT_Span* spans, void* user) {
    auto& out = *static_cast<std::vector<TReferenceSpan>*>(user);
    for (int i = 0; i < count; ++i)
        out.push_back({spans[i].x, y, spans[i].len, spans[i].coverage});
}

// The result of the rendering is not checked: an outline that fails before any span gives an empty
// list, which Picture treats as a blank glyph.
std::vector<TReferenceSpan> ReferenceSpans(FT_Library library, FT_Outline& outline) {
    std::vector<TReferenceSpan> spans;
    FT_Raster_Params params = {};
    // The direct flag sends the coverage to the callback instead of a bitmap, and FreeType offers
    // that only together with anti-aliasing. No clip box is requested here.
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.gray_spans = CollectReferenceSpans;
    params.user = &spans;
    FT_Outline_Render(library, &outline, &params);
    return spans;
}

// A size of 0 by 0 with no pixels stands for a blank glyph. Otherwise rgba holds width * height *
// 4 bytes without padding between the rows.
struct TReferencePicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba; // bottom row first
};

// A glyph's picture as the font used to make it: all spans gathered, boxed
// with a spare column, the border painted first and the fill over it.
class TReferenceFace {
public:
    // A resolution of 0 means 72 dpi, where one point is one pixel, so size is a pixel height.
    // FreeType takes it in 64ths: 20.5 becomes 1312. The fraction has to survive, or half-pixel
    // sizes would not match the font's.
    TReferenceFace(const char* path, float size, float borderSize) : m_borderSize(borderSize) {
        FT_Init_FreeType(&m_library);
        if (FT_New_Face(m_library, path, 0, &m_face) == 0)
            FT_Set_Char_Size(m_face, 0, FT_F26Dot6(size * 64.0f), 0, 0);
    }
    ~TReferenceFace() {
        if (m_face != nullptr) FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    // Builds the expected picture of one character. The fill decides whether there is a picture at
    // all: a character without fill spans stays blank even when a border is set.
    TReferencePicture Picture(uint32_t ch) {
        TReferencePicture picture;
        // Embedded bitmaps are ruled out so that the glyph slot holds an outline, which both the
        // fill and the border are made from.
        if (FT_Load_Char(m_face, ch, FT_LOAD_NO_BITMAP) != 0) return picture;
        const std::vector<TReferenceSpan> fill = ReferenceSpans(m_library, m_face->glyph->outline);
        if (fill.empty()) return picture;
        // This has to follow the load above, since BorderSpans takes the glyph from the face's
        // slot. The slot keeps the last loaded glyph only.
        const std::vector<TReferenceSpan> border =
            m_borderSize > 0 ? BorderSpans() : std::vector<TReferenceSpan>();
        // The extremes start inverted so that the first span sets all four. At least one fill span
        // exists here, so the size worked out below is positive.
        int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        for (const auto* list : {&fill, &border})
            for (const TReferenceSpan& s : *list) {
                minX = std::min(minX, s.x);
                minY = std::min(minY, s.y);
                // The end of a span is already exclusive, so the extra 1 adds an empty column on
                // the right. A single span at x = 2 of length 3 covers 2 to 4 and gives maxX = 6
                // and a width of 4. The height gets no such addition.
                maxX = std::max(maxX, s.x + s.length + 1);
                maxY = std::max(maxY, s.y + 1);
            }
        picture.width = maxX - minX;
        picture.height = maxY - minY;
        picture.rgba.assign(size_t(picture.width) * size_t(picture.height) * 4, 0);
        // Shifts glyph coordinates, which can be negative, so that minX and minY land on the first
        // pixel.
        auto pixel = [&](int32_t x, int32_t y) {
            return &picture.rgba[(size_t(y - minY) * size_t(picture.width) + size_t(x - minX)) * 4];
        };
        // The border goes in before the fill, because the fill loop scales down the green and adds
        // to the alpha it finds. In the other order the border would overwrite the alpha.
        for (const TReferenceSpan& s : border)
            for (int32_t x = s.x; x < s.x + s.length; ++x) {
                pixel(x, s.y)[1] = uint8_t(s.coverage);
                pixel(x, s.y)[3] = uint8_t(s.coverage);
            }
        for (const TReferenceSpan& s : fill)
            for (int32_t x = s.x; x < s.x + s.length; ++x) {
                uint8_t* p = pixel(x, s.y);
                p[0] = uint8_t(s.coverage);
                // Green fades by the share the fill covers, in integer arithmetic that cuts off
                // the remainder. A border of 100 under a fill of 100 leaves 100 * 155 / 255 = 60
                // in green and 200 in alpha. The tests compare bytes, so rounding differently here
                // would show as differing rows.
                p[1] = uint8_t(p[1] * (255 - s.coverage) / 255);
                p[3] = uint8_t(std::min(p[3] + s.coverage, 255));
            }
        return picture;
    }

private:
    // Strokes a copy of the glyph in the slot, so the slot's own outline stays as loaded. An empty
    // result means that the glyph could not be copied or stroked, and the picture then has its
    // fill only.
    std::vector<TReferenceSpan> BorderSpans() {
        std::vector<TReferenceSpan> spans;
        FT_Stroker stroker = nullptr;
        FT_Stroker_New(m_library, &stroker);
        // The stroker's radius is in 64ths of a pixel like the outline: a border of 2 becomes 128.
        // Round caps and joins keep the same distance around corners.
        FT_Stroker_Set(stroker, FT_Fixed(m_borderSize * 64.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(m_face->glyph, &glyph) == 0) {
            // The 0 asks for the outer border and the 1 lets the call replace the glyph it is
            // given. The glyph variable then holds the stroked one, so the single release below is
            // enough whether the stroking succeeded or not.
            if (FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE)
                spans = ReferenceSpans(m_library, reinterpret_cast<FT_OutlineGlyph>(glyph)->outline);
            FT_Done_Glyph(glyph);
        }
        FT_Stroker_Done(stroker);
        return spans;
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    float m_borderSize = 0;
};

// An arch whose control point lies twice as high as the curve reaches: its
// control box is about twice the spanned area.
struct TArch {
    // Coordinates are in 64ths of a pixel, so the box is 200 by 1000 pixels. Halfway along, a
    // conic curve takes half of its control point's height, which puts the top of the arch at 500.
    FT_Vector points[3] = {{0, 0}, {100 * 64, 1000 * 64}, {200 * 64, 0}};
    char tags[3] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC, FT_CURVE_TAG_ON};
    // A contour is given by the index of its last point, so three points end at 2.
    short contours[1] = {2};

    // The outline only points into this object's arrays. The arch has to outlive it, and points
    // moved before or after this call are moved for the outline too.
    FT_Outline Outline() {
        FT_Outline outline = {};
        outline.n_contours = 1;
        outline.n_points = 3;
        outline.points = points;
        outline.tags = tags;
        outline.contours = contours;
        return outline;
    }
};

struct TSansSettings {
    bool lcd = false;
    float borderSize = 0; // no border at 0
};

// The mode is set after loading but before a glyph is asked for, so all glyphs of the font are
// made in one mode.
std::unique_ptr<TFreetypeFont> LoadSans(const TSansSettings& settings) {
    auto font = LoadFont(kSans, 20, settings.borderSize > 0, settings.borderSize);
    font->lcdMode = settings.lcd;
    return font;
}

// Four characters beyond ASCII come first, then the 94 printable ASCII ones from 33 to 126. The
// space is left out.
std::vector<uint32_t> SharedFaceCharacters() {
    std::vector<uint32_t> characters = {0xE9, 0xDF, 0x3A9, 0x416};
    for (uint32_t ch = 33; ch < 127; ++ch)
        characters.push_back(ch);
    return characters;
}

// What a font made of the characters, asked in order: their records, the
// line metrics and the atlas pixels.
struct TRasterised {
    // Eight numbers per character in the order asked, then the line height and the maximum ascent.
    // Character i starts at index 8 * i, which helps to read a failed comparison.
    std::vector<int32_t> records;
    std::vector<uint8_t> pixels;
};

TRasterised Rasterised(TFreetypeFont& font, const std::vector<uint32_t>& characters) {
    TRasterised made;
    for (uint32_t ch : characters) {
        const GlyphRecord& r = font.GetGlyph(ch);
        made.records.insert(made.records.end(),
                            {r.key, r.x0, r.x1, r.y0, r.y1, r.bearingX, r.bearingY, r.advance});
    }
    // The line metrics are read after the last glyph because they change as glyphs are made: a
    // fresh font reports its size as the line height until a glyph with a picture arrives.
    made.records.push_back(font.GetLineHeight());
    made.records.push_back(font.GetMaximumAscent());
    // The pixels are copied, so the result stays valid after the font and its texture are gone.
    // RasterisedAlone depends on that.
    made.pixels = static_cast<RecordingTexture*>(font.GetAtlas().GetTexture())->GetPixels();
    return made;
}

// With no other font on the file, so on a face of its own.
TRasterised RasterisedAlone(const TSansSettings& settings, const std::vector<uint32_t>& characters) {
    // Other fonts must be gone before this is called, or the one loaded below might share their
    // face and would not serve as an independent reference.
    EXPECT_EQ(FaceCacheEntryCount(), 0u);
    // The temporary font lives until the glyphs are gathered and is gone on return, so a second
    // call finds the cache empty again.
    return Rasterised(*LoadSans(settings), characters);
}

} // namespace

TEST_F(GlyphTables, TwoFontsOnOnePathReadTheFileOnceAndTheLastReleaseEmptiesTheCache) {
    // The counter runs on through the whole process, so the tests compare differences and never
    // absolute values.
    const int64_t reads = FaceCacheFileReads();
    {
        auto small = LoadFont(kSans, 12);
        auto large = LoadFont(kSans, 40);
        EXPECT_EQ(FaceCacheFileReads(), reads + 1);
        EXPECT_EQ(FaceCacheEntryCount(), 1u);
        // Creates the vertex ring, so that the checks below can see it survive the first font and
        // go with the last one.
        GetTextVertexRing();
        small.reset();
        EXPECT_TRUE(FaceCacheExists());
        EXPECT_TRUE(TextVertexRingExists()) << "one font still uses the file";
        EXPECT_EQ(large->GetGlyph('A').advance > 0, true) << "the face still reads the shared bytes";
    }
    EXPECT_FALSE(FaceCacheExists());
    EXPECT_FALSE(TextVertexRingExists());
}

TEST_F(GlyphTables, AReloadOfTheSameFileKeepsItsEntry) {
    const int64_t reads = FaceCacheFileReads();
    auto font = LoadFont(kSans, 12);
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0, false, 0, false, 30, 0, wxPoint(), 0));
    // One read for both loads shows that the old entry was still there when the new size was
    // loaded. Letting go of it first would have cost a second read.
    EXPECT_EQ(FaceCacheFileReads(), reads + 1);
    EXPECT_EQ(font->GetLineHeight(), 30);
}

// The character size is the key, not the whole pixels the font reports.
TEST_F(GlyphTables, OnlyFontsOfOneFileAtOneCharacterSizeShareAFace) {
    {
        auto base = LoadFont(kSans, 20);
        struct Case {
            const char* name;
            const char* path;
            float size;
            bool shared;
        };
        const Case cases[] = {
            {"the same file and size", kSans, 20, true},
            {"another size", kSans, 21, false},
            {"half a pixel larger", kSans, 20.5f, false},
            {"another file", kSerif, 20, false},
        };
        // The base font stays alive through the loop, while each compared font goes at the end of
        // its round. The opening counts of the cases therefore do not affect each other.
        for (const Case& c : cases) {
            const int64_t openings = FaceCacheFaceOpenings();
            auto font = LoadFont(c.path, c.size);
            EXPECT_EQ(font->GetFace() == base->GetFace(), c.shared) << c.name;
            EXPECT_EQ(FaceCacheFaceOpenings() - openings, c.shared ? 0 : 1) << c.name;
        }
    }
    EXPECT_EQ(FaceCacheEntryCount(), 0u) << "each face closed before its file went";
}

TEST_F(GlyphTables, AReloadAtTheSameSizeKeepsItsFaceOpen) {
    auto font = LoadFont(kSans, 20);
    FT_Face face = font->GetFace();
    const int64_t openings = FaceCacheFaceOpenings();
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0, false, 0, false, 20, 0, wxPoint(), 0));
    EXPECT_EQ(font->GetFace(), face);
    // The pointer alone would not prove much, since a face closed and opened again could get the
    // same address. The count of openings rules that out.
    EXPECT_EQ(FaceCacheFaceOpenings(), openings);
}

// Only Load sets a face's size: the font that moves must not take the shared
// face with it to the new size.
TEST_F(GlyphTables, AReloadAtAnotherSizeLeavesTheSharedFaceAtItsSize) {
    auto stays = LoadFont(kSans, 20);
    auto moves = LoadFont(kSans, 20);
    ASSERT_TRUE(moves->Load(wxString::FromCStr(kSans), 0, false, 0, false, 30, 0, wxPoint(), 0));
    EXPECT_NE(moves->GetFace(), stays->GetFace());
    EXPECT_EQ(stays->GetFace()->size->metrics.y_ppem, 20);
    EXPECT_EQ(moves->GetFace()->size->metrics.y_ppem, 30);
}

// Fonts on one face share its glyph slot and its size's hinting state, and
// the mode a glyph is hinted for changes with the font that loads it: each
// font must still come out as it does on a face of its own, with the other's
// loads between its own.
TEST_F(GlyphAtlas, FontsSharingAFaceRasteriseAsEachDoesAlone) {
    struct Case {
        const char* name;
        TSansSettings first;
        TSansSettings second;
    };
    const Case cases[] = {
        {"plain and bordered", {false, 0}, {false, 3}},
        {"both lcd", {true, 0}, {true, 0}},
        {"bordered and lcd", {false, 2}, {true, 0}},
    };
    const std::vector<uint32_t> characters = SharedFaceCharacters();
    for (const Case& c : cases) {
        // The references come before the shared pair, as RasterisedAlone needs an empty cache. The
        // braces are evaluated from left to right, and the first font is gone before the second is
        // loaded.
        const TRasterised alone[2] = {RasterisedAlone(c.first, characters),
                                      RasterisedAlone(c.second, characters)};
        std::unique_ptr<TFreetypeFont> fonts[2] = {LoadSans(c.first), LoadSans(c.second)};
        EXPECT_EQ(fonts[0]->GetFace(), fonts[1]->GetFace()) << c.name;
        // Alternates the fonts for each character, so that between two loads of one font there is
        // a load of the other on the same face.
        for (uint32_t ch : characters)
            for (auto& font : fonts)
                font->GetGlyph(ch);
        for (int i = 0; i < 2; ++i) {
            // The characters were already asked for above in this same order, so the glyphs should
            // sit at the same places in the atlas as in the reference and the pixels can be
            // compared whole.
            const TRasterised shared = Rasterised(*fonts[i], characters);
            EXPECT_EQ(shared.records, alone[i].records) << c.name << ", font " << i;
            EXPECT_TRUE(shared.pixels == alone[i].pixels) << c.name << ", font " << i;
        }
    }
}

TEST_F(GlyphAtlas, AFontRasterisesOnAfterTheOtherOnItsFaceGoes) {
    const std::vector<uint32_t> characters = SharedFaceCharacters();
    const TRasterised alone = RasterisedAlone({}, characters);
    auto goes = LoadSans({});
    auto stays = LoadSans({});
    ASSERT_EQ(goes->GetFace(), stays->GetFace());
    // Leaves the shared face as a full run of the other font leaves it, with its last glyph in the
    // slot, before that font is released.
    for (uint32_t ch : characters)
        goes->GetGlyph(ch);
    goes.reset();
    const TRasterised after = Rasterised(*stays, characters);
    EXPECT_EQ(after.records, alone.records);
    EXPECT_TRUE(after.pixels == alone.pixels);
}

TEST_F(GlyphTables, AFileThatCannotBeReadOrParsedLeavesTheFontUnloaded) {
    ScratchDir dir;
    dir.Write("broken.ttf", "not a font at all");
    const std::string cases[] = {dir / "missing.ttf", dir / "broken.ttf"};
    for (const std::string& path : cases) {
        TFreetypeFont font;
        EXPECT_FALSE(font.Load(wxString::FromCStr(path.c_str()), 0, false, 0, false, 12, 0, wxPoint(), 0))
            << path;
        EXPECT_FALSE(font.IsLoaded());
        // A key of -1 marks a record without a glyph. An unloaded font has to answer with one, and
        // measure text as 0 wide, instead of reaching for a face it does not have.
        EXPECT_EQ(font.GetGlyph('A').key, -1);
        const std::string text = "abc";
        EXPECT_EQ(font.MeasureWidth(text.data(), text.data() + 3), 0);
    }
    // The broken file exists and fails only when parsed, so this also checks that its entry in the
    // cache is dropped again.
    EXPECT_FALSE(FaceCacheExists());
}

TEST_F(GlyphTables, ASpaceWithoutAdvanceGetsOneFromTheSize) {
    ScratchDir dir;
    dir.Write("narrow.ttf", FontWithZeroWidthSpace());
    TFreetypeFont font;
    ASSERT_TRUE(
        font.Load(wxString::FromCStr((dir / "narrow.ttf").c_str()), 0, false, 0, false, 21, 0, wxPoint(), 0));
    // Set before the space is first asked for, so that its advance can take the spacing in: 21 /
    // 4.2 = 5 from the size and 3 from here.
    font.letterSpacing = 3;
    EXPECT_EQ(font.GetGlyph(' ').advance, int32_t(21 / 4.2 + 3)); // 8
}

TEST_F(GlyphTables, ABlankGlyphHasMetricsButNoAtlasAreaAndKeepsTheLineHeight) {
    auto font = LoadFont(kSans, 20);
    const GlyphRecord& space = font->GetGlyph(' ');
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(space.x1 - space.x0, 0);
    EXPECT_EQ(space.y1 - space.y0, 0);
    // A blank glyph leaves the line height at the loaded size and the ascent at 0. From the first
    // glyph with a picture on, both have to reflect real glyphs, which the H below checks with
    // loose lower bounds.
    EXPECT_EQ(font->GetLineHeight(), 20);
    EXPECT_EQ(font->GetMaximumAscent(), 0);
    font->GetGlyph('H');
    EXPECT_GT(font->GetLineHeight(), 14);
    EXPECT_GT(font->GetMaximumAscent(), 10);
}

TEST_F(GlyphTables, AMissingCharacterIsLoggedOncePerProcessAndNeverForATab) {
    // Reports are remembered for the whole process, so an earlier test could otherwise have used
    // up the one for this character.
    ResetMissingCharacterReports();
    LogCapture log;
    auto font = LoadFont(kSans, 12);
    const uint32_t missing = 0xE000; // private use: no glyph in DejaVu
    EXPECT_EQ(font->GetGlyph(missing).key, -1);
    font->GetGlyph(missing);
    auto other = LoadFont(kSerif, 12);
    other->GetGlyph(missing);
    const std::string text = log.Text();
    const std::string line = "warning: character \xee\x80\x80 / 57344 not in " + std::string(kSans);
    EXPECT_NE(text.find(line), std::string::npos) << text;
    // The inner search finds the first report and the outer one starts just after its five digits.
    // If there is no report at all this check passes, and the one above it fails instead.
    EXPECT_EQ(text.find("57344", text.find("57344") + 5), std::string::npos) << "logged once";
}

TEST_F(GlyphTables, ATabWithoutAGlyphIsNotReported) {
    ResetMissingCharacterReports();
    LogCapture log;
    auto font = LoadFont(kSans, 12); // DejaVu Sans has no glyph for the tab
    EXPECT_EQ(font->GetGlyph('\t').key, -1);
    EXPECT_EQ(log.Text().find("/ 9 not in"), std::string::npos) << log.Text();
}

TEST_F(GlyphAtlas, BorderCoverageSitsInGreenOutsideTheFill) {
    auto plain = LoadFont(kSans, 40);
    auto bordered = LoadFont(kSans, 40, true, 3);
    // Adds up green where the fill is complete, which is returned, and where there is none, which
    // goes to greenOutside. Pixels the fill covers in part count for neither, since both coverages
    // mix there.
    auto greenUnderFill = [](TFreetypeFont& font, uint32_t ch, int32_t& greenOutside) {
        const GlyphRecord& r = font.GetGlyph(ch);
        auto* texture = static_cast<RecordingTexture*>(font.GetAtlas().GetTexture());
        const auto& pixels = texture->GetPixels();
        int32_t greenInside = 0;
        greenOutside = 0;
        for (int32_t y = r.y0; y < r.y1; ++y)
            for (int32_t x = r.x0; x < r.x1; ++x) {
                // The atlas is 1024 pixels wide with four bytes per pixel, and the record's
                // coordinates are atlas pixels.
                const uint8_t* p = &pixels[(size_t(y) * 1024 + size_t(x)) * 4];
                if (p[0] == 255) greenInside += p[1];
                if (p[0] == 0) greenOutside += p[1];
            }
        return greenInside;
    };
    int32_t outside = 0;
    EXPECT_EQ(greenUnderFill(*plain, 'O', outside), 0);
    EXPECT_EQ(outside, 0) << "no border, no green";
    EXPECT_EQ(greenUnderFill(*bordered, 'O', outside), 0) << "the border fades under the fill";
    EXPECT_GT(outside, 1000) << "the border surrounds the fill";
    EXPECT_GT(bordered->GetGlyph('O').x1 - bordered->GetGlyph('O').x0,
              plain->GetGlyph('O').x1 - plain->GetGlyph('O').x0);
}

TEST_F(GlyphAtlas, PicturesMatchTheSpanBySpanPaintingOfTheDejaVuGlyphs) {
    struct Case {
        const char* path;
        float size;
        float borderSize;
    };
    const uint32_t extra[] = {0xE9, 0xDF, 0x3A9, 0x416};
    // The cases cover three typefaces, and borders of whole and fractional width. All sizes are
    // compared with a reference face opened for the same file.
    for (const Case& c : {Case{kSans, 24, 0}, Case{kSerif, 13, 0}, Case{kMono, 31, 0}, Case{kSans, 40, 2},
                          Case{kSerif, 17, 3.5f}}) {
        auto font = LoadFont(c.path, c.size, c.borderSize > 0, c.borderSize);
        TReferenceFace reference(c.path, c.size, c.borderSize);
        std::vector<uint32_t> characters;
        for (uint32_t ch = 32; ch < 127; ++ch)
            characters.push_back(ch);
        characters.insert(characters.end(), std::begin(extra), std::end(extra));
        // The space is among the characters: its expected picture is 0 by 0, so the size checks
        // apply to it and the row loop does not run.
        for (uint32_t ch : characters) {
            const GlyphRecord& r = font->GetGlyph(ch);
            const TReferencePicture picture = reference.Picture(ch);
            // The sizes have to agree before the rows are compared, as the loop takes its extent
            // from the expected picture and would read a neighbour's pixels if the record were
            // smaller.
            ASSERT_EQ(r.x1 - r.x0, picture.width) << c.path << " " << c.size << " " << ch;
            ASSERT_EQ(r.y1 - r.y0, picture.height) << c.path << " " << c.size << " " << ch;
            const auto& pixels = static_cast<RecordingTexture*>(font->GetAtlas().GetTexture())->GetPixels();
            int32_t differing = 0;
            for (int32_t y = 0; y < picture.height; ++y)
                differing += !std::equal(&picture.rgba[size_t(y) * size_t(picture.width) * 4],
                                         &picture.rgba[size_t(y + 1) * size_t(picture.width) * 4],
                                         &pixels[(size_t(r.y0 + y) * 1024 + size_t(r.x0)) * 4]);
            EXPECT_EQ(differing, 0) << "rows differ: " << c.path << " " << c.size << " " << ch;
        }
    }
}

TEST(GlyphCoverage, AGridAboveTheLimitIsRenderedOverTheSpannedPartOrNotAtAll) {
    TArch arch;
    FT_Outline outline = arch.Outline();
    GlyphCoverage whole;
    RenderOutlineSpans(outline, whole);
    ASSERT_TRUE(whole.HasCells());
    // The maxima are exclusive, so the 1 added to each side makes room for the spare column and
    // row. For this arch that is roughly 201 * 501 cells, against a control box of about twice
    // that height.
    const int32_t spannedCells = (whole.maxX - whole.minX + 1) * (whole.maxY - whole.minY + 1);
    ASSERT_LT(spannedCells, whole.gridWidth * whole.gridHeight / 3 * 2)
        << "the arch spans about half its box";
    struct Case {
        size_t gridLimit;
        bool cells;
    };
    // Tries the limit at its edge: exactly as many cells as the spanned part needs are granted,
    // and one fewer gives no grid.
    for (const Case& c : {Case{size_t(spannedCells), true}, Case{size_t(spannedCells) - 1, false}}) {
        GlyphCoverage limited;
        RenderOutlineSpans(outline, limited, c.gridLimit);
        // The extent has to be right in both cases, so that a glyph too large to be painted still
        // has a known size.
        EXPECT_EQ(limited.minX, whole.minX) << c.gridLimit;
        EXPECT_EQ(limited.minY, whole.minY) << c.gridLimit;
        EXPECT_EQ(limited.maxX, whole.maxX) << c.gridLimit;
        EXPECT_EQ(limited.maxY, whole.maxY) << c.gridLimit;
        ASSERT_EQ(limited.HasCells(), c.cells) << c.gridLimit;
        if (!c.cells) continue;
        EXPECT_LT(limited.gridWidth * limited.gridHeight, whole.gridWidth * whole.gridHeight);
        int32_t differing = 0;
        // Row takes glyph coordinates for both objects, so the same x and y name the same pixel
        // although the two grids start and end differently.
        for (int32_t y = whole.minY; y < whole.maxY; ++y)
            for (int32_t x = whole.minX; x < whole.maxX; ++x)
                differing += *limited.Row(x, y) != *whole.Row(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A damaged font's glyph can lie beyond the 16 bits of a span's
// coordinates, where FreeType's spans fall off the clip box: none may be
// painted outside the grid, and the extent that the glyph's picture is
// read back by stays on it, wherever the glyph lies.
TEST(GlyphCoverage, AGlyphBeyondTheSpansReachPaintsNothingOffItsGrid) {
    // The spans' 16 bits reach from -32768 to 32767. The arch is 200 wide, so 32700 crosses the
    // upper end and -32800 the lower one, 40000 lies wholly beyond, and 70000 would wrap round to
    // 4464.
    for (const FT_Pos shift : {FT_Pos(32700), FT_Pos(-32800), FT_Pos(40000), FT_Pos(70000)}) {
        TArch arch;
        for (FT_Vector& point : arch.points) {
            point.x += shift * 64;
            point.y += shift * 64;
        }
        FT_Outline outline = arch.Outline();
        GlyphCoverage coverage;
        RenderOutlineSpans(outline, coverage);
        // With no grid or no spans there is no extent to check, and that outcome is accepted for a
        // glyph so far away.
        if (!coverage.HasCells() || !coverage.HasSpans()) continue;
        EXPECT_GE(coverage.minX, coverage.gridX) << shift;
        // The maximum is exclusive and may therefore equal the end of the grid.
        EXPECT_LE(coverage.maxX, coverage.gridX + coverage.gridWidth) << shift;
        EXPECT_GE(coverage.minY, coverage.gridY) << shift;
        EXPECT_LE(coverage.maxY, coverage.gridY + coverage.gridHeight) << shift;
    }
}

TEST_F(GlyphAtlas, GlyphPicturesAreStoredBottomRowFirst) {
    auto font = LoadFont(kSans, 40);
    const GlyphRecord& r = font->GetGlyph('T'); // the bar is at the top
    auto* texture = static_cast<RecordingTexture*>(font->GetAtlas().GetTexture());
    auto rowCoverage = [&](int32_t y) {
        int32_t sum = 0;
        for (int32_t x = r.x0; x < r.x1; ++x)
            sum += texture->GetPixels()[(size_t(y) * 1024 + size_t(x)) * 4 + 3];
        return sum;
    };
    // The rows are taken one in from the edges, as the outermost can be covered only in part. Near
    // the top the bar of the T spans most of the width, near the bottom only its stem does, hence
    // the factor of 3.
    EXPECT_GT(rowCoverage(r.y1 - 2), 3 * rowCoverage(r.y0 + 1));
}

TEST_F(GlyphAtlas, TheSpareColumnAndRowAreUploadedAsZeros) {
    auto font = LoadFont(kSans, 30);
    const GlyphRecord& first = font->GetGlyph('M');
    auto* texture = static_cast<RecordingTexture*>(font->GetAtlas().GetTexture());
    // Dirty the atlas where the next glyph's spare row and column will go,
    // as an earlier glyph would have before a flush.
    std::vector<uint8_t>& pixels = texture->GetPixels();
    // Any value but 0 would do: the spare pixels can then read 0 only if zeros were uploaded over
    // them.
    std::fill(pixels.begin(), pixels.end(), 200);
    const GlyphRecord& second = font->GetGlyph('W');
    // The record of the first glyph is read after the second was added, so this test also needs
    // references to records to stay valid when glyphs are added.
    ASSERT_NE(second.x0, first.x0);
    // The bounds include y1 and x1, which lie just outside the record's picture: that is where the
    // spare row and column are, with their shared corner.
    for (int32_t y = second.y0; y <= second.y1; ++y)
        EXPECT_EQ(pixels[(size_t(y) * 1024 + size_t(second.x1)) * 4 + 3], 0) << y;
    for (int32_t x = second.x0; x <= second.x1; ++x)
        EXPECT_EQ(pixels[(size_t(second.y1) * 1024 + size_t(x)) * 4 + 3], 0) << x;
}

// A font that only measures makes no texture; the one asked for later must
// hold what uploading each picture at once leaves: the pictures with their
// spare columns and rows, and none that a reload wiped before it was made.
TEST_F(GlyphAtlas, TheTextureMadeOnFirstUseHoldsWhatImmediateUploadsLeave) {
    const std::string before = "MW@gj", after = "Qy%";
    struct Case {
        const char* name;
        bool reload; // loaded again between the two texts
    };
    for (const Case& c : {Case{"one load", false}, Case{"reloaded before the texture", true}}) {
        auto immediate = LoadFont(kSans, 30);
        auto late = LoadFont(kSans, 30);
        for (TFreetypeFont* font : {immediate.get(), late.get()}) {
            const int32_t made = graphics.CountCalls("CreateTexture");
            font->TextWidth(before);
            // Asking for the texture is what creates it. The immediate font is asked between the
            // two texts, the late one only after both.
            if (font == immediate.get()) ASSERT_NE(font->GetAtlas().GetTexture(), nullptr) << c.name;
            EXPECT_EQ(graphics.CountCalls("CreateTexture") - made, font == immediate.get() ? 1 : 0) << c.name;
            if (c.reload)
                ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0, false, 0, false, 30, 0, wxPoint(), 0));
            font->TextWidth(after);
        }
        auto* texture = static_cast<RecordingTexture*>(late->GetAtlas().GetTexture());
        ASSERT_NE(texture, nullptr) << c.name;
        auto* reference = static_cast<RecordingTexture*>(immediate->GetAtlas().GetTexture());
        EXPECT_TRUE(texture->GetPixels() == reference->GetPixels()) << c.name;
        // Both letters are from the second text, so they are present with or without the reload.
        // Equal positions show that late creation does not change the packing.
        for (uint32_t ch : {uint32_t('Q'), uint32_t('y')})
            EXPECT_EQ(late->GetGlyph(ch).x0, immediate->GetGlyph(ch).x0) << c.name << " " << char(ch);
    }
}

TEST_F(GlyphAtlas, FillingBeyondNinetyPercentEmptiesTheMapsOnTheNextFlush) {
    auto font = LoadFont(kSans, 120);
    uint32_t ch = 0x41;
    // Stops once more than 943718 of the 1048576 pixels are used, or when a glyph no longer fits.
    // The bound on the character keeps the loop finite if neither happens.
    while (font->GetAtlas().GetUsedArea() <= int64_t(0.9 * 1024 * 1024) && !font->IsAtlasFull() && ch < 0x250)
        font->GetGlyph(ch++);
    const size_t glyphs = font->GlyphCount();
    ASSERT_GT(glyphs, 20u);
    // Glyphs stay recorded until this call, so records in use are not dropped while text is still
    // being laid out by GetGlyph.
    font->FlushAtlasIfFull();
    EXPECT_EQ(font->GlyphCount(), 0u);
    EXPECT_EQ(font->GetAtlas().GetUsedArea(), 0);
    EXPECT_FALSE(font->IsAtlasFull());
    EXPECT_EQ(font->GetGlyph('A').x0, 0) << "rasterised again from the empty atlas";
    font->FlushAtlasIfFull();
    EXPECT_EQ(font->GlyphCount(), 1u) << "below the limit nothing happens";
}

TEST_F(GlyphAtlas, ASubFontGlyphLandsInTheMainAtlasAndIsFoundThroughTheSubFont) {
    auto font = LoadFont(kSans, 20);
    font->GetSubfonts().push_back(LoadFont(kSerif, 20));
    const GlyphRecord& record = font->GetSubfontGlyph('g', 0);
    EXPECT_GT(record.x1, record.x0);
    TFreetypeFont& sub = *font->GetSubfonts()[0];
    EXPECT_EQ(sub.GetAtlas().GetUsedArea(), 0) << "nothing in the sub-font's own atlas";
    EXPECT_GT(font->GetAtlas().GetUsedArea(), 0);
    EXPECT_EQ(font->GlyphCount(), 0u) << "recorded only in the sub-font";
    // The same address shows that the second request found the stored record and did not rasterise
    // the glyph into the atlas again.
    EXPECT_EQ(&font->GetSubfontGlyph('g', 0), &record);
    EXPECT_EQ(font->GetSubfontGlyph('g', 5).key, font->GetGlyph('g').key)
        << "a bad index uses the font itself";
}

// The second font on a file, size and settings takes over the first one's
// warm-up: it must end as the first did, atlas pixels included, and glyphs
// rasterised after it must come out as they do in a font that made its own.
TEST_F(GlyphAtlas, AWarmUpTakenOverLeavesTheFontAsRasterisingTheSampleDoes) {
    const std::string sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!$%&/()=?*+~#'";
    // Mixes characters that the sample lacks, U+01FA, U+222B, U+00C5 and the space, with g and q,
    // which it has. The new ones must be packed after the warm-up as they are in the first font.
    const std::string later = "\xc7\xba\xe2\x88\xab\xc3\x85gq ";
    for (const bool lcd : {false, true}) {
        std::unique_ptr<TFreetypeFont> fonts[2] = {LoadFont(kSans, 17), LoadFont(kSans, 17)};
        for (auto& font : fonts) {
            font->lcdMode = lcd;
            font->WarmUp(sample);
        }
        TFreetypeFont& made = *fonts[0];
        TFreetypeFont& taken = *fonts[1];
        EXPECT_EQ(taken.GlyphCount(), made.GlyphCount()) << lcd;
        EXPECT_EQ(taken.GetLineHeight(), made.GetLineHeight()) << lcd;
        EXPECT_EQ(taken.GetMaximumAscent(), made.GetMaximumAscent()) << lcd;
        EXPECT_EQ(taken.GetAtlas().GetUsedArea(), made.GetAtlas().GetUsedArea()) << lcd;
        for (const std::string& text : {sample, later}) {
            const char* end = text.data() + text.size();
            for (const char* p = text.data(); p < end;) {
                const uint32_t ch = NextUtf8Char(&p, end);
                // The records are copied, so the comparison does not depend on references into
                // either font.
                const GlyphRecord a = made.GetGlyph(ch), b = taken.GetGlyph(ch);
                EXPECT_TRUE(a.key == b.key && a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1 &&
                            a.bearingX == b.bearingX && a.bearingY == b.bearingY && a.advance == b.advance)
                    << "U+" << std::hex << ch << (lcd ? " lcd" : "");
            }
        }
        auto pixels = [](TFreetypeFont& font) {
            return static_cast<RecordingTexture*>(font.GetAtlas().GetTexture())->GetPixels();
        };
        // Compared last, so the pixels include the later glyphs as well as those of the warm-up.
        EXPECT_TRUE(pixels(taken) == pixels(made)) << lcd;
    }
}

TEST_F(GlyphTables, AWarmUpIsTakenOverOnlyByAFontJustLoadedAlike) {
    const std::string sample = "Warm up";
    auto first = LoadFont(kSans, 15);
    first->WarmUp(sample);
    struct Case {
        const char* name;
        float size;
        const char* path;
        // Text measured before the warm-up; an empty one adds no glyphs. With a Q already placed,
        // a taken-over atlas would not match what the font has, so the warm-up has to be made
        // anew.
        const char* measuredBefore;
    };
    const Case cases[] = {
        {"another size", 16, kSans, ""},
        {"another file", 15, kSerif, ""},
        {"already measured", 15, kSans, "Q"},
    };
    for (const Case& c : cases) {
        auto font = LoadFont(c.path, c.size);
        TFreetypeFont reference;
        ASSERT_TRUE(reference.Load(wxString::FromCStr(c.path), 0xff0000ffu, false, 0xff00ff00u, false, c.size,
                                   0, wxPoint(2, 3), 0x80000000u));
        font->TextWidth(c.measuredBefore);
        reference.TextWidth(c.measuredBefore);
        font->WarmUp(sample);
        // The reference measures the sample instead of warming up, so its state comes from its own
        // rasterising and shows what the other font must end with.
        reference.TextWidth(sample);
        EXPECT_EQ(font->GlyphCount(), reference.GlyphCount()) << c.name;
        EXPECT_EQ(font->GetLineHeight(), reference.GetLineHeight()) << c.name;
        EXPECT_EQ(font->GetMaximumAscent(), reference.GetMaximumAscent()) << c.name;
        EXPECT_EQ(font->GetGlyph('W').x0, reference.GetGlyph('W').x0) << c.name;
    }
}

// A character the font lacks makes a fallback font and a report: a warm-up
// with one is not kept, so each font goes through it itself.
TEST_F(GlyphTables, AWarmUpWithAMissingCharacterIsNotKept) {
    const std::string sample = "a\xee\x80\x80"; // U+E000, private use: no glyph in DejaVu
    std::unique_ptr<TFreetypeFont> fonts[2] = {LoadFont(kSans, 15), LoadFont(kSans, 15)};
    for (auto& font : fonts) {
        font->WarmUp(sample);
        // Checked for both fonts: if the second had merely copied the glyphs of the first, it
        // would have no fallback font of its own.
        EXPECT_NE(font->GetFallback(), nullptr);
    }
}

TEST_F(GlyphTables, NextUtf8CharReadsSequencesAndReplacesBrokenOnes) {
    // Sequences of one, two, three and four bytes, then a lead byte with nothing after it. The
    // pair c3 a9 gives 3 * 64 + 41 = 0xE9, and the lone c3 gives the replacement character.
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc3";
    const char* p = text.data();
    const char* end = p + text.size();
    std::vector<uint32_t> codes;
    // The loop ends only because each call moves p forward, for a broken sequence too.
    while (p < end)
        codes.push_back(NextUtf8Char(&p, end));
    EXPECT_EQ(codes, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD}));
}

TEST_F(GlyphTables, TheSystemFontIsASettingWhoseDefaultDebianInstalls) {
    const std::string initial = GetSystemFontPath("Arial Unicode MS");
    EXPECT_TRUE(std::filesystem::exists(initial)) << initial;
    TFreetypeFont font;
    EXPECT_TRUE(font.Load(wxString::FromCStr(initial.c_str()), 0, false, 0, false, 12, 0, wxPoint(), 0));
    SetSystemFontPath(kSerif);
    // Once a path is set it is returned whatever name is asked for.
    EXPECT_EQ(GetSystemFontPath("any name"), kSerif);
    // The setting belongs to the process, so the path found at the start is put back for the tests
    // that follow.
    SetSystemFontPath(initial);
}

// The system font is the program's, not the game's: a game folder does not
// keep it from being read, while a font outside the folder that game data
// could name stays refused.
TEST_F(GlyphTables, TheSystemFontIsReadWhileAGameFolderIsSet) {
    const std::string initial = GetSystemFontPath(std::string());
    ScratchDir game;
    SetGameFolder(wxString::FromStdString(game.Path()));
    struct Case {
        const char* systemFont;
        const char* loaded;
        bool readable;
    };
    // The first two cases differ only in the file loaded, the last two only in the setting.
    // Together they show that the exception covers the current system font and moves when the
    // setting does.
    for (const Case& c : {Case{kSans, kSans, true}, Case{kSans, kSerif, false}, Case{kSerif, kSerif, true}}) {
        SetSystemFontPath(c.systemFont);
        LogCapture log;
        TFreetypeFont font;
        EXPECT_EQ(font.Load(wxString::FromCStr(c.loaded), 0, false, 0, false, 12, 0, wxPoint(), 0),
                  c.readable)
            << c.loaded << " with the system font " << c.systemFont;
        // The log is captured anew in each round, so the message found can only come from this
        // load. It has to appear exactly when the font is refused.
        EXPECT_EQ(log.Text().find("outside the game folder") == std::string::npos, c.readable) << c.loaded;
    }
    // Both settings outlast the test. The checks in the loop do not end the test when they fail,
    // so these lines are reached in that case as well.
    SetSystemFontPath(initial);
    SetGameFolder(wxString());
}
