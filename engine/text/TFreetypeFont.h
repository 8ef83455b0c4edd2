#pragma once

// A TrueType or OpenType font at one pixel size with its own 1024 × 1024 RGBA
// glyph atlas. Glyphs are rasterised on first use (fill coverage in red, the
// outside border in green, combined coverage in alpha; LCD mode: three
// sub-pixel coverages) and found again through hash maps by character or by
// glyph index. The font file is read once per path and shared by every font
// on it, and so is its FreeType face by every font on it at the same size.
// Measuring and drawing live in TextMeasure.cpp and TextDraw.cpp.

#include "platform/Geometry.h"
#include "platform/wxString.h"
#include "text/GlyphMaps.h"
#include "text/TSpritePartTexture.h"
#include "text/TextRegion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FaceCacheEntry;
struct GlyphCoverage;
struct TFontWarmUp;
struct FT_FaceRec_;
struct hb_font_t;
class GLCharBuffer;

// An opaque rectangle drawn under a line of text.
struct TTextBacking {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    uint32_t colour = 0;
};

constexpr int32_t kAtlasSize = 1024;

class TFreetypeFont {
public:
    TFreetypeFont();
    virtual ~TFreetypeFont();
    TFreetypeFont(const TFreetypeFont&) = delete;
    TFreetypeFont& operator=(const TFreetypeFont&) = delete;

    // False when the file cannot be read or FreeType rejects it; the font is
    // then not loaded.
    bool Load(const wxString& path, uint32_t colour, bool border, uint32_t borderColour, bool shadow,
              float size, float borderSize, wxPoint shadowOffset, uint32_t shadowColour);
    void Unload();

    bool LoadCharacter(uint32_t ch, TFreetypeFont* owner, bool skipOwnerRecord);
    bool RasterizeGlyph(uint32_t glyphIndex, TFreetypeFont* owner, bool useFallback, bool skipOwnerRecord);
    const GlyphRecord& GetGlyph(uint32_t ch);
    const GlyphRecord& GetSubfontGlyph(uint32_t ch, int32_t n);
    const GlyphRecord& GetGlyphByIndex(uint32_t index, bool useFallback);
    void FlushAtlasIfFull();
    // Measures a sample to make its glyphs ready (FontWarmUp.cpp). A font just
    // loaded takes over what an earlier font on the same file, size and
    // settings made ready from the same sample, rather than rasterising it.
    void WarmUp(const std::string& sample);

    // Measuring (TextMeasure.cpp).
    int32_t MeasureWidth(const char* begin, const char* end);
    int32_t TextWidth(const std::string& text);
    int32_t RunWidth(const char* begin, const char* end);
    int32_t SubstringWidth(const std::string& text, int32_t start, int32_t length, int32_t n,
                           std::vector<int32_t>* positions);
    int32_t FitLength(const char* base, int32_t offset, int32_t length, int32_t maximum);
    std::vector<std::vector<int32_t>> CharAdvances(const wxString& text);
    std::vector<std::vector<int32_t>> LineCharAdvances(const std::vector<wxString>& lines,
                                                       const std::vector<region>* regions,
                                                       const std::vector<int32_t>* lineStarts);

    // Drawing (TextDraw.cpp). transform is a 3 × 3 matrix or null.
    void RenderString_i(float x, float y, const char* begin, const char* end, float scale,
                        const std::vector<region>* regions, int32_t startIndex, GLCharBuffer* charBuffer,
                        bool singleLine, const float* transform, const std::vector<int32_t>* advances);
    void RenderString(float x, float y, const std::string& text, float scale, GLCharBuffer* charBuffer,
                      bool singleLine, const float* transform, const std::vector<region>* regions,
                      int32_t startIndex, const std::vector<int32_t>* advances);

    // One line over an opaque rectangle (canvas coordinates, colour
    // 0x00BBGGRR) in a single draw, the char buffer keeping both; the glyphs
    // blend as ever with the LCD background. False, having drawn nothing,
    // where the font cannot: not in LCD mode, a shadow, no room in the
    // atlas, a text without glyphs.
    bool RenderStringOnBacking(float x, float y, const std::string& text, const TTextBacking& backing,
                               GLCharBuffer* charBuffer);

    bool IsLoaded() const { return m_loaded; }
    // Counts loads and unloads: a width measured with the font stands
    // while its revision (and letter spacing) do.
    uint64_t Revision() const { return m_revision; }
    int32_t GetSize() const { return m_size; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    int32_t GetMaximumAscent() const { return m_maximumAscent; }
    const std::string& GetPath() const { return m_path; }
    bool HasBorder() const { return m_border; }
    bool HasShadow() const { return m_shadow; }
    float GetBorderSize() const { return m_borderSize; }
    uint32_t GetBorderColour() const { return m_borderColour; }
    uint32_t GetShadowColour() const { return m_shadowColour; }
    wxPoint GetShadowOffset() const { return m_shadowOffset; }
    bool IsAtlasFull() const { return m_atlasFull; }
    TSpritePartTexture& GetAtlas() { return m_atlas; }
    TFreetypeFont* GetFallback() const { return m_fallback.get(); }
    // Owned; a sub-font that failed to load stays in its place.
    std::vector<std::unique_ptr<TFreetypeFont>>& GetSubfonts() { return m_subfonts; }
    size_t GlyphCount() const { return m_glyphs.Size(); }
    // Shared with the other fonts on the file at the size: nothing but Load
    // may set its size or transform, or they change for all of them.
    FT_FaceRec_* GetFace() const { return m_face; }
    // The shaping font of the own face, or of the fallback's when that is
    // loaded; made on first use.
    hb_font_t* GetShapingFont();

    // Set directly by the font objects, the font drawing and the toolkit.
    int32_t letterSpacing = 0;
    bool metricsLocked = false;
    uint32_t colour = 0;
    uint32_t previousColour = 0;
    float opacity = 1.0f;
    bool lcdMode = false;
    uint32_t lcdBackground = 0;

private:
    friend class TTextLayout;

    TSpritePartTexture m_atlas;
    TGlyphHashMap<int32_t> m_characters;
    TGlyphHashMap<GlyphRecord> m_glyphs;
    int32_t m_lineHeight = 30;
    int32_t m_maximumAscent = 0;
    float m_borderSize = 0;
    bool m_border = false;
    bool m_shadow = false;
    uint32_t m_borderColour = 0;
    uint32_t m_shadowColour = 0;
    wxPoint m_shadowOffset;
    bool m_loaded = false;
    uint64_t m_revision = 0;
    bool m_atlasFull = false;
    FT_FaceRec_* m_face = nullptr;
    int32_t m_size = 0;
    std::unique_ptr<TFreetypeFont> m_fallback;
    std::vector<std::unique_ptr<TFreetypeFont>> m_subfonts;
    std::string m_path;
    hb_font_t* m_shapeOwn = nullptr;
    hb_font_t* m_shapeFallback = nullptr;
    FaceCacheEntry* m_faceEntry = nullptr;

    const GlyphRecord& RecordOf(int32_t index);
    void FixBlankRecords(uint32_t ch, TFreetypeFont& space);
    void StoreRecord(const GlyphRecord& record, int32_t height, TFreetypeFont* owner, bool skipOwnerRecord);
    int32_t GlyphLoadFlags() const;
    // The glyph slot holds the glyph already when slotReady is set.
    bool LoadGlyphSlot(uint32_t glyphIndex);
    bool Rasterize(uint32_t glyphIndex, TFreetypeFont* owner, bool skipOwnerRecord, bool slotReady);
    bool RasterizeNormal(uint32_t glyphIndex, TFreetypeFont* owner, bool skipOwnerRecord, bool slotReady);
    bool RasterizeLcd(uint32_t glyphIndex, TFreetypeFont* owner, bool skipOwnerRecord, bool slotReady);
    void StrokeBorder(GlyphCoverage& coverage);
    void DropFace();
    void DropShapingFonts();
    bool IsFreshlyLoaded() const;
    bool SampleFound(const std::string& sample);
    void TakeOver(const TFontWarmUp& warmUp);
};

// The first code point of [*pos, end); pos moves past it.
uint32_t NextUtf8Char(const char** pos, const char* end);
