#pragma once

// PNG pictures over libpng, read from a file (through the files layer, with
// the scrambled size fields of composed-file entries restored) or from
// memory, and written. Every picture is read as 8-bit RGBA: 16-bit channels
// are scaled, palettes, grey and tRNS expanded, interlacing undone.

#include "render/pictures/TPictureFormat.h"

#include <cstdint>
#include <memory>

struct TPngReader;

class TPicturePNG : public TPictureFormat {
public:
    TPicturePNG();
    ~TPicturePNG() override;

    bool ReadHeaderFromMemory(const uint8_t* data, int64_t size, int32_t& width, int32_t& height) override;
    bool ReadHeader(TFile& file, int32_t& width, int32_t& height) override;
    // RGBA, premultiplied when the picture asks for it.
    bool Decode(TFile& file, TPictureMEM& picture) override;
    // RGBA, not premultiplied; fully transparent pixels become 0, 0, 0, 0.
    bool DecodeFromMemory(TPictureMEM& picture) override;
    bool Close() override;
    // Paletted for up to 255 colours without alpha, else RGB; RGBA with
    // alpha (4 bytes a pixel only). A failed write leaves no file behind.
    bool Save(const wxString& path, TPictureMEM& picture, int32_t width, int32_t height,
              int32_t bytesPerPixel, bool hasAlpha) override;

    // Channels after the read transformations of the header: 3 or 4.
    int32_t GetChannels() const;

private:
    bool ReadPixels(TPictureMEM& picture);

    std::unique_ptr<TPngReader> m_reader;
};
