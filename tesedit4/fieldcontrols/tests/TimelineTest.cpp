// The animation timeline and its frame strip: what the user's edits raise
// (and what the owner's setters do not), the centre's copy and paste, the
// strip's selection, frame drag, onion frame and geometry.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "commands/CopyPasteCommands.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "fieldcontrols/TimelineFramesCtrl.h"
#include "fieldcontrols/TimelineOwner.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/Spinner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A copy of the fields of one raised event, kept for checking after the handler has returned.
// Single values such as the pause arrive in x, pairs such as "3,9" in text and the frame command
// in amount.
struct Raised {
    int32_t type;
    int32_t x;
    int32_t amount;
    std::string text;
};

class Owner : public TimelineOwner {
public:
    void ResetWalkCycle() override { ++resets; }
    int resets = 0;
};

class TimelineTest : public RootTest {
protected:
    Owner owner;
    TimelineCtrl* timeline = nullptr;
    TimelineFramesCtrl* strip = nullptr;
    std::vector<Raised> raised;
    wxString clipboard;

    void SetUp() override {
        RootTest::SetUp();
        // Copy and paste work on the fixture's own string, so the tests neither read nor change
        // the desktop's clipboard.
        SetClipboardText({[this](const wxString& text) {
                              clipboard = text;
                              return true;
                          },
                          [this](wxString& text) {
                              text = clipboard;
                              return true;
                          }});
        timeline = new TimelineCtrl(&owner);
        root->AddChild(timeline);
        timeline->SetRect({0, 0, 800, 40});
        strip = timeline->GetFrames();
        strip->SetRect({0, 0, 400, 32});
        // One handler records the whole range of event numbers into a single list, which is what
        // lets an empty list prove that a setter raised nothing. An event numbered outside 39 to
        // 46 would go unnoticed here.
        for (int32_t type = 39; type <= 46; ++type)
            timeline->AddHandler(type, [this](Event* e) {
                raised.push_back({e->type, e->x, e->amount, e->payload.ToUtf8()});
                return true;
            });
    }
    void TearDown() override {
        // The clipboard functions capture this fixture and must be dropped before it goes.
        SetClipboardText({});
        RootTest::TearDown();
    }

    // The user's typing: the text, then the field's own edit handling.
    static void Type(Spinner& field, const std::string& text) {
        field.SetText(text);
        // The listeners are run by hand, once for each typed text, which is why the tests can
        // expect exactly one event from an edit.
        RunCallables(field.changeListeners);
    }
    // Cells are 9 pixels wide and start at 3, so frame 2 begins at 21 and its middle is 25. This
    // holds only while the strip is not scrolled.
    static int32_t CellMiddle(int32_t frame) { return 3 + 9 * frame + 4; }
    void Press(int32_t frame, bool shift = false, bool ctrl = false) {
        Event event(kEventLeftDown, nullptr);
        event.x = CellMiddle(frame);
        // A height of 5 lies in the frames' own band. The onion frame is set in the lower one, for
        // which its test builds its own press.
        event.y = 5;
        event.leftDown = true;
        event.shift = shift;
        event.ctrl = ctrl;
        strip->HandleEvent(&event);
    }
    void MoveTo(int32_t frame) {
        Event event(kEventMove, nullptr);
        event.x = CellMiddle(frame);
        event.y = 5;
        // With the button held the move counts as a drag.
        event.leftDown = true;
        strip->HandleEvent(&event);
    }
    void Release(int32_t frame) {
        Event event(kEventLeftUp, nullptr);
        event.x = CellMiddle(frame);
        event.y = 5;
        strip->HandleEvent(&event);
    }
    // Picks the events of one type in the order they were raised, so a test can ignore whatever
    // else an action raises.
    std::vector<Raised> Of(int32_t type) const {
        std::vector<Raised> out;
        for (const Raised& r : raised)
            if (r.type == type) out.push_back(r);
        return out;
    }
};

// Half-typed numbers, a lone minus or an empty box, must not reach the owner as a value. Only the
// complete text raises an event, and with its own number.
TEST_F(TimelineTest, ALoneMinusRaisesNothingAndTheCompletedNumberRaisesThePause) {
    Type(*timeline->PauseField(), "-");
    EXPECT_TRUE(Of(kEventPauseChanged).empty());
    Type(*timeline->PauseField(), "-5");
    ASSERT_EQ(Of(kEventPauseChanged).size(), 1u);
    EXPECT_EQ(Of(kEventPauseChanged)[0].x, -5);
    Type(*timeline->WalkStepField(), "");
    Type(*timeline->WalkStepField(), "12");
    ASSERT_EQ(Of(kEventWalkStepChanged).size(), 1u);
    EXPECT_EQ(Of(kEventWalkStepChanged)[0].x, 12);
}

// -1 is the animation's own pause, and what a timeline without a frame
// shows: the box beside the frames stays empty instead of a lone "-1".
TEST_F(TimelineTest, TheAnimationsOwnPauseShowsAnEmptyBox) {
    EXPECT_EQ(timeline->PauseField()->GetText(), "") << "a new timeline";
    timeline->SetPause(120);
    EXPECT_EQ(timeline->PauseField()->GetText(), "120");
    timeline->SetPause(-1);
    EXPECT_EQ(timeline->PauseField()->GetText(), "");
    EXPECT_TRUE(raised.empty());
    Type(*timeline->PauseField(), "80");
    ASSERT_EQ(Of(kEventPauseChanged).size(), 1u);
    EXPECT_EQ(Of(kEventPauseChanged)[0].x, 80);
}

TEST_F(TimelineTest, TheOwnersSettersRaiseNothingAndAUserEditRaisesBothValues) {
    timeline->SetFramePosition(3, 4);
    timeline->SetCenter(5, 6);
    timeline->SetPause(100);
    timeline->SetWalkStep(7);
    EXPECT_TRUE(raised.empty());
    Type(*timeline->FramePosYField(), "9");
    ASSERT_EQ(Of(kEventFramePositionChanged).size(), 1u);
    // Only Y was typed. The event carries both values, with X still the 3 that the owner had set.
    EXPECT_EQ(Of(kEventFramePositionChanged)[0].text, "3,9");
    Type(*timeline->CenterXField(), "-2");
    ASSERT_EQ(Of(kEventCenterChanged).size(), 1u);
    EXPECT_EQ(Of(kEventCenterChanged)[0].text, "-2,6");
}

TEST_F(TimelineTest, CtrlVOfAPairOnCentreXRaisesOneCentreEventAndASemicolonNothing) {
    const auto ctrlKey = [this](int32_t key) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        event.ctrl = true;
        return timeline->CenterXField()->HandleEvent(&event);
    };
    clipboard = L"12,34";
    // Letter keys count on from A, so 21 further is V and, below, 2 further is C. The true answer
    // means the key was used up by the pair handling.
    EXPECT_TRUE(ctrlKey(kKeyA + 21));
    ASSERT_EQ(Of(kEventCenterChanged).size(), 1u);
    EXPECT_EQ(Of(kEventCenterChanged)[0].text, "12,34");
    EXPECT_EQ(timeline->CenterYField()->GetValue(), 34);
    EXPECT_TRUE(ctrlKey(kKeyA + 2));
    EXPECT_EQ(clipboard, wxString(L"12,34"));
    // Not a pair: the key goes on to the field's own paste; the pair stays.
    raised.clear();
    clipboard = L"56;78";
    // The answer is not checked, since what the field makes of this text is its own matter. What
    // counts is that centre Y keeps its 34 and no event carries the pair.
    ctrlKey(kKeyA + 21);
    EXPECT_EQ(timeline->CenterYField()->GetValue(), 34);
    for (const Raised& r : raised)
        EXPECT_NE(r.text, "56,78");
    clipboard = L"12,34";
}

TEST_F(TimelineTest, PairsParseOnlyAsTwoIntegersJoinedByAComma) {
    int32_t x = 0, y = 0;
    EXPECT_TRUE(ParseIntPair("12,-7", x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -7);
    // Wrong separator, trailing letters, a missing side, a minus without digits and a third
    // number: each must fail as a whole.
    for (const char* bad : {"12;7", "12,7px", ",7", "12,", "-,3", "1,2,3"})
        EXPECT_FALSE(ParseIntPair(bad, x, y)) << bad;
}

TEST_F(TimelineTest, TheNumberedCellsAreTheFirstAndEveryFifth) {
    std::vector<int32_t> numbered;
    for (int32_t i = 0; i < 12; ++i)
        if (TimelineFramesCtrl::IsMajorFrame(i)) numbered.push_back(i);
    // Indices count from 0, so 4 and 9 are the fifth and the tenth frame.
    EXPECT_EQ(numbered, (std::vector<int32_t>{0, 4, 9}));
}

TEST_F(TimelineTest, DraggingTheCurrentFrameRaisesItsDropPlace) {
    struct Case {
        int32_t over;
        int32_t drop; // -1: nothing raised
    };
    // Frame 3 of 10 is dragged. Over frame 7, to its right, the drop place is 8, just behind that
    // cell; over frame 1, to its left, it is 1, just before it. Let go over itself, it raises
    // nothing.
    for (const Case c : {Case{7, 8}, Case{1, 1}, Case{3, -1}}) {
        strip->SetFrameCount(10);
        strip->SetCurrentFrame(3, false);
        // Each case starts with an empty list, so the single event expected belongs to this drag.
        raised.clear();
        Press(3);
        MoveTo(c.over);
        Release(c.over);
        const std::vector<Raised> drops = Of(kEventFrameDragged);
        if (c.drop < 0) {
            EXPECT_TRUE(drops.empty()) << c.over;
        } else {
            ASSERT_EQ(drops.size(), 1u) << c.over;
            EXPECT_EQ(drops[0].x, c.drop);
        }
    }
}

TEST_F(TimelineTest, TheOnionFrameKeepsItsDistanceWrappedIntoTheFrames) {
    strip->SetFrameCount(10);
    strip->SetCurrentFrame(0, false);
    strip->SetCurrentFrame(2, false);
    ASSERT_EQ(strip->GetOnionFrame(), 2) << "the onion frame starts at the current one";
    strip->SetOnionSkin(true);
    Event press(kEventLeftDown, nullptr);
    press.x = CellMiddle(0);
    press.y = 25; // the lower band
    strip->HandleEvent(&press);
    ASSERT_EQ(strip->GetOnionFrame(), 0);
    ASSERT_EQ(Of(kEventOnionFrameChanged).size(), 1u);
    // The onion frame was 0 with frame 2 current, a distance of -2. With frame 1 current that
    // gives -1, which wraps to 9 among ten frames.
    strip->SetCurrentFrame(1, false);
    EXPECT_EQ(strip->GetOnionFrame(), 9);
}

TEST_F(TimelineTest, ShiftClickTogglesTheFramesUpToTheLastSelected) {
    strip->SetFrameCount(10);
    strip->SetCurrentFrame(5, false);
    strip->ToggleSelected(7);
    ASSERT_EQ(strip->selection, (std::vector<int32_t>{5, 7}));
    // The last selected frame is 7, and the click toggles 2 to 6 without touching 7 itself. Frames
    // 2, 3, 4 and 6 go on, 5 goes off, and the result is in rising order.
    Press(2, true);
    Release(2);
    EXPECT_EQ(strip->selection, (std::vector<int32_t>{2, 3, 4, 6, 7}));
}

TEST_F(TimelineTest, APlainClickLeavesTheClickedFrameSelectedSoDeleteActsOnIt) {
    strip->SetFrameCount(4);
    strip->SetCurrentFrame(0, false);
    Press(1);
    Release(1);
    EXPECT_EQ(strip->GetCurrentFrame(), 1);
    EXPECT_EQ(strip->selection, (std::vector<int32_t>{1}));
    // One event in all: the click's. The SetCurrentFrame with false above raised none.
    ASSERT_EQ(Of(kEventCurrentFrameChanged).size(), 1u);
    // The strip acts on the release of the Delete key, and the owner gets the command's number in
    // amount.
    Event key(kEventKeyUp, nullptr);
    key.key = kKeyDelete;
    strip->HandleEvent(&key);
    ASSERT_EQ(Of(kEventFrameCommand).size(), 1u);
    EXPECT_EQ(Of(kEventFrameCommand)[0].amount, kFrameDelete);
}

TEST_F(TimelineTest, FramesUnderThePointerAreClampedAndCellsWiderThanTheStripScroll) {
    strip->SetFrameCount(0);
    // Without frames there is nothing to clamp to, so the answer is -1. With five, a point far to
    // the right gives the last one, 4.
    EXPECT_EQ(strip->FrameAt(50), -1);
    strip->SetFrameCount(5);
    EXPECT_EQ(strip->FrameAt(CellMiddle(2)), 2);
    EXPECT_EQ(strip->FrameAt(1000), 4);
    EXPECT_EQ(strip->CellX(2), 21);
    // A hundred cells take 900 pixels and the strip is 400 wide, so the bar appears. Five cells
    // need 45: the bar goes and the offset must be 0, or the frames could stay scrolled out of
    // sight.
    strip->SetFrameCount(100);
    EXPECT_TRUE(strip->IsScrollBarShown());
    strip->SetFrameCount(5);
    EXPECT_FALSE(strip->IsScrollBarShown());
    EXPECT_EQ(strip->GetScrollOffset(), 0);
}

} // namespace
