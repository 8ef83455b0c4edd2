#include "render/pictures/TPictureGIF.h"

#include "files/TFile.h"
#include "render/pictures/TPictureMEM.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kMaxCodes = 4096; // 12-bit codes

bool Skip(TFile& file, int64_t count) {
    return file.Seek(count, 1);
}

bool ReadLE16(TFile& file, int32_t& value) {
    uint8_t bytes[2];
    if (file.Read(bytes, 2) != 2) return false;
    value = bytes[0] | bytes[1] << 8;
    return true;
}

// Codes of codeSize bits, least significant bit first, from the data
// sub-blocks that follow the minimum code size.
class TCodeReader {
public:
    explicit TCodeReader(TFile& file) : m_file(file) {}

    // -1 once the data ends.
    int32_t Next(int32_t codeSize) {
        int32_t code = 0;
        for (int32_t bit = 0; bit < codeSize; ++bit) {
            if (m_bitsLeft == 0 && !NextByte()) return -1;
            code |= (m_current & 1) << bit;
            m_current >>= 1;
            --m_bitsLeft;
        }
        return code;
    }

private:
    bool NextByte() {
        if (m_blockLeft == 0) {
            uint8_t length;
            if (!m_file.ReadByte(length) || length == 0) return false;
            m_blockLeft = length;
        }
        if (!m_file.ReadByte(m_current)) return false;
        --m_blockLeft;
        m_bitsLeft = 8;
        return true;
    }

    TFile& m_file;
    int32_t m_blockLeft = 0;
    int32_t m_bitsLeft = 0;
    uint8_t m_current = 0;
};

// Places palette indices in the picture, row by row or in the four passes
// of an interlaced image.
class TPixelPlacer {
public:
    TPixelPlacer(TPictureMEM& picture, const uint32_t* palette, int32_t imageWidth, int32_t imageHeight,
                 bool interlaced)
        : m_picture(picture), m_palette(palette), m_imageWidth(imageWidth), m_imageHeight(imageHeight),
          m_interlaced(interlaced) {}

    bool Done() const { return m_row >= m_imageHeight && (!m_interlaced || m_pass >= 4); }

    void Put(uint8_t index) {
        if (m_column < m_picture.GetPixelWidth()) {
            if (uint8_t* row = m_picture.GetRow(m_row)) {
                const uint32_t colour = m_palette[index];
                m_picture.WritePixel(row + int64_t(m_column) * m_picture.GetBytesPerPixel(), uint8_t(colour),
                                     uint8_t(colour >> 8), uint8_t(colour >> 16), 255);
            }
        }
        if (++m_column < m_imageWidth) return;
        m_column = 0;
        NextRow();
    }

private:
    void NextRow() {
        static constexpr int32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        if (!m_interlaced) {
            ++m_row;
            return;
        }
        m_row += kStep[m_pass - 1];
        while (m_row >= m_imageHeight && m_pass < 4)
            m_row = kStart[m_pass++];
    }

    TPictureMEM& m_picture;
    const uint32_t* m_palette;
    int32_t m_imageWidth, m_imageHeight;
    bool m_interlaced;
    int32_t m_column = 0, m_row = 0, m_pass = 1;
};

} // namespace

bool TPictureGIF::ReadColourTable(TFile& file, uint8_t flags) {
    const int32_t entries = 1 << ((flags & 7) + 1);
    uint8_t rgb[3 * 256];
    if (file.Read(rgb, 3 * entries) != 3 * entries) return false;
    for (int32_t i = 0; i < entries; ++i)
        m_palette[i] = rgb[3 * i] | uint32_t(rgb[3 * i + 1]) << 8 | uint32_t(rgb[3 * i + 2]) << 16;
    return true;
}

bool TPictureGIF::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    uint8_t signature[6];
    file.Seek(0, 0);
    if (file.Read(signature, 6) != 6 || std::memcmp(signature, "GIF", 3) != 0) return false;
    uint8_t flags;
    if (!Skip(file, 4) || !file.ReadByte(flags) || !Skip(file, 2)) return false;
    if ((flags & 0x80) && !ReadColourTable(file, flags)) return false;
    // Extension blocks are passed over by looking for the image separator.
    for (uint8_t byte = 0; byte != 0x2C;)
        if (!file.ReadByte(byte)) return false;
    if (!Skip(file, 4) || !ReadLE16(file, m_imageWidth) || !ReadLE16(file, m_imageHeight)) return false;
    if (!file.ReadByte(flags)) return false;
    m_interlaced = (flags & 0x40) != 0;
    if ((flags & 0x80) && !ReadColourTable(file, flags)) return false;
    uint8_t minimumCodeSize;
    if (!file.ReadByte(minimumCodeSize) || minimumCodeSize < 2 || minimumCodeSize > 9) return false;
    m_minimumCodeSize = minimumCodeSize;
    width = m_imageWidth;
    height = m_imageHeight;
    return true;
}

bool TPictureGIF::Decode(TFile& file, TPictureMEM& picture) {
    if (picture.GetPixelData() == nullptr) return false;
    std::memset(picture.GetPixelData(), 0, size_t(int64_t(picture.GetStride()) * picture.GetPixelHeight()));
    std::vector<uint8_t> stack(kMaxCodes + 1), suffix(kMaxCodes + 1);
    std::vector<int32_t> prefix(kMaxCodes + 1, 0);
    const int32_t clearCode = 1 << m_minimumCodeSize, endCode = clearCode + 1, firstFree = clearCode + 2;
    for (int32_t i = 0; i < clearCode; ++i)
        suffix[i] = uint8_t(i);
    int32_t codeSize = m_minimumCodeSize + 1, tableLimit = 1 << codeSize, nextFree = firstFree;
    int32_t previous = -1;
    uint8_t firstChar = 0;
    TCodeReader reader(file);
    TPixelPlacer placer(picture, m_palette, m_imageWidth, m_imageHeight, m_interlaced);
    while (!placer.Done()) {
        int32_t code = reader.Next(codeSize);
        if (code < 0 || code == endCode) return true;
        if (code == clearCode) {
            codeSize = m_minimumCodeSize + 1;
            tableLimit = 1 << codeSize;
            nextFree = firstFree;
            while ((code = reader.Next(codeSize)) == clearCode) {
            }
            if (code < 0 || code == endCode) return true;
            previous = -1;
        }
        if (previous < 0) {
            // The first code of a table stands for itself.
            const uint8_t index = code < clearCode ? uint8_t(code) : 0;
            placer.Put(index);
            previous = code < clearCode ? code : 0;
            firstChar = index;
            continue;
        }
        // A code beyond the next free one was never defined.
        if (code > nextFree) return false;
        int32_t depth = 0, walk = code;
        if (code == nextFree) {
            stack[depth++] = firstChar;
            walk = previous;
        }
        while (walk >= clearCode) {
            if (depth >= kMaxCodes) return false;
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = suffix[walk];
        firstChar = suffix[walk];
        if (nextFree < tableLimit) {
            prefix[nextFree] = previous;
            suffix[nextFree] = firstChar;
            ++nextFree;
        }
        if (nextFree >= tableLimit && codeSize <= 11) {
            tableLimit <<= 1;
            ++codeSize;
        }
        while (depth > 0 && !placer.Done())
            placer.Put(stack[--depth]);
        previous = code;
    }
    return true;
}
