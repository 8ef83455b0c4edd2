#pragma once

// Finds the letters of a sprite font's picture. Each letter row is led by
// a marker in the picture's leftmost used column; the rows are cut to one
// band height (the most any row reaches above and below its marker), and
// every run of used columns in a band but the marker's is a letter. A pixel
// is background when its alpha is 0 (four bytes a pixel with an alpha
// channel) or when it equals the top-left pixel (a picture without alpha,
// or an opaque one: decoders give those four bytes a pixel as well).

#include "data/store/FieldValue.h"

#include <cstdint>

class TPictureMEM;
class wxString;

// Only so many marker starts take part; rows after them get no letters.
constexpr int32_t kMaxFontLetterRows = 40;

// `rowBytes` apart, `bytesPerPixel` each, the fourth byte alpha when `alpha`
// holds; no rectangles for an empty picture.
TRectList DetectFontLetters(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                            int32_t rowBytes, bool alpha);
TRectList DetectFontLetters(const TPictureMEM& picture);
// Backslashes as "/", "//" folded; a file that does not load gives none.
TRectList DetectFontLettersInFile(const wxString& path);
