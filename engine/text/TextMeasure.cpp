// Measuring with a TrueType font: widths, caret positions, fitting and the
// per-character advances that layout callers keep. Texts without Arabic
// letters walk their UTF-8 bytes directly; the others go through the
// direction runs and shape their Arabic runs.

#include "text/ArabicShaping.h"
#include "text/DirectionRuns.h"
#include "text/TFreetypeFont.h"
#include "text/TextChars.h"

#include "platform/Utf8.h"

#include <algorithm>

namespace {

// Shaped advances and offsets are in 64ths of a pixel. Each is cut to whole pixels before adding,
// so two glyphs with an advance of 100 give 1 + 1 = 2, not 3. The caret and fitting code below
// divides in the same way, which keeps its positions in line with this width.
int32_t ShapedWidth(const std::vector<ShapedGlyph>& glyphs) {
    int32_t width = 0;
    for (const ShapedGlyph& g : glyphs)
        width += g.xAdvance / 64 + g.xOffset / 64;
    return width;
}

// Makes one entry per wchar_t, so an index into the result is also an index into the wxString.
std::u32string CodePointsOf(const wxString& text) {
    std::u32string out;
    out.reserve(text.Len());
    for (size_t i = 0; i < text.Len(); ++i)
        out.push_back(char32_t(uint32_t(text.wc_str()[i])));
    return out;
}

int32_t Utf8Step(char lead) {
    return Utf8LeadByteLength(static_cast<unsigned char>(lead));
}

// One buffer serves every shaping call here. Its glyphs hold only until the next run is shaped, so
// each caller finishes with them before moving on.
std::vector<ShapedGlyph>& ShapeBuffer() {
    static std::vector<ShapedGlyph> glyphs;
    return glyphs;
}

// Clamps a byte range to the text, so callers' offsets never read outside it.
void ClampRange(size_t size, int32_t& start, int32_t& length) {
    // The start is clamped first because the length limit depends on it: for size 5, start 7 and
    // length 3 become 5 and 0. A negative start becomes 0 without shortening the length.
    start = std::clamp(start, 0, int32_t(size));
    length = std::clamp(length, 0, int32_t(size) - start);
}

} // namespace

// Gives the width of the widest line, not the sum of the lines. Every character, the last one
// included, adds the letter spacing. A font that is not loaded or a null begin gives 0.
int32_t TFreetypeFont::MeasureWidth(const char* begin, const char* end) {
    if (!m_loaded || begin == nullptr || end < begin) return 0;
    int32_t widest = 0;
    int32_t line = 0;
    for (const char* p = begin; p < end;) {
        const uint32_t c = NextUtf8Char(&p, end);
        const GlyphRecord& record = GetGlyph(c);
        if (c == kLineFeed) {
            widest = std::max(widest, line);
            // The new line starts with the line feed's own advance and spacing rather than with 0.
            line = record.advance + letterSpacing;
        } else if (c == kSpace && record.advance == 0) {
            // Stands in for a font whose space has no advance: at size 20 with letter spacing 1, 1
            // + 20 / 4.2 = 5.76, cut to 5.
            line += int32_t(letterSpacing + m_size / 4.2);
        } else {
            line += record.advance + letterSpacing;
        }
    }
    // The last line has no line feed to close it, so it is compared here.
    return std::max(widest, line);
}

int32_t TFreetypeFont::TextWidth(const std::string& text) {
    return MeasureWidth(text.data(), text.data() + text.size());
}

// Unlike MeasureWidth, treats the range as a single line: a line feed only adds its glyph's
// advance, and a space without advance gets no substitute.
int32_t TFreetypeFont::RunWidth(const char* begin, const char* end) {
    if (!m_loaded || begin == nullptr || end <= begin) return 0;
    int32_t width = 0;
    if (!HasArabic(begin, end)) {
        for (const char* p = begin; p < end;)
            width += letterSpacing + GetGlyph(NextUtf8Char(&p, end)).advance;
        return width;
    }
    const std::u32string text = CodePointsOfUtf8(begin, end);
    for (const DirectionRun& run : SplitDirectionRuns(text.c_str())) {
        // State 1 marks the runs that need Arabic shaping. Those take their width from the shaped
        // glyphs alone, without letter spacing.
        if (run.state != 1) {
            for (char32_t c : run.text)
                width += letterSpacing + GetGlyph(uint32_t(c)).advance;
            continue;
        }
        ShapeArabicRun(GetShapingFont(), run.text.data(), run.text.size(), ShapeBuffer());
        width += ShapedWidth(ShapeBuffer());
    }
    return width;
}

// Gives the x of the caret after the first n bytes of the substring; n counts from start, not from
// the beginning of the text. positions is filled only when the range contains Arabic, with two
// entries per completed run, and runs after the caret are not added because the function returns
// early.
int32_t TFreetypeFont::SubstringWidth(const std::string& text, int32_t start, int32_t length, int32_t n,
                                      std::vector<int32_t>* positions) {
    ClampRange(text.size(), start, length);
    const char* begin = text.data() + start;
    const char* end = begin + length;
    if (!HasArabic(begin, end)) {
        if (n <= 0) return 0;
        float x = 0;
        for (const char* p = begin; p < end;) {
            x += GetGlyph(NextUtf8Char(&p, end)).advance + letterSpacing;
            // Tested after adding, so a character that n cuts through counts whole: for a two-byte
            // character, n = 1 already gives its full advance.
            if (p - begin >= n) break;
        }
        return int32_t(x);
    }
    int32_t caret = 0; // characters that begin within the first n bytes
    // Counts a character as soon as its first byte lies within n, which matches the rounding of
    // the direct path above.
    for (const char* p = begin; p < end && p - begin < n; p += Utf8Step(*p))
        ++caret;
    const std::u32string codes = CodePointsOfUtf8(begin, end);
    float x = 0;
    int32_t passed = 0;
    for (const DirectionRun& run : SplitDirectionRuns(codes.c_str())) {
        if (run.state != 1) {
            if (positions) positions->push_back(int32_t(x));
            // The caret was reached before this run, or is 0, so it sits at the run's left edge.
            if (passed >= caret) return int32_t(x);
            for (char32_t c : run.text) {
                x += letterSpacing + GetGlyph(uint32_t(c)).advance;
                if (++passed == caret) return int32_t(x);
            }
            if (positions) positions->push_back(int32_t(x));
            continue;
        }
        std::vector<ShapedGlyph>& glyphs = ShapeBuffer();
        ShapeArabicRun(GetShapingFont(), run.text.data(), run.text.size(), glyphs);
        const int32_t count = int32_t(run.text.size());
        // Arabic reads from right to left, so a caret behind the run's last character belongs at
        // its left edge, one pixel in. Otherwise the glyph loop looks for the caret inside the
        // run.
        bool hasCandidate = caret == passed + count;
        float candidate = hasCandidate ? x + 1 : 0;
        bool inside = !hasCandidate && passed + count >= caret;
        float x2 = x;
        for (const ShapedGlyph& g : glyphs) {
            x2 += float(g.xAdvance / 64 + g.xOffset / 64);
            const int32_t at = int32_t(g.cluster) + passed;
            // An exact cluster match wins. Failing that, the first glyph whose cluster lies before
            // the caret is taken, which covers a caret within a ligature: with clusters 3, 1, 0
            // and caret 2, the right edge of glyph 1 is used.
            if (at == caret || (inside && at <= caret)) {
                candidate = x2;
                hasCandidate = true;
                inside = false;
            }
        }
        if (positions) {
            // The right edge goes in first, the reverse of the other runs, because the run begins
            // on the right.
            positions->push_back(int32_t(x2));
            positions->push_back(int32_t(x));
        }
        if (hasCandidate) return int32_t(candidate);
        passed += count + (glyphs.empty() ? 0 : int32_t(glyphs.back().cluster));
        if (passed == caret) return int32_t(x2);
        x = x2;
    }
    return int32_t(x);
}

// Returns a byte offset from base, not from the start of the range: that of the first character
// that no longer fits, or offset + length when all fit. With offset 3, one-byte characters 5 wide
// and a maximum of 12, the third character reaches 15, so the result is 5.
int32_t TFreetypeFont::FitLength(const char* base, int32_t offset, int32_t length, int32_t maximum) {
    if (base == nullptr || length <= 0) return offset;
    if (maximum < 1) return offset;
    const char* begin = base + offset;
    const char* end = begin + length;
    if (!HasArabic(begin, end)) {
        int32_t sum = 0;
        for (const char* p = begin; p < end;) {
            const char* at = p;
            const uint32_t c = NextUtf8Char(&p, end);
            sum += GetGlyph(c).advance + letterSpacing;
            // A width equal to the maximum still fits. A line feed that ends the range is left out
            // even when there is room for it.
            if (sum > maximum || (c == kLineFeed && p == end)) return int32_t(at - base);
        }
        return offset + length;
    }
    const std::u32string codes = CodePointsOfUtf8(begin, end);
    int32_t x = 0;
    // Follows the code points of the runs through the UTF-8 bytes, one character read for each, so
    // that a position in a run can be returned as a byte offset.
    const char* read = begin;
    for (const DirectionRun& run : SplitDirectionRuns(codes.c_str())) {
        if (run.state != 1) {
            for (char32_t c : run.text) {
                const char* at = read;
                NextUtf8Char(&read, end);
                x += letterSpacing + GetGlyph(uint32_t(c)).advance;
                if (x > maximum || (c == U'\n' && read == end)) return int32_t(at - base);
            }
            continue;
        }
        // With no room left, the whole Arabic run is dropped without shaping it.
        if (x >= maximum) return int32_t(read - base);
        std::vector<ShapedGlyph>& glyphs = ShapeBuffer();
        ShapeArabicRun(GetShapingFont(), run.text.data(), run.text.size(), glyphs);
        int32_t overflowAt = -1;
        for (size_t g = 0; g < glyphs.size(); ++g) {
            x += glyphs[g].xAdvance / 64 + glyphs[g].xOffset / 64;
            if (x > maximum && overflowAt == -1) overflowAt = int32_t(g);
        }
        int32_t counter = int32_t(glyphs.size()) - 1;
        for (char32_t c : run.text) {
            const char* at = read;
            NextUtf8Char(&read, end);
            if (counter == overflowAt || (c == U'\n' && read == end)) return int32_t(at - base);
            --counter;
        }
    }
    return offset + length;
}

// Treats the text as one line, so there is exactly one inner list. Arabic runs add no entries, and
// an index matches its character only up to the first such run.
std::vector<std::vector<int32_t>> TFreetypeFont::CharAdvances(const wxString& text) {
    std::vector<std::vector<int32_t>> result(1);
    const std::u32string codes = CodePointsOf(text);
    for (const DirectionRun& run : SplitDirectionRuns(codes.c_str())) {
        if (run.state == 1) continue;
        for (char32_t c : run.text)
            result[0].push_back(letterSpacing + GetGlyph(uint32_t(c)).advance);
    }
    return result;
}

std::vector<std::vector<int32_t>> TFreetypeFont::LineCharAdvances(const std::vector<wxString>& lines,
                                                                  const std::vector<region>* regions,
                                                                  const std::vector<int32_t>* lineStarts) {
    std::vector<std::vector<int32_t>> result;
    result.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Regions count characters over the whole text, so d converts a position in this line to
        // theirs. A line without a recorded start counts from 0.
        const int32_t d = lineStarts != nullptr && i < lineStarts->size() ? (*lineStarts)[i] : 0;
        std::vector<const region*> active;
        size_t next = 0;
        if (regions != nullptr) {
            // Relies on the regions being sorted by start: the scan stops at the first one that
            // begins later, and the character loop goes on from there.
            while (next < regions->size() && (*regions)[next].start <= d)
                active.push_back(&(*regions)[next++]);
        }
        std::erase_if(active, [d](const region* r) { return r->end <= d; });
        std::vector<int32_t>& advances = result.emplace_back();
        const std::u32string codes = CodePointsOf(lines[i]);
        int32_t c = 0;
        for (const DirectionRun& run : SplitDirectionRuns(codes.c_str())) {
            if (run.state == 1) continue;
            for (char32_t ch : run.text) {
                while (regions != nullptr && next < regions->size() && (*regions)[next].start <= d + c)
                    active.push_back(&(*regions)[next++]);
                int32_t subfont = -1;
                for (const region* r : active)
                    if (r->subfont != -1) subfont = r->subfont;
                // Spaces and tabs are measured with the main font even inside a sub-font region.
                const bool plain = subfont == -1 || ch == U' ' || ch == U'\t';
                const GlyphRecord& record =
                    plain ? GetGlyph(uint32_t(ch)) : GetSubfontGlyph(uint32_t(ch), subfont);
                // The end is exclusive, so a region is dropped once its last character has been
                // measured: with d = 10 and c = 2 the limit is 13, and a region from 11 to 13 does
                // not reach character 13.
                const int32_t limit = d + c + 1;
                std::erase_if(active, [limit](const region* r) { return r->end <= limit; });
                advances.push_back(record.advance + letterSpacing);
                ++c;
            }
        }
    }
    return result;
}
