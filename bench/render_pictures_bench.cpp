// Picture decoding against the bare library calls on the same file (a
// 2048 × 2048 PNG and JPEG, read from disk into a buffer of their own on both
// sides), GIF against giflib and PCX against a plain run-length loop (a
// 600 × 400 picture of 256 colours, decoded to RGBA on both sides), and
// preloading 200 pictures with 2 and 4 preloader threads against one.

#include "PairedBench.h"
#include "PictureTestHost.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both sides of the big square picture. The bare decoders also compare the width they read with
// it, so a run that decoded something else reports failure.
constexpr int32_t kSide = 2048;

// A picture with some structure, so the codecs have real work.
void FillPicture(TPictureIO& picture, int32_t width, int32_t height) {
    // The size is set first because Allocate takes no dimensions of its own.
    picture.SetSize(width, height);
    picture.Allocate(false);
    // A pixel takes three bytes in the row, hence the step of 3 * x, and each channel keeps only
    // the low 8 bits of its formula. At x = 100, y = 50 these are 100 ^ 50 = 86, 350 cut to 94 and
    // 5000 >> 4 = 312 cut to 56.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.WritePixel(picture.GetRow(y) + 3 * x, uint8_t(x ^ y), uint8_t(x * 3 + y),
                               uint8_t((x * y) >> 4), 255);
}

// Writes the pictures on the first call and returns the same directory on later ones. The static
// directory object lives until the program ends, so the paths built from it stay usable across
// benchmarks.
const ScratchDir& Files() {
    static ScratchDir dir;
    static bool made = false;
    if (!made) {
        SetLogLevel(0);
        TPictureIO picture;
        FillPicture(picture, kSide, kSide);
        picture.SaveImage(wxString::FromCStr((dir / "big.png").c_str()), false);
        // The JPEG through libjpeg at quality 90.
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        // libjpeg reports errors through this manager, even while the compressor is being created,
        // so it has to be in place before jpeg_create_compress.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        FILE* out = std::fopen((dir / "big.jpg").c_str(), "wb");
        jpeg_stdio_dest(&info, out);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so that is set before them. They also load
        // quantization tables of their own, so the quality has to come after them or it would be
        // overwritten.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline, which is what ends this loop. The picture's
        // rows are handed over as they are, since their three bytes per pixel match
        // input_components.
        while (info.next_scanline < kSide) {
            JSAMPROW row = picture.GetRow(int32_t(info.next_scanline));
            jpeg_write_scanlines(&info, &row, 1);
        }
        // Finishing writes out the buffered rest and the end marker, so the file may be closed
        // only after it.
        jpeg_finish_compress(&info);
        std::fclose(out);
        jpeg_destroy_compress(&info);
        // Widths cycle through 96 to 102, so neighbouring pictures differ in size; number 10 is 99
        // wide. PreloadAll builds the same names, p0.png to p199.png, and both counts have to
        // agree.
        for (int i = 0; i < 200; ++i) {
            TPictureIO small;
            FillPicture(small, 96 + i % 7, 64);
            small.SaveImage(wxString::FromCStr((dir / ("p" + std::to_string(i) + ".png")).c_str()), false);
        }
        made = true;
    }
    return dir;
}

// Each call decodes into a picture of its own that is freed on return. The default width suits the
// two big files; callers with the paletted ones pass theirs.
bool DecodeWithPictureIO(const std::string& path, int32_t width = kSide) {
    TPictureIO picture;
    return picture.LoadFile(wxString::FromCStr(path.c_str()), 2) && picture.GetPixelWidth() == width;
}

// Uses libpng's simplified interface: the first call reads the header, the second decodes into the
// format chosen in between. libpng releases its own state when either call fails and after a
// finished read, so there is no cleanup here.
bool BarePng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE works from the width, height and format, so it is valid only after the header
    // is read and the format set. For the big picture it is 2048 * 2048 * 4 = 16,777,216 bytes.
    // The row stride of 0 below means rows without padding.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
    const bool read = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
    return read && image.width == kSide;
}

// The manager has to stay the first member: libjpeg keeps only a pointer to it, and BareJpegExit
// casts that pointer back to the whole struct to reach the jump buffer.
struct TBareJpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
};

// libjpeg requires that error_exit never returns. The standard handler ends the process; this one
// jumps back into BareJpeg, which then reports a failed decode.
void BareJpegExit(j_common_ptr info) {
    longjmp(reinterpret_cast<TBareJpegError*>(info->err)->back, 1);
}

bool BareJpeg(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    jpeg_decompress_struct info{};
    TBareJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    // jpeg_std_error fills in the whole table of handlers, so the replacement has to follow it.
    error.manager.error_exit = BareJpegExit;
    std::unique_ptr<uint8_t[]> pixels;
    bool read = false;
    jpeg_create_decompress(&info);
    // setjmp gives 0 on the direct pass and 1 when BareJpegExit jumps here, which skips the block.
    // The result turns true only after the last libjpeg call inside, so it is still false after an
    // error.
    if (setjmp(error.back) == 0) {
        jpeg_stdio_src(&info, in);
        jpeg_read_header(&info, TRUE);
        // Reading the header picks a default output colour space and starting the decompressor
        // fixes it, so the choice belongs between the two. The output size used for the buffer is
        // settled by jpeg_start_decompress.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        pixels.reset(new uint8_t[size_t(info.output_width) * info.output_height * 4]);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.get() + size_t(info.output_scanline) * info.output_width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        read = info.output_width == kSide;
    }
    // Reached after success and after a jump alike, so the decompressor and the file are released
    // on both paths.
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return read;
}

void BM_PngDecodeAgainstLibpng(benchmark::State& state) {
    // Asking for the path before the loop keeps the writing of the pictures out of the measured
    // runs.
    const std::string path = Files() / "big.png";
    for (auto _ : state)
        ComparePaired(state, "PNG 2048x2048 / libpng",
                      {"TPictureIO", [&] { return DecodeWithPictureIO(path); }},
                      {"libpng", [&] { return BarePng(path); }});
}
BENCHMARK(BM_PngDecodeAgainstLibpng)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeAgainstLibjpeg(benchmark::State& state) {
    const std::string path = Files() / "big.jpg";
    for (auto _ : state)
        ComparePaired(state, "JPEG 2048x2048 / libjpeg",
                      {"TPictureIO", [&] { return DecodeWithPictureIO(path); }},
                      {"libjpeg", [&] { return BareJpeg(path); }});
}
BENCHMARK(BM_JpegDecodeAgainstLibjpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int32_t kPalettedWidth = 600;
constexpr int32_t kPalettedHeight = 400;

// Palette index of pixel (x, y): bands and blocks with some noise, so LZW
// finds strings of several lengths and the run-length coding some runs.
uint8_t PalettedIndex(int32_t x, int32_t y, uint32_t& noise) {
    noise = noise * 1103515245 + 12345;
    const uint8_t base = uint8_t(((x / 24) ^ (y / 16)) * 16);
    return (x / 50 + y / 50) % 3 == 0 ? base : uint8_t(base | (noise >> 24 & 0x07));
}

// The same picture as a GIF written by giflib and as an 8-bit PCX; palette
// entry i is (i, 255 - i, i / 2).
const ScratchDir& PalettedFiles() {
    static ScratchDir dir;
    static bool made = false;
    if (made) return dir;
    SetLogLevel(0);
    std::vector<uint8_t> indices(size_t(kPalettedWidth) * kPalettedHeight);
    // A fixed seed gives the same picture, and so the same amount of decoding work, in every run
    // of the program.
    uint32_t noise = 7;
    for (int32_t y = 0; y < kPalettedHeight; ++y)
        for (int32_t x = 0; x < kPalettedWidth; ++x)
            indices[size_t(y) * kPalettedWidth + size_t(x)] = PalettedIndex(x, y, noise);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = GifColorType{GifByteType(i), GifByteType(255 - i), GifByteType(i / 2)};
    int error = 0;
    GifFileType* gif = EGifOpenFileName((dir / "big.gif").c_str(), false, &error);
    // giflib copies the colours into the map and the map into the file's state, so this one is
    // still ours to free. The image gets no map of its own below, which is why BareGif falls back
    // to the screen's.
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, kPalettedWidth, kPalettedHeight, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, kPalettedWidth, kPalettedHeight, false, nullptr);
    for (int32_t y = 0; y < kPalettedHeight; ++y)
        EGifPutLine(gif, &indices[size_t(y) * kPalettedWidth], kPalettedWidth);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);

    std::string pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[65] = 1;
    // The header holds the last column and row, not the size, low byte first: 599 is 0x257 and
    // goes in as 0x57, 0x02. The bytes per line at 66 are the full 600.
    pcx[8] = char((kPalettedWidth - 1) & 0xFF), pcx[9] = char((kPalettedWidth - 1) >> 8);
    pcx[10] = char((kPalettedHeight - 1) & 0xFF), pcx[11] = char((kPalettedHeight - 1) >> 8);
    pcx[66] = char(kPalettedWidth & 0xFF), pcx[67] = char(kPalettedWidth >> 8);
    for (int32_t y = 0; y < kPalettedHeight; ++y) {
        const uint8_t* row = &indices[size_t(y) * kPalettedWidth];
        for (int32_t x = 0; x < kPalettedWidth;) {
            int32_t run = 1;
            // A count has six bits, so a run stops at 63, and it also stops at the end of the row.
            // Five pixels of 0x30 become 0xC5 0x30 and a single one just 0x30. A single 0xC8 needs
            // the prefix 0xC1, since a reader would take the bare byte for a count.
            while (x + run < kPalettedWidth && run < 63 && row[x + run] == row[x])
                ++run;
            if (run > 1 || row[x] >= 0xC0) pcx += char(0xC0 | run);
            pcx += char(row[x]);
            x += run;
        }
    }
    // This marker and the 768 palette bytes end the file; BarePcx finds the palette by counting
    // back from the end.
    pcx += '\x0C';
    for (const GifColorType& c : colours)
        pcx += char(c.Red), pcx += char(c.Green), pcx += char(c.Blue);
    dir.Write("big.pcx", pcx);
    made = true;
    return dir;
}

// giflib's first image through the colour map into RGBA pixels.
bool BareGif(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return false;
    bool read = false;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (!read && DGifGetRecordType(gif, &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
            // The data blocks of an extension have to be read through before the next record can
            // be; giflib sets the pointer to null after the last.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) break;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
        const int width = gif->Image.Width, height = gif->Image.Height;
        const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
        // Interlaced rows are stored out of order, which the plain loop below does not undo, so
        // such a picture counts as a failure.
        if (map == nullptr || gif->Image.Interlace) break;
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(width) * size_t(height) * 4]);
        std::vector<GifPixelType> line(static_cast<size_t>(width));
        read = true;
        for (int y = 0; read && y < height; ++y) {
            read = DGifGetLine(gif, line.data(), width) == GIF_OK;
            uint8_t* out = pixels.get() + size_t(y) * size_t(width) * 4;
            for (int x = 0; x < width; ++x, out += 4) {
                // The remainder keeps an index inside a map with fewer colours; with 256 it
                // changes nothing.
                const GifColorType& c = map->Colors[line[size_t(x)] % map->ColorCount];
                out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue, out[3] = 255;
            }
        }
        read = read && width == kPalettedWidth;
    }
    DGifCloseFile(gif, &error);
    return read;
}

// The whole file read, each line run-length decoded and put through the
// palette at the file's end into RGBA pixels.
bool BarePcx(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    std::fseek(in, 0, SEEK_END);
    const long size = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    // ftell gives -1 on failure; that becomes an empty buffer, which the length check below turns
    // down.
    std::vector<uint8_t> bytes(size_t(std::max(size, 0L)));
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    // The shortest file accepted has the 128-byte header, the palette marker and 768 palette
    // bytes, so the palette pointer below stays inside the buffer.
    if (!whole || bytes.size() < 128 + 769) return false;
    const int32_t width = (bytes[8] | bytes[9] << 8) - (bytes[4] | bytes[5] << 8) + 1;
    const int32_t height = (bytes[10] | bytes[11] << 8) - (bytes[6] | bytes[7] << 8) + 1;
    const int32_t lineBytes = bytes[66] | bytes[67] << 8;
    const uint8_t* palette = &bytes[bytes.size() - 768];
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(width) * size_t(height) * 4]);
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    size_t at = 128;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < lineBytes && at < bytes.size();) {
            const uint8_t byte = bytes[at++];
            if (byte < 0xC0) {
                line[size_t(x++)] = byte;
                continue;
            }
            // The run is cut to what is left of the line, so a count of 63 with 10 bytes left
            // fills 10. A file that ends right after a count yields zeros.
            const int32_t run = std::min(byte & 0x3F, lineBytes - x);
            std::memset(&line[size_t(x)], at < bytes.size() ? bytes[at++] : 0, size_t(run));
            x += run;
        }
        uint8_t* out = pixels.get() + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x, out += 4) {
            // Index 200 reads palette bytes 600 to 602, which are 200, 55 and 100 in the file
            // written above.
            const uint8_t* c = palette + 3 * line[size_t(x)];
            out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = 255;
        }
    }
    return width == kPalettedWidth;
}

void BM_GifDecodeAgainstGiflib(benchmark::State& state) {
    const std::string path = PalettedFiles() / "big.gif";
    for (auto _ : state)
        ComparePaired(state, "GIF 600x400 / giflib",
                      {"TPictureIO", [&] { return DecodeWithPictureIO(path, kPalettedWidth); }},
                      {"giflib", [&] { return BareGif(path); }});
}
BENCHMARK(BM_GifDecodeAgainstGiflib)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PcxDecodeAgainstPlainRunLengthLoop(benchmark::State& state) {
    const std::string path = PalettedFiles() / "big.pcx";
    for (auto _ : state)
        ComparePaired(state, "PCX 600x400 / plain RLE loop",
                      {"TPictureIO", [&] { return DecodeWithPictureIO(path, kPalettedWidth); }},
                      {"plain RLE", [&] { return BarePcx(path); }});
}
BENCHMARK(BM_PcxDecodeAgainstPlainRunLengthLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 pictures queued, decoded by the threads and made into sprites by the
// main thread's hand-over.
bool PreloadAll(int32_t threads) {
    // Each call builds and tears down its own host, so that cost is part of the time on both
    // sides. Being declared first, the host is destroyed after the pictures.
    PictureTestHost host(threads);
    host.Install();
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    std::vector<TPictureIO*> list;
    for (int i = 0; i < 200; ++i) {
        pictures.push_back(std::make_unique<TPictureIO>(
            TSprite(wxString::FromCStr((Files() / ("p" + std::to_string(i) + ".png")).c_str())), false));
        list.push_back(pictures.back().get());
    }
    host.Queue()->QueueMany(list);
    host.Queue()->Resume();
    size_t done = 0;
    // The main thread hands over what is decoded, then counts the pictures that have a sprite
    // afresh. It sleeps only while some are missing, and gives up after 100,000 rounds so that a
    // picture that never arrives makes the run fail instead of hang.
    for (int spins = 0; done < list.size() && spins < 100000; ++spins) {
        host.Queue()->CreateDecodedTextures(GetTicksMs(), [] { return GetTicksMs(); });
        done = 0;
        for (TPictureIO* picture : list)
            done += picture->SpriteHandleRef() ? 1 : 0;
        if (done < list.size()) SleepMs(1);
    }
    return done == list.size();
}

void BM_Preload200Pictures(benchmark::State& state) {
    // The thread count comes from the Arg values at the registration, 2 and 4; each is set against
    // a run with one thread over the same files.
    const int32_t threads = int32_t(state.range(0));
    for (auto _ : state)
        ComparePaired(state, "preload 200, " + std::to_string(threads) + " threads / 1 thread",
                      {std::to_string(threads) + " threads", [&] { return PreloadAll(threads); }},
                      {"1 thread", [] { return PreloadAll(1); }});
}
BENCHMARK(BM_Preload200Pictures)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
