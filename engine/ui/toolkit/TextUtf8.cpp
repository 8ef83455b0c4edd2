/*
 * Classifies single bytes and scans outwards from an offset, keeping no state. Offsets past the
 * end are brought back to the text size, and both word scans share one delimiter set.
 */
#include "ui/toolkit/TextUtf8.h"

#include <cstring>

namespace {

bool IsWordDelimiter(char c) {
    // strchr also finds the terminating zero, so a zero byte is ruled out first or it would count
    // as a delimiter.
    return c != 0 && std::strchr("\t\n \"(),.[]{}", c) != nullptr;
}

char ByteAt(const std::string& text, size_t offset) {
    return offset < text.size() ? text[offset] : '\0';
}

size_t PastSpaces(const std::string& text, size_t offset) {
    while (ByteAt(text, offset) == ' ')
        ++offset;
    return offset;
}

} // namespace

size_t Utf8SequenceLength(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 1;
}

size_t Utf8PreviousLength(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    // Longest first, and only the lead byte is compared: the bytes after it are not checked.
    for (size_t n = 4; n >= 2; --n) {
        if (offset >= n && Utf8SequenceLength(static_cast<unsigned char>(text[offset - n])) == n) return n;
    }
    return 1;
}

size_t WordEnd(const std::string& text, size_t offset, bool skipSpaces) {
    if (ByteAt(text, offset) == '\0') return std::min(offset, text.size());
    if (skipSpaces) {
        offset = PastSpaces(text, offset);
        if (ByteAt(text, offset) == '\0') return offset;
    }
    if (IsWordDelimiter(text[offset])) return PastSpaces(text, offset + 1);
    size_t p = offset;
    while (p < text.size() && !IsWordDelimiter(text[p]))
        ++p;
    if (p >= text.size()) return text.size();
    return text[p] == ' ' ? PastSpaces(text, p) : p;
}

size_t WordStart(const std::string& text, size_t offset, bool skipSpaces) {
    offset = std::min(offset, text.size());
    if (offset == 0) return 0;
    size_t p = offset - 1;
    // Tells a delimiter directly before offset, which is returned itself, from one met later,
    // which ends the scan one byte after it: "foo bar" from 7 gives 4.
    const size_t begin = p;
    if (skipSpaces) {
        while (p > 0 && text[p] == ' ')
            --p;
    }
    while (p > 0) {
        if (IsWordDelimiter(text[p])) return p == begin ? p : p + 1;
        --p;
    }
    return 0;
}
