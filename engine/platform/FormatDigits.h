#pragma once

// Directive parsing and digit helpers shared by the two formatters (not for
// other callers). The formatters themselves stay apart: their rules differ.

#include "platform/FormatSpec.h"

#include <cstddef>
#include <cstdint>

// Flags, width, precision and length modifiers of one directive, the same in
// both dialects; p moves past them to the conversion character. Returns the
// size: 0 plain, 1 or 2 for 64-bit ("l", "ll", "I64"). "h" and an "I" without
// "64" mean nothing.
int ParseFormatDirective(const wchar_t*& p, TFormatSpec& spec);

// Room for the integer part of the largest finite double.
constexpr size_t kMaxIntegerDigits = 320;

// The decimal digits of x truncated toward zero, for any finite x >= 0, most
// significant first, into digits (kMaxIntegerDigits units); returns the count.
size_t IntegerPartDigits(double x, wchar_t* digits);

// The digits of value in radix 2 to 36, most significant first, into digits
// (64 units); returns the count. 0 gives "0".
size_t UnsignedDigits(uint64_t value, int radix, wchar_t* digits);

// Room for a signed number's text: a sign, 64 digits and a terminator.
constexpr size_t kMaxSignedText = 66;

// The zero-terminated text of value in radix 2 to 36, with a leading '-' when
// negative, into text (kMaxSignedText units). The magnitude is taken unsigned,
// so the most negative value keeps all its digits.
void SignedText(int64_t value, int radix, wchar_t* text);

// The number of fraction places "%f" prints without a precision: a scan of the
// fraction in single precision, between 1 and 6.
int DefaultFractionPlaces(double fraction);

// The next fraction digit, cut not rounded; fraction moves on. Digit by digit
// in double precision, so any number of places stays in range.
int NextFractionDigit(double& fraction);
