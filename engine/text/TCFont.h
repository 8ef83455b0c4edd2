#pragma once

// The running form of one object of the Fonts table: an alias of another
// font, a TrueType font (a TFreetypeFont with its sub-fonts) or a bitmap font
// whose letters are cells of one picture. Construction, measuring and
// wrapping are in TCFont.cpp, drawing in TCFontDraw.cpp.

#include "data/store/FieldValue.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class FXTag;
struct QueuedText;
class TFontManager;
class TFontPicture;
class TFreetypeFont;

struct BitmapGlyph {
    int32_t code = 0;
    TRect cell;
    int8_t advance = 0;
    int8_t trimX = 0;
    int8_t trimY = 0;
};

using KerningTable = std::map<int32_t, int32_t>;

class TCFont final : public TTesObjRef, private TEventHandlerInterface {
public:
    TCFont(const TTesObjRef& font, TFontManager* owner);
    ~TCFont();
    TCFont(const TCFont&) = delete;
    TCFont& operator=(const TCFont&) = delete;

    void GetTextWidth(const wxString& text, wxSize& size);
    void MeasureLines(const std::vector<wxString>& lines, wxSize& size);
    int32_t GetLineHeight();
    void WrapText(const wxString& text, std::vector<wxString>& lines, int32_t width, bool keepSpace);
    void AutoWrap(const wxString& text, std::vector<wxString>& lines, bool keepSpace);
    void FlushAtlasIfFull();

    // matrix is a 3 × 3 transform; colour -1 is the font's own.
    void DrawText(const float* matrix, const wxString& text, int32_t alignment, wxPoint position,
                  int32_t colour, float alpha, bool useMatrix);
    void DrawLines(const float* matrix, const std::vector<wxString>& lines,
                   const std::vector<int32_t>& widths, int32_t alignment, wxPoint position, float alpha,
                   int32_t colour, bool clamp, bool useMatrix, const std::vector<FXTag*>* tags,
                   const std::vector<int32_t>* lineStarts, int32_t lineIndex);

    bool IsAlias() const { return !m_base.IsEmpty(); }
    TFreetypeFont* GetTrueTypeFont() const { return m_truetype.get(); }
    const KerningTable& GetKerning() const { return m_kerning; }
    const BitmapGlyph* FindBitmapGlyph(int32_t code) const;
    // The gap before c after p in a bitmap font: kerning replaces the spacing.
    int32_t Spacing(int32_t previous, int32_t current) const;
    // A bitmap character's advance; one without a glyph takes the advance of
    // the lowest code (the space). 0 for a font without glyphs.
    int32_t GetCharWidth(int32_t code) const;
    // The font that does the work: this one, or the end of an alias chain
    // (null when a link is missing or the chain loops).
    TCFont* Resolve();

private:
    std::unique_ptr<TFreetypeFont> m_truetype;
    TTesObjRef m_base;
    TTesObjRef m_fontObject;
    std::unique_ptr<TFontPicture> m_picture;
    std::map<int32_t, BitmapGlyph> m_glyphs;
    TRectList m_sourceCells;
    TRectList m_atlasCells;
    int32_t m_atlasHeight = 0;
    int32_t m_letterSpacing = 0;
    int32_t m_lineHeight = 0;
    KerningTable m_kerning;
    TFontManager* m_owner;
    bool m_listening = false;

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;
    bool LoadTrueType();
    void BuildBitmapFont();
    const BitmapGlyph& GlyphOf(int32_t code) const;
    int32_t BitmapLineWidth(const wchar_t* text, size_t count) const;
    void BitmapLines(const wxString& text, std::vector<wxString>& lines) const;
    void PrepareAtlas();
    QueuedText* QueueDraw(const float* matrix, int32_t alignment, wxPoint position, int32_t colour,
                          float alpha, bool useMatrix);
    void DrawBitmapLine(const wxString& line, int32_t x, int32_t y, int32_t colour, float alpha, bool drawIt);
    int32_t VerticalSpacing() const;
};

// The key of a pair: the first character plus the second × 65536.
int32_t KerningKey(int32_t first, int32_t second);
// Reads a kerning text ("AV=2|A=1") into the table; the font names the log lines.
void ParseKerning(const wxString& text, const TTesObjRef& font, KerningTable& table);
// Loads a TrueType font from the nine font fields of a font object (size and
// border size times scale); false when it does not load.
bool LoadFreetypeFromObject(TFreetypeFont& font, const TTesObjRef& object, float scale);
// The warm-up after loading a game font: letter spacing, the metrics fixed by
// the common letters, and the sub-fonts.
void PrepareGameFreetypeFont(TFreetypeFont& font, const TTesObjRef& object, float scale);
// "Failed to create Freetype font '%s' (id: %d) with font file '%s'".
void LogFreetypeFontFailure(const TTesObjRef& object);
// A draw's colour (-1 keeps the font's) and opacity; the colour before it is kept.
void UseDrawColour(TFreetypeFont& font, int32_t colour, float alpha);
// The start x of a line of width w in a block of width widest anchored at x.
int32_t GetAlignedX(int32_t alignment, int32_t x, int32_t w, int32_t widest);
