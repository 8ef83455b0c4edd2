// A few pixels of text drawn by OpenGL under the virtual display: the glyph
// shows in its colour where the layout put it, the border around it, and a
// colour region in its own colour.

#include "GLTestContext.h"
#include "TextTestSupport.h"

#include "render/backend/TGraphicsSubSystemGL.h"
#include "text/FXTag.h"
#include "text/GLCharBuffer.h"

using namespace texttest;

namespace {

// Draws short strings into a 64 by 64 OpenGL back buffer and reads the pixels back. Each test gets
// a fresh context cleared to black, so a black pixel means nothing visible was drawn there. Places
// to look at are worked out from the glyph's own bearings and box, which keeps the tests free of
// fixed glyph positions. Where the exact spot does not matter, a test takes the brightest value of
// each channel over a band of columns. Without the fonts or a context the tests are skipped, not
// failed.
class TextPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsPresent()) GTEST_SKIP() << "DejaVu fonts are not installed";
        context = std::make_unique<GLTestContext>(64, 64);
        if (!context->IsReady()) GTEST_SKIP() << context->GetError();
        context->GetGraphics().SetClearColor(0, 0, 0, 1);
        context->GetGraphics().Clear(false);
    }
    void TearDown() override {
        // The text code's device objects go first, while the context they were made in still
        // exists. TearDown also runs after a skipped SetUp, when the context pointer may be null,
        // which reset() accepts.
        ReleaseTextDeviceObjects();
        context.reset();
    }

    // RGB of the back buffer, rows from the top.
    std::vector<uint8_t> Pixel(int32_t x, int32_t y) {
        std::vector<uint8_t> rgb(3);
        // OpenGL counts rows from the bottom, so row 0 from the top is read as 63.
        context->GetGraphics().ReadPixels(x, 63 - y, 1, 1, rgb.data());
        return rgb;
    }
    // The brightest red, green and blue over a column band of rows 0 to 63.
    std::array<int32_t, 3> Brightest(int32_t x0, int32_t x1) {
        std::vector<uint8_t> rgb(size_t(64 * 64 * 3));
        // Reads the whole buffer at once. A row is 64 * 3 = 192 bytes, a multiple of four, so
        // OpenGL's default row alignment adds no padding and the index below holds. The rows come
        // bottom first, which makes no difference to a maximum.
        context->GetGraphics().ReadPixels(0, 0, 64, 64, rgb.data());
        std::array<int32_t, 3> best{};
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = x0; x < x1; ++x)
                for (int32_t c = 0; c < 3; ++c)
                    best[size_t(c)] =
                        std::max(best[size_t(c)], int32_t(rgb[(size_t(y) * 64 + size_t(x)) * 3 + size_t(c)]));
        return best;
    }

    std::unique_ptr<GLTestContext> context;
};

} // namespace

TEST_F(TextPixels, AGlyphIsDrawnInItsColourWhereTheLayoutPutIt) {
    auto font = std::make_unique<TFreetypeFont>();
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xffffffffu, false, 0, false, 40, 0, wxPoint(), 0));
    font->RenderString(4, 4, "I", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    const GlyphRecord& bar = font->GetGlyph('I');
    const int32_t centreX = 4 + bar.bearingX + (bar.x1 - bar.x0) / 2;
    // The baseline lies the maximum ascent below the drawing position, and the glyph's top is
    // bearingY above the baseline. Half the box height leads from there to the middle, away from
    // the smoothed edges, where the colour is full.
    const int32_t centreY = 4 + font->GetMaximumAscent() - bar.bearingY + (bar.y1 - bar.y0) / 2;
    EXPECT_EQ(Pixel(centreX, centreY), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(Pixel(centreX + 12, centreY), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(Pixel(centreX, 62), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(TextPixels, TheBorderSurroundsTheFillInItsColour) {
    auto font = std::make_unique<TFreetypeFont>();
    ASSERT_TRUE(
        font->Load(wxString::FromCStr(kSans), 0xffffffffu, true, 0xff0000ffu, false, 40, 3, wxPoint(), 0));
    font->RenderString(4, 4, "I", 1.0f, nullptr, false, nullptr, nullptr, 0, nullptr);
    const GlyphRecord& bar = font->GetGlyph('I');
    const int32_t centreY = 4 + font->GetMaximumAscent() - bar.bearingY + (bar.y1 - bar.y0) / 2;
    // Walk left from the middle of the bar: white fill, then red border, then black.
    const int32_t middle = 4 + bar.bearingX + (bar.x1 - bar.x0) / 2;
    // The exact border column is not fixed, so the walk accepts any pixel that is clearly red. The
    // limits of 200 and 60 allow for smoothing, which mixes the border with the white fill or the
    // black ground.
    bool sawRed = false;
    for (int32_t x = middle; x >= 0; --x) {
        const std::vector<uint8_t> p = Pixel(x, centreY);
        if (p[0] > 200 && p[1] < 60 && p[2] < 60) sawRed = true;
    }
    EXPECT_TRUE(sawRed);
    EXPECT_EQ(Pixel(middle, centreY), (std::vector<uint8_t>{255, 255, 255}));
}

TEST_F(TextPixels, AColourRegionPaintsItsLettersInItsColour) {
    auto font = std::make_unique<TFreetypeFont>();
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xffffffffu, false, 0, false, 30, 0, wxPoint(), 0));
    // The range is end exclusive, so 1 to 2 takes in the second H alone.
    const std::vector<region> regions = {{1, 2, 0x00ff00, -1, nullptr}};
    font->RenderString(2, 4, "HH", 1.0f, nullptr, true, nullptr, &regions, 0, nullptr);
    // The second letter starts one advance after the drawing position of 2, so this column parts
    // the two. No red at all on the right shows that no white from the first letter or the font
    // colour gets in.
    const int32_t split = 2 + font->GetGlyph('H').advance;
    const auto left = Brightest(0, split);
    const auto right = Brightest(split, 64);
    EXPECT_EQ(left, (std::array<int32_t, 3>{255, 255, 255}));
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[1], 255);
}

TEST_F(TextPixels, EffectTagsColourAndHideTheirGlyphsThroughTheEffectsShader) {
    auto font = std::make_unique<TFreetypeFont>();
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xffffffffu, false, 0, false, 30, 0, wxPoint(), 0));
    ColorTag green;
    green.startIndex = 1;
    green.endIndex = 2;
    green.Parse({L"#00ff00"});
    TransitionTag hidden; // a fade that has not started: alpha 0
    hidden.startIndex = 0;
    hidden.endIndex = 1;
    hidden.coveredText = L"H";
    hidden.Parse({L"t", L"Fade", L"LinearIn"});
    // One region for each letter, with ranges equal to those of the tags. Each Apply writes its
    // tag's effect into the region it is given, so both must run before the draw that reads the
    // regions.
    std::vector<region> regions = {{0, 1}, {1, 2}};
    hidden.Apply(regions[0]);
    green.Apply(regions[1]);
    font->RenderString(2, 4, "HH", 1.0f, nullptr, true, nullptr, &regions, 0, nullptr);
    const int32_t split = 2 + font->GetGlyph('H').advance;
    // At alpha 0 the first H leaves the black ground as it was, so even the brightest value of the
    // band is 0.
    EXPECT_EQ(Brightest(0, split), (std::array<int32_t, 3>{0, 0, 0}));
    const auto right = Brightest(split, 64);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[1], 255);
}

// The backing fills its rectangle exactly in its colour, the glyph shows
// over it as it would alone, and nothing reaches outside the rectangle.
TEST_F(TextPixels, ABackedLcdLineFillsItsRectangleUnderTheGlyphsInOneDraw) {
    auto font = std::make_unique<TFreetypeFont>();
    font->lcdMode = true;
    font->lcdBackground = 0x0000ff;
    ASSERT_TRUE(font->Load(wxString::FromCStr(kSans), 0xffffffu, false, 0, false, 30, 0, wxPoint(), 0));
    GLCharBuffer buffer;
    // Starting at 2 with a size of 40, the rectangle covers columns and rows 2 to 41; 1 and 42 are
    // the first ones outside. The colour keeps red in its lowest byte, so 0x0000ff reads back as
    // 255, 0, 0.
    const TTextBacking backing{2, 2, 40, 40, 0x0000ff};
    ASSERT_TRUE(font->RenderStringOnBacking(4, 4, "I", backing, &buffer));
    const GlyphRecord& bar = font->GetGlyph('I');
    const int32_t centreX = 4 + bar.bearingX + (bar.x1 - bar.x0) / 2;
    const int32_t centreY = 4 + font->GetMaximumAscent() - bar.bearingY + (bar.y1 - bar.y0) / 2;
    EXPECT_EQ(Pixel(centreX, centreY), (std::vector<uint8_t>{255, 255, 255}));
    for (const auto& [x, y] : {std::pair{2, 2}, {41, 2}, {2, 41}, {41, 41}, {centreX + 10, centreY}})
        EXPECT_EQ(Pixel(x, y), (std::vector<uint8_t>{255, 0, 0})) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{1, 20}, {42, 20}, {20, 1}, {20, 42}})
        EXPECT_EQ(Pixel(x, y), (std::vector<uint8_t>{0, 0, 0})) << x << ", " << y;
    // Drawn again from the char buffer at another place: the same picture moved.
    context->GetGraphics().Clear(false);
    const TTextBacking moved{12, 12, 40, 40, 0x0000ff};
    // The buffer has served a draw at the old position, so its count is set to zero before the
    // text moves. The two equal calls after it then draw once with an emptied buffer and once with
    // what the first call left in it.
    buffer.count = 0;
    ASSERT_TRUE(font->RenderStringOnBacking(14, 14, "I", moved, &buffer));
    ASSERT_TRUE(font->RenderStringOnBacking(14, 14, "I", moved, &buffer));
    EXPECT_EQ(Pixel(centreX + 10, centreY + 10), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(Pixel(12, 12), (std::vector<uint8_t>{255, 0, 0}));
    // The first rectangle covered this pixel, the moved one begins at column 12. Black here shows
    // that nothing was drawn again at the old place.
    EXPECT_EQ(Pixel(11, 30), (std::vector<uint8_t>{0, 0, 0}));
}
