/*
 * Decodes JPEG data from a caller's stream through libjpeg's function table. Prepare wires a
 * TJpegContext to the library, whose requests for data then reach the stream through FillInput and
 * SkipInput, while an error during header reading or decoding jumps through ErrorExit back to
 * ReadHeaderCalls or DecompressCalls, which answer false. read_header and decompress_into each
 * build their own context and read the header from the stream's current position, so decoding
 * after a header read needs a stream that starts at the picture again.
 */
#include "render/pictures/JpegDecoder.h"

#include "files/TFile.h"
#include "render/pictures/JpegFunctions.h"
#include "render/pictures/TPictureMEM.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace jpgd {

int32_t jpeg_decoder_wxfile_stream::read(uint8_t* buffer, int32_t maxBytes, bool* eof) {
    if (m_file == nullptr || m_error) return -1;
    if (m_eof) {
        *eof = true;
        return 0;
    }
    const int64_t got = m_file->Read(buffer, maxBytes);
    if (got < 0) {
        m_error = true;
        return -1;
    }
    // A short read marks the end but still hands over its bytes: of 20000 bytes read 16384 at a
    // time, the second call returns 3616 with eof set and the third returns 0.
    if (got < maxBytes) m_eof = *eof = true;
    return int32_t(got);
}

namespace {

constexpr int32_t kChunk = 16384;

// libjpeg's error manager with a way back, and a source over our stream.
struct TJpegContext {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jmp_buf back{};
    jpeg_source_mgr source{};
    jpeg_decoder_stream* stream = nullptr;
    std::vector<uint8_t> chunk = std::vector<uint8_t>(kChunk);
    JOCTET endMarker[2] = {0xFF, JPEG_EOI};
};

void ErrorExit(j_common_ptr info) {
    // libjpeg requires that error_exit does not return; the jump makes setjmp return 1 in the
    // function that was calling the library.
    longjmp(reinterpret_cast<TJpegContext*>(info->client_data)->back, 1);
}

void SilentMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

// At the end (or on a read error) libjpeg gets an end-of-image marker, so a
// truncated picture ends with what was decoded.
boolean FillInput(j_decompress_ptr info) {
    TJpegContext& context = *static_cast<TJpegContext*>(info->client_data);
    bool eof = false;
    const int32_t got = context.stream->read(context.chunk.data(), kChunk, &eof);
    if (got <= 0) {
        info->src->next_input_byte = context.endMarker;
        info->src->bytes_in_buffer = 2;
        return TRUE;
    }
    info->src->next_input_byte = context.chunk.data();
    info->src->bytes_in_buffer = size_t(got);
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
    // A skip may span several chunks: with 100 bytes buffered and 20000 to skip, 19900 remain
    // after the first round and 3516 after a full chunk, and the next chunk is entered at byte
    // 3516.
    while (count > long(info->src->bytes_in_buffer)) {
        count -= long(info->src->bytes_in_buffer);
        FillInput(info);
    }
    if (count <= 0) return;
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void Prepare(TJpegContext& context, jpeg_decoder_stream& stream) {
    context.stream = &stream;
    context.info.err = Jpeg()->jpeg_std_error(&context.errors);
    context.errors.error_exit = ErrorExit;
    context.errors.output_message = SilentMessage;
    context.info.client_data = &context;
    // This call clears the struct except for err and client_data, so those two are set before it
    // and src after it.
    Jpeg()->jpeg_CreateDecompress(&context.info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    context.source.init_source = InitSource;
    context.source.fill_input_buffer = FillInput;
    context.source.skip_input_data = SkipInput;
    context.source.resync_to_restart = Jpeg()->jpeg_resync_to_restart;
    context.source.term_source = TermSource;
    context.info.src = &context.source;
}

// The calls that may longjmp: nothing here needs destruction.
bool ReadHeaderCalls(TJpegContext& context) {
    if (setjmp(context.back)) return false;
    return Jpeg()->jpeg_read_header(&context.info, TRUE) == JPEG_HEADER_OK;
}

bool DecompressCalls(TJpegContext& context, uint8_t** rows, const TPictureMEM& picture) {
    if (setjmp(context.back)) return false;
    if (Jpeg()->jpeg_read_header(&context.info, TRUE) != JPEG_HEADER_OK) return false;
    // The row pointers were made for the picture's size; a larger image would be written outside
    // them.
    if (int32_t(context.info.image_width) != picture.GetPixelWidth() ||
        int32_t(context.info.image_height) != picture.GetPixelHeight())
        return false;
    const bool rgbOrder = picture.IsRgbOrder();
    // jpeg_read_header sets a default output colour space, so the choice belongs between it and
    // jpeg_start_decompress.
    context.info.out_color_space = rgbOrder ? JCS_EXT_RGBA : JCS_EXT_BGRA;
    Jpeg()->jpeg_start_decompress(&context.info);
    // The library advances output_scanline itself, and FillInput never suspends, so the loop does
    // not stall for lack of data.
    while (context.info.output_scanline < context.info.output_height) {
        JSAMPROW row = rows[context.info.output_scanline];
        Jpeg()->jpeg_read_scanlines(&context.info, &row, 1);
    }
    Jpeg()->jpeg_finish_decompress(&context.info);
    return true;
}

} // namespace

bool read_header(jpeg_decoder_stream& stream, int32_t& width, int32_t& height, int32_t& components) {
    if (Jpeg() == nullptr) return false;
    TJpegContext context;
    Prepare(context, stream);
    const bool read = ReadHeaderCalls(context);
    if (read) {
        width = int32_t(context.info.image_width);
        height = int32_t(context.info.image_height);
        components = context.info.num_components;
    }
    Jpeg()->jpeg_destroy_decompress(&context.info);
    return read;
}

bool decompress_into(jpeg_decoder_stream& stream, TPictureMEM& picture) {
    if (picture.GetPixelData() == nullptr || picture.GetBytesPerPixel() != 4 || Jpeg() == nullptr)
        return false;
    TJpegContext context;
    Prepare(context, stream);
    // The vector lives here and not in DecompressCalls, where a longjmp would skip its destructor.
    std::vector<uint8_t*> rows(size_t(picture.GetPixelHeight()));
    for (int32_t y = 0; y < picture.GetPixelHeight(); ++y)
        rows[size_t(y)] = picture.GetRow(y);
    const bool decoded = DecompressCalls(context, rows.data(), picture);
    Jpeg()->jpeg_destroy_decompress(&context.info);
    return decoded;
}

} // namespace jpgd
