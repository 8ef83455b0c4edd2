#include "render/pictures/TPictureGIF.h"

#include "files/TFile.h"
#include "render/pictures/PalettePixels.h"
#include "render/pictures/TPictureMEM.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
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
// sub-blocks that follow the minimum code size. A sub-block is read whole.
class TCodeReader {
public:
    explicit TCodeReader(TFile& file) : m_file(file) {}

    // -1 once the data ends.
    int32_t Next(int32_t codeSize) {
        while (m_bitCount < codeSize) {
            if (m_blockPos == m_blockEnd && !NextBlock()) return -1;
            m_bits |= uint32_t(m_block[m_blockPos++]) << m_bitCount;
            m_bitCount += 8;
        }
        const int32_t code = int32_t(m_bits & ((1u << codeSize) - 1));
        m_bits >>= codeSize;
        m_bitCount -= codeSize;
        return code;
    }

private:
    // The next sub-block's length byte, then as much of it as the file holds.
    bool NextBlock() {
        uint8_t length;
        if (!m_file.ReadByte(length) || length == 0) return false;
        m_blockEnd = int32_t(m_file.Read(m_block, length));
        m_blockPos = 0;
        return m_blockEnd > 0;
    }

    TFile& m_file;
    uint8_t m_block[255];
    int32_t m_blockPos = 0;
    int32_t m_blockEnd = 0;
    uint32_t m_bits = 0;
    int32_t m_bitCount = 0;
};

// Places palette indices in the picture, row by row or in the four passes
// of an interlaced image. The indices of a row are collected and written
// when the row is complete, or at the end for a row the data left unfinished.
class TPixelPlacer {
public:
    TPixelPlacer(TPictureMEM& picture, const uint32_t* palette, int32_t imageWidth, int32_t imageHeight,
                 bool interlaced)
        : m_picture(picture), m_colours(picture, palette), m_line(size_t(imageWidth)),
          m_imageWidth(imageWidth), m_imageHeight(imageHeight), m_interlaced(interlaced) {}

    bool Done() const { return m_row >= m_imageHeight; }

    void Put(uint8_t index) {
        m_line[size_t(m_column)] = index;
        if (++m_column < m_imageWidth) return;
        WriteLine();
        m_column = 0;
        NextRow();
    }

    void Finish() { WriteLine(); }

private:
    void WriteLine() {
        uint8_t* row = Done() ? nullptr : m_picture.GetRow(m_row);
        if (row != nullptr)
            m_colours.WriteRow(row, m_line.data(), std::min(m_column, m_picture.GetPixelWidth()));
    }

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
    TPalettePixels m_colours;
    std::vector<uint8_t> m_line;
    int32_t m_imageWidth, m_imageHeight;
    bool m_interlaced;
    int32_t m_column = 0, m_row = 0, m_pass = 1;
};

// The LZW string table and the codes' way through it into the placer.
class TLzwDecoder {
public:
    explicit TLzwDecoder(int32_t minimumCodeSize)
        : m_minimumCodeSize(minimumCodeSize), m_clearCode(1 << minimumCodeSize), m_endCode(m_clearCode + 1) {
        for (int32_t i = 0; i < m_clearCode; ++i)
            m_suffix[size_t(i)] = uint8_t(i);
        Clear();
    }

    // Until the end code, the end of the data or the last row.
    void Run(TCodeReader& reader, TPixelPlacer& placer) {
        while (!placer.Done()) {
            int32_t code = reader.Next(m_codeSize);
            if (code < 0 || code == m_endCode) return;
            if (code == m_clearCode) {
                Clear();
                while ((code = reader.Next(m_codeSize)) == m_clearCode) {
                }
                if (code < 0 || code == m_endCode) return;
                m_previous = -1;
            }
            if (m_previous < 0) {
                // The first code of a table stands for itself; one it cannot stand for is index 0.
                const uint8_t index = code < m_clearCode ? uint8_t(code) : 0;
                placer.Put(index);
                m_previous = index;
                m_firstChar = index;
                continue;
            }
            int32_t depth = Expand(code);
            while (depth > 0 && !placer.Done())
                placer.Put(m_stack[size_t(--depth)]);
        }
    }

private:
    void Clear() {
        m_codeSize = m_minimumCodeSize + 1;
        m_tableLimit = 1 << m_codeSize;
        m_nextFree = m_clearCode + 2;
    }

    // Pushes the string of the code (last index first), adds the table's
    // next entry and answers the string's length.
    int32_t Expand(int32_t code) {
        int32_t depth = 0, walk = code;
        if (code >= m_nextFree) {
            // Not in the table yet: the previous string and its own first
            // index. A code beyond the next free one stands for the same
            // string, the one the new entry holds, and is remembered as that
            // entry, so that every entry's prefix lies below it and no walk
            // can exceed the table.
            m_stack[size_t(depth++)] = m_firstChar;
            walk = m_previous;
            code = m_nextFree;
        }
        while (walk >= m_clearCode) {
            m_stack[size_t(depth++)] = m_suffix[size_t(walk)];
            walk = m_prefix[size_t(walk)];
        }
        m_stack[size_t(depth++)] = m_suffix[size_t(walk)];
        m_firstChar = m_suffix[size_t(walk)];
        if (m_nextFree < m_tableLimit) {
            m_prefix[size_t(m_nextFree)] = int16_t(m_previous);
            m_suffix[size_t(m_nextFree)] = m_firstChar;
            ++m_nextFree;
        }
        if (m_nextFree >= m_tableLimit && m_codeSize <= 11) {
            m_tableLimit <<= 1;
            ++m_codeSize;
        }
        m_previous = code;
        return depth;
    }

    const int32_t m_minimumCodeSize, m_clearCode, m_endCode;
    int32_t m_codeSize = 0, m_tableLimit = 0, m_nextFree = 0;
    int32_t m_previous = -1;
    uint8_t m_firstChar = 0;
    std::array<uint8_t, kMaxCodes + 1> m_stack{}, m_suffix{};
    std::array<int16_t, kMaxCodes + 1> m_prefix{};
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
    if (m_imageWidth <= 0) return true;
    TCodeReader reader(file);
    TPixelPlacer placer(picture, m_palette, m_imageWidth, m_imageHeight, m_interlaced);
    auto lzw = std::make_unique<TLzwDecoder>(m_minimumCodeSize);
    lzw->Run(reader, placer);
    placer.Finish();
    return true;
}
