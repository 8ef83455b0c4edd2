/*
 * Turns marked-up text into plain text in two passes over the same string. The first strips the
 * tags and lets the font break the result into reference lines; the second, MarkupWalk, removes
 * the tags again while recording their ranges and noting where each reference line begins. Both
 * passes ask TagTextLength what counts as a tag, so they must keep agreeing on it or the line
 * starts drift from the drawn lines. The tags are parsed only after the walk, when their ranges
 * and covered text are complete.
 */
#include "text/TextMarkup.h"

#include "text/FXTag.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

wxString markupPrefix;

// A "<" followed by anything outside this set stays text, so "a < b" survives unchanged.
bool StartsTagName(wchar_t c) {
    return std::wstring_view(L"#/012345bfhitw").find(c) != std::wstring_view::npos;
}

// The length of the tag text of a recognised tag at pos (a "<"), or -1 when
// the "<" is an ordinary character.
int64_t TagTextLength(std::wstring_view text, size_t pos) {
    if (pos + 1 >= text.size() || !StartsTagName(text[pos + 1])) return -1;
    for (size_t i = pos + 1; i < text.size(); ++i) {
        // A second "<" before any ">" makes the first one ordinary: in "<b<i>" only "<i>" is a
        // tag.
        if (text[i] == L'<') return -1;
        if (text[i] == L'>') return int64_t(i - pos - 1);
    }
    return -1;
}

std::wstring WithoutTags(std::wstring_view text) {
    std::wstring plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t length = text[i] == L'<' ? TagTextLength(text, i) : -1;
        if (length < 0) {
            plain.push_back(text[i]);
            continue;
        }
        // For "<b>" the length is 1, so i moves from "<" to ">" and the loop's own step goes past
        // it.
        i += size_t(length) + 1;
    }
    return plain;
}

// Gives at least one line, and a trailing break adds an empty one: "a\r\nb\n" becomes "a", "b" and
// "". The pair \r\n counts as one break.
std::vector<wxString> SplitAtBreaks(const wxString& text) {
    std::vector<wxString> lines;
    const wchar_t* chars = text.wc_str();
    size_t start = 0;
    for (size_t i = 0; i < text.Len(); ++i) {
        if (chars[i] != L'\n' && chars[i] != L'\r') continue;
        lines.emplace_back(chars + start, i - start);
        if (chars[i] == L'\r' && i + 1 < text.Len() && chars[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(chars + start, text.Len() - start);
    return lines;
}

// The lines as the font breaks them; width -1: only where the font breaks
// lines by itself.
std::vector<wxString> FontLines(TCFont* font, const wxString& text, int32_t width, bool keepSpace) {
    if (font == nullptr) return SplitAtBreaks(text);
    std::vector<wxString> lines;
    if (width == -1)
        font->AutoWrap(text, lines, keepSpace);
    else
        font->WrapText(text, lines, width, keepSpace);
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// The second pass: tags out of the text, their ranges and the line starts.
class MarkupWalk {
public:
    MarkupWalk(TTextMarkup& markup, const std::vector<wxString>& reference)
        : m_markup(markup), m_reference(reference) {
        m_markup.lineStarts.assign(1, 0);
    }

    std::wstring Run(std::wstring_view text) {
        m_plain.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const int64_t length = text[i] == L'<' ? TagTextLength(text, i) : -1;
            if (length >= 0) {
                Tag(wxString(text.data() + i + 1, size_t(length)));
                i += size_t(length) + 1;
                continue;
            }
            Character(text[i], i + 1 < text.size() ? text[i + 1] : 0, i + 1 == text.size());
        }
        while (!m_open.empty()) Close(m_open.size() - 1);
        return std::move(m_plain);
    }

private:
    // A closing tag ends the innermost open tag of that name and leaves the others open, so ranges
    // may overlap: in "<b>x<i>y</b>z</i>" the first covers 0 to 2 and the second 1 to 3. Closing
    // tags without a partner and tags that cannot be created vanish from the text without a
    // record.
    void Tag(const wxString& tagText) {
        if (tagText.IsEmpty()) return;
        if (tagText.GetChar(0) == L'/') {
            const wxString name = GetTextTagName(tagText.Mid(1));
            for (size_t k = m_open.size(); k-- > 0;)
                if (m_open[k]->name == name) return Close(k);
            return;
        }
        std::unique_ptr<FXTag> tag = CreateTextTag(tagText);
        if (!tag) return;
        tag->startIndex = m_visible;
        tag->visibleStart = m_glyph;
        m_open.push_back(std::move(tag));
    }

    // Ends are exclusive. Around "a b" the character range is 0 to 3 and the glyph range 0 to 2,
    // since the space is no glyph. Tags land in the result in closing order, hence the later sort.
    void Close(size_t k) {
        std::unique_ptr<FXTag> tag = std::move(m_open[k]);
        m_open.erase(m_open.begin() + std::ptrdiff_t(k));
        tag->endIndex = m_visible;
        tag->visibleEnd = m_glyph;
        m_markup.tags.push_back(std::move(tag));
    }

    void Character(wchar_t ch, wchar_t next, bool last) {
        const bool lineBreak = ch == L'\n' || ch == L'\r';
        if (!lineBreak) m_softBreak = false;
        for (std::unique_ptr<FXTag>& tag : m_open)
            tag->coveredText += ch;
        m_plain.push_back(ch);
        // Line breaks are not part of the reference lines: counting them
        // would end the next line one character early.
        if (!lineBreak) ++m_count;
        // With reference lines "ab " and "cd", the third character brings the count to 3, the
        // length of the first line. The next line then starts at m_visible + 1 = 3, because
        // m_visible has not yet counted this character.
        if (!lineBreak && m_line < m_reference.size() && m_count == int64_t(m_reference[m_line].Len()) && !last) {
            ++m_line;
            if (next != L'\n' && next != L'\r') {
                m_markup.lineStarts.push_back(m_visible + 1);
                m_softBreak = true;
                m_count = 0;
            }
        }
        if (!lineBreak) {
            if (ch != L' ' && ch != L'\t') ++m_glyph;
            ++m_visible;
        }
        if (ch == L'\n') {
            // When a tag stands between a line's last character and its \n, as in "ab</b>\ncd",
            // the branch above saw "<" as the next character and already recorded the start. The
            // flag prevents a second entry for the same line.
            if (!m_softBreak) m_markup.lineStarts.push_back(m_visible);
            m_softBreak = false;
            m_count = 0;
        }
    }

    TTextMarkup& m_markup;
    const std::vector<wxString>& m_reference;
    std::vector<std::unique_ptr<FXTag>> m_open;
    std::wstring m_plain;
    // Counts characters without line breaks; tag ranges and line starts are both in this unit.
    // m_glyph also leaves out spaces and tabs.
    int32_t m_visible = 0;
    int32_t m_glyph = 0;
    size_t m_line = 0;
    int64_t m_count = 0;
    bool m_softBreak = false;
};

} // namespace

void SetTextMarkupPrefix(const wxString& prefix) {
    markupPrefix = prefix;
}

const wxString& GetTextMarkupPrefix() {
    return markupPrefix;
}

void ParseTextMarkup(TTextMarkup& markup, wxString& text, int32_t width, TFontManager* fonts) {
    markup.tags.clear();
    markup.lines.clear();
    wxString working = markupPrefix + text;
    // Must come before the tag scan, which would otherwise take "<br/>" for a tag, as "b" can
    // start a name.
    working.Replace(wxString(L"<br/>"), wxString(L"\n"));
    // The view points into working, which must stay unchanged until the walk is done.
    const std::wstring_view view(working.wc_str(), working.Len());
    const std::wstring plainFirst = WithoutTags(view);
    TCFont* font = fonts != nullptr ? fonts->GetCurrentFont() : nullptr;
    // Soft line starts are counted on the plain text, so that they fall where
    // the drawn lines break.
    const std::vector<wxString> reference =
        FontLines(font, wxString(plainFirst.data(), plainFirst.size()), width, true);
    MarkupWalk walk(markup, reference);
    const std::wstring plain = walk.Run(view);
    for (std::unique_ptr<FXTag>& tag : markup.tags)
        tag->Parse(SplitTagWords(tag->tagText));
    // Tags with the same start keep their closing order, so an inner tag comes before the outer
    // one that opened at the same character.
    std::stable_sort(markup.tags.begin(), markup.tags.end(),
                     [](const auto& a, const auto& b) { return a->startIndex < b->startIndex; });
    text = wxString(plain.data(), plain.size());
    // Wrapped again without keeping spaces, for drawing; the reference kept them so that its
    // lengths match the characters the walk counts.
    markup.lines = font != nullptr ? FontLines(font, text, width, false) : reference;
}

std::vector<FXTag*> TagPointers(const std::vector<std::unique_ptr<FXTag>>& tags) {
    std::vector<FXTag*> pointers;
    pointers.reserve(tags.size());
    for (const std::unique_ptr<FXTag>& tag : tags)
        pointers.push_back(tag.get());
    return pointers;
}
