#pragma once

// JPEG pictures, opaque: R, G, B and alpha 255, never premultiplied.

#include "render/pictures/TPictureFormat.h"

class TPictureJPG : public TPictureFormat {
public:
    TPictureJPG() : TPictureFormat(kJPEG) {}
    bool ReadHeader(TFile& file, int32_t& width, int32_t& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;
    bool Close() override { return true; }
};
