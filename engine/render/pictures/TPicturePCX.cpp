#include "render/pictures/TPicturePCX.h"

#include "files/TFile.h"
#include "render/pictures/TPictureMEM.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kHeaderSize = 128;
constexpr int32_t kPaletteSize = 768;

int32_t PcxLE16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}

// The run-length decoding: a byte of 0xC0 or more repeats the next byte
// (its low six bits times); any other byte stands for itself.
class TRunReader {
public:
    explicit TRunReader(TFile& file) : m_file(file) {}

    // False once the file ends.
    bool Next(uint8_t& value) {
        while (m_left == 0) {
            uint8_t byte;
            if (!m_file.ReadByte(byte)) return false;
            if (byte < 0xC0) {
                value = byte;
                return true;
            }
            if (!m_file.ReadByte(m_value)) return false;
            m_left = byte & 0x3F;
        }
        --m_left;
        value = m_value;
        return true;
    }
    // Drops what is left of the current run.
    void Cut() { m_left = 0; }

private:
    TFile& m_file;
    uint8_t m_value = 0;
    int32_t m_left = 0;
};

void PutPixel(const TPictureMEM& picture, uint8_t* row, int32_t x, uint32_t colour) {
    picture.WritePixel(row + int64_t(x) * picture.GetBytesPerPixel(), uint8_t(colour), uint8_t(colour >> 8),
                       uint8_t(colour >> 16), 255);
}

} // namespace

bool TPicturePCX::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    uint8_t header[kHeaderSize];
    file.Seek(0, 0);
    if (file.Read(header, kHeaderSize) != kHeaderSize) return false;
    m_width = uint16_t(PcxLE16(header + 8) - PcxLE16(header + 4) + 1);
    m_height = uint16_t(PcxLE16(header + 10) - PcxLE16(header + 6) + 1);
    m_bytesPerLine = int16_t(PcxLE16(header + 66));
    m_paletted = header[65] == 1;
    // The line length is a signed field: zero or less would never end a line.
    if (m_bytesPerLine <= 0) return false;
    if (m_paletted) {
        uint8_t marker;
        uint8_t rgb[kPaletteSize];
        if (!file.Seek(-(kPaletteSize + 1), 2) || !file.ReadByte(marker) || marker != 0x0C) return false;
        if (file.Read(rgb, kPaletteSize) != kPaletteSize) return false;
        for (int32_t i = 0; i < 256; ++i)
            m_palette[i] = rgb[3 * i] | uint32_t(rgb[3 * i + 1]) << 8 | uint32_t(rgb[3 * i + 2]) << 16;
    }
    file.Seek(kHeaderSize, 0);
    width = m_width;
    height = m_height;
    return true;
}

bool TPicturePCX::Decode(TFile& file, TPictureMEM& picture) {
    if (picture.GetPixelData() == nullptr) return false;
    std::memset(picture.GetPixelData(), 0, size_t(int64_t(picture.GetStride()) * picture.GetPixelHeight()));
    file.Seek(kHeaderSize, 0);
    return m_paletted ? DecodePaletted(file, picture) : DecodeTrueColour(file, picture);
}

bool TPicturePCX::DecodePaletted(TFile& file, TPictureMEM& picture) const {
    TRunReader reader(file);
    const int32_t width = std::min(m_width, picture.GetPixelWidth());
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = picture.GetRow(y);
        for (int32_t x = 0; x < m_bytesPerLine; ++x) {
            uint8_t index;
            if (!reader.Next(index)) return true;
            if (row != nullptr && x < width) PutPixel(picture, row, x, m_palette[index]);
        }
        reader.Cut();
    }
    return true;
}

bool TPicturePCX::DecodeTrueColour(TFile& file, TPictureMEM& picture) const {
    TRunReader reader(file);
    std::vector<uint8_t> planes(size_t(m_bytesPerLine) * 3);
    const int32_t width = std::min({m_width, m_bytesPerLine, picture.GetPixelWidth()});
    const int32_t line = m_bytesPerLine;
    for (int32_t y = 0; y < m_height; ++y) {
        for (uint8_t& byte : planes)
            if (!reader.Next(byte)) return true;
        reader.Cut();
        uint8_t* row = picture.GetRow(y);
        if (row == nullptr) continue;
        for (int32_t x = 0; x < width; ++x)
            PutPixel(picture, row, x,
                     planes[x] | uint32_t(planes[line + x]) << 8 | uint32_t(planes[2 * line + x]) << 16);
    }
    return true;
}
