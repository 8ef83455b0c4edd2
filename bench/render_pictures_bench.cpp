// Picture decoding against the bare library calls on the same file (a
// 2048 × 2048 PNG and JPEG, read from disk into a buffer of their own on both
// sides), and preloading 200 pictures with 2 and 4 preloader threads against
// one.

#include "PairedBench.h"
#include "PictureTestHost.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSide = 2048;

// A picture with some structure, so the codecs have real work.
void FillPicture(TPictureIO& picture, int32_t width, int32_t height) {
    picture.SetSize(width, height);
    picture.Allocate(false);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.WritePixel(picture.GetRow(y) + 3 * x, uint8_t(x ^ y), uint8_t(x * 3 + y),
                               uint8_t((x * y) >> 4), 255);
}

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
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        FILE* out = std::fopen((dir / "big.jpg").c_str(), "wb");
        jpeg_stdio_dest(&info, out);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < kSide) {
            JSAMPROW row = picture.GetRow(int32_t(info.next_scanline));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        std::fclose(out);
        jpeg_destroy_compress(&info);
        for (int i = 0; i < 200; ++i) {
            TPictureIO small;
            FillPicture(small, 96 + i % 7, 64);
            small.SaveImage(wxString::FromCStr((dir / ("p" + std::to_string(i) + ".png")).c_str()), false);
        }
        made = true;
    }
    return dir;
}

bool DecodeWithPictureIO(const std::string& path) {
    TPictureIO picture;
    return picture.LoadFile(wxString::FromCStr(path.c_str()), 2) && picture.GetPixelWidth() == kSide;
}

bool BarePng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
    const bool read = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
    return read && image.width == kSide;
}

struct TBareJpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
};

void BareJpegExit(j_common_ptr info) {
    longjmp(reinterpret_cast<TBareJpegError*>(info->err)->back, 1);
}

bool BareJpeg(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    jpeg_decompress_struct info{};
    TBareJpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = BareJpegExit;
    std::unique_ptr<uint8_t[]> pixels;
    bool read = false;
    jpeg_create_decompress(&info);
    if (setjmp(error.back) == 0) {
        jpeg_stdio_src(&info, in);
        jpeg_read_header(&info, TRUE);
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
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return read;
}

void BM_PngDecodeAgainstLibpng(benchmark::State& state) {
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

// 200 pictures queued, decoded by the threads and made into sprites by the
// main thread's hand-over.
bool PreloadAll(int32_t threads) {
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
    const int32_t threads = int32_t(state.range(0));
    for (auto _ : state)
        ComparePaired(state, "preload 200, " + std::to_string(threads) + " threads / 1 thread",
                      {std::to_string(threads) + " threads", [&] { return PreloadAll(threads); }},
                      {"1 thread", [] { return PreloadAll(1); }});
}
BENCHMARK(BM_Preload200Pictures)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
