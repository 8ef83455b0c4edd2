#pragma once

// The options of one printf directive, shared by the two formatters
// (wxString::Format and FormatToBuffer), and the number scanner both use.

#include <cstdint>

struct TFormatSpec {
    bool leftAlign = false; // parsed, but padding always goes in front
    bool plus = false;      // floating point only
    bool alternate = false; // floating point only
    bool zeroPad = false;   // forced on by the unsigned conversions
    bool lowerCase = false; // set by "x" and "p"
    int32_t width = 0;
    int32_t base = 10;
    int32_t precision = -1;
};

// Reads a number at the start of text. Radix 0: "0x" and hexadecimal digits
// when more than two characters follow, else an optional "-" and decimal
// digits. end (when given) is set after the last digit. No digits give 0.
int64_t ScanLong(const wchar_t* text, const wchar_t** end, int radix);
