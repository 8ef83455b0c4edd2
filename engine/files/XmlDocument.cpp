#include "files/XmlDocument.h"

#include "platform/TFileStream.h"

#include <cstdio>
#include <cstring>

char* SkipByteOrderMark(char* text) {
    if (static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        return text + 3;
    return text;
}

namespace {

// Plain loops rather than the C library's searches: under the sanitizer (with
// strict string checks) each of those measures the whole rest of the text on
// every call, which would make this pass quadratic in the document's length.
const char* FindChar(const char* p, char c) {
    for (; *p; ++p)
        if (*p == c) return p;
    return nullptr;
}

// Skips to just after the terminator; null when the text ends first.
const char* SkipPast(const char* p, const char* terminator) {
    size_t length = std::strlen(terminator);
    for (p = FindChar(p, terminator[0]); p; p = FindChar(p + 1, terminator[0]))
        if (std::strncmp(p, terminator, length) == 0) return p + length;
    return nullptr;
}

// The end of a start tag: the '>' outside quoted attribute values.
const char* TagEnd(const char* p, bool& selfClosing) {
    for (; *p; ++p) {
        if (*p == '>') {
            selfClosing = p[-1] == '/';
            return p + 1;
        }
        if (*p == '"' || *p == '\'') {
            p = FindChar(p + 1, *p);
            if (!p) return nullptr;
        }
    }
    return nullptr;
}

// Where element nesting exceeds the bound, or null. A cheap pass over the
// markup only; malformed text is left for the parser to report.
const char* FindTooDeepNesting(const char* p) {
    int depth = 0;
    while ((p = FindChar(p, '<')) != nullptr) {
        const char* start = p;
        if (std::strncmp(p, "<!--", 4) == 0) {
            p = SkipPast(p + 4, "-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p = SkipPast(p + 9, "]]>");
        } else if (p[1] == '?' || p[1] == '!') {
            p = SkipPast(p + 2, ">");
        } else if (p[1] == '/') {
            --depth;
            p = SkipPast(p + 2, ">");
        } else {
            bool selfClosing = false;
            p = TagEnd(p + 1, selfClosing);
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
    if (const char* deep = FindTooDeepNesting(start)) {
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
