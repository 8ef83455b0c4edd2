// The decoders through the loader's decode-only road: what each leaves in the
// picture, what it refuses and what it logs; the two writers' files read
// back and pass the reference tools.

#include "HostileSvg.h"
#include "PictureFiles.h"
#include "files/tests/SystemCallCount.h"
#include "platform/FileReplacement.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ToolRun.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPicturePNG.h"
#include "render/pictures/TPictureSVG.h"
#include "render/pictures/TPictureWebP.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <cstdlib>

namespace {

using Rgba = std::array<uint8_t, 4>;

// Decodes a file without a renderer: the pixels stay in the picture.
struct Decoded {
    TPictureIO picture;
    bool ok = false;
    Decoded(const ScratchDir& dir, const std::string& name, float scale = 1.0f) {
        picture.SetScale(scale);
        ok = picture.LoadFile(wxString::FromCStr((dir / name).c_str()), 2);
    }
    Rgba At(int32_t x, int32_t y) const {
        const uint8_t* p = picture.GetRow(y) + x * picture.GetBytesPerPixel();
        return {p[0], p[1], p[2], picture.GetBytesPerPixel() == 4 ? p[3] : uint8_t(255)};
    }
};

} // namespace

TEST(GifDecoder, InterlacedRowsComeInPassOrder) {
    ScratchDir dir;
    // Nine rows of one pixel; the n-th row in the stream has index n.
    std::vector<uint8_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    dir.Write("i.gif", EncodeGif(1, 9, indices, true));
    Decoded gif(dir, "i.gif");
    ASSERT_TRUE(gif.ok);
    const int32_t rowOfStreamIndex[] = {0, 8, 4, 2, 6, 1, 3, 5, 7};
    for (int32_t n = 0; n < 9; ++n)
        EXPECT_EQ(gif.At(0, rowOfStreamIndex[n]), (Rgba{uint8_t(n), uint8_t(255 - n), 7, 255})) << n;
}

TEST(GifDecoder, PlainImageAcrossManyClearCodes) {
    ScratchDir dir;
    std::vector<uint8_t> indices(40 * 30);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint8_t(i * 7);
    dir.Write("p.gif", EncodeGif(40, 30, indices, false));
    Decoded gif(dir, "p.gif");
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.picture.GetWidth(), 40);
    for (int32_t i : {0, 253, 254, 1199}) {
        const uint8_t index = indices[size_t(i)];
        EXPECT_EQ(gif.At(i % 40, i / 40), (Rgba{index, uint8_t(255 - index), 7, 255})) << i;
    }
}

// The table fills to 4096 entries and decoding goes on with 12-bit codes
// without a clear code.
TEST(GifDecoder, FullTableKeepsTwelveBitCodes) {
    std::vector<uint8_t> indices(160 * 160);
    uint32_t state = 12345;
    for (uint8_t& index : indices)
        index = uint8_t((state = state * 1103515245 + 12345) >> 24 & 0x0F);
    ScratchDir dir;
    dir.Write("full.gif", EncodeGif(160, 160, indices, false, true));
    Decoded gif(dir, "full.gif");
    ASSERT_TRUE(gif.ok);
    for (int32_t i = 0; i < 160 * 160; ++i) {
        const uint8_t index = indices[size_t(i)];
        ASSERT_EQ(gif.At(i % 160, i / 160), (Rgba{index, uint8_t(255 - index), 7, 255})) << i;
    }
}

// A stream that ends early leaves zeros, never what the buffer held before.
TEST(GifDecoder, TruncatedStreamLeavesZeros) {
    ScratchDir dir;
    std::string gif = EncodeGif(4, 4, std::vector<uint8_t>(16, 9), false);
    // The minimum code size, the first block's length, then the codes.
    const size_t data = gif.find(std::string("\x05\x00,", 3)) + 12;
    dir.Write("short.gif", gif.substr(0, data + 5));
    Decoded truncated(dir, "short.gif");
    ASSERT_TRUE(truncated.ok);
    EXPECT_EQ(truncated.At(0, 0), (Rgba{9, 246, 7, 255}));
    EXPECT_EQ(truncated.At(3, 3), (Rgba{0, 0, 0, 0}));
}

// A code at or beyond the table's next free entry stands for the previous
// string and its first index; the entry made for it is what later codes
// that name it expand to.
TEST(GifDecoder, CodesBeyondTheTableExpandThePreviousString) {
    struct Case {
        const char* name;
        std::string subBlocks;
        std::vector<uint8_t> indices; // of the first pixels; the rest stay zero
    } cases[] = {
        // Clear, then code 7 and more 7s of growing size, with only 6 free.
        {"all sevens", std::string("\x03\xFC\xFF\xFF\x00", 5), std::vector<uint8_t>(16, 0)},
        // Clear, 2, 7 (6 is next free: "2 2"), 3, then 7 at four bits ("2 2 3"), end.
        {"beyond then named", std::string("\x03\xD4\x77\x05\x00", 5), {2, 2, 2, 3, 2, 2, 3}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        dir.Write("b.gif", RawGif(4, 4, 2, c.subBlocks));
        LogCapture log;
        Decoded gif(dir, "b.gif");
        ASSERT_TRUE(gif.ok) << c.name << ": " << log.Text();
        for (int32_t i = 0; i < 16; ++i) {
            const Rgba expected = size_t(i) < c.indices.size()
                                      ? Rgba{c.indices[size_t(i)], uint8_t(255 - c.indices[size_t(i)]), 7, 255}
                                      : Rgba{0, 0, 0, 0};
            EXPECT_EQ(gif.At(i % 4, i / 4), expected) << c.name << " pixel " << i;
        }
    }
}

// The decoders read their data in pieces: a file of a hundred kilobytes
// costs a few dozen system calls, not one per byte.
TEST(PictureDecoders, GifAndPcxDataIsNotReadAByteAtATime) {
    std::vector<uint8_t> indices(400 * 300);
    uint32_t state = 99;
    for (uint8_t& index : indices)
        index = uint8_t((state = state * 1103515245 + 12345) >> 24 & 0x3F);
    std::string pcxData;
    for (size_t i = 0; i < indices.size(); ++i)
        pcxData += i % 3 == 0 ? std::string("\xC1") + char(indices[i] | 0xC0) : std::string(1, char(indices[i]));
    ScratchDir dir;
    dir.Write("big.gif", EncodeGif(400, 300, indices, false, true));
    dir.Write("big.pcx", PcxHeader(400, 300, 1, 400) + pcxData + PcxPalette());
    for (const char* name : {"big.gif", "big.pcx"}) {
        ASSERT_GT(dir.Read(name).size(), 100000u) << name;
        const int64_t calls = CountSystemCalls([&] {
            Decoded picture(dir, name);
            return picture.ok && picture.At(399, 299)[3] == 255;
        });
        ASSERT_GE(calls, 0) << name << " did not decode, or the child could not be traced";
        EXPECT_LT(calls, 300) << name;
    }
}

TEST(GifDecoder, HeaderRefusals) {
    ScratchDir dir;
    std::string noSeparator = EncodeGif(2, 2, {1, 2, 3, 4}, false);
    noSeparator = noSeparator.substr(0, noSeparator.find(std::string("\x05\x00,", 3)) + 2);
    std::string badCodeSize = EncodeGif(2, 2, {1, 2, 3, 4}, false);
    badCodeSize[badCodeSize.find(std::string("\x05\x00,", 3)) + 12] = 12;
    const std::pair<const char*, std::string> cases[] = {
        {"sig.gif", "GIX89a" + std::string(40, '\0')},
        {"sep.gif", noSeparator},
        {"code.gif", badCodeSize},
    };
    for (const auto& [name, bytes] : cases) {
        dir.Write(name, bytes);
        LogCapture log;
        EXPECT_FALSE(Decoded(dir, name).ok) << name;
        EXPECT_NE(log.Text().find(std::string("Error reading header from image ") + name), std::string::npos);
    }
}

TEST(PcxDecoder, PalettedLinesIgnoreTheirPaddingAndRunsOfZero) {
    ScratchDir dir;
    // Width 3, 4 bytes a line: the fourth byte of each line is padding. Row 1
    // starts with a run of 0 (adds nothing) and a run of three 5s.
    std::string data = std::string("\x01\x02\x03\x63", 4) + std::string("\xC0\x09\xC3\x05\x64", 5);
    dir.Write("p.pcx", PcxHeader(3, 2, 1, 4) + data + PcxPalette());
    Decoded pcx(dir, "p.pcx");
    ASSERT_TRUE(pcx.ok);
    EXPECT_EQ(pcx.At(0, 0), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(pcx.At(2, 0), (Rgba{3, 6, 9, 255}));
    EXPECT_EQ(pcx.At(0, 1), (Rgba{5, 10, 15, 255}));
    EXPECT_EQ(pcx.At(2, 1), (Rgba{5, 10, 15, 255}));
}

TEST(PcxDecoder, TrueColourFillsEveryRowIncludingTheLast) {
    ScratchDir dir;
    // Two rows of two pixels: red, green, blue planes; a run crosses planes.
    std::string data = std::string("\x0A\x14\x1E\x28\xC2\x07", 6) + std::string("\xC6\x09", 2);
    dir.Write("t.pcx", PcxHeader(2, 2, 3, 2) + data);
    Decoded pcx(dir, "t.pcx");
    ASSERT_TRUE(pcx.ok);
    EXPECT_EQ(pcx.At(0, 0), (Rgba{10, 30, 7, 255}));
    EXPECT_EQ(pcx.At(1, 0), (Rgba{20, 40, 7, 255}));
    EXPECT_EQ(pcx.At(1, 1), (Rgba{9, 9, 9, 255}));
}

TEST(PcxDecoder, RefusesMissingPaletteAndNonPositiveLineLength) {
    ScratchDir dir;
    std::string header = PcxHeader(3, 2, 1, 4);
    std::string negative = PcxHeader(3, 2, 3, 4);
    negative[66] = char(0xFE), negative[67] = char(0xFF); // -2
    const std::pair<const char*, std::string> cases[] = {
        {"nomarker.pcx", header + std::string(800, '\x01')},
        {"short.pcx", header + PcxPalette().substr(0, 700)},
        {"negative.pcx", negative + std::string(40, '\x01')},
    };
    for (const auto& [name, bytes] : cases) {
        dir.Write(name, bytes);
        EXPECT_FALSE(Decoded(dir, name).ok) << name;
    }
}

TEST(PngDecoder, EveryFormBecomesEightBitRgba) {
    PngSpec deep;
    deep.width = 2;
    deep.colourType = PNG_COLOR_TYPE_RGBA;
    deep.bitDepth = 16;
    deep.rows = {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00};
    PngSpec palette;
    palette.width = 2;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{200, 100, 50}, {10, 20, 30}};
    palette.transparency = {0};
    palette.rows = {0, 1};
    PngSpec grey;
    grey.width = 2;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {77, 200};
    PngSpec opaquePalette = palette;
    opaquePalette.transparency.clear();
    struct Case {
        const char* name;
        PngSpec spec;
        Rgba first, second;
    } cases[] = {
        // Scaled, not stripped (0x8000 → 128); the half-transparent pixel is premultiplied.
        {"deep", deep, {255, 128, 0, 255}, {0, 0, 0, 128}},
        {"palette with tRNS", palette, {0, 0, 0, 0}, {10, 20, 30, 255}},
        {"palette", opaquePalette, {200, 100, 50, 255}, {10, 20, 30, 255}},
        {"grey", grey, {77, 77, 77, 255}, {200, 200, 200, 255}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        dir.Write("p.png", EncodePng(c.spec));
        Decoded png(dir, "p.png");
        ASSERT_TRUE(png.ok) << c.name;
        EXPECT_EQ(png.At(0, 0), c.first) << c.name;
        EXPECT_EQ(png.At(1, 0), c.second) << c.name;
    }
}

TEST(PngDecoder, InterlacedPictureIsWhole) {
    PngSpec spec;
    spec.width = spec.height = 23;
    spec.colourType = PNG_COLOR_TYPE_RGB;
    spec.interlaced = true;
    for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 23; ++x)
            spec.rows.insert(spec.rows.end(), {uint8_t(x), uint8_t(y), 9});
    ScratchDir dir;
    dir.Write("i.png", EncodePng(spec));
    Decoded png(dir, "i.png");
    ASSERT_TRUE(png.ok);
    for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 23; ++x)
            ASSERT_EQ(png.At(x, y), (Rgba{uint8_t(x), uint8_t(y), 9, 255})) << x << "," << y;
}

// Memory decoding clears fully transparent pixels and does not premultiply;
// the file road premultiplies.
TEST(PngDecoder, MemoryDecodeClearsTransparentPixelsFileDecodePremultiplies) {
    PngSpec spec;
    spec.width = 2;
    spec.rows = {50, 60, 70, 0, 200, 100, 50, 128};
    const std::string bytes = EncodePng(spec);
    TPicturePNG format;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(format.ReadHeaderFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            int64_t(bytes.size()), w, h));
    TPictureMEM memory;
    memory.SetSize(w, h);
    ASSERT_TRUE(memory.Allocate(true));
    ASSERT_TRUE(format.DecodeFromMemory(memory));
    const uint8_t* m = memory.GetPixelData();
    EXPECT_EQ((Rgba{m[0], m[1], m[2], m[3]}), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ((Rgba{m[4], m[5], m[6], m[7]}), (Rgba{200, 100, 50, 128}));
    ScratchDir dir;
    dir.Write("a.png", bytes);
    Decoded file(dir, "a.png");
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.At(0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(file.At(1, 0), (Rgba{100, 50, 25, 128}));
}

// The writer: paletted up to 255 colours, RGB from 256; both pass pngcheck
// and read back to the same pixels.
TEST(PngWriter, PaletteUpTo255ColoursThenTrueColour) {
    ScratchDir dir;
    for (int32_t colours : {255, 256}) {
        TPictureIO picture;
        picture.SetSize(colours, 2);
        ASSERT_TRUE(picture.Allocate(false));
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < colours; ++x)
                picture.WritePixel(picture.GetRow(y) + 3 * x, uint8_t(x), uint8_t(x >> 8), 40, 255);
        const std::string name = "c" + std::to_string(colours) + ".png";
        ASSERT_TRUE(picture.SaveImage(wxString::FromCStr((dir / name).c_str()), false));
        const std::string file = dir.Read(name);
        EXPECT_EQ(int(uint8_t(file[25])), colours == 255 ? 3 : 2) << "colour type in IHDR";
        EXPECT_TRUE(RunTool({"pngcheck", "-q", dir / name})) << colours;
        Decoded back(dir, name);
        ASSERT_TRUE(back.ok);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < colours; ++x)
                ASSERT_EQ(back.At(x, y), (Rgba{uint8_t(x), uint8_t(x >> 8), 40, 255})) << x;
    }
}

TEST(PngWriter, AlphaNeedsFourBytesAPixelAndAFailedWriteLeavesNoFile) {
    ScratchDir dir;
    TPictureIO picture;
    picture.SetSize(3, 3);
    ASSERT_TRUE(picture.Allocate(true));
    for (int32_t i = 0; i < 9; ++i)
        picture.WritePixel(picture.GetPixelData() + 4 * i, 9, 8, 7, uint8_t(i * 20));
    picture.SetAlpha(true);
    ASSERT_TRUE(picture.SaveImage(wxString::FromCStr((dir / "a.png").c_str()), false));
    EXPECT_EQ(int(uint8_t(dir.Read("a.png")[25])), 6);
    EXPECT_TRUE(RunTool({"pngcheck", "-q", dir / "a.png"}));
    LogCapture log;
    EXPECT_FALSE(picture.SaveImage(wxString::FromCStr((dir / "missing/a.png").c_str()), false));
    EXPECT_NE(log.Text().find("Could not create png-file"), std::string::npos);
}

// A screenshot saved over an earlier one replaces it whole: a write that
// fails half-way leaves the earlier file as it was and no temporary file.
TEST(PngWriter, AFailedWriteKeepsTheEarlierFile) {
    ScratchDir dir;
    TPictureIO picture;
    picture.SetSize(300, 200);
    ASSERT_TRUE(picture.Allocate(false));
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            picture.WritePixel(picture.GetRow(y) + 3 * x, uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255);
    const wxString path = wxString::FromCStr((dir / "shot.png").c_str());
    ASSERT_TRUE(picture.SaveImage(path, false));
    const std::string before = dir.Read("shot.png");
    LogCapture log;
    ArmFileFault(TFileStep::Write, 1, ENOSPC);
    EXPECT_FALSE(picture.SaveImage(path, false));
    ResetFileFaults();
    EXPECT_EQ(dir.Read("shot.png"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              1);
}

TEST(JpegDecoder, DecodesOpaqueRgbNotPremultiplied) {
    ScratchDir dir;
    dir.Write("s.jpg", EncodeJpeg(16, 8, 200, 100, 50));
    Decoded jpeg(dir, "s.jpg");
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.picture.GetWidth(), 16);
    EXPECT_EQ(jpeg.picture.GetHeight(), 8);
    const Rgba pixel = jpeg.At(7, 5);
    EXPECT_NEAR(pixel[0], 200, 3);
    EXPECT_NEAR(pixel[1], 100, 3);
    EXPECT_NEAR(pixel[2], 50, 3);
    EXPECT_EQ(pixel[3], 255);
}

TEST(JpegDecoder, BadHeaderIsReportedWithTheFileName) {
    ScratchDir dir;
    dir.Write("x.jpg", "not a jpeg at all");
    LogCapture log;
    EXPECT_FALSE(Decoded(dir, "x.jpg").ok);
    EXPECT_NE(log.Text().find("Error reading header from image x.jpg"), std::string::npos);
}

TEST(WebPReader, VP8XSizeBeyondTheLimitIsRefused) {
    ScratchDir dir;
    std::string file = "RIFF" + std::string(4, '\0') + "WEBPVP8X" + std::string(18, '\0');
    const int32_t w = 20000 - 1, h = 10 - 1;
    file[24] = char(w & 0xFF), file[25] = char(w >> 8 & 0xFF), file[26] = char(w >> 16);
    file[27] = char(h & 0xFF);
    dir.Write("big.webp", file);
    LogCapture log;
    EXPECT_FALSE(Decoded(dir, "big.webp").ok);
    EXPECT_NE(log.Text().find("error invalid size 20000x10"), std::string::npos);
    dir.Write("short.webp", "RIFF\x01\x00\x00\x00WEBPVP8X");
    EXPECT_FALSE(Decoded(dir, "short.webp").ok) << "a file shorter than the header";
}

TEST(WebPReader, VP8WithoutStartCodeIsRefused) {
    ScratchDir dir;
    dir.Write("v.webp", "RIFF" + std::string(4, '\0') + "WEBPVP8 " + std::string(18, '\0'));
    LogCapture log;
    EXPECT_FALSE(Decoded(dir, "v.webp").ok);
    EXPECT_NE(log.Text().find("error VP8 detected but no chunk sign"), std::string::npos);
}

namespace {

// A picture of 3 bytes a pixel, optionally stored bottom-up, whose row y is
// (10 y, 200 - 10 y, 90).
void FillRows(TPictureIO& picture, int32_t width, int32_t height, bool bottomUp) {
    uint8_t* buffer = new uint8_t[size_t(width) * height * 3];
    picture.SetPixels(buffer, width, height, false, true, bottomUp);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.WritePixel(picture.GetRow(y) + 3 * x, uint8_t(10 * y), uint8_t(200 - 10 * y), 90, 255);
}

} // namespace

// Thumbnails: quality 85, readable by dwebp, top row first even from a
// bottom-up capture; the caller's pixels are never swapped.
TEST(WebPWriter, ThumbnailsDecodeWithDwebpTopRowFirst) {
    ScratchDir dir;
    for (bool bottomUp : {false, true}) {
        TPictureIO picture;
        FillRows(picture, 32, 16, bottomUp);
        const std::vector<uint8_t> before(picture.GetPixelData(), picture.GetPixelData() + 32 * 16 * 3);
        const std::string path = dir / (bottomUp ? "b.webp" : "t.webp");
        ASSERT_TRUE(picture.SaveImage(wxString::FromCStr(path.c_str()), true));
        EXPECT_EQ(before, std::vector<uint8_t>(picture.GetPixelData(), picture.GetPixelData() + 32 * 16 * 3));
        EXPECT_TRUE(RunTool({"dwebp", path, "-o", path + ".png"}));
        Decoded back(dir, bottomUp ? "b.webp" : "t.webp");
        ASSERT_TRUE(back.ok);
        for (int32_t y : {0, 15}) {
            const Rgba pixel = back.At(16, y);
            EXPECT_NEAR(pixel[0], 10 * y, 8) << bottomUp << " row " << y;
            EXPECT_NEAR(pixel[1], 200 - 10 * y, 8) << bottomUp << " row " << y;
        }
    }
}

// The same WebP bytes give the same premultiplied pixels from memory and from a file.
TEST(WebPReader, MemoryAndFileDecodesAgree) {
    ScratchDir dir;
    TPictureIO picture;
    picture.SetSize(8, 8);
    ASSERT_TRUE(picture.Allocate(true));
    for (int32_t i = 0; i < 64; ++i)
        picture.WritePixel(picture.GetPixelData() + 4 * i, 240, 120, 60, uint8_t(i * 4));
    picture.SetAlpha(true);
    ASSERT_TRUE(picture.SaveImage(wxString::FromCStr((dir / "a.webp").c_str()), true));
    Decoded file(dir, "a.webp");
    ASSERT_TRUE(file.ok);
    const std::string bytes = dir.Read("a.webp");
    TPictureWebP format;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(format.ReadHeaderFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            int64_t(bytes.size()), w, h));
    TPictureMEM memory;
    memory.SetSize(w, h);
    ASSERT_TRUE(memory.Allocate(true));
    ASSERT_TRUE(format.DecodeFromMemory(memory));
    EXPECT_EQ(std::vector<uint8_t>(memory.GetPixelData(), memory.GetPixelData() + 8 * 8 * 4),
              std::vector<uint8_t>(file.picture.GetPixelData(), file.picture.GetPixelData() + 8 * 8 * 4));
}

TEST(SvgReader, SizesRoundUpAndScale) {
    ScratchDir dir;
    dir.Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10.2' height='5'>"
                       "<rect width='10.2' height='5' fill='#ff0000'/></svg>");
    Decoded plain(dir, "s.svg");
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.picture.GetWidth(), 11);
    EXPECT_EQ(plain.picture.GetHeight(), 5);
    EXPECT_EQ(plain.At(2, 2), (Rgba{255, 0, 0, 255})) << "cairo's B, G, R, A becomes R, G, B, A";
    Decoded doubled(dir, "s.svg", 2.0f);
    ASSERT_TRUE(doubled.ok);
    EXPECT_EQ(doubled.picture.GetPixelWidth(), 22);
    EXPECT_EQ(doubled.picture.GetPixelHeight(), 10);
    EXPECT_EQ(doubled.At(19, 9), (Rgba{255, 0, 0, 255}));
}

TEST(SvgReader, TranslucentFillIsPremultipliedOnce) {
    ScratchDir dir;
    dir.Write("t.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                       "<rect width='4' height='4' fill='#ff0000' fill-opacity='0.5'/></svg>");
    Decoded svg(dir, "t.svg");
    ASSERT_TRUE(svg.ok);
    const Rgba pixel = svg.At(1, 1);
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_NEAR(pixel[3], 128, 1);
}

TEST(SvgReader, RefusesUnparsableTextAndHugeSizes) {
    ScratchDir dir;
    dir.Write("bad.svg", "this is no svg");
    dir.Write("huge.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1e12' height='5'/>");
    dir.Write("nan.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='-4' height='5'/>");
    for (const char* name : {"bad.svg", "huge.svg", "nan.svg"})
        EXPECT_FALSE(Decoded(dir, name).ok) << name;
}

// A document that takes librsvg down, in its parse or in its drawing, is a
// picture not shown with one line; read again it costs no second reader and
// no second line, and the next document draws as before.
TEST(SvgReader, ADocumentThatEndsItsReaderIsNotShownAndTheProgramLivesOn) {
    ScratchDir dir;
    dir.Write("kernel.svg", hostilesvg::ConvolveKernelBomb());
    dir.Write("nested.svg", hostilesvg::NestedKernelBomb());
    dir.Write("red.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                         "<rect width='4' height='4' fill='#ff0000'/></svg>");
    const int level = GetLogLevel();
    // The loader's own warnings too: the reader's line is the only one.
    SetLogLevel(1);
    for (const char* name : {"kernel.svg", "nested.svg"}) {
        LogCapture log;
        EXPECT_FALSE(Decoded(dir, name).ok) << name;
        EXPECT_FALSE(Decoded(dir, name).ok) << name;
        const std::string text = log.Text();
        // The library's abort, or the fault of its unwinding, whichever the
        // build meets first.
        const std::string line = std::string("The SVG picture ") + (dir / name) +
                                 " is not shown: reading it ended its reader with signal ";
        EXPECT_NE(text.find(line), std::string::npos) << name << "\n" << text;
        EXPECT_EQ(text.find(name), text.rfind(name)) << name << ": one line\n" << text;
        Decoded red(dir, "red.svg");
        ASSERT_TRUE(red.ok) << name;
        EXPECT_EQ(red.At(1, 1), (Rgba{255, 0, 0, 255})) << name;
    }
    SetLogLevel(level);
}
