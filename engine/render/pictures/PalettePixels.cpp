/*
 * Converts palette entries once, in the constructor, into ready pixels in slots of four bytes;
 * WriteRow then copies three or four bytes of a slot for each index.
 */
#include "render/pictures/PalettePixels.h"

#include "render/pictures/TPictureMEM.h"

#include <cstring>

TPalettePixels::TPalettePixels(const TPictureMEM& picture, const uint32_t* palette)
    : m_bytesPerPixel(picture.GetBytesPerPixel()) {
    // The low byte is red: entry 0x00332211 becomes red 0x11, green 0x22, blue 0x33.
    for (int32_t i = 0; i < 256; ++i)
        picture.WritePixel(m_pixels + 4 * i, uint8_t(palette[i]), uint8_t(palette[i] >> 8),
                           uint8_t(palette[i] >> 16), 255);
}

void TPalettePixels::WriteRow(uint8_t* row, const uint8_t* indices, int32_t count) const {
    // Fixed sizes let each copy become one move.
    if (m_bytesPerPixel == 4) {
        for (int32_t x = 0; x < count; ++x)
            std::memcpy(row + 4 * int64_t(x), m_pixels + 4 * indices[x], 4);
        return;
    }
    for (int32_t x = 0; x < count; ++x)
        std::memcpy(row + 3 * int64_t(x), m_pixels + 4 * indices[x], 3);
}
