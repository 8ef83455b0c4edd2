// The fader's three-piece travel and the knob's angle, as a pointer drives
// them, and what their owners hear.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "audioeditor/Fader.h"
#include "audioeditor/Knob.h"
#include "ui/toolkit/Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks the fader and the knob in two ways: the static mappings between travel, decibels and
// pointer position are called directly, and widgets placed under root are sent hand-built events
// through HandleEvent. After the events the tests read the widget's value and the list that a
// callback in onChange has filled, so a value that changes without its owner being told fails as
// well.
Event Pointer(int32_t type, int32_t x, int32_t y, bool leftDown = false) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    event.leftDown = leftDown;
    return event;
}

class MixerWidgetsTest : public WidgetTest {};

// The slope is -48 dB per unit of travel over the first half, -96 over the third quarter and -240
// over the last, so 0.75 gives -12 - 0.25 * 96 = -36.
TEST_F(MixerWidgetsTest, TheFaderMapsItsTravelInThreePiecesAndFloorsToQuarterDecibels) {
    struct Case {
        double travel, decibels;
    };
    // -6.1 dB lies at (−6.1 − 12) / −48 of the travel; the floor gives −6.25.
    const Case cases[] = {{0, 12}, {0.25, 0}, {0.5, -12}, {0.75, -36}, {1, -96}, {(-6.1 - 12) / -48.0, -6.25}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Fader::DecibelsAt(c.travel), c.decibels) << c.travel;
        // The floored case has no way back: -6.25 dB lies at 18.25 / 48 = 0.3802, not at the
        // 0.3771 that went in.
        if (c.decibels != -6.25) EXPECT_NEAR(Fader::TravelOf(c.decibels), c.travel, 1e-6) << c.decibels;
    }
    EXPECT_EQ(Fader::Marks(), (std::vector<int32_t>{12, 6, 0, -6, -12, -18, -24, -30, -36, -54, -72, -90}));
}

TEST_F(MixerWidgetsTest, FaderDragsStayInRangeAndADoubleClickResetsWithTheCallbacks) {
    auto* fader = new Fader;
    root->AddChild(fader);
    fader->SetRect({0, 0, 80, 400});
    std::vector<double> heard;
    fader->onChange.push_back([&](double value) { heard.push_back(value); });
    struct Case {
        int32_t y;
        double decibels;
    };
    // The fader is 400 high, so y 300 is travel 0.75. Points beyond either end count as that end.
    // The last case leaves the value at 12, where the wheel-up check needs it.
    const Case drags[] = {{200, -12}, {300, -36}, {-50, 12}, {900, -96}, {0, 12}};
    for (const Case& c : drags) {
        Event move = Pointer(kEventMove, 10, c.y, true);
        EXPECT_TRUE(fader->HandleEvent(&move));
        EXPECT_DOUBLE_EQ(fader->value, c.decibels) << c.y;
    }
    for (double value : heard) {
        EXPECT_GE(value, -96.0);
        EXPECT_LE(value, 12.0);
    }
    Event wheel = Pointer(kEventWheelUp, 10, 10);
    fader->HandleEvent(&wheel);
    EXPECT_DOUBLE_EQ(fader->value, 12) << "the wheel stays in range";
    // As a position, y 300 would mean -36 dB; a double click gives 0 wherever it lands.
    Event twice = Pointer(kEventDoubleClick, 10, 300);
    heard.clear();
    fader->HandleEvent(&twice);
    EXPECT_DOUBLE_EQ(fader->value, 0);
    EXPECT_EQ(heard, std::vector<double>{0.0});
    // The wheel is a user change: the owner stores what the fader shows.
    Event down = Pointer(kEventWheelDown, 10, 10);
    fader->HandleEvent(&down);
    EXPECT_EQ(heard, (std::vector<double>{0.0, -1.0}));
}

TEST_F(MixerWidgetsTest, TheKnobTurns320DegreesFromJustPastStraightDown) {
    // The offsets below stay unscaled because only their direction from the centre matters. Travel
    // starts 20 degrees past straight down, so straight left is (90 - 20) / 320.
    const float c = 20 * UiScale();
    struct Case {
        float x, y;
        double travel;
    };
    const Case cases[] = {
        {c - 1, c + 20, 0},    // just left of straight down: the start of the gap's far side
        {c, c + 20, 0},        // straight down: inside the gap, the minimum
        {c + 1, c + 20, 1},    // just right of straight down: the maximum
        {c, c - 20, 0.5},      // straight up: the middle of the range
        {c - 20, c, 70.0 / 320}, // straight left: 90 degrees from down
    };
    for (const Case& k : cases)
        EXPECT_NEAR(Knob::TravelAt(k.x, k.y), k.travel, 1e-3) << k.x << "," << k.y;
}

TEST_F(MixerWidgetsTest, KnobReadOutsRangesAndAnEmptyRange) {
    Knob knob;
    knob.value = 0.25;
    EXPECT_EQ(knob.ValueText(), "0.250");
    knob.maxValue = 100;
    knob.value = 25;
    EXPECT_EQ(knob.ValueText(), "25.0");
    EXPECT_DOUBLE_EQ(knob.Travel(), 0.25);
    // The value is still 25 here, outside the range of 5 to 5.
    knob.minValue = knob.maxValue = 5;
    EXPECT_EQ(knob.Travel(), 0) << "a range of one value has no angle, not a division by zero";
    EXPECT_FALSE(std::isnan(knob.Travel()));
}

TEST_F(MixerWidgetsTest, KnobDragsAndWheelStepsReachTheOwnerClamped) {
    auto* knob = new Knob;
    root->AddChild(knob);
    knob->SetRect({0, 0, 50, 90});
    knob->value = 0.95;
    std::vector<double> heard;
    knob->onChange.push_back([&](double value) { heard.push_back(value); });
    Event up = Pointer(kEventWheelUp, 0, 0);
    knob->HandleEvent(&up);
    EXPECT_DOUBLE_EQ(knob->value, 1.0);
    const float c = 20 * UiScale();
    // Straight above the centre is half travel. The press alone sets the value, without a move
    // after it.
    Event press = Pointer(kEventLeftDown, int32_t(c), int32_t(c - 20), true);
    knob->HandleEvent(&press);
    EXPECT_NEAR(knob->value, 0.5, 1e-3);
    // One report from the wheel and one from the press; back() needs the list not to be empty.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard.back(), 0.5, 1e-3);
    Event release = Pointer(kEventLeftUp, 0, 0);
    knob->HandleEvent(&release);
}

} // namespace
