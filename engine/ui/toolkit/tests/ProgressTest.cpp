// Progress bars' eased fill, status texts and the progress dialog's end.

#include "WidgetTestSupport.h"

#include "ui/toolkit/ProgressDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class ProgressTest : public WidgetTest {};

TEST_F(ProgressTest, TwoValuesInOneFrameEaseFromTheFirstToTheSecondOver13Frames) {
    ProgressBar bar;
    bar.Draw();
    EXPECT_EQ(bar.GetDrawnFraction(), 0.0f) << "a fresh bar is empty";
    bar.SetValue(30);
    bar.SetValue(60);
    float previous = 0.3f;
    for (int frame = 1; frame <= 13; ++frame) {
        bar.Draw();
        const float fraction = bar.GetDrawnFraction();
        EXPECT_GT(fraction, previous) << frame;
        previous = fraction;
        if (frame == 1) EXPECT_GT(fraction - 0.3f, 0.3f / 13) << "quick at first";
    }
    EXPECT_FLOAT_EQ(previous, 0.6f);
}

TEST_F(ProgressTest, AnEmptyRangeIsFullForProgressAndEmptyOtherwise) {
    struct Case {
        int32_t value;
        float expected;
    } cases[] = {{5, 1.0f}, {0, 0.0f}, {-5, 0.0f}};
    for (const Case& c : cases) {
        ProgressBar bar;
        bar.SetMaximum(0);
        bar.SetValue(c.value);
        for (int frame = 0; frame < 13; ++frame)
            bar.Draw();
        EXPECT_EQ(bar.GetDrawnFraction(), c.expected) << c.value;
    }
}

TEST_F(ProgressTest, ALongStatusTextIsCutOnAWholeCharacterAndMarked) {
    StatusBar status;
    status.SetText(std::string(301, 'a'));
    EXPECT_EQ(status.GetText().size(), 303u);
    EXPECT_EQ(status.GetText().substr(300), "...");
    // A two-byte character across byte 300 goes whole.
    status.SetText(std::string(299, 'a') + "\xC3\xA4" + "bc");
    EXPECT_EQ(status.GetText(), std::string(299, 'a') + "...");
    status.SetText("short");
    EXPECT_EQ(status.GetText(), "short");
}

TEST_F(ProgressTest, ABarIs25WideWithAnAlignSizerOfItsOrientation) {
    SetUiScale(2.0f);
    Bar bar(true);
    EXPECT_EQ(bar.GetMinSize().width, 25);
    ASSERT_NE(bar.GetSizer(), nullptr);
}

TEST_F(ProgressTest, ADialogWhoseJobReturnsAtOnceIsGoneAtTheNextPassWithoutHandler) {
    std::atomic<bool> ran{false};
    auto* dialog = new ProgressDialog("Working", [&] { ran = true; });
    int results = 0;
    dialog->ShowModal(root.get(), [&](char) { ++results; });
    ASSERT_TRUE(root->HasOverlay(dialog));
    // Bounded wait for the worker to post its end.
    for (int i = 0; i < 500 && root->HasOverlay(dialog); ++i) {
        root->Draw();
        if (root->HasOverlay(dialog)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(ran);
    EXPECT_FALSE(root->HasOverlay(dialog));
    EXPECT_EQ(results, 0);
}

TEST_F(ProgressTest, ClosedByTheUserTheDialogWaitsForItsJobAndTheEndFindsNothing) {
    std::atomic<bool> release{false};
    auto* dialog = new ProgressDialog("Working", [&] {
        while (!release)
            std::this_thread::yield();
    });
    int results = 0;
    dialog->ShowModal(root.get(), [&](char) { ++results; });
    Event escape(kEventKeyUp, nullptr);
    escape.key = kKeyEscape;
    root->ProcessEvent(&escape);
    EXPECT_EQ(results, 1);
    release = true;
    SendToRoot(PointerEvent(kEventMove, 1, 1)); // deletes it, waiting for the job
    root->Draw();                               // the posted end finds the dialog gone
}

// The root goes while the job runs: the worker's end finds it gone and posts
// nothing to the freed root; the dialog is its holder's to delete.
TEST_F(ProgressTest, ARootDestroyedWhileTheJobRunsGetsNoPostFromTheWorker) {
    std::atomic<bool> release{false}, ended{false};
    auto* dialog = new ProgressDialog("Working", [&] {
        while (!release)
            std::this_thread::yield();
        ended = true;
    });
    dialog->ShowModal(root.get(), [](char) {});
    root->RemoveOverlay(dialog); // its holder keeps it past the root
    dialog->AddRef();
    root.reset();
    release = true;
    for (int i = 0; i < 500 && !ended; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(ended);
    delete dialog; // waits for the worker
    root = std::make_unique<BaseContainer>();
}

} // namespace
