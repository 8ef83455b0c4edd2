#pragma once

// Number and text forms of the project XML: decimal integers, "%f" floats and
// the four escaped characters. Number text never depends on the process's
// locale, and nothing here changes it.

#include <cstddef>
#include <cstdint>

class TMemoryBuffer;

// Room for any "%f" form of a float (39 integral digits at most) or an int32.
constexpr size_t kXmlNumberBuffer = 64;

// Decimal digits with a leading '-' for negative values; returns the length.
size_t FormatXmlInt(char* out, int64_t value);
// The "%f" form: the whole integral part and six digits after a '.'.
size_t FormatXmlFloat(char* out, double value);

// Appends text with '&', '<', '>' and '"' replaced by their entities, and
// line feed, carriage return and tab by character references ("&#10;",
// "&#13;", "&#9;"), which survive an attribute; the reader takes both forms.
void AppendXmlEscaped(TMemoryBuffer& buffer, const char* text, size_t length);

// Reading: a C-locale decimal (leading text that is no number gives 0).
float ParseXmlFloat(const char* begin, const char* end);
// An optional '-', then decimal digits; other bytes end the number.
int32_t ParseXmlInt(const char* begin, const char* end);
