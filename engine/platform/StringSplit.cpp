// Splitting texts into pieces, and the tokenizer built on it.

#include "platform/wxString.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

// The character splitter's rules, shared by wide and byte texts: pieces end at
// a separator or at the first 0; a separator followed by the end adds no empty
// last piece; the empty text gives nothing.
template <typename Char, typename AddPiece>
void SplitAtChar(const Char* text, Char separator, AddPiece addPiece) {
    if (text == nullptr || *text == 0) return;
    const Char* start = text;
    for (const Char* p = text;; ++p) {
        if (*p == 0) {
            addPiece(start, static_cast<size_t>(p - start));
            return;
        }
        if (*p != separator) continue;
        addPiece(start, static_cast<size_t>(p - start));
        if (p[1] == 0) return;
        start = p + 1;
    }
}

} // namespace

wxArrayString SplitString(const wxString& text, wchar_t separator) {
    wxArrayString pieces;
    SplitAtChar(text.wc_str(), separator,
                [&](const wchar_t* start, size_t count) { pieces.PushBack(wxString(start, count)); });
    return pieces;
}

wxArrayString SplitStringByString(const wxString& text, const wxString& separator) {
    wxArrayString pieces;
    const wchar_t* chars = text.wc_str();
    size_t length = text.Len();
    size_t sepLength = separator.Len();
    size_t offset = 0;
    for (size_t pos = offset; sepLength != 0 && pos + sepLength <= length;) {
        if (std::wmemcmp(chars + pos, separator.wc_str(), sepLength) != 0) {
            ++pos;
            continue;
        }
        pieces.PushBack(wxString(chars + offset, pos - offset));
        offset = pos + sepLength;
        pos = offset;
    }
    pieces.PushBack(wxString(chars + offset, length - offset));
    return pieces;
}

void SplitNarrowString(std::vector<std::string>& pieces, const char* text, char separator) {
    pieces.clear();
    SplitAtChar(text, separator, [&](const char* start, size_t count) { pieces.emplace_back(start, count); });
}

TStringTokenizer::TStringTokenizer(const wxString& text, wchar_t delimiter)
    : m_tokens(SplitString(text, delimiter)) {}

const wxString& TStringTokenizer::GetNextToken() {
    // Built on first use (thread-safe) and never destroyed, so references
    // handed out stay valid through the end of the process.
    static const wxString* const s_pastEnd = new wxString();
    if (m_index < INT32_MAX) ++m_index; // keeps growing past the end, but never wraps
    if (m_index < 0 || m_index >= CountTokens()) return *s_pastEnd;
    return m_tokens[static_cast<size_t>(m_index)];
}
