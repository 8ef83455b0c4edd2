// The 2D renderer on OpenGL (Mesa under Xvfb): what reaches the scene target
// and the back buffer, read back. Pixels may be off by one per channel.

#include "RendererTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Colours are packed with red in the lowest byte, then green, then blue, so these look swapped to
// a reader used to RRGGBB. The expected values further down are in the order red, green, blue.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

TEST_F(GLRendererTest, LetterboxShowsTheClearColourBesideTheScene) {
    // Surface first, then render size. The square scene fills the height of 200 and leaves (400 -
    // 200) / 2 = 100 columns on either side.
    Start(wxSize(400, 200), wxSize(200, 200));
    EXPECT_EQ(viewport, TRect(100, 0, 200, 200));
    renderer->SetClearColor(0x00FF00);
    renderer->BeginFrame(true, 0);
    renderer->FillRect(TRect(0, 0, 200, 200), kBlue, 1.0f);
    renderer->DrawFrame(false, true);
    // Columns 99 and 300 are the last ones outside and 100 and 299 the first and last inside, so a
    // viewport off by one pixel fails.
    for (int32_t x : {0, 99, 300, 399})
        ExpectNear(BackBufferAt(x, 100), {0, 255, 0}, "outside at x " + std::to_string(x));
    for (int32_t x : {100, 200, 299})
        ExpectNear(BackBufferAt(x, 100), {0, 0, 255}, "inside at x " + std::to_string(x));
}

TEST_F(GLRendererTest, TranslucentFillOverOpaqueBlackIsNotDarkenedTwice) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    // Half of 255 is about 128. If composing the scene applied the opacity a second time, the back
    // buffer would show about 64.
    renderer->FillRect(TRect(0, 0, 64, 64), kRed, 0.5f);
    renderer->DrawFrame(false, true);
    ExpectNear(BackBufferAt(32, 32), {128, 0, 0}, "composed");
}

TEST_F(GLRendererTest, ShakeMovesTheProjectionByRenderPixels) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    // Has to come before the fill, since the shift acts on what is drawn after it. The fill's
    // columns 0 to 4 then land on 10 to 14.
    renderer->SetupProjection(10, 0);
    renderer->FillRect(TRect(0, 0, 5, 64), kRed, 1.0f);
    // Read from the scene target with no DrawFrame in between, so the shift is seen where it
    // happens and the composing step plays no part.
    ExpectNear(SceneAt(4, 10), {0, 0, 0, 255}, "left of the shifted fill");
    ExpectNear(SceneAt(9, 10), {0, 0, 0, 255}, "just before it");
    ExpectNear(SceneAt(10, 10), {255, 0, 0, 255}, "its first column");
    ExpectNear(SceneAt(14, 10), {255, 0, 0, 255}, "its last column");
    ExpectNear(SceneAt(15, 10), {0, 0, 0, 255}, "past it");
}

TEST_F(GLRendererTest, RectOutlineLightsTheBorderOnly) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    // Position and size, not two corners: the outline covers columns 10 to 14 and rows 20 to 23.
    // Its line is one pixel wide and lies inside the rectangle, so (12, 22) stays black and so
    // does column 15.
    renderer->DrawRectOutline(TRect(10, 20, 5, 4), kRed, 1.0f);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{10, 20}, {12, 20}, {14, 21}, {11, 23}, {10, 22}})
        ExpectNear(SceneAt(x, y), {255, 0, 0, 255}, "border " + std::to_string(x) + "," + std::to_string(y));
    ExpectNear(SceneAt(12, 22), {0, 0, 0, 255}, "inside");
    ExpectNear(SceneAt(15, 20), {0, 0, 0, 255}, "right of it");
}

// A host that draws one part of its window again keeps the rest of the
// scene target as the last frame left it: only the area is cleared, and
// the whole target is composed.
TEST_F(GLRendererTest, AFrameKeepingItsTargetClearsTheAreaAlone) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->SetClearColor(0x00FF00);
    renderer->BeginFrame(true, 0);
    // A full red frame is drawn and presented first, so that every pixel kept later can be told
    // from the green of the clear.
    renderer->FillRect(TRect(0, 0, 64, 64), kRed, 1.0f);
    renderer->DrawFrame(false, true);
    renderer->PresentFrame();
    // The area spans columns 10 to 17 and rows 20 to 25. The points read next are two of its
    // corners and one inside, then one just beyond each side.
    renderer->BeginFrameKeeping({TRect(10, 20, 8, 6)});
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {17, 25}, {13, 22}})
        ExpectNear(SceneAt(x, y), {0, 255, 0, 255}, "cleared at " + std::to_string(x) + "," + std::to_string(y));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 20}, {18, 22}, {12, 19}, {12, 26}, {60, 60}})
        ExpectNear(SceneAt(x, y), {255, 0, 0, 255}, "kept at " + std::to_string(x) + "," + std::to_string(y));
    renderer->FillRect(TRect(12, 22, 2, 2), kBlue, 1.0f);
    renderer->DrawFrame(false, true);
    // Three origins meet in one back buffer: blue from this frame's fill, red kept from the last
    // frame, green from the clear of the area.
    ExpectNear(BackBufferAt(12, 22), {0, 0, 255}, "drawn in the area");
    ExpectNear(BackBufferAt(40, 40), {255, 0, 0}, "composed with the rest");
    ExpectNear(BackBufferAt(10, 25), {0, 255, 0}, "the area's cleared part");
}

TEST_F(GLRendererTest, CrossFadeAtHalfMixesBothScenesEvenly) {
    Start(wxSize(64, 64), wxSize(64, 64));
    // The two scenes go into targets 1 and 2, each opened by a BeginFrame of its own. A fill lands
    // in the target opened last, so the order of these calls decides which scene is which.
    renderer->BeginFrame(true, 0);
    renderer->BeginFrame(false, 1);
    renderer->FillRect(TRect(0, 0, 64, 64), kRed, 1.0f);
    renderer->BeginFrame(false, 2);
    renderer->FillRect(TRect(0, 0, 64, 64), kBlue, 1.0f);
    // Mixes at once and needs no DrawFrame. Half red and half blue give 128, 0, 128, and both the
    // back buffer and the scene target must hold the result.
    renderer->SetTransition(4, 0.5f);
    ExpectNear(BackBufferAt(32, 32), {128, 0, 128}, "back buffer");
    ExpectNear(SceneAt(32, 32), {128, 0, 128, 255}, "scene target");
}

// Each column of the picture in its own colour: red counts the column,
// green its 256s.
std::vector<uint8_t> ColumnPixels(int32_t width, int32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* texel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The cast keeps the low 8 bits, so red starts again every 256 columns. Column 1990
            // gets red 198 and green 7 * 20 = 140; column 1734 has the same red but green 120.
            texel[0] = uint8_t(x);
            texel[1] = uint8_t((x >> 8) * 20);
            texel[2] = 128;
            texel[3] = 255;
        }
    return pixels;
}

TEST_F(GLRendererTest, TilesOfAWidePictureMeetWithoutASeam) {
    // The third argument limits the texture size to 2048. A picture 3000 wide cannot fit into one
    // texture and has to be split, which the check for two parts confirms.
    Start(wxSize(128, 100), wxSize(128, 100), 2048);
    const std::vector<uint8_t> pixels = ColumnPixels(3000, 100);
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 3000, 100, 4, 3000 * 4, false));
    ASSERT_EQ(sprite->parts.size(), 2u);
    renderer->BeginFrame(true, 0);
    // Source columns 1990 to 2109 across the tiles' shared border at 2044 to 2045.
    renderer->DrawSprite(sprite, kIdentity3, TRect(1990, 0, 120, 100), TRectF{0, 0, 120, 100}, false, 1.0f,
                         0xFFFFFFFF, nullptr, false);
    // Goes over every column, since a seam would be one or two pixels wide. The join lies at x 54
    // and 55, because 2044 - 1990 = 54.
    for (int32_t x = 0; x < 120; ++x) {
        const int32_t column = 1990 + x;
        ExpectNear(SceneAt(x, 50), {column & 0xFF, (column >> 8) * 20, 128, 255},
                   "source column " + std::to_string(column));
    }
    renderer->ReleaseSprite(sprite);
}

TEST_F(GLRendererTest, TrimmedPictureIsDrawnInPlace) {
    Start(wxSize(100, 50), wxSize(100, 50));
    // Zero in all four channels leaves the picture clear except for the block filled below,
    // columns 10 to 29 and rows 5 to 14.
    std::vector<uint8_t> pixels(100 * 50 * 4, 0);
    for (int32_t y = 5; y <= 14; ++y)
        for (int32_t x = 10; x <= 29; ++x) {
            pixels[size_t(y * 100 + x) * 4] = 255;
            pixels[size_t(y * 100 + x) * 4 + 3] = 255;
        }
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 100, 50, 4, 400, false));
    renderer->BeginFrame(true, 0);
    // Asks for the whole 100 by 50 picture. If the empty margin is cut off when the sprite is
    // stored, the draw has to add it back, or the block would land at (0, 0).
    renderer->DrawSprite(sprite, kIdentity3, TRect(0, 0, 100, 50), TRectF{0, 0, 100, 50}, false, 1.0f,
                         0xFFFFFFFF, nullptr, false);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 5}, {29, 14}, {20, 10}, {10, 14}})
        ExpectNear(SceneAt(x, y), {255, 0, 0, 255},
                   "inside at " + std::to_string(x) + "," + std::to_string(y));
    // One pixel beyond the block on the left, right, top and bottom. Black here shows that the
    // clear margin neither draws nor smears the block's edge.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{9, 5}, {30, 14}, {20, 4}, {20, 15}})
        ExpectNear(SceneAt(x, y), {0, 0, 0, 255},
                   "outside at " + std::to_string(x) + "," + std::to_string(y));
    renderer->ReleaseSprite(sprite);
}

TEST_F(GLRendererTest, SourceRectangleMapsOntoTheDestinationAndMirrors) {
    Start(wxSize(128, 128), wxSize(128, 128));
    std::vector<uint8_t> pixels = SolidPixels(100, 50, kBlue);
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            // Turns the left half red by setting red and clearing blue; green is 0 and alpha 255
            // already. The colours therefore change at source column 50.
            pixels[size_t(y * 100 + x) * 4] = 255;
            pixels[size_t(y * 100 + x) * 4 + 2] = 0;
        }
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 100, 50, 4, 400, false));
    for (bool mirrored : {false, true}) {
        // Mirroring swaps the two sides on screen but must not move the destination, so the points
        // checked are the same in both rounds.
        const std::array<int, 4> left =
            mirrored ? std::array<int, 4>{0, 0, 255, 255} : std::array<int, 4>{255, 0, 0, 255};
        const std::array<int, 4> right =
            mirrored ? std::array<int, 4>{255, 0, 0, 255} : std::array<int, 4>{0, 0, 255, 255};
        const std::string what = mirrored ? "mirrored, x " : "x ";
        renderer->BeginFrame(true, 0);
        // Source columns 25 to 74 are stretched to twice their width over 10 to 109. The colour
        // change at source column 50 lands at 10 + (50 - 25) * 2 = 60, the middle, with or without
        // mirroring.
        renderer->DrawSprite(sprite, kIdentity3, TRect(25, 0, 50, 50), TRectF{10, 10, 100, 100}, mirrored,
                             1.0f, 0xFFFFFFFF, nullptr, false);
        // The points stop at 58 here and begin at 61 below, since filtering may blend the two
        // colours right at 60.
        for (int32_t x : {10, 30, 58})
            ExpectNear(SceneAt(x, 50), left, what + std::to_string(x));
        for (int32_t x : {61, 90, 109})
            ExpectNear(SceneAt(x, 50), right, what + std::to_string(x));
        ExpectNear(SceneAt(9, 50), {0, 0, 0, 255}, what + "9");
        ExpectNear(SceneAt(110, 50), {0, 0, 0, 255}, what + "110");
        renderer->DrawFrame(true, true);
    }
    renderer->ReleaseSprite(sprite);
}

TEST_F(GLRendererTest, WithTextureCompressionPicturesStillShowTheirPixels) {
    // The last argument turns texture compression on. The 10 by 6 picture is not a multiple of 4
    // in either direction, an awkward size for formats that store 4 by 4 blocks.
    Start(wxSize(32, 32), wxSize(32, 32), 0, true);
    const std::vector<uint8_t> pixels = ColumnPixels(10, 6);
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 10, 6, 4, 40, false));
    renderer->BeginFrame(true, 0);
    renderer->DrawSprite(sprite, kIdentity3, TRect(0, 0, 10, 6), TRectF{0, 0, 10, 6}, false, 1.0f, 0xFFFFFFFF,
                         nullptr, false);
    // Neighbouring columns differ by 1 in red, the same as the tolerance. The first, middle and
    // last columns together still catch a picture that is shifted or stretched by more than that.
    for (int32_t x : {0, 5, 9})
        ExpectNear(SceneAt(x, 3), {x, 0, 128, 255}, "column " + std::to_string(x));
    renderer->ReleaseSprite(sprite);
}

TEST_F(GLRendererTest, BatchedSpritesLandWhereImmediateOnesDo) {
    Start(wxSize(64, 64), wxSize(64, 64));
    std::vector<TSpriteRef> sprites(2);
    const std::vector<uint8_t> red = SolidPixels(8, 8, kRed), blue = SolidPixels(8, 8, kBlue);
    renderer->UploadSprite(sprites[0], red.data(), 8, 8, 4, 32, false);
    renderer->UploadSprite(sprites[1], blue.data(), 8, 8, 4, 32, false);
    renderer->BeginFrame(true, 0);
    // Opens the batch: the sprites below are held until EndBatch, so the scene is read after that
    // call and not before.
    renderer->FlushBatch();
    for (int i = 0; i < 4; ++i)
        renderer->DrawSprite(sprites[size_t(i / 2)], kIdentity3, TRect(0, 0, 8, 8),
                             TRectF{float(i) * 10, 20, 8, 8}, false, 1.0f, 0xFFFFFF, nullptr, false);
    renderer->EndBatch();
    for (int i = 0; i < 4; ++i) {
        const std::array<int, 4> color =
            i < 2 ? std::array<int, 4>{255, 0, 0, 255} : std::array<int, 4>{0, 0, 255, 255};
        // Column i * 10 + 4 is inside a sprite and i * 10 + 9 in the gap after it, so a quad with
        // wrong corners would either miss its point or fill the gap.
        ExpectNear(SceneAt(i * 10 + 4, 24), color, "sprite " + std::to_string(i));
        ExpectNear(SceneAt(i * 10 + 9, 24), {0, 0, 0, 255}, "beside sprite " + std::to_string(i));
    }
    ExpectNear(SceneAt(4, 30), {0, 0, 0, 255}, "below");
    for (TSpriteRef& sprite : sprites)
        renderer->ReleaseSprite(sprite);
}

} // namespace
