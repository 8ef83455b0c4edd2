/*
 * Measures and wraps text with a font object that takes one of three forms: an alias of another
 * font, a TrueType font, or a bitmap font cut from a picture. The constructor picks the form, and
 * width, height and wrapping calls first go through Resolve to reach the font at the end of an
 * alias chain. TrueType text is measured in UTF-8 by TFreetypeFont, while bitmap text adds up
 * glyph advances and the kerning or letter spacing between neighbours.
 */
#include "text/TCFont.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TSprite.h"
#include "platform/Log.h"
#include "text/TFontManager.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"
#include "text/TextQueue.h"

#include <algorithm>

namespace {

// Measured right after a load, so that these glyphs are in the tables and the atlas before the
// first text needs them.
const char kWarmUpLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!?:.";

bool IsBreakWide(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

wxString FontNameOf(const TTesObjRef& object) {
    return object.GetName().ToWx();
}

} // namespace

// c1 + c2 × 65536, wrapping like the stored keys for characters beyond 0x7fff.
int32_t KerningKey(int32_t first, int32_t second) {
    // A one-character kerning key has 0 as its second part, so its key is the character code
    // itself: "A" gives 65, "AV" gives 65 + 86 × 65536 = 5636161. The sum is made unsigned because
    // a signed one could overflow.
    return int32_t(uint32_t(first) + uint32_t(second) * 65536u);
}

// The scale applies to the font size and the border size; the shadow offset is passed on as
// stored.
bool LoadFreetypeFromObject(TFreetypeFont& font, const TTesObjRef& object, float scale) {
    return font.Load(object.GetPathWx(xn::FontTrueTypeFontPath), uint32_t(object.GetInt(xn::FontColor)),
                     object.GetBool(xn::FontBorder), uint32_t(object.GetInt(xn::FontBorderColor)),
                     object.GetBool(xn::FontShadow), object.GetFloat(xn::FontSize) * scale,
                     object.GetFloat(xn::FontBorderSize) * scale, object.GetPoint(xn::FontShadowOffset),
                     uint32_t(object.GetInt(xn::FontShadowColor)));
}

// Expects a font that has just been loaded. The metrics are unlocked only while the sample is
// measured and locked again before the sub-fonts are added.
void PrepareGameFreetypeFont(TFreetypeFont& font, const TTesObjRef& object, float scale) {
    font.letterSpacing = object.GetInt(xn::FontLetterSpacing);
    font.metricsLocked = false;
    font.TextWidth(kWarmUpLetters);
    font.metricsLocked = true;
    TObjectVector subtypes;
    object.GetLinkObjects(xn::FontSubtypes, 0, subtypes);
    for (const TTesObjRef& subtype : subtypes) {
        auto sub = std::make_unique<TFreetypeFont>();
        LoadFreetypeFromObject(*sub, subtype, scale);
        font.GetSubfonts().push_back(std::move(sub));
    }
}

void LogFreetypeFontFailure(const TTesObjRef& object) {
    if (GetLogLevel() < 0) return;
    Log(0, L"Failed to create Freetype font '%s' (id: %d) with font file '%s'", FontNameOf(object).wc_str(),
        object.GetRef().objectId, object.GetPathWx(xn::FontTrueTypeFontPath).wc_str());
}

// The order of the tests decides the form: a base link wins over the TrueType flag, and an alias
// returns before any glyphs are built. Only the TrueType form listens for changes of its object.
TCFont::TCFont(const TTesObjRef& font, TFontManager* owner)
    : TTesObjRef(font), m_fontObject(font), m_owner(owner) {
    m_letterSpacing = GetInt(xn::FontLetterSpacing);
    const TTesObjRef base = GetLink(xn::FontFont);
    if (!base.IsEmpty()) {
        m_base = base;
        return;
    }
    if (GetBool(xn::FontTrueTypeFont)) {
        // Listening starts before the load, so a font whose file failed to load can still recover
        // when its object changes.
        AddListener(this, false);
        m_listening = true;
        m_truetype = std::make_unique<TFreetypeFont>();
        if (LoadTrueType()) PrepareGameFreetypeFont(*m_truetype, *this, 1.0f);
        return;
    }
    BuildBitmapFont();
}

TCFont::~TCFont() {
    ForgetQueuedFont(this);
    // Only the TrueType branch of the constructor added a listener, and m_listening remembers
    // that.
    if (m_listening) RemoveListener(this);
}

bool TCFont::LoadTrueType() {
    if (LoadFreetypeFromObject(*m_truetype, *this, 1.0f)) return true;
    LogFreetypeFontFailure(*this);
    return false;
}

// A TrueType font follows every change of its font object: it loads again
// (the sub-fonts stay), or becomes an alias when the base link is set.
void TCFont::HandleEvent(int32_t, TTessarlineObject*) {
    m_base = m_fontObject.GetLink(xn::FontFont);
    if (!m_base.IsEmpty()) return;
    if (!m_truetype) m_truetype = std::make_unique<TFreetypeFont>();
    // After a failed load the warm-up is left out; the failure has been logged by LoadTrueType.
    if (!LoadTrueType()) return;
    m_truetype->letterSpacing = GetInt(xn::FontLetterSpacing);
    m_truetype->metricsLocked = false;
    m_truetype->TextWidth(kWarmUpLetters);
    m_truetype->metricsLocked = true;
}

void TCFont::BuildBitmapFont() {
    GetRects(xn::FontLetters, m_atlasCells);
    const wxString alphabet = GetStringWx(xn::FontAlphabet);
    m_picture = GetTextDrawHost().CreateFontPicture(GetSprite(xn::FontSprite));
    m_sourceCells = m_atlasCells;
    // Letters and cells are paired by index, so only the shorter of the two lists counts: 60
    // letters with 58 cells make 58 glyphs, and the mismatch is logged below. A letter that occurs
    // twice keeps its last cell.
    const size_t common = std::min(alphabet.Len(), m_atlasCells.size());
    for (size_t i = 0; i < common; ++i) {
        const int32_t code = int32_t(alphabet.wc_str()[i]);
        m_glyphs[code] = BitmapGlyph{code, m_atlasCells[i], int8_t(m_atlasCells[i].width), 0, 0};
    }
    if (alphabet.Len() != m_atlasCells.size() && GetLogLevel() >= 2)
        Log(2,
            L"Font \"%s\" (Id: %d): Number of font characters does not match with alphabet. Alphabet has %d "
            L"characters, but there are %d characters in the font picture.",
            FontNameOf(*this).wc_str(), GetRef().objectId, int32_t(alphabet.Len()), int32_t(m_atlasCells.size()));
    if (m_atlasCells.empty()) {
        if (GetLogLevel() >= 2)
            Log(2, L"Font '%s' (id: %d) does not have a single character.", FontNameOf(*this).wc_str(),
                GetRef().objectId);
        m_lineHeight = 0;
    } else {
        // The first cell's height serves as the line height of the whole font.
        m_lineHeight = m_atlasCells[0].height;
    }
    // Set after the alphabet, so it replaces a space listed there. It also means that a built
    // bitmap font has at least one glyph, which GlyphOf relies on.
    m_glyphs[32] = BitmapGlyph{32, TRect(), int8_t(GetInt(xn::FontSpaceWidth)), 0, 0};
    const wxString kerning = GetStringWx(xn::FontKerning);
    if (kerning.HasText()) ParseKerning(kerning, *this, m_kerning);
}

// Reads entries such as "AV=2|T=1|", where a positive number draws the characters closer, since
// Spacing returns it negated. An entry that does not split into exactly two parts at "=" empties
// the table and stops; a bad number or a key of the wrong length costs only that entry.
void ParseKerning(const wxString& text, const TTesObjRef& font, KerningTable& table) {
    wxArrayString tokens = SplitString(text, L'|');
    // A trailing bar ends the list; it does not make an empty token.
    if (!tokens.IsEmpty() && tokens[tokens.size() - 1].IsEmpty() && tokens.size() > 1) {
        wxArrayString kept;
        for (size_t i = 0; i + 1 < tokens.size(); ++i)
            kept.Add(tokens[i]);
        tokens = kept;
    }
    for (const wxString& token : tokens) {
        const wxArrayString parts = SplitString(token, L'=');
        if (parts.size() != 2) {
            if (GetLogLevel() >= 1)
                Log(1, L"Invalid kerning for font '%s' (id: %d). Kerning is ignored.", FontNameOf(font).wc_str(),
                    font.GetRef().objectId);
            table.clear();
            return;
        }
        const wxString& key = parts[0];
        long value = 0;
        if ((key.Len() == 1 || key.Len() == 2) && parts[1].ToLong(&value, 10)) {
            table[KerningKey(int32_t(key.wc_str()[0]), key.Len() == 2 ? int32_t(key.wc_str()[1]) : 0)] =
                int32_t(value);
            continue;
        }
        if (GetLogLevel() >= 1)
            Log(1, L"Invalid kerning value in font '%s' (id: %d) for '%s'.", FontNameOf(font).wc_str(),
                font.GetRef().objectId, token.wc_str());
    }
}

// The exact pair is tried first, then the entry for the first character alone, then the letter
// spacing. With "AV=2|A=1", A before V gives -2, A before B gives -1, and B before A gives the
// letter spacing. A kerning value replaces the letter spacing and is not added to it.
int32_t TCFont::Spacing(int32_t previous, int32_t current) const {
    if (m_kerning.empty()) return m_letterSpacing;
    auto found = m_kerning.find(KerningKey(previous, current));
    if (found != m_kerning.end()) return -found->second;
    found = m_kerning.find(previous);
    if (found != m_kerning.end()) return -found->second;
    return m_letterSpacing;
}

const BitmapGlyph* TCFont::FindBitmapGlyph(int32_t code) const {
    const auto found = m_glyphs.find(code);
    return found != m_glyphs.end() ? &found->second : nullptr;
}

// An unknown code is drawn and measured as the map's first glyph, where FindBitmapGlyph returns
// null. The map must not be empty, which GetCharWidth checks before calling.
const BitmapGlyph& TCFont::GlyphOf(int32_t code) const {
    const auto found = m_glyphs.find(code);
    return found != m_glyphs.end() ? found->second : m_glyphs.begin()->second;
}

int32_t TCFont::GetCharWidth(int32_t code) const {
    if (m_glyphs.empty()) return 0;
    return GlyphOf(code).advance;
}

int32_t TCFont::VerticalSpacing() const {
    return GetInt(xn::VerticalLetterSpacing);
}

// Alias chains are followed to their end; a chain that comes back on itself
// ends nowhere instead of forever.
TCFont* TCFont::Resolve() {
    TCFont* font = this;
    for (int32_t hops = 0; hops < 64; ++hops) {
        if (!font->IsAlias()) return font;
        // Without an owner, or when the owner finds no font for the link, the result is null;
        // callers then report no height or leave their output as it was.
        font = font->m_owner != nullptr ? font->m_owner->FindFont(font->m_base) : nullptr;
        if (font == nullptr) return nullptr;
    }
    return nullptr;
}

// Spacing goes between characters only, none after the last: advances of 5 and 6 with a letter
// spacing of 1 give 5 + 1 + 6 = 12.
int32_t TCFont::BitmapLineWidth(const wchar_t* text, size_t count) const {
    int32_t sum = 0;
    int32_t previous = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t c = int32_t(text[i]);
        if (previous != 0) sum += Spacing(previous, c);
        sum += GetCharWidth(c);
        previous = c;
    }
    return sum;
}

void TCFont::GetTextWidth(const wxString& text, wxSize& size) {
    TCFont* font = Resolve();
    if (font == nullptr) return;
    if (font != this) return font->GetTextWidth(text, size);
    if (m_truetype) {
        const std::string utf8 = text.ToUtf8();
        size.width = m_truetype->RunWidth(utf8.data(), utf8.data() + utf8.size());
        // A TrueType text counts as one line here and its height already includes the vertical
        // spacing. MeasureLines takes the bare line height instead, so as not to count that
        // spacing twice.
        size.height = m_truetype->GetLineHeight() + VerticalSpacing();
        return;
    }
    // Read again at each measurement because a bitmap font does not listen for changes of its
    // object.
    m_letterSpacing = GetInt(xn::FontLetterSpacing);
    size.height = m_lineHeight;
    size.width = 0;
    if (text.IsEmpty()) return;
    const int32_t vertical = VerticalSpacing();
    std::vector<wxString> lines;
    BitmapLines(text, lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        size.width = std::max(size.width, BitmapLineWidth(lines[i].wc_str(), lines[i].Len()));
        // With a line height of 10 and a vertical spacing of 2, two lines give 10 + 12 = 22. Empty
        // text has returned above with the height of one line and width 0.
        if (i > 0) size.height += m_lineHeight + vertical;
    }
}

// A bitmap text's lines: CR LF and LF CR are one break, two equal breaks two.
void TCFont::BitmapLines(const wxString& text, std::vector<wxString>& lines) const {
    const wchar_t* chars = text.wc_str();
    const size_t count = text.Len();
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!IsBreakWide(chars[i])) continue;
        lines.emplace_back(chars + start, i - start);
        if (i + 1 < count && IsBreakWide(chars[i + 1]) && chars[i + 1] != chars[i]) ++i;
        start = i + 1;
    }
    // What follows the last break is always a line, even an empty one: "a" with a line feed after
    // it gives "a" and "".
    lines.emplace_back(chars + start, count - start);
}

void TCFont::MeasureLines(const std::vector<wxString>& lines, wxSize& size) {
    size = wxSize(0, 0);
    const int32_t vertical = VerticalSpacing();
    for (size_t i = 0; i < lines.size(); ++i) {
        wxSize line(0, 0);
        TCFont* font = Resolve();
        if (font != nullptr) {
            font->GetTextWidth(lines[i], line);
            if (font->m_truetype) line.height = font->m_truetype->GetLineHeight();
        }
        size.width = std::max(size.width, line.width);
        size.height += line.height;
        // Spacing lies between lines, not below the last: three lines of height 10 with a spacing
        // of 2 give 34.
        if (i + 1 < lines.size()) size.height += vertical;
    }
}

int32_t TCFont::GetLineHeight() {
    TCFont* font = Resolve();
    if (font == nullptr) return 0;
    const int32_t height = font->m_truetype ? font->m_truetype->GetLineHeight() : font->m_lineHeight;
    return height + font->VerticalSpacing();
}

void TCFont::AutoWrap(const wxString& text, std::vector<wxString>& lines, bool keepSpace) {
    // Both settings come from this font before WrapText follows the alias, so an alias can wrap at
    // its own width. A width of -1 turns wrapping off and leaves only the breaks in the text.
    const int32_t width = GetBool(xn::FontAutoLineBreak) ? GetInt(xn::FontLineWidth) : -1;
    WrapText(text, lines, width, keepSpace);
}

void TCFont::WrapText(const wxString& text, std::vector<wxString>& lines, int32_t width, bool keepSpace) {
    TCFont* font = Resolve();
    if (font == nullptr) return;
    if (font != this) return font->WrapText(text, lines, width, keepSpace);
    if (m_truetype) {
        const std::string utf8 = text.ToUtf8();
        const char* base = utf8.data();
        const char* end = base + utf8.size();
        size_t lineStart = 0;
        // Byte offset of the latest space on the current line, -1 while there is none. Space, CR
        // and LF are single bytes in UTF-8, so adding 1 steps past them.
        ptrdiff_t lastSpace = -1;
        int32_t sum = 0;
        auto piece = [&](size_t from, size_t to) {
            lines.push_back(wxString::FromUtf8(base + from, to - from));
        };
        for (const char* p = base; p < end;) {
            const size_t at = size_t(p - base);
            const uint32_t g = NextUtf8Char(&p, end);
            sum += m_truetype->GetGlyph(g).advance + m_truetype->letterSpacing;
            // A line that reaches the width exactly is wrapped too, but only at an earlier space;
            // a single long word runs over. With advances of 10, no letter spacing and a width of
            // 50, "ab cd" reaches 50 at "d", so "ab" is cut off and "cd" starts the next line.
            if (width != -1 && lastSpace != -1 && sum >= width) {
                piece(lineStart, size_t(lastSpace) + (keepSpace ? 1 : 0));
                lineStart = size_t(lastSpace) + 1;
                lastSpace = -1;
                sum = 0;
                // Goes back to just after the space, so the characters already read are measured
                // again as part of the new line. Since the space itself is passed, each wrap makes
                // progress.
                p = base + lineStart;
                continue;
            }
            // Each CR or LF ends a line by itself here, so a CR LF pair leaves an empty line
            // between its neighbours.
            if (g == 10 || g == 13) {
                piece(lineStart, at);
                lineStart = at + 1;
                sum = 0;
                lastSpace = -1;
            } else if (g == 32) {
                lastSpace = ptrdiff_t(at);
            }
        }
        piece(std::min(lineStart, utf8.size()), utf8.size());
        return;
    }
    m_letterSpacing = GetInt(xn::FontLetterSpacing);
    const wchar_t* chars = text.wc_str();
    const size_t count = text.Len();
    size_t lineStart = 0;
    ptrdiff_t lastSpace = -1;
    int32_t sum = 0;
    int32_t previous = 0;
    for (size_t i = 0; i < count;) {
        const wchar_t c = chars[i];
        sum += GetCharWidth(int32_t(c));
        if (width == -1 || lastSpace == -1 || sum < width) {
            if (IsBreakWide(c)) {
                lines.emplace_back(chars + lineStart, i - lineStart);
                // A break as the last character closes the text with an empty line.
                if (i + 1 == count) {
                    lines.emplace_back();
                    return;
                }
                if (IsBreakWide(chars[i + 1])) ++i;
                lineStart = i + 1;
                sum = 0;
                lastSpace = -1;
                previous = 0;
                i = lineStart;
                continue;
            }
            if (c == L' ') lastSpace = ptrdiff_t(i);
        } else {
            // The line ends before the space, and measuring starts again after it with no previous
            // character, so no spacing is carried over to the new line.
            lines.emplace_back(chars + lineStart, size_t(lastSpace) - lineStart);
            lineStart = size_t(lastSpace) + 1;
            lastSpace = -1;
            sum = 0;
            previous = 0;
            i = lineStart;
            continue;
        }
        previous = int32_t(c);
        ++i;
        // The spacing towards the next character is added before that character's width is tested.
        // With advances of 10, a spacing of 1 and a width of 40, "ab c" sums to 43 at "c" and
        // wraps after "ab".
        if (i < count && previous != 0) sum += Spacing(previous, int32_t(chars[i]));
    }
    lines.emplace_back(chars + std::min(lineStart, count), count - std::min(lineStart, count));
}

// Acts on this font's own TrueType part without following an alias; a bitmap font has nothing to
// flush.
void TCFont::FlushAtlasIfFull() {
    if (m_truetype) m_truetype->FlushAtlasIfFull();
}
