// The number field: range, decimal text, typing, steps by keys, wheel and
// arrow clicks, dragging in the arrow area, and presses beside it that only
// place the caret.

#include "WidgetTestSupport.h"

#include "ui/toolkit/Spinner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kSpinnerWidth = 100;

class SpinnerTest : public WidgetTest {
protected:
    Spinner* spinner = nullptr;
    std::vector<int32_t> heard;

    void Make(int32_t a, int32_t b, int32_t v, float width = kSpinnerWidth, float height = 30) {
        spinner = Placed(new Spinner(a, b, v), 10, 10, width, height);
        root->AddChild(spinner);
        spinner->valueHandlers.push_back([this](int32_t value) { heard.push_back(value); });
    }

    void Key(int32_t key, bool ctrl = false) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        event.ctrl = ctrl;
        spinner->ProcessEvent(&event);
    }

    void Type(const std::string& text) {
        Key(kKeyA, true);
        for (char c : text) {
            Event typed(kEventText, nullptr);
            typed.key = c;
            spinner->ProcessEvent(&typed);
        }
    }

    void Pointer(int32_t type, int32_t x, int32_t y) {
        Event event = PointerEvent(type, x, y);
        event.leftDown = type == kEventMove;
        spinner->ProcessEvent(&event);
    }
};

TEST_F(SpinnerTest, TheRangeTakesEitherOrderAndTheValueIsNotClamped) {
    Make(10, 0, 5);
    EXPECT_EQ(spinner->GetMinimum(), 0);
    EXPECT_EQ(spinner->GetMaximum(), 10);
    EXPECT_EQ(spinner->GetText(), "5");
    spinner->SetValue(50);
    EXPECT_EQ(spinner->GetValue(), 50);
    EXPECT_TRUE(heard.empty()) << "programmatic changes run no handler";
}

TEST_F(SpinnerTest, DecimalsShowAndReadTheScaledValue) {
    Make(0, 500, 150);
    spinner->SetDecimals(2);
    EXPECT_EQ(spinner->GetText(), "1.5");
    spinner->SetValue(200);
    Type("2.");
    EXPECT_EQ(spinner->GetValue(), 200) << "a trailing point waits for the fraction";
    Type("9");
    EXPECT_EQ(spinner->GetValue(), 500);
    EXPECT_EQ(spinner->GetText(), "9") << "the typed text stays while the user edits";
    Event lost(kEventFocusLost, nullptr);
    spinner->ProcessEvent(&lost);
    EXPECT_EQ(spinner->GetText(), "5");
    EXPECT_EQ(heard.back(), 500);
}

TEST_F(SpinnerTest, KeysWheelAndArrowClicksStepByOneUnitWithinTheRange) {
    Make(0, 10, 5);
    Key(kKeyUp);
    EXPECT_EQ(spinner->GetValue(), 6);
    Key(kKeyDown);
    Key(kKeyDown);
    EXPECT_EQ(spinner->GetValue(), 4);
    const int32_t arrowX = int32_t(kSpinnerWidth) - 5;
    Pointer(kEventLeftDown, arrowX, 5);
    Pointer(kEventLeftUp, arrowX, 5);
    EXPECT_EQ(spinner->GetValue(), 5) << "the upper half steps up";
    Pointer(kEventLeftDown, arrowX, 25);
    Pointer(kEventLeftUp, arrowX, 25);
    EXPECT_EQ(spinner->GetValue(), 4) << "the lower half steps down";
    spinner->SetValue(10);
    Key(kKeyUp);
    EXPECT_EQ(spinner->GetValue(), 10);
    EXPECT_EQ(heard, (std::vector<int32_t>{6, 5, 4, 5, 4, 10}));
}

TEST_F(SpinnerTest, ADoubleClickStepsOnlyOverTheArrows) {
    Make(0, 10, 5);
    Pointer(kEventDoubleClick, 10, 5);
    EXPECT_EQ(spinner->GetValue(), 5) << "over the text a double click selects a word";
    Pointer(kEventDoubleClick, int32_t(kSpinnerWidth) - 5, 5);
    EXPECT_EQ(spinner->GetValue(), 6);
}

TEST_F(SpinnerTest, DraggingUpTenPixelsAddsTenAndTheReleaseDoesNotStep) {
    Make(0, 100, 20);
    const int32_t arrowX = int32_t(kSpinnerWidth) - 5;
    Pointer(kEventLeftDown, arrowX, 20);
    ASSERT_TRUE(spinner->HasCapture());
    Pointer(kEventMove, arrowX, 10);
    EXPECT_EQ(spinner->GetValue(), 30);
    Pointer(kEventLeftUp, arrowX, 10);
    EXPECT_EQ(spinner->GetValue(), 30);
    EXPECT_FALSE(spinner->HasCapture());
}

// A press and its release where the field shows what they do, at the
// editor's UI scales: over the text they place the caret as in a plain text
// box and change nothing; over the arrows (the right 30 pixels times the
// scale, as high as the field) the upper half steps up and the lower half
// down, keeping the caret; a drag there adds a unit per pixel moved up and
// steps no more.
TEST_F(SpinnerTest, OnlyAPressOverTheArrowsStepsAndOneBesideThemPlacesTheCaret) {
    enum Where { kInText, kLeftOfArrows, kArrowsLeftEdge, kArrows };
    struct Case {
        const char* name;
        Where where;
        float y;        // in the field's unscaled pixels, of its 24
        int32_t dragUp; // pixels moved up between the press and the release
        int32_t value;
    };
    const Case cases[] = {
        {"the text", kInText, 12, 0, 5000},
        {"just left of the arrows", kLeftOfArrows, 12, 0, 5000},
        {"the arrows' left edge, high", kArrowsLeftEdge, 2, 0, 5001},
        {"the upper arrow", kArrows, 4, 0, 5001},
        {"the upper half's last row", kArrows, 12, 0, 5001},
        {"the lower half's first row", kArrows, 13, 0, 4999},
        {"the lower arrow", kArrows, 22, 0, 4999},
        {"a drag up the arrows", kArrows, 13, 10, 5010},
    };
    for (const float k : {1.0f, 1.5f}) {
        SetUiScale(k);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(k));
            Make(0, 10000, 5000, kSpinnerWidth * k, 24 * k);
            auto* plain = Placed(new TextBox, 10, 10, kSpinnerWidth * k, 24 * k);
            root->AddChild(plain);
            plain->SetSingleLine(true);
            plain->SetText("5000");
            heard.clear();
            const size_t caretBefore = spinner->GetCaret();
            const float arrowsLeft = spinner->width - 30 * k;
            ASSERT_EQ(spinner->ArrowArea().x, arrowsLeft);
            const float x = c.where == kInText           ? 2.5f * float(charWidth)
                            : c.where == kLeftOfArrows   ? arrowsLeft
                            : c.where == kArrowsLeftEdge ? arrowsLeft + 1
                                                         : spinner->width - 5;
            const int32_t y = int32_t(c.y * k);
            // The plain box first: the focus leaving the spinner would run
            // its handlers with the value it keeps.
            for (Component* target : {static_cast<Component*>(plain), static_cast<Component*>(spinner)}) {
                Event press = PointerEvent(kEventLeftDown, int32_t(x), y);
                target->ProcessEvent(&press);
                Event move = PointerEvent(kEventMove, int32_t(x), y - c.dragUp);
                move.leftDown = true;
                if (c.dragUp > 0) target->ProcessEvent(&move);
                Event release = PointerEvent(kEventLeftUp, int32_t(x), y - c.dragUp);
                target->ProcessEvent(&release);
            }
            EXPECT_EQ(spinner->GetValue(), c.value);
            EXPECT_EQ(heard.empty(), c.value == 5000) << "only a change is heard";
            const bool steps = c.where == kArrowsLeftEdge || c.where == kArrows;
            EXPECT_EQ(spinner->GetCaret(), steps ? caretBefore : plain->GetCaret());
            EXPECT_FALSE(spinner->ArrowsHeld());
            // Gone before the next case, so that its focus leaving them
            // writes nothing the next case hears.
            for (Component* made : {static_cast<Component*>(spinner), static_cast<Component*>(plain)}) {
                root->RemoveChild(made);
                delete made;
            }
        }
    }
}

} // namespace
