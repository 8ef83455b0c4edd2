#pragma once

// Picture files made in memory for the decoder and loader tests: PNG through
// libpng (any colour type and depth), GIF with literal-only LZW codes (a
// clear code before the table would grow) and run-length PCX.

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct PngSpec {
    int32_t width = 1, height = 1;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows; // packed rows as libpng takes them
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency; // tRNS of a palette
};

inline void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

inline std::string EncodePng(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = spec.rows.size() / size_t(spec.height);
    std::vector<png_bytep> rows;
    for (int32_t y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.rows.data() + rowBytes * size_t(y)));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An RGBA PNG whose pixel (x, y) is (x, y, x + y, alpha).
inline std::string GradientPng(int32_t width, int32_t height, uint8_t alpha = 255) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            spec.rows.insert(spec.rows.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y), alpha});
    return EncodePng(spec);
}

// An RGBA PNG whose left half (x below width / 2) is fully transparent.
inline std::string LeftHalfTransparentPng(int32_t width, int32_t height) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            spec.rows.insert(spec.rows.end(), {9, 9, 9, uint8_t(x < width / 2 ? 0 : 255)});
    return EncodePng(spec);
}

// Real LZW codes (minimum code size 8) for the indices: one clear code, then
// a table that grows to 4096 entries and stays full, 12-bit codes to the end.
// The code size of each code follows the decoder's table, one entry behind
// the encoder's.
inline std::string LzwCodes(const std::vector<uint8_t>& indices) {
    std::string data;
    uint32_t bits = 0, count = 0;
    int32_t size = 9, limit = 512, decoderNext = 258;
    bool first = true;
    auto emit = [&](uint32_t code) {
        bits |= code << count;
        count += uint32_t(size);
        while (count >= 8)
            data += char(bits & 0xFF), bits >>= 8, count -= 8;
        if (first) {
            first = false;
            return;
        }
        if (decoderNext < limit) ++decoderNext;
        if (decoderNext >= limit && size <= 11) limit <<= 1, ++size;
    };
    emit(256);
    first = true;
    std::map<std::pair<int32_t, uint8_t>, int32_t> table;
    int32_t next = 258, w = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        auto found = table.find({w, indices[i]});
        if (found != table.end()) {
            w = found->second;
            continue;
        }
        emit(uint32_t(w));
        if (next < 4096) table[{w, indices[i]}] = next++;
        w = indices[i];
    }
    emit(uint32_t(w));
    emit(257);
    if (count > 0) data += char(bits & 0xFF);
    return data;
}

// A GIF of one image of palette indices; palette entry i is (i, 255 - i, 7).
// Without lzw the codes are literals only.
inline std::string EncodeGif(int32_t width, int32_t height, const std::vector<uint8_t>& indices,
                             bool interlaced, bool lzw = false) {
    std::string out = "GIF89a";
    auto le16 = [&](int32_t v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); };
    le16(width);
    le16(height);
    out += char(0xF7); // global table of 256 entries
    out += '\0';
    out += '\0';
    for (int i = 0; i < 256; ++i)
        out += char(i), out += char(255 - i), out += char(7);
    out += std::string("!\xF9\x04\x01\x00\x00\x05\x00", 8); // a graphic control extension, passed over
    out += ',';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    out += char(interlaced ? 0x40 : 0);
    out += char(8);
    // Codes of 9 bits: a clear code before every 254 literals keeps the size.
    std::string data;
    uint32_t bits = 0, count = 0;
    auto put = [&](uint32_t code) {
        bits |= code << count;
        count += 9;
        while (count >= 8)
            data += char(bits & 0xFF), bits >>= 8, count -= 8;
    };
    for (size_t i = 0; i < indices.size() && !lzw; ++i) {
        if (i % 254 == 0) put(256);
        put(indices[i]);
    }
    if (lzw)
        data = LzwCodes(indices);
    else
        put(257);
    if (count > 0 && !lzw) data += char(bits & 0xFF);
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        out += char(n);
        out += data.substr(at, n);
    }
    out += '\0';
    out += ';';
    return out;
}

// A GIF of one image whose data is given as it is stored: the minimum code
// size, then the sub-blocks with their length bytes and the ending zero. The
// global table holds 2^minimumCodeSize entries, entry i being (i, 255 - i, 7).
inline std::string RawGif(int32_t width, int32_t height, int32_t minimumCodeSize, const std::string& subBlocks) {
    std::string out = "GIF89a";
    auto le16 = [&](int32_t v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); };
    le16(width);
    le16(height);
    out += char(0x80 | (minimumCodeSize - 1));
    out += std::string(2, '\0');
    for (int i = 0; i < 1 << minimumCodeSize; ++i)
        out += char(i), out += char(255 - i), out += char(7);
    out += ',';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    out += '\0';
    out += char(minimumCodeSize);
    return out + subBlocks + ";";
}

// A PCX header for the size, planes and bytes per line; data and palette follow.
inline std::string PcxHeader(int32_t width, int32_t height, int32_t planes, int32_t bytesPerLine) {
    std::string header(128, '\0');
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    header[8] = char((width - 1) & 0xFF), header[9] = char((width - 1) >> 8);
    header[10] = char((height - 1) & 0xFF), header[11] = char((height - 1) >> 8);
    header[65] = char(planes);
    header[66] = char(bytesPerLine & 0xFF), header[67] = char(bytesPerLine >> 8 & 0xFF);
    return header;
}

// The 0x0C marker and a palette whose entry i is (i, 2i, 3i).
inline std::string PcxPalette() {
    std::string palette(1, '\x0C');
    for (int i = 0; i < 256; ++i)
        palette += char(i), palette += char(2 * i), palette += char(3 * i);
    return palette;
}

// A JPEG of one colour (quality 95).
inline std::string EncodeJpeg(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int32_t x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}
