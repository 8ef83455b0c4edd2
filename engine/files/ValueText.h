#pragma once

// Small readers of numbers from memory and from texts of configuration and
// game data.

#include <cstdint>

class TColor;
class wxString;

// Four bytes, most significant first, as a signed 32-bit value.
int64_t ReadBigEndian32(const uint8_t* bytes);
// Exactly "<digits>x<digits>"; the outputs change only on success.
bool ParseWidthHeight(const wxString& text, int32_t& width, int32_t& height);
// Exactly six hexadecimal digits RRGGBB; alpha becomes 0.
bool ParseHexColor(const wxString& text, TColor& color);
// strtol/strtod rules: leading blanks and a sign, up to the first character
// that does not fit; 0 when the text does not start with a number.
int64_t ToLongValue(const wxString& text);
int32_t ToIntValue(const wxString& text);
float ToFloatValue(const wxString& text);
