/*
 * Turns raw bytes and short texts into numbers, sizes and colours. The size and colour parsers are
 * strict: they test the whole text and return false without touching the outputs when it does not
 * fit. The number readers have no failure result: they go through UTF-8 to the C library and yield
 * 0 for a text without a number.
 */
#include "files/ValueText.h"

#include "platform/TColor.h"
#include "platform/wxString.h"

#include <cstdlib>
#include <string>

int64_t ReadBigEndian32(const uint8_t* bytes) {
    const uint32_t value =
        uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
    // Narrowing to signed 32 bits before the widening return keeps the sign: FF FF FF FE gives -2,
    // not 4294967294.
    return static_cast<int32_t>(value);
}

namespace {

bool IsDecimalDigitChar(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

int HexDigitValue(wchar_t c) {
    if (IsDecimalDigitChar(c)) return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Digits from begin to end as a number; the value saturates instead of wrapping.
int32_t DigitRunValue(const wchar_t* begin, const wchar_t* end) {
    int64_t value = 0;
    for (const wchar_t* p = begin; p != end; ++p) {
        value = value * 10 + (*p - L'0');
        // Testing after every digit keeps value at or below INT32_MAX before the next
        // multiplication, so the 64-bit sum cannot overflow however long the run is.
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

} // namespace

bool ParseWidthHeight(const wxString& text, int32_t& width, int32_t& height) {
    const wchar_t* chars = text.wc_str();
    const size_t length = text.Len();
    size_t x = 0;
    while (x < length && IsDecimalDigitChar(chars[x]))
        ++x;
    // For "800x600" x stops at 3 and end at 7. "x600", "800x", "800X600" and "800x600 " are all
    // refused.
    if (x == 0 || x >= length || chars[x] != L'x') return false;
    size_t end = x + 1;
    while (end < length && IsDecimalDigitChar(chars[end]))
        ++end;
    if (end == x + 1 || end != length) return false;
    width = DigitRunValue(chars, chars + x);
    height = DigitRunValue(chars + x + 1, chars + end);
    return true;
}

bool ParseHexColor(const wxString& text, TColor& color) {
    if (text.Len() != 6) return false;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = HexDigitValue(text.GetChar(i));
        if (digits[i] < 0) return false;
    }
    // Two digits make one channel: "FF8000" gives 255, 128, 0.
    color.Set(static_cast<uint8_t>(digits[0] * 16 + digits[1]),
              static_cast<uint8_t>(digits[2] * 16 + digits[3]),
              static_cast<uint8_t>(digits[4] * 16 + digits[5]), 0);
    return true;
}

// Base 10 is fixed, so "010" is 10 and "0x10" is 0.
int64_t ToLongValue(const wxString& text) {
    const std::string utf8 = text.ToUtf8();
    return std::strtoll(utf8.c_str(), nullptr, 10);
}

int32_t ToIntValue(const wxString& text) {
    return static_cast<int32_t>(ToLongValue(text));
}

float ToFloatValue(const wxString& text) {
    const std::string utf8 = text.ToUtf8();
    return static_cast<float>(std::strtod(utf8.c_str(), nullptr));
}
