/*
 * Turns the spelling of an escape into bytes, and a character literal into a code point.
 * DecodeEscape chooses by the character after the backslash and appends to the caller's string
 * without clearing it. OneCharValue sends an escaped literal through it first, then reads the
 * bytes as UTF-8, so plain and escaped literals end in the same decoding loop.
 */
#include "orlin/frontend/DecodeEscape.h"

#include "platform/Utf8.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint32_t HexValue(std::string_view digits) {
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

void AppendCodePoint(uint32_t codePoint, std::string& out) {
    const wchar_t unit = static_cast<wchar_t>(codePoint);
    char bytes[8];
    const int count = EncodeUtf8(&unit, 1, bytes, sizeof bytes);
    if (count > 0) out.append(bytes, static_cast<size_t>(count));
}

} // namespace

void DecodeEscape(std::string_view escape, std::string& out) {
    if (escape.size() < 2) return;
    const char selector = escape[1];
    switch (selector) {
    case 'n':
    // A backslash before a real line break gives a newline, whichever of the two characters begins
    // the break.
    case '\n':
    case '\r': out += '\n'; return;
    case '"': out += '"'; return;
    case '\'': out += '\''; return;
    case '\\': out += '\\'; return;
    case 'a': out += '\a'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'r': out += '\r'; return;
    case 't': out += '\t'; return;
    case 'v': out += '\v'; return;
    case 'z': out += 'z'; return;
    case 'x': out += static_cast<char>(HexValue(escape.substr(2)) & 0xFF); return;
    case 'u': {
        const std::string_view digits = escape.substr(2);
        AppendCodePoint(HexValue(digits.substr(digits.empty() || digits[0] != '{' ? 0 : 1)), out);
        return;
    }
    default: break;
    }
    // An unknown selector appends nothing.
    if (selector < '0' || selector > '9') return;
    uint32_t value = 0;
    for (char c : escape.substr(1)) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    // Only the low byte is kept: '\300' gives 300 - 256 = 44.
    out += static_cast<char>(value & 0xFF);
}

int32_t OneCharValue(std::string_view literal) {
    // With fewer than two characters the size() - 2 below would wrap around.
    if (literal.size() < 2) return 0;
    const std::string_view inner = literal.substr(1, literal.size() - 2);
    std::string bytes;
    if (!inner.empty() && inner[0] == '\\') DecodeEscape(inner, bytes);
    else bytes.assign(inner);
    // The first code point that decodes; bytes of a broken sequence are skipped.
    const char* pos = bytes.data();
    const char* end = pos + bytes.size();
    while (pos < end) {
        const int32_t codePoint = DecodeUtf8Char(static_cast<unsigned char>(*pos++), pos, end);
        if (codePoint >= 0) return codePoint;
    }
    return 0;
}
