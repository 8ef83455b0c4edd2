#include "files/XmlDocument.h"

#include "platform/TFileStream.h"

#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

char* SkipByteOrderMark(char* text) {
    if (static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        return text + 3;
    return text;
}

namespace {

// The first byte in [p, end) that is one of the characters C, or end. The
// depth pass below reads every byte of the text, so it looks at sixteen at a
// time where SSE2 is there. Reads stay within [p, end): no search of the C
// library is needed, whose sanitizer checks may measure the rest of the text
// on every call and so make the pass quadratic in the document's length.
template <char... C> const char* FindAny(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(block, _mm_set1_epi8(C)))), ...);
        if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p)
        if (((*p == C) || ...)) return p;
    return end;
}

// Just after the closing quote q of a value that starts at p; null when the
// text ends first.
const char* SkipQuoted(const char* p, const char* end, char q) {
    p = q == '"' ? FindAny<'"'>(p, end) : FindAny<'\''>(p, end);
    return p == end ? nullptr : p + 1;
}

// Skips to just after the terminator; null when the text ends first.
const char* SkipPast(const char* p, const char* end, const char* terminator) {
    size_t length = std::strlen(terminator);
    for (; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, terminator[0], static_cast<size_t>(end - p)));
        if (!p) return nullptr;
        if (length == 1 || std::strncmp(p, terminator, length) == 0) return p + length;
    }
    return nullptr;
}

// The end of a start tag: the '>' outside quoted attribute values, found
// by stopping at every quote.
const char* TagEndQuoteByQuote(const char* p, const char* end, bool& selfClosing) {
    for (;;) {
        p = FindAny<'>', '"', '\''>(p, end);
        if (p == end) return nullptr;
        if (*p == '>') {
            selfClosing = p[-1] == '/';
            return p + 1;
        }
        p = SkipQuoted(p + 1, end, *p);
        if (!p) return nullptr;
    }
}

// Bit i set where byte i of the (at most sixteen) bytes at p is a '>', a
// double quote or an apostrophe.
struct TTagMasks {
    unsigned closes = 0, doubles = 0, singles = 0;
};

TTagMasks TagMasks(const char* p, size_t n) {
    TTagMasks m;
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        m.closes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('>'))));
        m.doubles = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('"'))));
        m.singles = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\''))));
        return m;
    }
#endif
    for (size_t i = 0; i < n && i < 16; ++i) {
        m.closes |= unsigned(p[i] == '>') << i;
        m.doubles |= unsigned(p[i] == '"') << i;
        m.singles |= unsigned(p[i] == '\'') << i;
    }
    return m;
}

// The same end. Where a tag holds no apostrophe its quotes are all double
// ones that pair up around values, so a '>' ends the tag when an even number
// of them lies before it: sixteen bytes are looked at in one step instead of
// stopping at every quote, which in attribute-rich text is most of the pass.
const char* TagEnd(const char* tag, const char* end, bool& selfClosing) {
    const size_t size = static_cast<size_t>(end - tag);
    // Only whether the count is odd matters: a parity is a few instructions
    // on every x86-64, a count is not without the POPCNT extension.
    unsigned inValue = 0; // at the block's start
    for (size_t i = 0; i < size; i += 16) {
        const TTagMasks m = TagMasks(tag + i, size - i);
        for (unsigned closes = m.closes; closes != 0; closes &= closes - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctz(closes));
            const unsigned before = (1u << at) - 1;
            if (m.singles & before) return TagEndQuoteByQuote(tag, end, selfClosing);
            if ((inValue ^ static_cast<unsigned>(__builtin_parity(m.doubles & before))) == 0) {
                const char* close = tag + i + at;
                selfClosing = close[-1] == '/';
                return close + 1;
            }
        }
        if (m.singles) return TagEndQuoteByQuote(tag, end, selfClosing);
        inValue ^= static_cast<unsigned>(__builtin_parity(m.doubles));
    }
    return nullptr;
}

// Where element nesting exceeds the bound, or null. A cheap pass over the
// markup of the text [p, end), which ends with a zero; malformed text is left
// for the parser to report.
const char* FindTooDeepNesting(const char* p, const char* end) {
    int depth = 0;
    while ((p = FindAny<'<'>(p, end)) != end) {
        const char* start = p;
        if (p[1] == '!' && std::strncmp(p, "<!--", 4) == 0) {
            p = SkipPast(p + 4, end, "-->");
        } else if (p[1] == '!' && std::strncmp(p, "<![CDATA[", 9) == 0) {
            p = SkipPast(p + 9, end, "]]>");
        } else if (p[1] == '?' || p[1] == '!') {
            p = SkipPast(p + 2, end, ">");
        } else if (p[1] == '/') {
            --depth;
            p = SkipPast(p + 2, end, ">");
        } else {
            bool selfClosing = false;
            p = TagEnd(p + 1, end, selfClosing);
            if (!selfClosing && ++depth > kXmlMaxDepth) return start;
        }
        if (!p) return nullptr;
    }
    return nullptr;
}

} // namespace

bool ParseXmlText(TXmlDocument& doc, char* text, TXmlParseError& error) {
    doc.clear();
    char* start = SkipByteOrderMark(text);
    if (const char* deep = FindTooDeepNesting(start, start + std::strlen(start))) {
        error.description = "elements nested too deeply";
        error.position = deep - text;
        return false;
    }
    try {
        doc.parse<0>(start);
    } catch (const rapidxml::parse_error& e) {
        doc.clear();
        error.description = e.what();
        error.position = e.where<char>() - text;
        return false;
    }
    return true;
}

TXmlFileDocument* LoadXmlDocument(const char* path) {
    TFileStream file;
    if (!file.Open(wxString::FromCStr(path), wxString(L"rb"))) return nullptr;
    auto* doc = new TXmlFileDocument;
    int64_t length = file.Length();
    doc->text.resize(length > 0 ? size_t(length) : 0);
    size_t got = doc->text.empty() ? 0 : file.Read(doc->text.data(), doc->text.size());
    doc->text.resize(got);
    file.Close();
    TXmlParseError error;
    if (!ParseXmlText(*doc, doc->text.data(), error)) {
        delete doc;
        throw error;
    }
    return doc;
}
