#pragma once

// The colours of a 256-entry palette (0x00BBGGRR) made once into pixels of a
// picture's layout, opaque, so that a row of palette indices becomes pixels
// by copying instead of a channel decision per pixel.

#include <cstdint>

class TPictureMEM;

class TPalettePixels {
public:
    TPalettePixels(const TPictureMEM& picture, const uint32_t* palette);

    // Pixels 0 to count − 1 of the row, one for each index.
    void WriteRow(uint8_t* row, const uint8_t* indices, int32_t count) const;

private:
    uint8_t m_pixels[256 * 4] = {};
    int32_t m_bytesPerPixel;
};
