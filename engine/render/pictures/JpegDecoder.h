#pragma once

// The JPEG decoder kit behind TPictureJPG, over libjpeg-turbo: a stream the
// program supplies, a header reader and a whole-picture decoder into RGBA.
// Kept apart so that the picture class sees no libjpeg header.

#include <cstdint>

class TFile;
class TPictureMEM;

namespace jpgd {

class jpeg_decoder_stream {
public:
    virtual ~jpeg_decoder_stream() = default;
    // Up to maxBytes into buffer: the count, 0 with eof set at the end, -1
    // on an error.
    virtual int32_t read(uint8_t* buffer, int32_t maxBytes, bool* eof) = 0;
};

// Reads a TFile (a disk file or a container entry) from its position.
class jpeg_decoder_wxfile_stream : public jpeg_decoder_stream {
public:
    explicit jpeg_decoder_wxfile_stream(TFile* file) : m_file(file) {}
    int32_t read(uint8_t* buffer, int32_t maxBytes, bool* eof) override;

private:
    TFile* m_file;
    bool m_eof = false;
    bool m_error = false;
};

// False when the stream holds no JPEG header.
bool read_header(jpeg_decoder_stream& stream, int32_t& width, int32_t& height, int32_t& components);
// Decodes the whole picture into its rows as R, G, B, 255 (in the picture's
// channel order); the picture holds 4 bytes a pixel at the header's size.
bool decompress_into(jpeg_decoder_stream& stream, TPictureMEM& picture);

} // namespace jpgd
