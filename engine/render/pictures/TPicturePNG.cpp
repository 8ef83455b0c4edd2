/*
 * Reads PNG images through libpng in two steps that share one TPngReader. ReadHeader or
 * ReadHeaderFromMemory creates it, reads the info chunks and registers the conversions; Decode or
 * DecodeFromMemory then continues the same stream into the picture. ReadPixels closes the libpng
 * state once it has read the rows, so each decode needs its own header read. Errors inside libpng
 * come back as false by way of longjmp.
 */
#include "render/pictures/TPicturePNG.h"

#include "files/TFile.h"
#include "render/pictures/PictureHeaderScramble.h"
#include "render/pictures/PngFunctions.h"
#include "render/pictures/TPictureMEM.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

// libpng's read state and where its bytes come from: a file range or the
// caller's memory. The error handler longjmps back into the function that
// called libpng, so those functions hold nothing that needs destruction.
struct TPngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    TFile* file = nullptr;
    int64_t fileOffset = 0;
    const uint8_t* data = nullptr;
    int64_t size = 0;
    int64_t offset = 0;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlaceType = 0;
    int channels = 0;
    bool hasAlpha = false;

    ~TPngReader() { Destroy(); }
    // May be called repeatedly. The header fields stay, so GetChannels still answers after Close.
    void Destroy() {
        if (png != nullptr) Png()->png_destroy_read_struct(&png, &info, nullptr);
        png = nullptr;
        info = nullptr;
    }
};

namespace {

// libpng requires that an error handler does not return; the jump lands at the latest setjmp, in
// ReadInfo or ReadRows.
void PngError(png_structp png, png_const_charp) {
    Png()->png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void ReadFromFile(png_structp png, png_bytep out, png_size_t length) {
    TPngReader& reader = *static_cast<TPngReader*>(Png()->png_get_io_ptr(png));
    const int64_t got = reader.file->Read(out, int64_t(length));
    if (got != int64_t(length)) Png()->png_error(png, "read past the end");
    // Here fileOffset is still that of the first byte in out, so it may only be advanced after the
    // call. It starts at 0, which is why ReadHeader rewinds the file.
    RestorePictureHeader(*reader.file, out, got, reader.fileOffset);
    reader.fileOffset += got;
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    TPngReader& reader = *static_cast<TPngReader*>(Png()->png_get_io_ptr(png));
    // Compared by subtraction, so a huge length cannot overflow a sum with the offset.
    if (int64_t(length) > reader.size - reader.offset) Png()->png_error(png, "read past the end");
    std::memcpy(out, reader.data + reader.offset, length);
    reader.offset += int64_t(length);
}

// The header and the transformations to 8-bit RGB(A); false on any libpng
// error.
bool ReadInfo(TPngReader& reader, png_rw_ptr readFunction) {
    if (Png() == nullptr) return false;
    reader.png = Png()->png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (reader.png == nullptr) return false;
    reader.info = Png()->png_create_info_struct(reader.png);
    if (reader.info == nullptr) return false;
    if (setjmp(PngJumpBuffer(reader.png))) return false;
    // libpng keeps this address, so the reader must stay in place until it is destroyed; holding
    // it by unique_ptr sees to that.
    Png()->png_set_read_fn(reader.png, &reader, readFunction);
    Png()->png_read_info(reader.png, reader.info);
    Png()->png_get_IHDR(reader.png, reader.info, &reader.width, &reader.height, &reader.bitDepth,
                        &reader.colorType, &reader.interlaceType, nullptr, nullptr);
    png_structp png = reader.png;
    if (reader.bitDepth == 16) Png()->png_set_scale_16(png);
    if (reader.bitDepth < 8) Png()->png_set_packing(png);
    if (reader.colorType == PNG_COLOR_TYPE_PALETTE) Png()->png_set_palette_to_rgb(png);
    if (reader.colorType == PNG_COLOR_TYPE_GRAY && reader.bitDepth < 8)
        Png()->png_set_expand_gray_1_2_4_to_8(png);
    if (reader.colorType == PNG_COLOR_TYPE_GRAY || reader.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        Png()->png_set_gray_to_rgb(png);
    const bool tRNS = Png()->png_get_valid(png, reader.info, PNG_INFO_tRNS) != 0;
    if (tRNS) Png()->png_set_tRNS_to_alpha(png);
    // A palette image has no alpha bit in its colour type, so transparency there is known by its
    // tRNS chunk alone.
    reader.hasAlpha = tRNS || (reader.colorType & PNG_COLOR_MASK_ALPHA) != 0;
    reader.channels = reader.hasAlpha ? 4 : 3;
    return true;
}

// Reads every row straight into the picture (interlaced passes combine in
// place), as RGBA in the picture's channel order.
bool ReadRows(TPngReader& reader, png_bytepp rows, bool bgr) {
    // ReadInfo has returned, so its jump target is dead and a new one must be set before the next
    // libpng call that can fail.
    if (setjmp(PngJumpBuffer(reader.png))) return false;
    png_structp png = reader.png;
    // Opaque images get a filler of 255, so rows are four bytes a pixel even where channels is 3.
    if (!reader.hasAlpha) Png()->png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (bgr) Png()->png_set_bgr(png);
    if (reader.interlaceType == PNG_INTERLACE_ADAM7) Png()->png_set_interlace_handling(png);
    Png()->png_read_update_info(png, reader.info);
    // png_read_image writes whole rows through bare pointers; a different row size would not match
    // the picture's stride.
    if (Png()->png_get_rowbytes(png, reader.info) != png_size_t(reader.width) * 4) return false;
    Png()->png_read_image(png, rows);
    Png()->png_read_end(png, nullptr);
    return true;
}

} // namespace

// Constructor and destructor are defined where TPngReader is complete, since the unique_ptr has to
// be able to delete it.
TPicturePNG::TPicturePNG() : TPictureFormat(kPNG) {}

TPicturePNG::~TPicturePNG() = default;

int32_t TPicturePNG::GetChannels() const {
    return m_reader ? m_reader->channels : 0;
}

bool TPicturePNG::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    m_reader = std::make_unique<TPngReader>();
    m_reader->file = &file;
    file.Seek(0, 0);
    if (!ReadInfo(*m_reader, ReadFromFile)) {
        Close();
        return false;
    }
    width = int32_t(std::min<png_uint_32>(m_reader->width, INT32_MAX));
    height = int32_t(std::min<png_uint_32>(m_reader->height, INT32_MAX));
    return true;
}

// The data is not copied and must stay valid until DecodeFromMemory is done, because the rows are
// read from it then.
bool TPicturePNG::ReadHeaderFromMemory(const uint8_t* data, int64_t size, int32_t& width, int32_t& height) {
    m_reader = std::make_unique<TPngReader>();
    m_reader->data = data;
    m_reader->size = size;
    if (!ReadInfo(*m_reader, ReadFromMemory)) {
        Close();
        return false;
    }
    width = int32_t(std::min<png_uint_32>(m_reader->width, INT32_MAX));
    height = int32_t(std::min<png_uint_32>(m_reader->height, INT32_MAX));
    return true;
}

bool TPicturePNG::ReadPixels(TPictureMEM& picture) {
    if (!m_reader || m_reader->png == nullptr || picture.GetBytesPerPixel() != 4) return false;
    if (png_uint_32(picture.GetPixelWidth()) != m_reader->width ||
        png_uint_32(picture.GetPixelHeight()) != m_reader->height)
        return false;
    // Kept here and not in ReadRows, because a longjmp would skip the vector's destructor.
    std::vector<png_bytep> rows(m_reader->height);
    for (png_uint_32 y = 0; y < m_reader->height; ++y)
        rows[y] = picture.GetRow(int32_t(y));
    const bool read = ReadRows(*m_reader, rows.data(), !picture.IsRgbOrder());
    Close();
    return read;
}

bool TPicturePNG::Decode(TFile& file, TPictureMEM& picture) {
    // There is no rewind: the file must stand where ReadHeader left it, as libpng goes on from
    // there.
    if (m_reader) m_reader->file = &file;
    const bool alpha = m_reader && m_reader->hasAlpha;
    if (!ReadPixels(picture)) return false;
    // Opaque pictures are skipped since alpha 255 would change nothing: c × 255 / 255 = c.
    if (alpha && picture.GetPremultiply())
        PremultiplyPixels(picture.GetPixelData(),
                          int64_t(picture.GetPixelWidth()) * picture.GetPixelHeight());
    return true;
}

bool TPicturePNG::DecodeFromMemory(TPictureMEM& picture) {
    if (!ReadPixels(picture)) return false;
    uint8_t* p = picture.GetPixelData();
    const int64_t count = int64_t(picture.GetPixelWidth()) * picture.GetPixelHeight();
    for (int64_t i = 0; i < count; ++i, p += 4)
        if (p[3] == 0) std::memset(p, 0, 4);
    return true;
}

bool TPicturePNG::Close() {
    if (m_reader) m_reader->Destroy();
    return true;
}
