// The point and rectangle fields: both views of a rectangle kept in step,
// what an edit and the clear button write, and the point's clipboard.

#include "../../window/tests/EditorFixture.h"

#include "fieldcontrols/TesPointCtrl.h"
#include "platform/Clipboard.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/Event.h"
#include "window/FieldNumberText.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The tests set a rectangle or point on the game object, bind a control to it, and imitate user
// edits by giving a number field a value and then running its value handlers. They check the
// neighbouring fields, the stored data and the number or text of queued commands. A rectangle edit
// queues a command even when nothing changed, while a point edit does so only for a new value.
// Clearing stores a corner of -1, and the fields then show empty text although their numeric
// values remain. Clipboard tests send Ctrl keys to the point control and look at whether it took
// them.
class PointRectFieldsTest : public EditorDataTest {
protected:
    // Gives the text of the newest command, or an empty string when there is no queue or nothing
    // in it, so a search in the result simply fails.
    std::string LastCommand() const {
        TCommandQueue* queue = CommandQueue();
        if (queue == nullptr || queue->Count() == 0) return "";
        return queue->At(int32_t(queue->Count()) - 1).ToUtf8();
    }
    // Sends a key press with Ctrl held and returns whether the control took it.
    bool Key(TesPointCtrl& point, int32_t code) {
        Event event(kEventKeyDown, nullptr);
        event.ctrl = true;
        event.key = code;
        return point.OnKey(&event);
    }
};

TEST(PointText, OnlyTwoIntsWithinTheRangeAreAPoint) {
    struct Case {
        const char* text;
        bool point;
        bool outOfRange;
    } cases[] = {
        {"12,34", true, false},        {"-5, -7", true, false},   {"12;34", false, false},
        {"12,", false, false},         {"a,b", false, false},     {"65536,0", false, true},
        {"0,-65536", false, true},     {"99999999999999999999,1", false, false},
        {"2147483648,1", false, true}, {"", false, false},
    };
    // Three outcomes are told apart: a point, two readable numbers beyond the limits, and text
    // that is no point. 2147483648 no longer fits 32 bits but is still reported as out of range,
    // while the twenty-digit number counts as unreadable.
    for (const Case& c : cases) {
        bool outOfRange = false;
        const auto parsed = ParsePointText(c.text, -65535, 65535, &outOfRange);
        EXPECT_EQ(parsed.has_value(), c.point) << c.text;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
    // The blank after the comma is skipped and the minus sign kept.
    EXPECT_EQ(ParsePointText("-5, -7", -65535, 65535)->second, -7);
}

TEST_F(PointRectFieldsTest, TheRectangleShowsBothViewsAndEveryEditWrites) {
    for (bool compact : {false, true}) {
        Game().SetRect(xn::GameActionTextRect, TRect(10, 20, 30, 40), kSetAlways);
        auto* rect = new TesRectCtrl(compact);
        root->AddChild(rect);
        rect->SetObject(Game(), xn::GameActionTextRect);
        // Right and bottom are the last pixels inside: 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59.
        EXPECT_EQ(rect->Get(TesRectCtrl::kRight)->GetValue(), 39);
        EXPECT_EQ(rect->Get(TesRectCtrl::kBottom)->GetValue(), 59);
        EXPECT_EQ(rect->Get(TesRectCtrl::kRight)->IsVisible(), !compact);

        // Moving the right edge keeps the left one and changes the width: 49 - 10 + 1 = 40.
        rect->Get(TesRectCtrl::kRight)->SetValue(49);
        RunCallables(rect->Get(TesRectCtrl::kRight)->valueHandlers, 49);
        EXPECT_EQ(rect->Get(TesRectCtrl::kWidth)->GetValue(), 40);
        EXPECT_EQ(Game().GetRect(xn::GameActionTextRect).width, 40) << compact;
        EXPECT_NE(LastCommand().find("{x=10,y=20,width=40,height=40}"), std::string::npos) << LastCommand();

        // Width first: the hidden edges of the compact form follow as well.
        rect->Get(TesRectCtrl::kWidth)->SetValue(0);
        RunCallables(rect->Get(TesRectCtrl::kWidth)->valueHandlers, 0);
        // An empty width puts the right edge one before the left: 10 + 0 - 1 = 9.
        EXPECT_EQ(rect->Get(TesRectCtrl::kRight)->GetValue(), 9);

        const size_t before = Queued();
        // The width is already 0, so this edit changes nothing and still has to add a command.
        RunCallables(rect->Get(TesRectCtrl::kWidth)->valueHandlers, 0);
        EXPECT_EQ(Queued(), before + 1) << "a rectangle edit always writes";

        rect->Clear();
        const TRect cleared = Game().GetRect(xn::GameActionTextRect);
        EXPECT_EQ(cleared.x, -1);
        EXPECT_EQ(cleared.width, 0);
        // With the corner at -1 and no extent the edge is -1 + 0 - 1 = -2. The field keeps that
        // value although its text is empty.
        EXPECT_EQ(rect->Get(TesRectCtrl::kRight)->GetValue(), -2);
        EXPECT_EQ(rect->Get(TesRectCtrl::kBottom)->GetValue(), -2);
        // The loop relies on the edge and size enumerators following one another from kLeft to
        // kBottom.
        for (int which = TesRectCtrl::kLeft; which <= TesRectCtrl::kBottom; ++which)
            EXPECT_EQ(rect->Get(TesRectCtrl::Which(which))->GetText(), "")
                << "the cleared rectangle shows no numbers";
        // A new game's rectangle, never set, is (-1, -1) without an extent too.
        Game().SetRect(xn::GameActionTextRect, TRect(-1, -1, -1, -1), kSetAlways);
        rect->SetObject(Game(), xn::GameActionTextRect);
        for (int which = TesRectCtrl::kLeft; which <= TesRectCtrl::kBottom; ++which)
            EXPECT_EQ(rect->Get(TesRectCtrl::Which(which))->GetText(), "") << "nor the unset one " << which;
        // A corner of -1 alone does not make a rectangle unset. With an extent of 5 the right edge
        // is -1 + 5 - 1 = 3, and the numbers are shown.
        Game().SetRect(xn::GameActionTextRect, TRect(-1, -1, 5, 5), kSetAlways);
        rect->SetObject(Game(), xn::GameActionTextRect);
        EXPECT_EQ(rect->Get(TesRectCtrl::kLeft)->GetText(), "-1")
            << "a rectangle with an extent shows its corner";
        EXPECT_EQ(rect->Get(TesRectCtrl::kRight)->GetText(), "3");
        // The control is detached before it is deleted, so root keeps no pointer to it when the
        // second pass adds the next one.
        root->RemoveChild(rect);
        delete rect;
    }
}

TEST_F(PointRectFieldsTest, APointEditWritesOnlyAChangeAndClearWritesTheUnsetPoint) {
    Game().SetPoint(xn::GameWindowResolution, wxPoint(640, 480), kSetAlways);
    auto* point = new TesPointCtrl;
    root->AddChild(point);
    point->SetObject(Game(), xn::GameWindowResolution);
    EXPECT_EQ(point->GetX()->GetValue(), 640);
    const size_t before = Queued();
    // The handlers run with the value that is already stored; the control compares before it
    // writes.
    RunCallables(point->GetX()->valueHandlers, 640);
    EXPECT_EQ(Queued(), before) << "the stored value writes nothing";
    point->GetY()->SetValue(500);
    RunCallables(point->GetY()->valueHandlers, 500);
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).y, 500);
    point->Clear();
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).x, -1);
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).y, -1);
    EXPECT_EQ(point->GetY()->GetValue(), -1);
    EXPECT_EQ(point->GetX()->GetText(), "") << "the unset point shows no numbers";
    EXPECT_EQ(point->GetY()->GetText(), "");
    point->SetObject(Game(), xn::GameWindowResolution);
    EXPECT_EQ(point->GetY()->GetText(), "") << "nor when it is read from the data";

    // Without writing on change the edits stay in the control.
    point->SetFlags(TesControl::kWatch);
    point->GetX()->SetValue(3);
    RunCallables(point->GetX()->valueHandlers, 3);
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).x, -1);
    // ApplyToData writes the value held back in the control, so the stored x goes from -1 to 3
    // only now.
    point->ApplyToData();
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).x, 3);
}

TEST_F(PointRectFieldsTest, CopyAndPasteGoThroughTheClipboardAsText) {
    // The windowing library keeps the clipboard.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    // The destructor shuts the video subsystem down on every way out, including the early return
    // of a failed ASSERT.
    struct VideoUp {
        ~VideoUp() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    Game().SetPoint(xn::GameWindowResolution, wxPoint(5, -7), kSetAlways);
    auto* point = new TesPointCtrl;
    root->AddChild(point);
    point->SetObject(Game(), xn::GameWindowResolution);
    // Letter keys count from A, so 2 further is C for copy, and 21 further is V for paste.
    ASSERT_TRUE(Key(*point, kKeyA + 2));
    wxString copied;
    TClipboard().GetText(copied);
    EXPECT_EQ(copied.ToUtf8(), "5,-7");

    TClipboard().SetText(L"12,34");
    // Pasting writes both coordinates to the data at once, without any value handler being run by
    // the test.
    EXPECT_TRUE(Key(*point, kKeyA + 21));
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).x, 12);
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).y, 34);

    // Counted before both bad pastes, so the later comparison covers the malformed text and the
    // numbers out of range together.
    const size_t before = Queued();
    TClipboard().SetText(L"12;34");
    EXPECT_FALSE(Key(*point, kKeyA + 21)) << "not a point: the key goes on";
    // Numbers the spinners cannot hold are refused with a message, not
    // written beyond the range.
    TClipboard().SetText(L"70000,1");
    // Unlike the malformed text, numbers out of range count as handled: the key is taken, yet no
    // command is queued and x stays 12.
    EXPECT_TRUE(Key(*point, kKeyA + 21));
    EXPECT_EQ(Queued(), before);
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution).x, 12);
    EXPECT_FALSE(Key(*point, kKeyA + 3)) << "any other key is not taken";
}

} // namespace
