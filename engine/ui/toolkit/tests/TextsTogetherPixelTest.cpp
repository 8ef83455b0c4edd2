// Texts kept and sent to the device together after their components'
// backgrounds, drawn with skin 0 on OpenGL (Mesa under Xvfb): a column of
// tabs and a row of labels give the very pixels of each component drawn in
// turn, text after background.

#include "SkinZeroPixelTest.h"

#include "text/TFreetypeFont.h"
#include "text/TextRun.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextsApart.h"
#include "ui/toolkit/UiDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class TextsTogetherPixelTest : public SkinZeroPixelTest {
protected:
    TabBar* bar = nullptr;

    void SetUp() override {
        SkinZeroPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bar = new TabBar(1, "sidetab", "sidebutton");
        root->AddChild(bar);
        const char* const captions[] = {"Overview", "Scenes", "Objects", "Actions", "Textures", "Sounds",
                                        "Values",   "Lua",    "Log",     "Äpfel",   "gyp jq",  "Wy"};
        for (const char* caption : captions)
            bar->AddButton(new TabButton(caption, "sidebutton", nullptr, 0));
        bar->SetPosition(7, 5);
        bar->Layout();
        bar->SetSize(160, int32_t(bar->GetMinSize().height));
        auto* selected = static_cast<TabButton*>(bar->GetChildren()[6]);
        selected->selected = true;
    }

    std::vector<uint8_t> Capture() const {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        renderer->CurrentFramebuffer()->ReadPixelsRect(pixels.data(), 0, 0, kWidth, kHeight);
        return pixels;
    }

    // Each button drawn whole in turn, as a bar whose captions could not
    // wait; in an open batch (as inside a clip) the border lines wait in it.
    void DrawButtonsInTurn(bool batch = false) {
        renderer->BeginFrame(true, 0);
        if (batch) renderer->FlushBatch();
        DrawOrigin() = {0, 0};
        {
            DrawOffsetShift shift(bar->x, bar->y);
            bar->DrawStrip(bar->width, bar->height);
            for (Component* child : bar->GetChildren()) {
                DrawOffsetShift place(child->x, child->y);
                child->Draw();
            }
        }
        renderer->EndBatch();
    }
    void DrawBar(bool batch) {
        renderer->BeginFrame(true, 0);
        if (batch) renderer->FlushBatch();
        root->Draw();
        renderer->EndBatch();
    }
};

TEST_F(TextsTogetherPixelTest, CaptionsDrawnTogetherGiveThePixelsOfButtonsDrawnInTurn) {
    ASSERT_TRUE(bar->CaptionsApart());
    // The selected button's colours ease in over some frames first.
    for (int frame = 0; frame < 20; ++frame)
        DrawFrame();
    for (const bool batch : {false, true}) {
        DrawButtonsInTurn(batch);
        const std::vector<uint8_t> inTurn = Capture();
        DrawBar(batch);
        const std::vector<uint8_t> together = Capture();
        ASSERT_EQ(together.size(), inTurn.size());
        size_t differing = 0;
        for (size_t i = 0; i < together.size(); ++i)
            differing += together[i] != inTurn[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "bytes that differ between the two captures, batched " << batch;
    }
}

// Captions of a font whose texts cannot wait draw at once, each after the
// fills waiting before it: the pixels are still those of the buttons drawn
// in turn (in an open batch, where no border line draws the fills first).
TEST_F(TextsTogetherPixelTest, CaptionsThatCannotWaitDrawOverTheWaitingFills) {
    ASSERT_TRUE(bar->CaptionsApart());
    for (int frame = 0; frame < 20; ++frame)
        DrawFrame();
    TFreetypeFont* font = static_cast<TabButton*>(bar->GetChildren()[0])->font;
    ASSERT_NE(font, nullptr);
    const bool lcd = font->lcdMode;
    font->lcdMode = false;
    DrawButtonsInTurn(true);
    const std::vector<uint8_t> inTurn = Capture();
    DrawBar(true);
    const std::vector<uint8_t> together = Capture();
    font->lcdMode = lcd;
    EXPECT_TRUE(together == inTurn) << "the pixels of the buttons drawn in turn";
}

TEST_F(TextsTogetherPixelTest, ABarWithAPinnedButtonDrawsEachButtonInTurn) {
    DrawOrigin() = {0, 0};
    ASSERT_TRUE(bar->CaptionsApart());
    static_cast<TabButton*>(bar->GetChildren()[3])->showPin = true;
    EXPECT_FALSE(bar->CaptionsApart());
}

TEST_F(TextsTogetherPixelTest, AKeptCaptionReachesTheTargetWhenItsScopeCloses) {
    Component* first = bar->GetChildren()[0];
    const auto drawFirst = [&] {
        DrawOrigin() = {0, 0};
        DrawOffsetShift shift(bar->x + first->x, bar->y + first->y);
        first->Draw();
    };
    renderer->BeginFrame(true, 0);
    drawFirst();
    renderer->EndBatch();
    const std::vector<uint8_t> drawn = Capture();
    renderer->BeginFrame(true, 0);
    std::vector<uint8_t> waiting;
    {
        TextRunScope run;
        EXPECT_TRUE(TextRunCollecting());
        drawFirst();
        renderer->EndBatch();
        waiting = Capture();
    }
    EXPECT_FALSE(TextRunCollecting());
    EXPECT_NE(waiting, drawn) << "the caption was drawn before its scope closed";
    EXPECT_EQ(Capture(), drawn) << "the caption drawn when its scope closed";
}

// A button narrower than its caption draws nothing right of its box: that
// place looks as with no caption.
TEST_F(TextsTogetherPixelTest, ASqueezedButtonCutsItsCaptionAtItsEdge) {
    bar->visible = false;
    float full = 0;
    float y = 150;
    // A row of one button squeezed to half the caption's width.
    const auto row = [&](const char* caption) {
        auto* tabs = new TabBar(0, "sidetab", "sidebutton");
        root->AddChild(tabs);
        auto* button = new TabButton(caption, "sidebutton", nullptr, 0);
        tabs->AddButton(button);
        tabs->SetPosition(20, y);
        y += 50;
        tabs->Layout();
        tabs->SetSize(300, int32_t(tabs->GetMinSize().height));
        button->Layout();
        if (full == 0) full = button->GetMinSize().width;
        button->SetRect({0, 0, std::floor(full / 2), tabs->height});
        return tabs;
    };
    const TabBar* captioned = row("Components");
    const TabBar* blank = row("");
    ASSERT_GT(full, 40.0f);
    DrawFrame();
    const std::vector<uint8_t> pixels = Capture();
    // The pixels right of the button, to where the whole caption would end.
    const auto rightOfButton = [&](const TabBar& tabs) {
        std::vector<uint8_t> area;
        // The framebuffer's rows run bottom up.
        for (int32_t row = kHeight - int32_t(tabs.y + tabs.height); row < kHeight - int32_t(tabs.y); ++row)
            for (int32_t x = int32_t(tabs.x + std::floor(full / 2)) + 1; x < int32_t(tabs.x + full) + 4; ++x)
                for (size_t c = 0; c < 4; ++c)
                    area.push_back(pixels[(size_t(row) * kWidth + size_t(x)) * 4 + c]);
        return area;
    };
    EXPECT_EQ(rightOfButton(*captioned), rightOfButton(*blank));
}

TEST_F(TextsTogetherPixelTest, LabelsSideBySideGiveThePixelsOfLabelsDrawnInTurn) {
    bar->visible = false;
    std::vector<Label*> labels;
    float x = 20;
    for (const char* text : {"12.5ms", "131M", "7.25% ", "Wy\ngyp"}) {
        auto* label = new Label(text);
        root->AddChild(label);
        label->UpdateSize();
        label->Layout();
        label->SetRect({x, 240, label->GetMinSize().width, label->GetMinSize().height});
        x += label->width;
        labels.push_back(label);
    }
    std::vector<TextBoxes> boxes;
    for (Label* label : labels) {
        DrawOffsetShift place(label->x, label->y);
        boxes.push_back(label->BoxesAtDrawOffset());
    }
    ASSERT_TRUE(TextsApart(boxes));
    const auto draw = [&](bool together) {
        renderer->BeginFrame(true, 0);
        DrawOrigin() = {0, 0};
        {
            std::unique_ptr<TextRunScope> run = together ? std::make_unique<TextRunScope>() : nullptr;
            for (Label* label : labels) {
                DrawOffsetShift place(label->x, label->y);
                label->Draw();
            }
        }
        renderer->EndBatch();
        return Capture();
    };
    const std::vector<uint8_t> inTurn = draw(false);
    EXPECT_EQ(draw(true), inTurn);
    EXPECT_EQ(draw(false), inTurn) << "the same frame drawn in turn again";
}

} // namespace
