// The frame strip keeps its frame numbers laid out from one frame to the
// next: drawn again and at other places, a strip whose numbers are kept
// gives the very pixels of a strip drawing them for the first time (skin 0
// on OpenGL, Mesa under Xvfb).

#include "../../../engine/ui/toolkit/tests/SkinZeroPixelTest.h"

#include "fieldcontrols/TimelineFramesCtrl.h"
#include "text/TFreetypeFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimelineStripPixelTest : public SkinZeroPixelTest {
protected:
    std::vector<uint8_t> Capture() const {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        renderer->CurrentFramebuffer()->ReadPixelsRect(pixels.data(), 0, 0, kWidth, kHeight);
        return pixels;
    }
    TimelineFramesCtrl* AddStrip(float x, float y) {
        auto* strip = new TimelineFramesCtrl;
        root->AddChild(strip);
        strip->SetRect({x, y, float(kWidth) - x, 32});
        strip->SetFrameCount(300);
        strip->SetCurrentFrame(19, false);
        return strip;
    }
};

TEST_F(TimelineStripPixelTest, KeptNumbersGiveThePixelsOfNumbersLaidOutAnew) {
    TFreetypeFont* font = UIFont();
    ASSERT_TRUE(font != nullptr && font->IsLoaded()) << "the strip's numbers need the skin's font";
    TimelineFramesCtrl* kept = AddStrip(0, 0);
    DrawFrame();
    const std::vector<uint8_t> blank = [&] {
        root->RemoveChild(kept);
        DrawFrame();
        root->AddChild(kept);
        return Capture();
    }();
    const struct { float x, y; } places[] = {{0, 0}, {0, 0}, {7, 40}, {130, 211}, {1, 3}};
    for (const auto& place : places) {
        kept->SetRect({place.x, place.y, float(kWidth) - place.x, 32});
        DrawFrame();
        const std::vector<uint8_t> fromKept = Capture();
        root->RemoveChild(kept);
        TimelineFramesCtrl* fresh = AddStrip(place.x, place.y);
        DrawFrame();
        const std::vector<uint8_t> laidOut = Capture();
        root->RemoveChild(fresh);
        delete fresh;
        root->AddChild(kept);
        EXPECT_NE(laidOut, blank) << "the strip drew nothing at " << place.x << "," << place.y;
        size_t differing = 0;
        for (size_t i = 0; i < laidOut.size(); ++i)
            differing += laidOut[i] != fromKept[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "bytes that differ at " << place.x << "," << place.y;
    }
}

} // namespace
