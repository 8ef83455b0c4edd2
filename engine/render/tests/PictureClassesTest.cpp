// The picture classes: pixel buffers and their limits, rows and hit masks,
// scaling, the sprite cache key and what the pictures ask of the renderer.

#include "PictureFiles.h"
#include "PictureTestHost.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

wxString Path(const ScratchDir& dir, const std::string& name) {
    return wxString::FromCStr((dir / name).c_str());
}

// A 4-byte picture of the size with every alpha byte set to alpha.
void FillAlpha(TPictureMEM& picture, int32_t width, int32_t height, uint8_t alpha) {
    picture.SetSize(width, height);
    ASSERT_TRUE(picture.Allocate(true));
    for (int32_t i = 0; i < width * height; ++i)
        picture.WritePixel(picture.GetPixelData() + 4 * i, 1, 2, 3, alpha);
}

} // namespace

TEST(PictureMEM, AllocateRefusesSidesAbove100000AndHugeTotals) {
    struct Case {
        int32_t width, height;
        bool ok;
    } cases[] = {
        {100000, 1, true}, {100001, 1, false}, {1, -1, false}, {100000, 100000, false}, {0, 0, true}};
    for (const Case& c : cases) {
        TPictureMEM picture;
        picture.SetPath(TUtf8String::FromCStr("big.png"));
        picture.SetSize(c.width, c.height);
        LogCapture log;
        EXPECT_EQ(picture.Allocate(true), c.ok) << c.width << "x" << c.height;
        EXPECT_EQ(log.Text().find("Image size of big.png is invalid") != std::string::npos, !c.ok);
    }
}

TEST(PictureMEM, BottomUpRowZeroIsStoredLast) {
    TPictureMEM picture;
    uint8_t* buffer = new uint8_t[3 * 4 * 3];
    picture.SetPixels(buffer, 4, 3, false, true, true);
    EXPECT_EQ(picture.GetRow(0), buffer + 2 * 12);
    EXPECT_EQ(picture.GetRow(2), buffer);
    EXPECT_EQ(picture.GetRow(3), nullptr);
    EXPECT_EQ(picture.GetRow(-1), nullptr);
}

TEST(PictureMEM, GetPixelIsWhiteOutsideAndDarkensByTheFactor) {
    TPictureMEM picture;
    picture.SetSize(2, 1);
    ASSERT_TRUE(picture.Allocate(false));
    picture.WritePixel(picture.GetPixelData(), 100, 50, 10, 255);
    EXPECT_EQ(picture.GetPixel(wxPoint(0, 0), 1.0f), 0x0A3264u);
    EXPECT_EQ(picture.GetPixel(wxPoint(0, 0), 0.5f), 0x051932u);
    EXPECT_EQ(picture.GetPixel(wxPoint(2, 0), 1.0f), 0xFFFFFFu);
}

// One bit a 4 × 4 block from its top-left pixel: a 5 × 5 picture has rows of
// one byte, two rows, and samples (0,0), (4,0), (0,4) and (4,4).
TEST(PictureMEM, HitMaskOfFiveByFive) {
    TPictureMEM picture;
    FillAlpha(picture, 5, 5, 255);
    for (wxPoint clear : {wxPoint(4, 0), wxPoint(0, 4)})
        picture.GetRow(clear.y)[4 * clear.x + 3] = 126;
    picture.GetRow(1)[3] = 0; // not a sample
    uint8_t* mask = nullptr;
    int32_t rowBytes = 0;
    ASSERT_TRUE(picture.BuildHitMask(mask, rowBytes));
    EXPECT_EQ(rowBytes, 1);
    EXPECT_EQ(mask[0], 0b10);
    EXPECT_EQ(mask[1], 0b01);
    delete[] mask;
    TPictureMEM opaque;
    opaque.SetSize(2, 2);
    ASSERT_TRUE(opaque.Allocate(false));
    EXPECT_FALSE(opaque.BuildHitMask(mask, rowBytes)) << "three bytes a pixel have no alpha";
}

TEST(ScalePicture, SameSizeCopiesAndZeroSizeGivesOnePixel) {
    TPictureMEM source;
    FillAlpha(source, 3, 2, 200);
    TPictureMEM copy;
    ASSERT_TRUE(ScalePicture(copy, source, wxSize(3, 2), 0, true));
    EXPECT_EQ(0, std::memcmp(copy.GetPixelData(), source.GetPixelData(), 3 * 2 * 4));
    EXPECT_TRUE(copy.IsBottomUp());
    TPictureMEM tiny;
    ASSERT_TRUE(ScalePicture(tiny, source, wxSize(0, 0), 0, false));
    EXPECT_EQ(tiny.GetPixelWidth(), 1);
    EXPECT_EQ(tiny.GetPixelHeight(), 1);
}

// The last source row takes part: a picture whose bottom half is blue keeps
// a blue bottom row when it is scaled.
TEST(ScalePicture, KeepsTheLastRow) {
    TPictureMEM source;
    source.SetSize(8, 8);
    ASSERT_TRUE(source.Allocate(false));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            source.WritePixel(source.GetRow(y) + 3 * x, y < 4 ? 255 : 0, 0, y < 4 ? 0 : 255, 255);
    TPictureMEM scaled;
    ASSERT_TRUE(ScalePicture(scaled, source, wxSize(8, 16), 0, false));
    uint8_t r, g, b, a;
    scaled.ReadPixel(scaled.GetRow(15) + 3 * 4, r, g, b, a);
    EXPECT_LT(r, 10);
    EXPECT_GT(b, 245);
}

// Scaling keeps its scaler between calls: one asked for other sizes or
// another pixel layout in between must not change what the same request
// gives, nor be used for a request it was not made for.
TEST(ScalePicture, ScalingAgainAfterOtherRequestsGivesTheSamePixels) {
    auto fill = [](TPictureMEM& picture, bool alpha) {
        picture.SetSize(16, 12);
        ASSERT_TRUE(picture.Allocate(alpha));
        const int32_t bytes = alpha ? 4 : 3;
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 16; ++x)
                picture.WritePixel(picture.GetRow(y) + bytes * x, uint8_t(16 * x), uint8_t(20 * y),
                                   uint8_t(x * y), 255);
    };
    TPictureMEM rgb, rgba;
    fill(rgb, false);
    fill(rgba, true);
    const int64_t rgbBytes = 5 * 4 * 3, rgbaBytes = 5 * 4 * 4;
    TPictureMEM first, between, again, otherLayout;
    ASSERT_TRUE(ScalePicture(first, rgb, wxSize(5, 4), 0, false));
    ASSERT_TRUE(ScalePicture(between, rgb, wxSize(7, 3), 0, false));
    ASSERT_TRUE(ScalePicture(otherLayout, rgba, wxSize(5, 4), 0, false));
    ASSERT_TRUE(ScalePicture(again, rgb, wxSize(5, 4), 0, false));
    EXPECT_EQ(0, std::memcmp(first.GetPixelData(), again.GetPixelData(), size_t(rgbBytes)));
    TPictureMEM rgbaAgain;
    ASSERT_TRUE(ScalePicture(rgbaAgain, rgba, wxSize(5, 4), 0, false));
    EXPECT_EQ(0, std::memcmp(otherLayout.GetPixelData(), rgbaAgain.GetPixelData(), size_t(rgbaBytes)));
    // Both layouts of one picture give its colours: each had its own scaler.
    uint8_t r3, g3, b3, a3, r4, g4, b4, a4;
    first.ReadPixel(first.GetRow(3) + 3 * 4, r3, g3, b3, a3);
    otherLayout.ReadPixel(otherLayout.GetRow(3) + 4 * 4, r4, g4, b4, a4);
    EXPECT_NEAR(r3, r4, 8);
    EXPECT_NEAR(g3, g4, 8);
    EXPECT_NEAR(b3, b4, 8);
}

class PictureWithHost : public ::testing::Test {
protected:
    void SetUp() override { m_host.Install(); }
    PictureTestHost m_host;
    ScratchDir m_dir;
};

TEST_F(PictureWithHost, EqualKeysShareOneSpriteAndScaleMakesAnother) {
    m_dir.Write("a.png", GradientPng(4, 4));
    TSprite value(Path(m_dir, "a.png"));
    TPictureIO first(value, false), second(value, false), scaled(value, false);
    scaled.SetScale(2.0f);
    ASSERT_TRUE(first.EnsureLoaded(false));
    ASSERT_TRUE(second.EnsureLoaded(false));
    EXPECT_EQ(first.SpriteHandleRef(), second.SpriteHandleRef());
    EXPECT_EQ(m_host.madeSprites, 1);
    EXPECT_EQ(m_host.Sprite(first.SpriteHandleRef()).uses, 2);
    ASSERT_TRUE(scaled.EnsureLoaded(false));
    EXPECT_NE(scaled.SpriteHandleRef(), first.SpriteHandleRef());
    EXPECT_EQ(m_host.Sprite(scaled.SpriteHandleRef()).scale, 2.0f) << "a deferred scaled upload";
    EXPECT_EQ(first.GetName(), Path(m_dir, "a.png") + L"_0_1.00_0");
}

// Size and the alpha bit do not make another source: the sprite stays.
TEST_F(PictureWithHost, AssigningTheSameSourceKeepsTheSprite) {
    m_dir.Write("a.png", GradientPng(4, 4));
    TPictureIO picture(TSprite(Path(m_dir, "a.png")), false);
    ASSERT_TRUE(picture.EnsureLoaded(false));
    TSprite same(Path(m_dir, "a.png"));
    same.SetSize(99, 99);
    picture.Assign(same);
    EXPECT_TRUE(picture.SpriteHandleRef());
    TSprite mirrored = same;
    mirrored.SetFlag2(true);
    picture.Assign(mirrored);
    EXPECT_FALSE(picture.SpriteHandleRef());
}

// Hit tests read the sprite's mask; a mirrored picture answers for the pixel
// drawn at that place, width − 1 − x.
TEST_F(PictureWithHost, MirroredHitTestHitsTheMirroredPixel) {
    m_dir.Write("half.png", LeftHalfTransparentPng(8, 4));
    TPictureIO plain(TSprite(Path(m_dir, "half.png")), true);
    ASSERT_TRUE(plain.EnsureLoaded(false));
    EXPECT_TRUE(plain.IsTransparentAt(wxPoint(0, 0)));
    EXPECT_FALSE(plain.IsTransparentAt(wxPoint(7, 0)));
    TSprite value(Path(m_dir, "half.png"));
    value.SetFlag2(true);
    TPictureIO mirrored(value, true);
    ASSERT_TRUE(mirrored.EnsureLoaded(false));
    EXPECT_FALSE(mirrored.IsTransparentAt(wxPoint(0, 0)));
    EXPECT_TRUE(mirrored.IsTransparentAt(wxPoint(7, 0)));
    EXPECT_FALSE(mirrored.IsTransparentAt(wxPoint(8, 0))) << "outside";
}

TEST_F(PictureWithHost, DrawingHandsTheRendererThePicturesPlacement) {
    m_dir.Write("a.png", GradientPng(6, 4));
    TSprite value(Path(m_dir, "a.png"));
    value.SetPosition(wxPoint(10, 20));
    value.SetFlag2(true);
    TPictureIO picture(value, false);
    picture.Draw(nullptr, -1, nullptr, 0.5f, 2.0f);
    ASSERT_EQ(m_host.scaledDraws.size(), 1u);
    const TSpriteDrawScaled& draw = m_host.scaledDraws[0];
    EXPECT_TRUE(draw.mirrored);
    EXPECT_EQ(draw.x, 10.0f);
    EXPECT_EQ(draw.y, 20.0f);
    EXPECT_EQ(draw.mirrorWidth, 6.0f);
    EXPECT_EQ(draw.scale, 2.0f);
    picture.DrawInRect(TRect(1, 1, 3, 2), 0xFF, 1.0f);
    ASSERT_EQ(m_host.rectDraws.size(), 1u);
    EXPECT_EQ(m_host.rectDraws[0].dstX, 10.0f);
    EXPECT_EQ(m_host.rectDraws[0].dstWidth, 3.0f);
    TPictureIO missing(TSprite(Path(m_dir, "none.png")), false);
    missing.Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(m_host.scaledDraws.size(), 1u) << "a picture that cannot load draws nothing";
}
