// The number field: range, decimal text, typing, steps by keys, wheel and
// arrow clicks, and dragging in the arrow area.

#include "WidgetTestSupport.h"

#include "ui/toolkit/Spinner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kSpinnerWidth = 100;

class SpinnerTest : public WidgetTest {
protected:
    Spinner* spinner = nullptr;
    std::vector<int32_t> heard;

    void Make(int32_t a, int32_t b, int32_t v) {
        spinner = Placed(new Spinner(a, b, v), 10, 10, kSpinnerWidth, 30);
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

} // namespace
