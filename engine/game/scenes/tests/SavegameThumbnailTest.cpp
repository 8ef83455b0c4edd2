// The savegame thumbnail file against the plain road it replaces: the
// screenshot scaled by ScalePicture, read pixel by pixel as the WebP writer
// reads a picture and encoded at the same settings. The files must be equal
// byte for byte, also when a thumbnail made before is taken again.

#include <gtest/gtest.h>

#include "game/scenes/SavegameThumbnail.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPictureWebP.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A screenshot with detail in every channel (alpha included), so that a
// difference in the scaling or the channel order shows in the file.
void Paint(TPictureMEM& screen, int32_t width, int32_t height, int32_t bytesPerPixel, bool rgbOrder,
           int seed) {
    auto* pixels = new uint8_t[size_t(width) * height * bytesPerPixel];
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t c = 0; c < bytesPerPixel; ++c)
                pixels[(size_t(y) * width + x) * bytesPerPixel + c] =
                    uint8_t(x * (3 + c) + y * (5 - c) + ((x * 7 + y * 13 + seed) % 11) * 9 + c * 60 + seed);
    screen.SetPixels(pixels, width, height, bytesPerPixel == 4, rgbOrder, false);
}

// The plain road: ScalePicture, the writer's reading of the pixels, the
// thumbnail's effort.
std::string PlainThumbnail(const TPictureMEM& screen, int32_t width, int32_t height,
                           const std::filesystem::path& path) {
    TPictureMEM scaled;
    if (!ScalePicture(scaled, screen, wxSize(width, height), 0, false)) return "<not scaled>";
    std::vector<uint32_t> words;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = scaled.GetRow(y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t r, g, b, a = 255;
            p = scaled.ReadPixel(p, r, g, b, a);
            words.push_back(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    }
    std::vector<uint8_t> bytes;
    if (!TPictureWebP::SaveArgb(wxString::FromStdString(path.string()), words.data(), width, height,
                                TPictureWebP::kFastestEffort, bytes))
        return "<not encoded>";
    return FileBytes(path);
}

class SavegameThumbnail : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("tes_thumbnail_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Thumbnail(const TPictureMEM& screen, int32_t width, int32_t height) {
        const std::filesystem::path path = folder / "thumbnail.webp";
        std::filesystem::remove(path);
        if (!WriteSavegameThumbnail(screen, width, height, wxString::FromStdString(path.string())))
            return "<not written>";
        return FileBytes(path);
    }
    std::string Plain(const TPictureMEM& screen, int32_t width, int32_t height) {
        return PlainThumbnail(screen, width, height, folder / "plain.webp");
    }

    std::filesystem::path folder;
};

TEST_F(SavegameThumbnail, EqualsScalePictureThroughTheWriterByteForByte) {
    const struct {
        int32_t bytesPerPixel;
        bool rgbOrder;
        int32_t width, height;
    } cases[] = {{3, true, 40, 24},  {3, false, 40, 24}, {4, true, 40, 24},
                 {4, false, 37, 23}, {3, true, 64, 48},  {4, true, 64, 48}};
    int seed = 0;
    for (const auto& c : cases) {
        TPictureMEM screen;
        Paint(screen, 64, 48, c.bytesPerPixel, c.rgbOrder, ++seed);
        const std::string made = Thumbnail(screen, c.width, c.height);
        EXPECT_GT(made.size(), 12u) << c.bytesPerPixel << " bytes a pixel, " << c.width << "x" << c.height;
        EXPECT_EQ(made, Plain(screen, c.width, c.height)) << c.bytesPerPixel << " bytes a pixel, rgb order "
                                                          << c.rgbOrder << ", " << c.width << "x" << c.height;
    }
}

// The thumbnail made before is taken again only for the same pixels and size.
TEST_F(SavegameThumbnail, AChangedScreenshotOrSizeGetsAThumbnailOfItsOwn) {
    TPictureMEM screen;
    Paint(screen, 64, 48, 3, true, 1);
    const std::string first = Thumbnail(screen, 32, 24);
    EXPECT_EQ(Thumbnail(screen, 32, 24), first) << "the same screenshot again";
    EXPECT_EQ(Thumbnail(screen, 16, 12), Plain(screen, 16, 12)) << "another size";
    // New pixels in the same buffer, as a capture into the held screenshot.
    uint8_t* pixels = screen.GetPixelData();
    for (size_t i = 0; i < size_t(64) * 48 * 3; ++i)
        pixels[i] = uint8_t(255 - pixels[i]);
    const std::string changed = Thumbnail(screen, 32, 24);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed, Plain(screen, 32, 24));
}

// Prepared on a worker from a copy: what a save writes is made from the
// screenshot as it is at the save.
TEST_F(SavegameThumbnail, APreparedThumbnailServesOnlyItsOwnScreenshot) {
    TPictureMEM screen;
    Paint(screen, 64, 48, 4, true, 3);
    PrepareSavegameThumbnail(screen, 32, 24);
    EXPECT_EQ(Thumbnail(screen, 32, 24), Plain(screen, 32, 24)) << "prepared, then saved";
    PrepareSavegameThumbnail(screen, 16, 12);
    uint8_t* pixels = screen.GetPixelData();
    for (size_t i = 0; i < size_t(64) * 48 * 4; ++i)
        pixels[i] = uint8_t(pixels[i] ^ 0x5A);
    EXPECT_EQ(Thumbnail(screen, 16, 12), Plain(screen, 16, 12)) << "the screenshot changed after preparing";
    PrepareSavegameThumbnail(screen, 16, 12);
    screen.SetPixels(nullptr, 0, 0, false, true, false);
    EXPECT_EQ(Thumbnail(screen, 16, 12), "<not written>") << "the screenshot released after preparing";
}

// A temporary file made empty beforehand is written as it is; a file with
// content is replaced whole.
TEST_F(SavegameThumbnail, TheFileHoldsTheThumbnailAloneWhateverWasThere) {
    TPictureMEM screen;
    Paint(screen, 64, 48, 3, true, 5);
    const std::string plain = Plain(screen, 32, 24);
    const std::filesystem::path path = folder / "thumbnail.webp";
    for (const std::string& before : {std::string(), std::string(plain.size() * 3, 'x')}) {
        std::ofstream(path, std::ios::binary) << before;
        EXPECT_TRUE(WriteSavegameThumbnail(screen, 32, 24, wxString::FromStdString(path.string())));
        EXPECT_EQ(FileBytes(path), plain) << before.size() << " bytes before";
    }
}

// The screen is read back from the frame bottom row first: the thumbnail
// still shows the sky at its top.
TEST_F(SavegameThumbnail, ABottomUpScreenshotGivesAnUprightThumbnail) {
    for (const int32_t bytesPerPixel : {3, 4}) {
        TPictureMEM upright;
        Paint(upright, 64, 48, bytesPerPixel, true, 7);
        const size_t rowBytes = size_t(64) * bytesPerPixel;
        auto* reversed = new uint8_t[rowBytes * 48];
        for (int32_t y = 0; y < 48; ++y)
            std::memcpy(reversed + size_t(47 - y) * rowBytes, upright.GetPixelData() + size_t(y) * rowBytes, rowBytes);
        TPictureMEM bottomUp;
        bottomUp.SetPixels(reversed, 64, 48, bytesPerPixel == 4, true, true);
        for (const auto& [width, height] : {std::pair{64, 48}, std::pair{32, 24}}) {
            SCOPED_TRACE(testing::Message() << bytesPerPixel << " bytes a pixel, " << width << "x" << height);
            const std::string expected = Thumbnail(upright, width, height);
            EXPECT_EQ(Thumbnail(bottomUp, width, height), expected);
            PrepareSavegameThumbnail(bottomUp, width, height);
            EXPECT_EQ(Thumbnail(bottomUp, width, height), expected) << "prepared";
        }
    }
}

TEST_F(SavegameThumbnail, NothingWithoutPixelsOrSize) {
    TPictureMEM empty;
    EXPECT_EQ(Thumbnail(empty, 32, 24), "<not written>");
    TPictureMEM screen;
    Paint(screen, 64, 48, 3, true, 1);
    EXPECT_EQ(Thumbnail(screen, 0, 24), "<not written>");
    EXPECT_EQ(Thumbnail(screen, 32, -1), "<not written>");
}

} // namespace
