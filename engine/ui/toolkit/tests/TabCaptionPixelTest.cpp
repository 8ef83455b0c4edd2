// A column of tabs drawn with skin 0 on OpenGL (Mesa under Xvfb): its
// captions, kept and sent to the device together after the buttons'
// backgrounds, give the very pixels of each button drawn in turn, caption
// after background.

#include "SkinZeroPixelTest.h"

#include "text/TextRun.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TabCaptionPixelTest : public SkinZeroPixelTest {
protected:
    TabBar* bar = nullptr;

    void SetUp() override {
        SkinZeroPixelTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function. Going on
        // here would use a root that was never created.
        if (IsSkipped() || HasFatalFailure()) return;
        bar = new TabBar(1, "sidetab", "sidebutton");
        root->AddChild(bar);
        const char* const captions[] = {"Overview", "Scenes", "Objects", "Actions", "Textures", "Sounds",
                                        "Values",   "Lua",    "Log",     "Äpfel",   "gyp jq",  "Wy"};
        for (const char* caption : captions)
            bar->AddButton(new TabButton(caption, "sidebutton", nullptr, 0));
        bar->SetPosition(7, 5);
        bar->Layout();
        // The height is read after Layout, so that it reflects the buttons just added.
        bar->SetSize(160, int32_t(bar->GetMinSize().height));
        // Index 6 is the button captioned "Values"; selecting it brings a second set of button
        // colours into the comparison.
        auto* selected = static_cast<TabButton*>(bar->GetChildren()[6]);
        selected->selected = true;
    }

    // Reads back the whole target at four bytes a pixel, 400 × 300 × 4 = 480000 bytes, so that two
    // frames can be compared byte for byte.
    std::vector<uint8_t> Capture() {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        renderer->CurrentFramebuffer()->ReadPixelsRect(pixels.data(), 0, 0, kWidth, kHeight);
        return pixels;
    }

    // Each button drawn whole in turn, as a bar whose captions could not wait.
    void DrawButtonsInTurn() {
        renderer->BeginFrame(true, 0);
        // The offset is global and the root's Draw is not used here, so it is set to the origin by
        // hand.
        DrawOffset() = {0, 0};
        {
            DrawOffsetShift shift(bar->x, bar->y);
            bar->DrawStrip(bar->width, bar->height);
            for (Component* child : bar->GetChildren()) {
                // The shifts nest: a button lands at the bar's position plus its own, and its
                // shift ends before the next button's begins.
                DrawOffsetShift place(child->x, child->y);
                child->Draw();
            }
        }
        renderer->EndBatch();
    }
};

TEST_F(TabCaptionPixelTest, CaptionsDrawnTogetherGiveThePixelsOfButtonsDrawnInTurn) {
    // Without this the bar would draw its buttons in turn in both captures, and their equality
    // would prove nothing.
    ASSERT_TRUE(bar->CaptionsApart());
    // The selected button's colours ease in over some frames first.
    for (int frame = 0; frame < 20; ++frame)
        DrawFrame();
    DrawButtonsInTurn();
    const std::vector<uint8_t> inTurn = Capture();
    DrawFrame();
    const std::vector<uint8_t> together = Capture();
    ASSERT_EQ(together.size(), inTurn.size());
    // Counted rather than compared as vectors, so that a failure tells how many bytes differ.
    size_t differing = 0;
    for (size_t i = 0; i < together.size(); ++i)
        differing += together[i] != inTurn[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes that differ between the two captures";
}

TEST_F(TabCaptionPixelTest, ABarWithAPinnedButtonDrawsEachButtonInTurn) {
    DrawOffset() = {0, 0};
    ASSERT_TRUE(bar->CaptionsApart());
    // One pinned button is enough to end the separate captions for the whole bar.
    static_cast<TabButton*>(bar->GetChildren()[3])->showPin = true;
    EXPECT_FALSE(bar->CaptionsApart());
}

TEST_F(TabCaptionPixelTest, AKeptCaptionReachesTheTargetWhenItsScopeCloses) {
    Component* first = bar->GetChildren()[0];
    const auto drawFirst = [&] {
        DrawOffset() = {0, 0};
        DrawOffsetShift shift(bar->x + first->x, bar->y + first->y);
        first->Draw();
    };
    renderer->BeginFrame(true, 0);
    // Drawn outside any scope, this is the reference picture with its caption in place.
    drawFirst();
    renderer->EndBatch();
    const std::vector<uint8_t> drawn = Capture();
    // A new frame is begun so that the caption of the first drawing is gone; otherwise the capture
    // inside the scope would already match.
    renderer->BeginFrame(true, 0);
    std::vector<uint8_t> waiting;
    {
        TextRunScope run;
        EXPECT_TRUE(TextRunCollecting());
        drawFirst();
        // Flushes what the renderer holds while the scope is still open, so that only the kept
        // caption is missing from the capture.
        renderer->EndBatch();
        waiting = Capture();
    }
    EXPECT_FALSE(TextRunCollecting());
    EXPECT_NE(waiting, drawn) << "the caption was drawn before its scope closed";
    // No EndBatch follows the end of the scope, so this holds only if closing it sends the caption
    // to the target by itself.
    EXPECT_EQ(Capture(), drawn) << "the caption drawn when its scope closed";
}

} // namespace
