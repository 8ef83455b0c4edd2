/*
 * Decodes run-length packed lines into a picture. ReadHeader must succeed first, since it leaves
 * the size, line length and palette that Decode works from. Decode clears the buffer, then sends
 * the file through a TRunReader, which unpacks one line at a time for the paletted or the
 * true-colour path. A file that ends early still counts as decoded, and the missing pixels stay
 * zero.
 */
#include "render/pictures/TPicturePCX.h"

#include "files/TFile.h"
#include "render/pictures/PalettePixels.h"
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

// The file's bytes after the header are read in pieces of this size.
constexpr int64_t kReadPiece = 64 * 1024;

// The run-length decoding: a byte of 0xC0 or more repeats the next byte
// (its low six bits times); any other byte stands for itself.
class TRunReader {
public:
    explicit TRunReader(TFile& file) : m_file(file), m_piece(size_t(kReadPiece)) {}

    // Decodes up to count bytes of one line; a run that reaches the line's
    // end is cut there. Fewer than count once the file ends.
    int32_t ReadLine(uint8_t* out, int32_t count) {
        int32_t done = 0;
        while (done < count) {
            if (m_left > 0) {
                const int32_t n = std::min(m_left, count - done);
                std::memset(out + done, m_value, size_t(n));
                done += n;
                m_left -= n;
                continue;
            }
            uint8_t byte;
            if (!NextByte(byte)) break;
            if (byte < 0xC0) {
                out[done++] = byte;
                continue;
            }
            // 0xC5 followed by 7 gives five sevens; 0xC0 uses up its value byte and gives nothing.
            // A pixel value of 0xC0 or more therefore has to be stored as a run, at least one
            // long.
            if (!NextByte(m_value)) break;
            m_left = byte & 0x3F;
        }
        m_left = 0;
        return done;
    }

private:
    bool NextByte(uint8_t& value) {
        if (m_at == m_end) {
            m_end = m_file.Read(m_piece.data(), kReadPiece);
            m_at = 0;
            // After a failed read the reader is not asked again: ReadLine breaks off, and both
            // decoders stop at the first short line.
            if (m_end <= 0) return false;
        }
        value = m_piece[size_t(m_at++)];
        return true;
    }

    TFile& m_file;
    std::vector<uint8_t> m_piece;
    int64_t m_at = 0;
    int64_t m_end = 0;
    uint8_t m_value = 0;
    int32_t m_left = 0;
};

} // namespace

bool TPicturePCX::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    uint8_t header[kHeaderSize];
    file.Seek(0, 0);
    if (file.Read(header, kHeaderSize) != kHeaderSize) return false;
    // Corner coordinates are inclusive: 0 to 639 gives 640. The cast keeps 16 bits, so 0 to 65535
    // wraps to 0.
    m_width = uint16_t(PcxLE16(header + 8) - PcxLE16(header + 4) + 1);
    m_height = uint16_t(PcxLE16(header + 10) - PcxLE16(header + 6) + 1);
    m_bytesPerLine = int16_t(PcxLE16(header + 66));
    m_paletted = header[65] == 1;
    // The line length is a signed field: zero or less would never end a line.
    if (m_bytesPerLine <= 0) return false;
    if (m_paletted) {
        uint8_t marker;
        uint8_t rgb[kPaletteSize];
        // The marker byte and the palette are the last 769 bytes of the file.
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
    const TPalettePixels colours(picture, m_palette);
    std::vector<uint8_t> line(static_cast<size_t>(m_bytesPerLine));
    const int32_t width = std::min(m_width, picture.GetPixelWidth());
    for (int32_t y = 0; y < m_height; ++y) {
        const int32_t got = reader.ReadLine(line.data(), m_bytesPerLine);
        // A short line still shows the pixels it has; got also keeps the copy inside the line
        // buffer when the picture is wider than a line.
        if (uint8_t* row = picture.GetRow(y)) colours.WriteRow(row, line.data(), std::min(width, got));
        if (got < m_bytesPerLine) return true;
    }
    return true;
}

bool TPicturePCX::DecodeTrueColour(TFile& file, TPictureMEM& picture) const {
    TRunReader reader(file);
    // All three planes are unpacked as one line, so a run may cross from one plane into the next.
    std::vector<uint8_t> planes(size_t(m_bytesPerLine) * 3);
    const int32_t width = std::min({m_width, m_bytesPerLine, picture.GetPixelWidth()});
    const int32_t line = m_bytesPerLine;
    for (int32_t y = 0; y < m_height; ++y) {
        // An incomplete row is dropped whole, because at least one plane lacks pixels.
        if (reader.ReadLine(planes.data(), 3 * line) < 3 * line) return true;
        uint8_t* row = picture.GetRow(y);
        if (row == nullptr) continue;
        for (int32_t x = 0; x < width; ++x)
            row = picture.WritePixel(row, planes[size_t(x)], planes[size_t(line + x)],
                                     planes[size_t(2 * line + x)], 255);
    }
    return true;
}
