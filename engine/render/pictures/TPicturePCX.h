#pragma once

// ZSoft PCX pictures, run-length encoded: 8-bit with the 256-colour palette
// at the file's end (one plane), or 24-bit as three planes a row. Opaque.

#include "render/pictures/TPictureFormat.h"

#include <cstdint>

class TPicturePCX : public TPictureFormat {
public:
    TPicturePCX() : TPictureFormat(kPCX) {}
    // False without the palette marker and a whole palette, and for a
    // bytes-per-line (a signed field) that is not positive.
    bool ReadHeader(TFile& file, int32_t& width, int32_t& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;
    bool Close() override { return true; }

private:
    bool DecodePaletted(TFile& file, TPictureMEM& picture) const;
    bool DecodeTrueColour(TFile& file, TPictureMEM& picture) const;

    uint32_t m_palette[256] = {}; // 0x00BBGGRR
    bool m_paletted = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bytesPerLine = 0;
};
