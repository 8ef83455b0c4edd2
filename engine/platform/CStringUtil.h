#pragma once

#include <cstddef>

// Reads "[-]digits[.digits]" from the start of a wide text and stops at the
// first character that does not fit: no exponent, no '+', no blanks, no
// locale. Text layout reads numbers out of markup with it.
float ParseFloatWide(const wchar_t* text);

// Bytes before the first zero byte.
size_t CStrLen(const char* text);
