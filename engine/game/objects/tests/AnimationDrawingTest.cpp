// Where an animation's frame is drawn: the centre point, the size and the
// mirrored frames, with the pictures on a recording picture host.

#include "AnimationFixture.h"

#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/PictureTestHost.h"

// Checks where a frame lands on screen and which on-screen points fall on which picture pixels.
// Each test starts an animation from one real picture file and then reads positions back from it.
// Two of them also draw it and compare the calls the picture host recorded. The base set-up runs
// first, so the running list is empty before the host is installed and the picture is written.
class AnimationDrawingTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        host.Install();
        work.Write("frame.png", GradientPng(80, 40));
    }

    // One frame of the picture file at the offset (10, 20), centre (100, 200),
    // shown at (400, 300) in the given size.
    TCAnimation* StartFrame(bool mirrored, float size) {
        // Made with no frames, because the sprite list is replaced below by the single picture
        // that carries the offset and mirror flag.
        TTesObjRef animation = MakeAnimation(0, 100, 0);
        TSprite sprite{wxString::FromStdString(work / "frame.png")};
        sprite.SetPosition(wxPoint(10, 20));
        sprite.SetFlag2(mirrored);
        animation.SetSprites(xn::AnimationSprites, TSpriteList{sprite}, kSetQuiet);
        animation.SetPoint(xn::AnimationCenter, wxPoint(100, 200), kSetQuiet);
        animation.SetPoint(xn::AnimationPosition, wxPoint(400, 300), kSetQuiet);
        return StartAnimation(animation, -1, false, -1, size);
    }

    // Both members outlive TearDown, so the base class deletes the running animations while the
    // host and the directory still exist.
    ScratchDir work;
    PictureTestHost host;
};

TEST_F(AnimationDrawingTest, FramePositionFollowsCentreSizeAndMirroring) {
    struct Case {
        bool mirrored;
        float size;
        wxPoint corner;
    };
    // Unmirrored x at half size: 400 + (10 - 100) × 0.5 = 355. Mirrored, the 80 wide picture's
    // right edge at 90 sets the offset: 400 + (100 - 90) × 0.5 = 405.
    const Case cases[] = {
        {false, 50.0f, wxPoint(355, 210)},
        {true, 50.0f, wxPoint(405, 210)},
        {false, 100.0f, wxPoint(310, 120)},
    };
    for (const Case& c : cases) {
        // Emptying the list and the recorded draws for each case lets the count of exactly one
        // draw hold below.
        DeleteAllAnimations();
        host.scaledDraws.clear();
        TCAnimation* animation = StartFrame(c.mirrored, c.size);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetFramePosition(), c.corner) << c.mirrored << " " << c.size;
        animation->Draw(nullptr, -1, -1, nullptr, 1.0f);
        ASSERT_EQ(host.scaledDraws.size(), 1u);
        EXPECT_EQ(host.scaledDraws[0].x, float(c.corner.x));
        EXPECT_EQ(host.scaledDraws[0].y, float(c.corner.y));
        EXPECT_EQ(host.scaledDraws[0].scale, c.size / 100.0f);
        EXPECT_EQ(host.scaledDraws[0].mirrored, c.mirrored);
        // Drawing moves the picture only for the draw.
        EXPECT_EQ(animation->GetPicture()->GetPosition(), wxPoint(10, 20));
    }
}

TEST_F(AnimationDrawingTest, NegativeHalfOffsetRoundsAwayFromZero) {
    TCAnimation* animation = StartFrame(false, 50.0f);
    ASSERT_NE(animation, nullptr);
    TTesObjRef data = animation->GetAnimationRef();
    // The centre changes after the start, so the position must follow the current data. Truncation
    // would give 399.
    data.SetPoint(xn::AnimationCenter, wxPoint(13, 20), kSetQuiet);
    // Offset (10 - 13) × 0.5 = -1.5 becomes -2.
    EXPECT_EQ(animation->GetFramePosition().x, 398);
}

TEST_F(AnimationDrawingTest, WithoutAPictureNothingIsDrawnAtTheOrigin) {
    TCAnimation* animation = StartFrame(false, 100.0f);
    ASSERT_NE(animation, nullptr);
    TTesObjRef active = animation->GetActiveObject();
    // Frames 3 and 4 lie beyond the single sprite, so the step below finds no picture.
    active.SetInt(xn::AnimationFirstFrame, 3, kSetQuiet);
    active.SetInt(xn::AnimationLastFrame, 4, kSetQuiet);
    animation->NextFrame(true);
    EXPECT_EQ(animation->GetPicture(), nullptr);
    EXPECT_EQ(animation->GetFramePosition(), wxPoint(0, 0));
    animation->Draw(nullptr, -1, -1, nullptr, 1.0f);
    EXPECT_TRUE(host.scaledDraws.empty());
}

TEST_F(AnimationDrawingTest, PointsMapIntoThePictureBySizeAndSizeZeroIsRefused) {
    TCAnimation* animation = StartFrame(false, 50.0f);
    ASSERT_NE(animation, nullptr);
    wxPoint pixel;
    ASSERT_TRUE(animation->MapToFramePixel(wxPoint(10, 7), pixel));
    EXPECT_EQ(pixel, wxPoint(20, 14));
    animation->SetPositionAndSize(wxPoint(0, 0), 0.0f);
    // The marker value shows that a refused call leaves the output untouched; at size zero the
    // mapping would have to divide by zero.
    pixel = wxPoint(-1, -1);
    EXPECT_FALSE(animation->MapToFramePixel(wxPoint(10, 7), pixel));
    EXPECT_EQ(pixel, wxPoint(-1, -1));
}
