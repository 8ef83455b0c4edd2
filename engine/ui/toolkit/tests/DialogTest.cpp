// Dialogs: size, edge resizing and moving, closing before and after the
// first draw, the focus a shown dialog takes and gives back, and the
// message and option dialogs built on them.

#include "WidgetTestSupport.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/RedrawRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DialogTest : public WidgetTest {
protected:
    void TearDown() override {
        SetDialogButtonTexts("", "", "");
        WidgetTest::TearDown();
    }

    // A dialog shown without a modal root so the test keeps it.
    Dialog* Shown(float w, float h) {
        auto* dialog = new Dialog("Title");
        dialog->SetRect({100, 100, w, h});
        root->AddOverlay(dialog);
        dialog->Release(); // the root's reference keeps it
        return dialog;
    }

    void Drag(Dialog& dialog, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        Send(dialog, PointerEvent(kEventMove, fromX, fromY));
        Send(dialog, PointerEvent(kEventLeftDown, fromX, fromY));
        Send(dialog, PointerEvent(kEventMove, toX, toY));
        Send(dialog, PointerEvent(kEventLeftUp, toX, toY));
    }

    void Escape() {
        for (const int32_t type : {kEventKeyDown, kEventKeyUp}) {
            Event key(type, nullptr);
            key.key = kKeyEscape;
            root->ProcessEvent(&key);
        }
    }

    void ClickAt(int32_t px, int32_t py) {
        for (const int32_t type : {kEventMove, kEventLeftDown, kEventLeftUp})
            SendToRoot(PointerEvent(type, px, py));
    }

    std::vector<Button*> ButtonsOf(Dialog& dialog) {
        std::vector<Button*> buttons;
        for (Component* c : dialog.GetContent()->GetChildren())
            if (auto* button = dynamic_cast<Button*>(c)) buttons.push_back(button);
        return buttons;
    }
};

// A row that a dialog's content shows later is arranged when the root is
// laid out again, and the dialog stays where it is.
TEST_F(DialogTest, TheRootsLayoutArrangesAnOpenDialogsContentAgain) {
    Dialog* dialog = Shown(400, 300);
    auto* column = new AlignSizer(1);
    dialog->SetSizer(column);
    auto* first = new Button("first");
    auto* later = new Button("later");
    later->SetVisible(false);
    column->Add(first, 0, 0);
    column->Add(later, 1, 0);
    dialog->UpdateSize();
    later->SetVisible(true);
    EXPECT_EQ(later->height, 0) << "not arranged yet";
    root->Layout();
    root->UpdateSize();
    EXPECT_GT(later->height, 0);
    EXPECT_GT(later->y, first->y);
    EXPECT_EQ(dialog->x, 100);
    EXPECT_EQ(dialog->width, 400);
}

TEST_F(DialogTest, ANewDialogIs600ScaledSquare) {
    SetUiScale(1.5f);
    Dialog dialog("x");
    EXPECT_EQ(dialog.width, 900);
    EXPECT_EQ(dialog.height, 900);
}

TEST_F(DialogTest, DraggingTheLeftEdgeStopsAt300WithTheRightEdgeFixed) {
    Dialog* dialog = Shown(400, 400);
    Drag(*dialog, 2, 200, 152, 200);
    EXPECT_EQ(dialog->width, 300);
    EXPECT_EQ(dialog->x + dialog->width, 500);
    EXPECT_EQ(dialog->GetDragMode(), Dialog::kDragNone);
}

TEST_F(DialogTest, DraggingTheTopEdgeStopsAt300WithTheBottomFixed) {
    Dialog* dialog = Shown(400, 400);
    Drag(*dialog, 200, 2, 200, 152);
    EXPECT_EQ(dialog->height, 300);
    EXPECT_EQ(dialog->y + dialog->height, 500);
}

TEST_F(DialogTest, MovingASmallDialogByItsTitleGrowsItTo300) {
    SkinWithFont("dialogtitle { height: 28px; }");
    Dialog* dialog = Shown(200, 200);
    dialog->UpdateSize();
    ASSERT_EQ(dialog->GetTitleHeight(), 28);
    Drag(*dialog, 100, 10, 130, 20);
    EXPECT_EQ(dialog->x, 130);
    EXPECT_EQ(dialog->y, 110);
    EXPECT_EQ(dialog->width, 300);
    EXPECT_EQ(dialog->height, 300);
}

TEST_F(DialogTest, TheCursorOverAnEdgeShowsTheResizeDirection) {
    Dialog* dialog = Shown(400, 400);
    struct Case {
        int32_t px, py, cursor;
    } cases[] = {{2, 2, kCursorResizeEW},
                 {398, 200, kCursorResizeEW},
                 {200, 398, kCursorResizeNS},
                 {200, 200, kCursorArrow}};
    for (const Case& c : cases) {
        Send(*dialog, PointerEvent(kEventMove, c.px, c.py));
        EXPECT_EQ(root->cursor, c.cursor) << c.px << "," << c.py;
    }
    dialog->FitToContent();
    root->cursor = kCursorNone;
    Send(*dialog, PointerEvent(kEventMove, 2, 200));
    EXPECT_EQ(root->cursor, kCursorNone) << "a fitted dialog shows no resize cursor";
}

TEST_F(DialogTest, ClosedBeforeItsFirstDrawItCallsTheHandlerThenGoesAtTheNextEvent) {
    auto* dialog = new Dialog("x");
    std::vector<int> results;
    dialog->ShowModal(root.get(), [&](char result) { results.push_back(result); });
    EXPECT_EQ(root->GetRefCount(), 1);
    Event escape(kEventKeyUp, nullptr);
    escape.key = kKeyEscape;
    root->ProcessEvent(&escape);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(root->HasOverlay(dialog));
    EXPECT_EQ(dialog->GetRefCount(), 1) << "held by the deferred deletion only";
    SendToRoot(PointerEvent(kEventMove, 1, 1)); // deletes it; the sanitizer build checks it is gone once
}

TEST_F(DialogTest, ADrawnDialogClosesOver13FramesThenGoes) {
    auto* dialog = new Dialog("x");
    dialog->ShowModal(root.get(), nullptr);
    root->Draw();
    dialog->Close(1);
    EXPECT_EQ(dialog->GetAnimState(), Dialog::kClosing);
    for (int frame = 0; frame < 12; ++frame)
        root->Draw();
    EXPECT_EQ(dialog->GetAnimState(), Dialog::kClosing);
    root->Draw();
    EXPECT_EQ(dialog->GetAnimState(), Dialog::kIdle);
    SendToRoot(PointerEvent(kEventMove, 1, 1));
}

// The editor draws only when something changed or asked to be drawn: a
// dialog folding open or shut asks for each of its frames, or it would stay
// half folded (and a closed one on screen) until the next input.
TEST_F(DialogTest, AFoldingDialogAsksForEachFrameAndNotAfter) {
    auto* dialog = new Dialog("x");
    dialog->ShowModal(root.get(), nullptr);
    TakeRedrawRequest();
    root->Draw();
    EXPECT_EQ(TakeRedrawRequest(), 0) << "opening";
    while (dialog->GetAnimState() != Dialog::kIdle)
        root->Draw();
    TakeRedrawRequest();
    dialog->Close(1);
    root->Draw();
    EXPECT_EQ(TakeRedrawRequest(), 0) << "closing";
    for (int frame = 0; frame < 12; ++frame)
        root->Draw();
    SendToRoot(PointerEvent(kEventMove, 1, 1));
    TakeRedrawRequest();
    root->Draw();
    EXPECT_EQ(TakeRedrawRequest(), -1) << "gone";
}

TEST_F(DialogTest, OnlyAReleaseOnTheCloseButtonCloses) {
    SkinWithFont("close { right: 10px; top: 10px; width: 20px; height: 20px; }");
    Dialog* dialog = Shown(400, 400);
    dialog->UpdateSize();
    std::vector<int> results;
    dialog->ShowModal(nullptr, [&](char result) { results.push_back(result); });
    const UiRect close = dialog->CloseRect();
    ASSERT_EQ(close.x, 370);
    Drag(*dialog, 375, 15, 200, 200);
    EXPECT_TRUE(results.empty()) << "pressed on the button, released elsewhere";
    EXPECT_TRUE(root->HasOverlay(dialog));
    Drag(*dialog, 200, 200, 375, 15);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(root->HasOverlay(dialog));
}

TEST_F(DialogTest, WithoutACloseFaceNoPartOfTheDialogCloses) {
    Dialog* dialog = Shown(400, 400);
    dialog->UpdateSize();
    Drag(*dialog, 200, 200, 200, 200);
    EXPECT_TRUE(root->HasOverlay(dialog));
}

TEST_F(DialogTest, EscapeWithoutACloseButtonGoesToTheContent) {
    Dialog* dialog = Shown(400, 400);
    dialog->ShowCloseButton(false);
    Event escape(kEventKeyUp, nullptr);
    escape.key = kKeyEscape;
    Send(*dialog, escape);
    EXPECT_TRUE(root->HasOverlay(dialog));
}

// A dialog shown over a page whose field holds the keys, modal or not,
// takes them: Escape closes it, and the page hears neither the key nor,
// under a modal dialog, a click; once it is closed a click reaches the page.
TEST_F(DialogTest, AShownDialogTakesTheKeysEscapeClosesItAndTheNextClickReachesThePage) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        EventLog log;
        auto* page = Placed(new LoggingComponent(log, "page"), 0, 0, 100, 100);
        root->AddChild(page);
        ClickAt(50, 50);
        ASSERT_TRUE(page->HasFocus());
        auto* dialog = new Dialog("Title");
        dialog->SetRect({0, 0, 300, 300});
        std::vector<int> results;
        if (modal) {
            dialog->ShowModal(root.get(), [&](char result) { results.push_back(result); });
        } else {
            dialog->Show(root.get());
            dialog->Release(); // the root's reference keeps it
        }
        EXPECT_TRUE(dialog->HasFocus());
        log.clear();
        // Beside a dialog that is not modal the page takes the click, and
        // the keys with it.
        if (modal) ClickAt(50, 50);
        Escape();
        EXPECT_FALSE(root->HasOverlay(dialog)) << "Escape closed it";
        EXPECT_EQ(results, modal ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_TRUE(log.empty()) << "the page heard nothing of the key";
        ClickAt(50, 50);
        EXPECT_NE(std::find(log.begin(), log.end(), "page:" + std::to_string(kEventLeftDown) + "@50,50"), log.end())
            << "the click after it reached the page";
        root->RemoveChild(page);
        delete page;
    }
}

// A question over a dialog holds the keys: Escape closes only the question,
// whose dialog holds them again, so that the next Escape closes it. A
// dialog the pointer goes through (a splash) takes no keys.
TEST_F(DialogTest, EscapeUnderAQuestionClosesOnlyTheQuestionAndThenTheDialogBelow) {
    auto* dialog = new Dialog("Below");
    dialog->Show(root.get());
    dialog->Release();
    auto* question = new MessageDialog("Sure?", "Question", true);
    std::vector<int> answers;
    question->ShowModal(root.get(), [&](char result) { answers.push_back(result); });
    auto* splash = new Dialog("");
    splash->pointerTransparent = true;
    splash->Show(root.get());
    splash->Release();
    EXPECT_TRUE(question->HasFocus());
    Escape();
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(root->HasOverlay(question));
    ASSERT_TRUE(root->HasOverlay(dialog)) << "one Escape, one dialog";
    EXPECT_TRUE(dialog->HasFocus()) << "the keys go back to the dialog that asked";
    Escape();
    EXPECT_FALSE(root->HasOverlay(dialog));
    EXPECT_TRUE(root->HasOverlay(splash));
}

TEST_F(DialogTest, AYesNoMessageClosedByEscapeAnswersNo) {
    SetDialogButtonTexts("OK", "Yes", "No");
    auto* dialog = new MessageDialog("Sure?", "Question", true);
    std::vector<int> results;
    dialog->ShowModal(root.get(), [&](char result) { results.push_back(result); });
    std::vector<Button*> buttons = ButtonsOf(*dialog);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetLabel(), "Yes");
    EXPECT_EQ(dialog->width, 400);
    Event escape(kEventKeyUp, nullptr);
    escape.key = kKeyEscape;
    root->ProcessEvent(&escape);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(DialogTest, ALongMessageWrapsAndTheDialogGrowsToFitIt) {
    auto* shortOne = new MessageDialog("Short.", "", false);
    shortOne->ShowModal(root.get(), nullptr);
    const float shortHeight = shortOne->height;
    auto* longOne = new MessageDialog(std::string(400, 'w') + " end", "", false);
    longOne->ShowModal(root.get(), nullptr);
    EXPECT_GT(longOne->height, shortHeight + 3 * float(lineHeight));
    EXPECT_EQ(ButtonsOf(*shortOne)[0]->GetLabel(), "") << "no captions set";
}

TEST_F(DialogTest, AnOptionDialogWithAnEmptySecondOptionCountsItsNumbers) {
    auto* dialog = new OptionDialog("Which?", "Pick", "a", "", "c", "d");
    std::vector<int> results;
    int32_t choice = -2;
    dialog->ShowModal(root.get(), [&](char result) {
        results.push_back(result);
        choice = dialog->GetChoice();
    });
    std::vector<Button*> buttons = ButtonsOf(*dialog);
    ASSERT_EQ(buttons.size(), 3u);
    Send(*buttons[2], PointerEvent(kEventLeftUp, 1, 1));
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(choice, 3);
}

} // namespace
