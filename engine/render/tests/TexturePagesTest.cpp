// Sprites on texture pages, on the recording back end: trimming, own pages
// and tiles, border uploads, the scratch buffer, deferred scaled uploads,
// release and the page statistics.

#include "RenderTestSupport.h"
#include "RendererTestSupport.h"

#include "platform/wxString.h"

#include <gtest/gtest.h>

namespace {

// Runs sprite uploads on a back end whose textures record their pixels, so that page boxes and
// texels can be compared exactly. UploadSprite trims a picture, cuts it into tiles if it exceeds a
// page, and gives each part a pageIndex into TextureList. ReleaseSprite hands the parts back, and
// a page with no used texels left loses its texture while its slot stays for the next one.
// QueueSpriteUpload puts the work off until BeginFrame. Tests of shared pages set usedArea and the
// packer by hand, then call ReleasePart or FindSharedRoom directly.
class TexturePagesTest : public RecordingRendererTest {
protected:
    // Set in the constructor because googletest runs it before SetUp. With 2048 a picture 3000
    // texels wide needs two tiles.
    TexturePagesTest() { maxTextureSize = 2048; }

    // The geometry of a part as one comparable value. Right and bottom are exclusive, so a box
    // from 0 to 2046 is 2046 texels wide.
    struct PartBox {
        int32_t srcX, srcY, srcRight, srcBottom, pageX, pageY, pageRight, pageBottom, borderFlags;
        bool operator==(const PartBox&) const = default;
        // googletest finds this function by argument lookup and uses it to print both boxes when a
        // comparison fails.
        friend void PrintTo(const PartBox& b, std::ostream* os) {
            *os << "src (" << b.srcX << ", " << b.srcY << ")-(" << b.srcRight << ", " << b.srcBottom
                << ") page (" << b.pageX << ", " << b.pageY << ")-(" << b.pageRight << ", " << b.pageBottom
                << ") flags " << b.borderFlags;
        }
    };
    // The braces fill PartBox by position. All nine members are int32_t, so a changed order would
    // still compile and mix up the values.
    static PartBox Box(const TSpritePartHandle& p) {
        return {p.srcX,  p.srcY,      p.srcRight,   p.srcBottom,  p.pageX,
                p.pageY, p.pageRight, p.pageBottom, p.borderFlags};
    }
};

TEST(FindOpaqueBoundsTest, GivesTheSmallestBoxOfVisibleTexels) {
    struct Case {
        const char* what;
        std::vector<TRect> visible; // boxes of visible texels in a 10 × 8 block
        TRect expected;
    };
    const std::vector<Case> cases = {
        {"one box", {TRect(2, 3, 4, 2)}, TRect(2, 3, 4, 2)},
        {"visible corner keeps x and y", {TRect(0, 0, 1, 1), TRect(5, 5, 1, 1)}, TRect(0, 0, 6, 6)},
        {"all visible", {TRect(0, 0, 10, 8)}, TRect(0, 0, 10, 8)},
        {"none visible", {}, TRect(0, 0, 10, 0)},
        {"last texel", {TRect(9, 7, 1, 1)}, TRect(9, 7, 1, 1)},
    };
    for (const Case& c : cases) {
        // Four bytes a texel, all transparent at first. Alpha is the byte at offset 3, and a value
        // of 1 is already enough to count as visible.
        std::vector<uint8_t> pixels(10 * 8 * 4, 0);
        for (const TRect& r : c.visible)
            for (int32_t y = r.y; y < r.y + r.height; ++y)
                for (int32_t x = r.x; x < r.x + r.width; ++x)
                    pixels[size_t(y * 10 + x) * 4 + 3] = 1;
        // The box goes in as the whole block and is shrunk in place.
        TRect box(0, 0, 10, 8);
        FindOpaqueBounds(box.x, box.y, box.width, box.height, pixels.data());
        // A height of 0 is the sign that nothing is visible. What the other three values hold then
        // is not checked, so they are replaced before the comparison.
        EXPECT_EQ(box.height == 0 ? TRect(0, 0, 10, 0) : box, c.expected) << c.what;
    }
}

TEST(FindOpaqueBoundsTest, ARegionIsJudgedByItsOwnFirstTexel) {
    // A 20 × 10 image whose first texel is visible; the region (10, 2)-(19, 9)
    // has one visible texel at image (15, 6).
    std::vector<uint8_t> pixels(20 * 10 * 4, 0);
    // This texel lies outside the region. A scan that looked at the image's corner instead of the
    // region's would take the corner as visible and leave the box at (0, 0).
    pixels[3] = 255;
    pixels[size_t(6 * 20 + 15) * 4 + 3] = 255;
    TRect box(0, 0, 10, 8);
    // The box comes back relative to the region: image texel (15, 6) less the region's origin (10,
    // 2) is (5, 4).
    FindOpaqueBoundsInRegion(box.x, box.y, box.width, box.height, 20, 2, 10, pixels.data());
    EXPECT_EQ(box, TRect(5, 4, 1, 1));
}

TEST_F(TexturePagesTest, AWidePictureBecomesTwoTilesWithBorders) {
    const std::vector<uint8_t> pixels = SolidPixels(3000, 100, 0x336699);
    TSpriteRef sprite;
    // 12000 is the length of a source row in bytes, 3000 × 4. The last argument, false, allows
    // trimming.
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 3000, 100, 4, 12000, false));
    ASSERT_EQ(sprite->parts.size(), 2u);
    // The tiles overlap by two columns, 2044 and 2045, so each holds one column that belongs to
    // its neighbour. The border flag tells on which side that extra column lies.
    EXPECT_EQ(Box(*sprite->parts[0]), (PartBox{0, 0, 2046, 100, 0, 0, 2046, 100, kBorderRight}));
    EXPECT_EQ(Box(*sprite->parts[1]), (PartBox{2044, 0, 3000, 100, 0, 0, 956, 100, kBorderLeft}));
    EXPECT_EQ(PageTexture(sprite->parts[0]->pageIndex)->GetWidth(), 2046);
    EXPECT_EQ(PageTexture(sprite->parts[1]->pageIndex)->GetWidth(), 956);
    // The overlapping columns count in both tiles: 2046 + 956 = 3002 columns for a picture of
    // 3000.
    EXPECT_EQ(sprite->byteSize, (2046 + 956) * 100 * 4);
    EXPECT_TRUE(graphics->GetErrors().empty()) << graphics->GetErrors().front();
    renderer->ReleaseSprite(sprite);
}

TEST_F(TexturePagesTest, TilesCarryTheirNeighboursBorderColumn) {
    std::vector<uint8_t> pixels(3000 * 2 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t column = (i / 4) % 3000;
        // Each texel stores its own column number, low byte first. Column 2500 becomes 196 and 9,
        // and 196 + 9 × 256 gives 2500 again.
        pixels[i] = uint8_t(column);
        pixels[i + 1] = uint8_t(column >> 8);
        // Opaque everywhere, so that trimming cuts nothing and columns keep their places.
        pixels[i + 3] = 255;
    }
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 3000, 2, 4, 12000, false));
    ASSERT_EQ(sprite->parts.size(), 2u);
    for (const auto& part : sprite->parts) {
        const RecordingTexture* texture = PageTexture(part->pageIndex);
        for (int32_t x = 0; x < texture->GetWidth(); ++x) {
            const int32_t column = part->srcX + x;
            // Reads the second row, by starting one texture width in, which also shows that the
            // rows follow each other without a shift. The first texel of the second tile must hold
            // 2044.
            const uint8_t* texel = &texture->GetPixels()[size_t(texture->GetWidth() + x) * 4];
            ASSERT_EQ(texel[0] | (texel[1] << 8), column) << "tile at " << part->srcX << ", texel " << x;
        }
    }
    renderer->ReleaseSprite(sprite);
}

TEST_F(TexturePagesTest, TheVisibleBoxOfAPictureGetsATextureOfItsSize) {
    // Visible are columns 10 to 29 and rows 5 to 14. As exclusive edges that is (10, 5)-(30, 15),
    // a box of 20 × 10 texels or 800 bytes.
    std::vector<uint8_t> pixels(100 * 50 * 4, 0);
    for (int32_t y = 5; y <= 14; ++y)
        for (int32_t x = 10; x <= 29; ++x)
            pixels[size_t(y * 100 + x) * 4 + 3] = 255;
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 100, 50, 4, 400, false));
    ASSERT_EQ(sprite->parts.size(), 1u);
    EXPECT_EQ(Box(*sprite->parts[0]), (PartBox{10, 5, 30, 15, 0, 0, 20, 10, 0}));
    EXPECT_EQ(PageTexture(sprite->parts[0]->pageIndex)->GetWidth(), 20);
    EXPECT_EQ(PageTexture(sprite->parts[0]->pageIndex)->GetHeight(), 10);
    EXPECT_EQ(sprite->byteSize, 800);

    TSpriteRef whole;
    // With the last argument true the transparent margin stays, and the page is as large as the
    // picture.
    ASSERT_TRUE(renderer->UploadSprite(whole, pixels.data(), 100, 50, 4, 400, true));
    EXPECT_EQ(Box(*whole->parts[0]), (PartBox{0, 0, 100, 50, 0, 0, 100, 50, 0})) << "noTrim";
    renderer->ReleaseSprite(sprite);
    renderer->ReleaseSprite(whole);
}

TEST_F(TexturePagesTest, NothingVisibleOrNoSizeGivesASpriteWithoutParts) {
    const std::vector<uint8_t> clear(8 * 8 * 4, 0);
    TSpriteRef sprite;
    // An empty result is not an error: the call returns true, makes a sprite without parts and
    // uses no page. Callers must therefore look at parts before they take the first one.
    EXPECT_TRUE(renderer->UploadSprite(sprite, clear.data(), 8, 8, 4, 32, false));
    EXPECT_TRUE(sprite->parts.empty());
    EXPECT_TRUE(renderer->UploadSprite(sprite, clear.data(), 0, 8, 4, 0, false));
    EXPECT_TRUE(sprite->parts.empty());
    EXPECT_EQ(renderer->TextureCount(), 0);
}

TEST_F(TexturePagesTest, ASpriteWithoutPixelsGetsAPageOfItsSize) {
    TSpriteRef sprite;
    // Without pixels there is no alpha to trim by, so the part covers the full size.
    ASSERT_TRUE(renderer->UploadSprite(sprite, nullptr, 100, 100, 4, 0, false));
    ASSERT_EQ(sprite->parts.size(), 1u);
    EXPECT_EQ(Box(*sprite->parts[0]), (PartBox{0, 0, 100, 100, 0, 0, 100, 100, 0}));
    EXPECT_EQ(PageTexture(sprite->parts[0]->pageIndex)->GetWidth(), 100);
    renderer->ReleaseSprite(sprite);
    // Releasing destroys the texture but leaves the slot in the list, with a null texture.
    EXPECT_EQ(TextureList()[0]->texture, nullptr);
}

TEST_F(TexturePagesTest, ReleasingTheOnlyPartFreesThePageForTheNextSprite) {
    const std::vector<uint8_t> pixels = SolidPixels(16, 16, 0xFF);
    TSpriteRef a, b, c;
    renderer->UploadSprite(a, pixels.data(), 16, 16, 4, 64, false);
    renderer->UploadSprite(b, pixels.data(), 16, 16, 4, 64, false);
    // The index must be taken now, since ReleaseSprite clears the reference as well as the
    // sprite's parts.
    const int32_t freed = a->parts[0]->pageIndex;
    renderer->ReleaseSprite(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(TextureList()[size_t(freed)]->texture, nullptr);
    renderer->UploadSprite(c, pixels.data(), 16, 16, 4, 64, false);
    // The free slot is used before the list grows, which is why the count stays at 2 after three
    // uploads.
    EXPECT_EQ(c->parts[0]->pageIndex, freed);
    EXPECT_EQ(renderer->TextureCount(), 2);
    renderer->ReleaseSprite(b);
    renderer->ReleaseSprite(c);
}

TEST_F(TexturePagesTest, ThreeBytePicturesGainOpaqueAlpha) {
    const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, rgb, 2, 2, 3, 6, false));
    // The colour bytes keep their order, and 255 is put in after each third byte. The 12 source
    // bytes become 16.
    EXPECT_EQ(PageTexture(sprite->parts[0]->pageIndex)->GetPixels(),
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
    renderer->ReleaseSprite(sprite);
}

TEST_F(TexturePagesTest, RowsWithGapsAreUploadedWithoutThem) {
    // Two texels a row, rows 12 bytes apart.
    const uint8_t pixels[24] = {1, 1, 1, 255, 2, 2, 2, 255, 0, 0, 0, 0,
                                3, 3, 3, 255, 4, 4, 4, 255, 0, 0, 0, 0};
    TSpriteRef sprite;
    // A row holds 8 bytes of texels and 4 of gap. The zeros of the gap must not reach the texture,
    // where they would shift the second row by one texel.
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels, 2, 2, 4, 12, false));
    EXPECT_EQ(PageTexture(sprite->parts[0]->pageIndex)->GetPixels(),
              (std::vector<uint8_t>{1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255}));
    renderer->ReleaseSprite(sprite);
}

TEST_F(TexturePagesTest, TheScratchBufferGrowsInMebibytesOnlyWhenNeeded) {
    // The starting size is 1000 × 1000 × 4 bytes, the exact need of the first case below. The
    // second needs 1004 × 1004 × 4 = 4032064 bytes and gets the next multiple of 1048576, which is
    // 4194304.
    EXPECT_EQ(renderer->UploadScratchSize(), 4000000);
    // A trimmed part is copied through the scratch buffer; trimming takes
    // the first row and column: (996 + 4)² × 4 bytes fit exactly, (1000 +
    // 4)² × 4 do not.
    std::vector<uint8_t> pixels = SolidPixels(1001, 1001, 0xFF);
    for (int32_t i = 0; i < 1001; ++i) {
        pixels[size_t(i * 1001) * 4 + 3] = 0; // first column
        pixels[size_t(i) * 4 + 3] = 0;        // first row
    }
    for (const auto& [size, scratch] :
         std::vector<std::pair<int32_t, int64_t>>{{997, 4000000}, {1001, 4194304}}) {
        TSpriteRef sprite;
        // Both sizes read from the same pixels, so the row length stays that of the 1001 wide
        // image even when only 997 columns are taken.
        ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), size, size, 4, 1001 * 4, false));
        // The transparent first column and row are gone, which leaves size − 1 texels each way.
        EXPECT_EQ(sprite->parts[0]->pageRight, size - 1);
        EXPECT_EQ(sprite->parts[0]->pageBottom, size - 1);
        EXPECT_EQ(renderer->UploadScratchSize(), scratch) << size;
        renderer->ReleaseSprite(sprite);
    }
}

TEST_F(TexturePagesTest, CreateTexturePagePadsForCompressionAndRefusesOddTexels) {
    TTexturePage page(0, 0);
    LogCapture log;
    // A refusal leaves the page without a texture, so the same page can be used for the call that
    // succeeds below.
    EXPECT_FALSE(renderer->CreateTexturePage(10, 6, 2, page));
    EXPECT_EQ(page.texture, nullptr);
    EXPECT_EQ(CountOf(log.Text(), "Unsupported texture format. Bytes per texel: 2"), 1);
    ASSERT_TRUE(renderer->CreateTexturePage(10, 6, 4, page));
    // Without compression the width stays at 10; padding applies only when compression is on.
    EXPECT_EQ(page.texture->width, 10);
    renderer->DestroyPageTexture(page.texture);
}

class CompressedPagesTest : public TexturePagesTest {
protected:
    // Runs after the base constructor, so the page limit of 2048 holds here too, and before SetUp.
    CompressedPagesTest() { textureCompression = true; }
};

TEST_F(CompressedPagesTest, PagesArePaddedToFourAndStillGetTheirPixels) {
    TTexturePage page(0, 0);
    ASSERT_TRUE(renderer->CreateTexturePage(10, 6, 4, page));
    // Each side goes up to the next multiple of four: 10 to 12 and 6 to 8.
    EXPECT_EQ(page.texture->width, 12);
    EXPECT_EQ(page.texture->height, 8);
    renderer->DestroyPageTexture(page.texture);

    // The value 0x0000FF puts 255 into the first byte of each texel, the byte compared below.
    const std::vector<uint8_t> pixels = SolidPixels(10, 6, 0x0000FF);
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->UploadSprite(sprite, pixels.data(), 10, 6, 4, 40, false));
    const RecordingTexture* texture = PageTexture(sprite->parts[0]->pageIndex);
    EXPECT_EQ(texture->GetUploadCount(), 1);
    EXPECT_EQ(texture->GetPixels()[0], 255) << "first texel";
    // Rows of the texture are 12 texels long, so the picture's last texel, column 9 of row 5, is
    // number 5 × 12 + 9 = 69. Indexing by the picture's width of 10 would miss it.
    EXPECT_EQ(texture->GetPixels()[size_t(5 * 12 + 9) * 4], 255) << "last texel of the picture";
    EXPECT_EQ(texture->GetPixels()[size_t(5 * 12 + 10) * 4 + 3], 0) << "padding";
    // The part's box on the page takes in the padding: its right edge is 12, although the picture
    // ends at 10.
    EXPECT_EQ(sprite->parts[0]->pageRight, 12);
    renderer->ReleaseSprite(sprite);
}

// A page counts the texels of the pictures placed on it and takes back as
// many when one goes: a page shared by nine takes back the same nine and
// stays until the last is gone (counting a tile's border as well emptied it
// early, with a part still on it).
TEST_F(TexturePagesTest, APageTakesBackWhatItsPartsAddedAndStaysForTheLast) {
    renderer->PreallocateTexturePages(1);
    TTexturePage& page = *TextureList()[0];
    page.usedArea = 9 * 16 * 16; // nine tiles of 16 × 16 texels, each with its border
    // The packer reserves 17 × 17 for each tile, border included, while usedArea counts only the
    // 16 × 16 texels of the picture. The two figures must not be mixed.
    for (int32_t i = 0; i < 9; ++i) page.packer.Place(TRect(i * 17, 0, 17, 17));
    for (int32_t i = 0; i < 8; ++i) {
        TSpritePartHandle tile;
        tile.pageIndex = 0;
        tile.pageX = i * 17;
        tile.pageRight = i * 17 + 16;
        tile.pageBottom = 16;
        // Each release takes 256 from the 2304 texels, so eight leave 256. Taking 17 × 17 = 289
        // instead would give 8 × 289 = 2312, more than the page holds, and it would count as empty
        // with the ninth tile still on it.
        renderer->ReleasePart(tile);
    }
    EXPECT_EQ(page.usedArea, 16 * 16);
    EXPECT_NE(page.texture, nullptr) << "the last tile's page stays";
}

// A part given back twice (or one the page never counted) would take the
// count below zero, where a later picture's texels would leave it empty
// with parts on it.
TEST_F(TexturePagesTest, APageGivenBackMoreThanItHoldsCountsAsEmptyAndSaysSo) {
    renderer->PreallocateTexturePages(1);
    TTexturePage& page = *TextureList()[0];
    page.usedArea = 16 * 16;
    page.packer.Place(TRect(0, 0, 17, 17));
    TSpritePartHandle tile;
    tile.pageIndex = 0;
    tile.pageRight = 16;
    tile.pageBottom = 16;
    LogCapture log;
    renderer->ReleasePart(tile);
    EXPECT_EQ(page.usedArea, 0);
    EXPECT_EQ(log.Text(), "") << "the first release is in order";
    // The page is already at 0. Another 256 would make it −256, so the count is held at 0 and the
    // message names the page and both figures.
    renderer->ReleasePart(tile);
    EXPECT_EQ(page.usedArea, 0);
    EXPECT_EQ(CountOf(log.Text(), "Texture page 0 gives back 256 texels but holds 0: it counts as empty"), 1);
}

TEST_F(TexturePagesTest, AQueuedScaledUploadBecomesOnePageAtTheNextFrame) {
    const std::vector<uint8_t> pixels = SolidPixels(100, 40, 0xFF);
    TSpriteRef sprite;
    ASSERT_TRUE(renderer->QueueSpriteUpload(sprite, pixels.data(), 100, 40, 4, 1.5f));
    // Queuing creates the sprite but no parts, so until the next BeginFrame it has nothing to
    // draw.
    EXPECT_TRUE(sprite->parts.empty());
    renderer->BeginFrame(true, 0);
    ASSERT_EQ(sprite->parts.size(), 1u);
    // The scale is applied to both sides, 100 × 1.5 = 150 and 40 × 1.5 = 60, and the source box is
    // in scaled texels as well.
    EXPECT_EQ(Box(*sprite->parts[0]), (PartBox{0, 0, 150, 60, 0, 0, 150, 60, 0}));
    const TTexturePage& page = *TextureList()[size_t(sprite->parts[0]->pageIndex)];
    // 150 × 60 = 9000 texels, all of the page, hence the fill of 1 below.
    EXPECT_EQ(page.usedArea, 9000);
    EXPECT_FLOAT_EQ(page.Fill(), 1.0f);
    EXPECT_EQ(page.texture->width, 150);
    // Whatever the deferred upload binds while it fills the page, the frame's own target must be
    // bound again when BeginFrame returns, or later drawing would go elsewhere.
    EXPECT_EQ(renderer->CurrentFramebuffer(), graphics->GetRenderTarget()) << "the frame's target";
    const int32_t index = sprite->parts[0]->pageIndex;
    renderer->ReleaseSprite(sprite);
    EXPECT_EQ(TextureList()[size_t(index)]->texture, nullptr);
}

TEST_F(TexturePagesTest, ReleasingAQueuedSpriteCancelsItsUpload) {
    const std::vector<uint8_t> pixels = SolidPixels(10, 10, 0xFF);
    TSpriteRef sprite, kept;
    renderer->QueueSpriteUpload(sprite, pixels.data(), 10, 10, 4, 2.0f);
    renderer->QueueSpriteUpload(kept, pixels.data(), 10, 10, 4, 2.0f);
    // The release comes before the frame that would have done the upload. Only the entry of this
    // sprite may leave the queue; the other one still gets its page.
    renderer->ReleaseSprite(sprite);
    renderer->BeginFrame(true, 0);
    EXPECT_EQ(renderer->TextureCount(), 1);
    EXPECT_EQ(kept->parts.size(), 1u);
    renderer->ReleaseSprite(kept);
}

TEST_F(TexturePagesTest, AScaleThatLeavesNoPixelMakesNoPage) {
    const std::vector<uint8_t> pixels = SolidPixels(10, 10, 0xFF);
    TSpriteRef sprite;
    // 10 × 0.05 is half a pixel, which comes to a size of zero. The sprite stays valid but has no
    // parts, and no page is made for it.
    renderer->QueueSpriteUpload(sprite, pixels.data(), 10, 10, 4, 0.05f);
    LogCapture log;
    renderer->BeginFrame(true, 0);
    EXPECT_TRUE(sprite->parts.empty());
    EXPECT_EQ(renderer->TextureCount(), 0);
}

TEST_F(TexturePagesTest, StatisticsSumTheUsedPages) {
    renderer->PreallocateTexturePages(1);
    // Half of the 2048 × 2048 = 4194304 texels. At four bytes each the page takes 16384 KB, of
    // which 8192 KB are used, so the fill ratio is 50 %.
    TextureList()[0]->usedArea = 2097152;
    // A slot without a texture appears only in the unused count and adds nothing to the sizes or
    // the average.
    TextureList().push_back(new TTexturePage(0, 0)); // a free slot
    wxArrayString lines;
    renderer->TextureStatistics(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].ToUtf8(), "Total Number Of Used Textures: 1 (Unused: 1)");
    EXPECT_EQ(lines[1].ToUtf8(), "Total Needed Texture Size: 16384 KB");
    EXPECT_EQ(lines[2].ToUtf8(), "Total Used Texture Size: 8192 KB");
    EXPECT_EQ(lines[3].ToUtf8(), "Average Fill Ratio: 50 %");
    EXPECT_TRUE(lines[4].IsEmpty());
}

// Pages of the maximum size, 2048² RGBA: 16 MiB each.
TEST_F(TexturePagesTest, PreallocatedPagesStayWithinTheTextureBudget) {
    // Four pages make 64 MiB. A budget one byte short of a single page allows none, because only
    // whole pages count.
    const int64_t page = int64_t{2048} * 2048 * 4;
    const struct {
        int64_t budget;
        int32_t asked, made;
        const char* logged; // null: nothing
    } cases[] = {
        {4 * page, 3, 3, nullptr},
        {4 * page, 4, 4, nullptr},
        {4 * page, 16, 4, "The game asks for 16 preallocated textures of 2048x2048; the texture budget of 64 MiB "
                          "allows 4."},
        {page - 1, 2, 0, "allows 0."},
        {4 * page, 0, 0, nullptr},
        {4 * page, -3, 0, nullptr},
    };
    for (const auto& c : cases) {
        SetPreallocatedTextureBudget(c.budget);
        LogCapture log;
        // The cases share one renderer, so the count matches only because each call first lets go
        // of the pages made for the case before. A request of zero or less makes no page and logs
        // nothing.
        renderer->PreallocateTexturePages(c.asked);
        EXPECT_EQ(renderer->PreallocatedPageCount(), c.made) << c.asked;
        if (c.logged)
            EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.asked << "\n" << log.Text();
        else
            EXPECT_EQ(log.Text().find("preallocated textures"), std::string::npos) << c.asked;
    }
}

// Each load asks again; the pages of the game before go, and their slots
// serve the new ones. A page that still holds a tile goes with its last one.
TEST_F(TexturePagesTest, EarlierGamesPagesAreReleasedWhenAGameIsLoadedAgain) {
    renderer->PreallocateTexturePages(3);
    ASSERT_EQ(renderer->PreallocatedPageCount(), 3);
    // Texels in use keep page 1 alive through the next call, while pages 0 and 2 are empty and can
    // go.
    TextureList()[1]->usedArea = 81; // a tile of 9 × 9 texels of the earlier game
    renderer->PreallocateTexturePages(2);
    // Page 1 still has its texture but no longer counts as preallocated, so two new pages give 2
    // and not 3.
    EXPECT_EQ(renderer->PreallocatedPageCount(), 2);
    EXPECT_EQ(renderer->TextureCount(), 3) << "the free slots were taken again";
    EXPECT_NE(TextureList()[1]->texture, nullptr) << "kept for its tile";
    EXPECT_FALSE(TextureList()[1]->preallocated);
    TSpritePartHandle tile;
    tile.pageIndex = 1;
    tile.pageRight = tile.pageBottom = 9;
    // The tile's 9 × 9 = 81 texels were the last on the page, so the texture goes with them.
    renderer->ReleasePart(tile);
    EXPECT_EQ(TextureList()[1]->texture, nullptr);
    renderer->PreallocateTexturePages(0);
    EXPECT_EQ(renderer->PreallocatedPageCount(), 0);
    // The slots remain after their textures are gone, so the list never shrinks here.
    EXPECT_EQ(renderer->TextureCount(), 3);
}

TEST_F(TexturePagesTest, SharedRoomTakesAFreeRectangleOrShrinksTheTileIntoALargeOne) {
    renderer->PreallocateTexturePages(1);
    TTexturePage& page = *TextureList()[0];
    int32_t tw = 600, th = 200;
    bool rightEdge = true, bottomEdge = true;
    TSharedRoom room;
    ASSERT_TRUE(FindSharedRoom(tw, th, 4, false, rightEdge, bottomEdge, room));
    // The empty page takes the whole tile. One texel of gap is added each way, which makes 600 ×
    // 200 into 601 × 201.
    EXPECT_EQ(room.placed, TRect(0, 0, 601, 201));

    // Only a 500 × 500 rectangle is free: the tile shrinks to fit with its gap.
    page.packer.freeRects = {TRect(100, 100, 500, 500)};
    page.usedArea = 1000000;
    // Size and edge flags are passed by reference and change when the tile shrinks. The width
    // falls to 500 − 1 = 499, while the height of 201 with its gap fits as it is.
    ASSERT_TRUE(FindSharedRoom(tw, th, 4, false, rightEdge, bottomEdge, room));
    EXPECT_EQ(room.placed, TRect(100, 100, 500, 201));
    EXPECT_EQ(tw, 499);
    EXPECT_EQ(th, 200);
    // The narrower tile no longer reaches the right edge of the picture, so its flag is cleared.
    // The height was not cut, and the bottom flag stays.
    EXPECT_FALSE(rightEdge);
    EXPECT_TRUE(bottomEdge);

    // The call above left 499, which would fit without shrinking and prove nothing about noTrim.
    tw = 600;
    EXPECT_FALSE(FindSharedRoom(tw, th, 4, true, rightEdge, bottomEdge, room)) << "noTrim never shrinks";
    EXPECT_FALSE(FindSharedRoom(tw, th, 3, false, rightEdge, bottomEdge, room)) << "other texel size";
}

TEST_F(TexturePagesTest, SpriteTextureIsTheFirstPartsPage) {
    const std::vector<uint8_t> pixels = SolidPixels(4, 4, 0xFF);
    TSpriteRef sprite;
    // A null sprite gives a null texture, so callers can ask before anything is uploaded.
    EXPECT_EQ(renderer->SpriteTexture(sprite), nullptr);
    renderer->UploadSprite(sprite, pixels.data(), 4, 4, 4, 16, false);
    EXPECT_EQ(renderer->SpriteTexture(sprite), TextureList()[0]->texture->texture);
    renderer->ReleaseSprite(sprite);
}

TEST_F(TexturePagesTest, PageInfoDrawsThePageAndDescribesIt) {
    const std::vector<uint8_t> pixels = SolidPixels(64, 32, 0xFF);
    TSpriteRef sprite;
    renderer->UploadSprite(sprite, pixels.data(), 64, 32, 4, 256, false);
    wxPoint position(10, 10);
    wxString text;
    // There is no page 5. The call returns false for it, which lets a caller find the end of the
    // list.
    EXPECT_FALSE(renderer->DrawTexturePageInfo(5, position, 0, text, wxPoint(), 1.0f, 1.0f));
    ASSERT_TRUE(renderer->DrawTexturePageInfo(0, position, 0, text, wxPoint(), 1.0f, 1.0f));
    // The position is moved on by the call: 300 to the right and 32 down, the height of this page.
    EXPECT_EQ(position, wxPoint(310, 42));
    // 64 × 32 × 4 = 8192 bytes, or 8 KB, and the sprite fills the page completely.
    EXPECT_EQ(text.ToUtf8(), "Ratio: 100%, Memory Size: 8/8 KB, Byte/Texel: 4");
    renderer->ReleaseSprite(sprite);
}

TEST_F(TexturePagesTest, TheCacheReleasesAnEvictedSpritesPage) {
    int32_t now = 0;
    // The clock refers to the local variable, so setting now is enough to age the cache.
    renderer->SetClock([&] { return now; });
    const std::vector<uint8_t> pixels = SolidPixels(8, 8, 0xFF);
    TSpriteRef sprite;
    renderer->UploadSprite(sprite, pixels.data(), 8, 8, 4, 32, false);
    renderer->CacheSprite(wxString(L"picture.png"), sprite);
    EXPECT_EQ(renderer->FindCachedSprite(wxString(L"picture.png")), sprite);
    // Read while the reference is still held; the reset below drops it.
    const int32_t page = sprite->parts[0]->pageIndex;
    sprite->ReleaseUse(); // the picture is gone
    // From here the cache alone holds the sprite. It was released at time 0, so at 30001 it is one
    // millisecond over the age limit.
    sprite.reset();
    now = 30001;
    renderer->UpdateSpriteCache();
    EXPECT_EQ(renderer->CachedSpriteCount(), 0);
    EXPECT_EQ(TextureList()[size_t(page)]->texture, nullptr);
}

TEST_F(TexturePagesTest, ClearingTheCacheEmptiesThePackersFirst) {
    const std::vector<uint8_t> pixels = SolidPixels(8, 8, 0xFF);
    TSpriteRef sprite;
    renderer->UploadSprite(sprite, pixels.data(), 8, 8, 4, 32, false);
    renderer->CacheSprite(wxString(L"a"), sprite);
    renderer->ClearSpriteCache();
    // The test still holds the sprite, yet clearing the cache has taken its parts and its page
    // away.
    EXPECT_TRUE(sprite->parts.empty());
    EXPECT_EQ(TextureList()[0]->texture, nullptr);
    // The whole page is one free rectangle again. For an 8 × 8 page it measures 9 × 9, since each
    // tile is placed with a gap of one texel and must still fit a page of its own size.
    EXPECT_EQ(TextureList()[0]->packer.freeRects, (std::vector<TRect>{TRect(0, 0, 9, 9)}));
}

} // namespace
