#pragma once

// The pre-pass of measuring and drawing: a text cut into left-to-right runs
// and Arabic runs, right-to-left sequences put into visual order.

#include <cstdint>
#include <string>
#include <vector>

struct DirectionRun {
    std::u32string text;
    // -1 undetermined (no letter or digit decided it yet), 0 left-to-right,
    // 1 Arabic.
    int32_t state = -1;
};

bool IsArabicCodePoint(char32_t c);
// A zero-terminated text of code points.
std::vector<DirectionRun> SplitDirectionRuns(const char32_t* text);
// Decodes UTF-8 (malformed sequences become U+FFFD).
std::u32string CodePointsOfUtf8(const char* begin, const char* end);
bool HasArabic(const char* begin, const char* end);
