/*
 * Scans zero-terminated text one character at a time, without the library's own parsing.
 */
#include "platform/CStringUtil.h"

#include <cmath>

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

} // namespace

float ParseFloatWide(const wchar_t* text) {
    bool negative = false;
    if (*text == L'-') {
        negative = true;
        ++text;
    }
    double value = 0.0;
    for (; IsDigit(*text); ++text)
        value = value * 10.0 + (*text - L'0');
    if (*text == L'.') {
        ++text;
        double fraction = 0.0;
        int count = 0;
        for (; IsDigit(*text); ++text, ++count)
            fraction = fraction * 10.0 + (*text - L'0');
        // "-1.25" collects 25 with a count of 2, giving 1 + 25 / 100 before the sign; "1." adds 0
        // / 1.
        value += fraction / std::pow(10.0, count);
    }
    return static_cast<float>(negative ? -value : value);
}

size_t CStrLen(const char* text) {
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}
