#pragma once

// The first image of a GIF file (GIF87a/GIF89a, LZW), opaque: transparency
// and animation are not read. Pixels the data never reaches stay zero. The
// image data is read a sub-block at a time.

#include "render/pictures/TPictureFormat.h"

#include <cstdint>

class TPictureGIF : public TPictureFormat {
public:
    TPictureGIF() : TPictureFormat(kGIF) {}
    bool ReadHeader(TFile& file, int32_t& width, int32_t& height) override;
    // Always true once pixels exist: a stream that ends early leaves the rest
    // of the picture zero, and a code the table does not hold yet stands for
    // the previous string and its first index.
    bool Decode(TFile& file, TPictureMEM& picture) override;
    bool Close() override { return true; }

private:
    bool ReadColourTable(TFile& file, uint8_t flags);

    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    bool m_interlaced = false;
    int32_t m_minimumCodeSize = 0;
    uint32_t m_palette[256] = {}; // 0x00BBGGRR
};
