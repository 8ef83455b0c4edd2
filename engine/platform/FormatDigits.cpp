// Directive parsing and digit production for both printf dialects; the two
// conversion engines stay apart because their output rules differ.

#include "platform/FormatDigits.h"

#include "platform/Utf8.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool IsDecimalDigit(wchar_t c) noexcept {
    return c >= L'0' && c <= L'9';
}

// Widths and precisions beyond 32 bits are taken as the largest one.
int32_t SaturateTo32(int64_t value) noexcept {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < 0) return 0;
    return static_cast<int32_t>(value);
}

} // namespace

// Width and precision are read as plain decimal numbers: with radix 0 the
// scanner would take "%.0x" as a hexadecimal "0x" prefix, swallow the
// conversion and leave every later directive reading the wrong argument.
int ParseFormatDirective(const wchar_t*& p, TFormatSpec& spec) {
    // Flags may come in any order and repeat. A leading zero is taken here as a flag, so "%08d"
    // gives zeroPad and width 8.
    for (;; ++p) {
        if (*p == L'+')
            spec.plus = true;
        else if (*p == L'#')
            spec.alternate = true;
        else if (*p == L'-')
            spec.leftAlign = true;
        else if (*p == L'0')
            spec.zeroPad = true;
        else
            break;
    }
    if (IsDecimalDigit(*p)) spec.width = SaturateTo32(ScanLong(p, &p, 10));
    if (*p == L'.') {
        ++p;
        // A point without digits means precision 0, which differs from the default -1 for no
        // precision at all.
        spec.precision = IsDecimalDigit(*p) ? SaturateTo32(ScanLong(p, &p, 10)) : 0;
    }
    int size = 0;
    for (;;) {
        if (*p == L'l') {
            if (size < 2) ++size;
            ++p;
        } else if (*p == L'h') {
            ++p;
        } else if (*p == L'I' && p[1] == L'6' && p[2] == L'4') {
            size = 2;
            p += 3;
        } else if (*p == L'I') {
            ++p;
        } else {
            return size;
        }
    }
}

size_t UnsignedDigits(uint64_t value, int radix, wchar_t* digits) {
    // An unusable radix falls back to 10. Radix 2 is the longest case: its 64 digits just fill
    // reversed.
    if (radix < 2 || radix > 36) radix = 10;
    wchar_t reversed[64];
    size_t count = 0;
    do {
        reversed[count++] = kDigitAlphabet[value % static_cast<uint64_t>(radix)];
        value /= static_cast<uint64_t>(radix);
    } while (value != 0);
    for (size_t i = 0; i < count; ++i)
        digits[i] = reversed[count - 1 - i];
    return count;
}

void SignedText(int64_t value, int radix, wchar_t* text) {
    size_t count = 0;
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        text[count++] = L'-';
        magnitude = 0 - magnitude;
    }
    count += UnsignedDigits(magnitude, radix, text + count);
    text[count] = 0;
}

size_t IntegerPartDigits(double x, wchar_t* digits) {
    x = std::trunc(x);
    // Below 2^64 the cast is exact; from there on the conversion would be undefined.
    if (x < 18446744073709551616.0) return UnsignedDigits(static_cast<uint64_t>(x), 10, digits);
    // Beyond 64 bits: the exact value mantissa * 2^exponent, doubled in base 1e9 limbs.
    int exponent = 0;
    // frexp gives a mantissa from 0.5 up to 1, and 53 binary places more make it a whole number
    // without loss. For 2^64 that is 2^52 with 12 doublings left.
    double mantissa = std::frexp(x, &exponent);
    uint64_t integer = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    constexpr uint32_t kBase = 1000000000;
    // Least significant limb first. The 40 limbs hold 360 digits, and the largest finite double
    // needs 309.
    uint32_t limbs[40] = {static_cast<uint32_t>(integer % kBase),
                          static_cast<uint32_t>(integer / kBase % kBase),
                          static_cast<uint32_t>(integer / kBase / kBase)};
    size_t used = 3;
    for (int e = 0; e < exponent; ++e) {
        uint32_t carry = 0;
        for (size_t i = 0; i < used; ++i) {
            // At most 1999999999, so it fits 32 bits and the carry is never more than 1.
            uint32_t doubled = limbs[i] * 2 + carry;
            carry = doubled >= kBase ? 1 : 0;
            limbs[i] = doubled - carry * kBase;
        }
        if (carry != 0) limbs[used++] = carry;
    }
    while (used > 1 && limbs[used - 1] == 0)
        --used;
    // The top limb goes without leading zeros; the lower ones give all nine digits, so limbs {5,
    // 12} print as 12000000005.
    size_t count = UnsignedDigits(limbs[used - 1], 10, digits);
    for (size_t i = used - 1; i-- > 0;) {
        for (uint32_t div = kBase / 10; div != 0; div /= 10)
            digits[count++] = kDigitAlphabet[limbs[i] / div % 10];
    }
    return count;
}

// The result is the place of the last nonzero digit among the first six, at least 1: 0.5 gives 1
// and 0.0625 gives 4.
int DefaultFractionPlaces(double fraction) {
    float g = static_cast<float>(fraction);
    g = g * 10.0f;
    g = g - std::trunc(g);
    int places = 1;
    for (int k = 2; k <= 6; ++k) {
        g = g * 10.0f;
        float digit = std::trunc(g);
        g = g - digit;
        if (digit > 0.0f) places = k;
    }
    return places;
}

int NextFractionDigit(double& fraction) {
    double scaled = fraction * 10.0;
    double digit = std::trunc(scaled);
    // Keeps the digit within 0 to 9, since PrintFloat adds it to L'0'. 0.75 gives 7 and leaves 0.5
    // for the next call.
    if (digit < 0.0) digit = 0.0;
    if (digit > 9.0) digit = 9.0;
    fraction = scaled - digit;
    return static_cast<int>(digit);
}
