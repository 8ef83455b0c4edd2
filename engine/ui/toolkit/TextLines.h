#pragma once

// The line breaking that labels and tooltips share, and the cut of a line
// to a byte limit that keeps UTF-8 characters whole.

#include <cstdint>
#include <string>
#include <vector>

class TFreetypeFont;

struct LabelLine {
    int64_t offset = 0; // first byte in the text
    int64_t length = 0; // bytes, with the newline or blank that ended it
};

constexpr size_t kMaxTextLines = 101;

// Breaks text into lines: at newlines, and with wordWrap where the measured
// width exceeds available (at the last blank of the line, else after the
// overflowing character). At most 101 lines; a text ending in a newline
// gets an empty last line.
void WrapTextLines(const std::string& text, TFreetypeFont& font, bool wordWrap, int32_t available,
                   std::vector<LabelLine>& lines);

// The byte count of text[offset, offset + length) cut to at most maximum
// bytes without splitting a UTF-8 sequence.
int64_t CutToWholeCharacters(const std::string& text, int64_t offset, int64_t length, int64_t maximum);
