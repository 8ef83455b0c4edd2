// The PNG writer of TPicturePNG: screenshots and other pictures the program
// makes. Pictures without alpha and with few colours are stored paletted.

#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "render/pictures/PngFunctions.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPicturePNG.h"

#include <png.h>

#include <csetjmp>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kMaxPaletteColours = 255;

void WriteError(png_structp png, png_const_charp) {
    // libpng's error handler must not return, so this jumps to the setjmp in WritePng.
    Png()->png_longjmp(png, 1);
}

void WriteWarning(png_structp, png_const_charp) {}

void WriteToStream(png_structp png, png_bytep data, png_size_t length) {
    TFileStream& stream = *static_cast<TFileStream*>(Png()->png_get_io_ptr(png));
    // A short write, as on a full disk, becomes a libpng error, which passes through WriteError
    // and makes WritePng answer false.
    if (stream.Write(data, length) != length) Png()->png_error(png, "write failed");
}

void FlushStream(png_structp) {}

uint32_t PackRGB(uint8_t r, uint8_t g, uint8_t b) {
    // Red takes the low byte: 0x11, 0x22, 0x33 gives 0x332211, so each colour has its own key.
    return r | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// The picture's rows in file order: R, G, B (, A) whatever its own order.
struct TPngRows {
    int32_t colourType = PNG_COLOR_TYPE_RGB;
    int32_t channels = 3;
    std::vector<png_color> palette;
    std::vector<uint8_t> bytes;
    // Pointers into bytes, which must not be resized once these are filled in.
    std::vector<png_bytep> rows;
};

// The distinct colours in the order met, or false beyond 255 of them.
bool CollectPalette(const TPictureMEM& picture, int32_t width, int32_t height, TPngRows& out) {
    std::unordered_map<uint32_t, uint8_t> index;
    out.bytes.resize(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = picture.GetRow(y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t r, g, b, a;
            p = picture.ReadPixel(p, r, g, b, a);
            // A known colour keeps its index; a new one gets the palette's size, the slot it is
            // about to fill, so the third distinct colour gets 2.
            auto [entry, added] = index.try_emplace(PackRGB(r, g, b), uint8_t(out.palette.size()));
            if (added) {
                // The highest index is therefore 254. With a full palette known colours still
                // resolve, and the 256th distinct one ends the attempt.
                if (out.palette.size() == kMaxPaletteColours) return false;
                out.palette.push_back(png_color{r, g, b});
            }
            out.bytes[size_t(y) * width + x] = entry->second;
        }
    }
    out.colourType = PNG_COLOR_TYPE_PALETTE;
    out.channels = 1;
    return true;
}

void CollectTrueColour(const TPictureMEM& picture, int32_t width, int32_t height, bool alpha, TPngRows& out) {
    out.channels = alpha ? 4 : 3;
    out.colourType = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    out.bytes.resize(size_t(width) * height * out.channels);
    uint8_t* o = out.bytes.data();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = picture.GetRow(y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t a = 255;
            // The colour channels go straight into the output, but alpha goes through a local:
            // with three channels o[3] is already the next pixel's red, or past the end after the
            // last pixel.
            p = picture.ReadPixel(p, o[0], o[1], o[2], a);
            if (alpha) o[3] = a;
            o += out.channels;
        }
    }
}

// Everything libpng does for one file; false on any of its errors.
bool WritePng(TFileStream& stream, TPngRows& rows, int32_t width, int32_t height) {
    if (Png() == nullptr) return false;
    png_structp png =
        Png()->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, WriteError, WriteWarning);
    if (png == nullptr) return false;
    png_infop info = Png()->png_create_info_struct(png);
    // Errors raised by the calls below come back here. png and info are set before setjmp and stay
    // unchanged until they are destroyed, so both are still valid after the jump.
    if (info == nullptr || setjmp(PngJumpBuffer(png))) {
        Png()->png_destroy_write_struct(&png, &info);
        return false;
    }
    Png()->png_set_write_fn(png, &stream, WriteToStream, FlushStream);
    Png()->png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, rows.colourType,
                        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (rows.colourType == PNG_COLOR_TYPE_PALETTE)
        Png()->png_set_PLTE(png, info, rows.palette.data(), int(rows.palette.size()));
    png_text texts[3] = {};
    const char* keys[3] = {"Title", "Author", "Description"};
    const char* values[3] = {"Tessarline", "Tessarline Studio", "Made with Tessarline"};
    for (int i = 0; i < 3; ++i) {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = const_cast<char*>(keys[i]);
        texts[i].text = const_cast<char*>(values[i]);
    }
    Png()->png_set_text(png, info, texts, 3);
    Png()->png_write_info(png, info);
    Png()->png_write_image(png, rows.rows.data());
    Png()->png_write_end(png, info);
    Png()->png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// Saves the first width pixels of the first height rows, which may be less than the whole picture.
// The pixels are first collected in memory in file order, then WritePng encodes them into the
// stream.
bool TPicturePNG::Save(const wxString& path, TPictureMEM& picture, int32_t width, int32_t height,
                       int32_t bytesPerPixel, bool hasAlpha) {
    if (picture.GetPixelData() == nullptr || width <= 0 || height <= 0 || width > picture.GetPixelWidth() ||
        height > picture.GetPixelHeight() || bytesPerPixel != picture.GetBytesPerPixel())
        return false;
    // A new version replaces the file whole: a crash or a full disk while
    // writing leaves the earlier file as it was.
    TFileStream stream;
    if (!stream.OpenReplacing(path, kNoBackup)) {
        if (GetLogLevel() > 0) Log(1, L"Could not create png-file %s", path.wc_str());
        return false;
    }
    // An alpha channel needs four bytes a pixel to come from.
    const bool alpha = hasAlpha && bytesPerPixel == 4;
    TPngRows rows;
    if (alpha || !CollectPalette(picture, width, height, rows)) {
        // A failed palette attempt leaves colours and indices behind, so true colour starts from
        // empty rows.
        rows = TPngRows();
        CollectTrueColour(picture, width, height, alpha, rows);
    }
    const size_t rowBytes = size_t(width) * rows.channels;
    // With 100 pixels of 3 channels a row takes 300 bytes and row 2 starts at 600; a paletted row
    // takes 100.
    for (int32_t y = 0; y < height; ++y)
        rows.rows.push_back(rows.bytes.data() + rowBytes * y);
    // Success needs Close to succeed too; a failure of either ends in Abandon.
    if (WritePng(stream, rows, width, height) && stream.Close()) return true;
    stream.Abandon();
    if (GetLogLevel() > 0) Log(1, L"Error writing png-file %s", path.wc_str());
    return false;
}
