// The colour picker: conversions, the hexadecimal field, the popup's
// pointer handling and its lifetime against the root's.

#include "WidgetTestSupport.h"

#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

namespace {

// Red is the lowest byte of a colour value, whereas the hexadecimal text puts it first, as
// "ff0000".
constexpr uint32_t kRed = 0x0000FF;

class ColorPickerTest : public WidgetTest {
protected:
    ColorPicker* picker = nullptr;
    int changes = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        picker = Placed(new ColorPicker, 100, 100, 30, 20);
        root->AddChild(picker);
        picker->changeHandlers.push_back([this] { ++changes; });
    }

    ColorPickerPopup& Open() {
        Send(*picker, PointerEvent(kEventLeftUp, 5, 5));
        EXPECT_TRUE(picker->IsPopupOpen());
        return *picker->GetPopup();
    }

    // Selects the text box's text and types the new one over it, as a
    // user would.
    void Type(TextBox& box, const std::string& text) {
        // Ctrl+A selects the old text, so the first typed character replaces all of it and the
        // others follow.
        Event all(kEventKeyDown, nullptr);
        all.key = kKeyA;
        all.ctrl = true;
        box.ProcessEvent(&all);
        for (char c : text) {
            Event typed(kEventText, nullptr);
            typed.key = c;
            box.ProcessEvent(&typed);
        }
    }
};

// Pure red has hue 1, not 0, and a grey, which has no hue, lands 1/360 above that at 1.0027778.
// GetColor fills the top byte with 0xFF, so comparisons with a plain colour mask it off.
TEST_F(ColorPickerTest, RedAndGreyConvertToThePickersHueSaturationAndValue) {
    picker->SetColor(kRed);
    EXPECT_FLOAT_EQ(picker->hue, 1.0f);
    EXPECT_FLOAT_EQ(picker->saturation, 1.0f);
    EXPECT_FLOAT_EQ(picker->brightness, 1.0f);
    EXPECT_EQ(picker->GetColor(), 0xFF0000FFu);

    picker->SetColor(0x808080);
    EXPECT_FLOAT_EQ(picker->hue, 1.0027778f);
    EXPECT_FLOAT_EQ(picker->saturation, 0.0f);
    EXPECT_EQ(picker->GetColor() & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(changes, 0) << "setters run no handler";
    ColorPickerPopup& popup = Open();
    EXPECT_EQ(popup.hueColor, 0xFFFFFFu) << "a grey has a white hue colour";
}

// While the new text is typed it has one to five characters, which do not apply; only the sixth
// completes a colour, so six text events give one handler call.
TEST_F(ColorPickerTest, EditingTheHexTextTurnsTheColourAndRunsTheHandlersOnce) {
    picker->SetColor(kRed);
    ColorPickerPopup& popup = Open();
    EXPECT_EQ(popup.GetTextBox().GetText(), "ff0000");
    Type(popup.GetTextBox(), "00ff00");
    EXPECT_EQ(picker->GetColor() & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(changes, 1);
}

// Seven and eight characters are refused for their length. "zz0000" has the right length, but
// reading stops at the first z with nothing read, so the colour becomes 0, black.
TEST_F(ColorPickerTest, OnlySixDigitTextsApplyAndReadingStopsAtANonDigit) {
    picker->SetColor(kRed);
    ColorPickerPopup& popup = Open();
    for (const char* ignored : {"00ff000", "00ff00ff"}) {
        popup.GetTextBox().SetText(ignored);
        popup.ApplyHexText();
        EXPECT_EQ(picker->GetColor() & 0xFFFFFF, kRed) << ignored;
    }
    EXPECT_EQ(changes, 0);
    popup.GetTextBox().SetText("zz0000");
    popup.ApplyHexText();
    EXPECT_EQ(picker->GetColor() & 0xFFFFFF, 0u);
}

TEST_F(ColorPickerTest, TheSquareClampsAndTheStripTakesTheHueOnThePress) {
    ColorPickerPopup& popup = Open();
    Event press = PointerEvent(kEventLeftDown, 50, 250);
    press.leftDown = true;
    popup.ProcessEvent(&press);
    // The drag leaves the square to the left and below, so saturation and brightness both stop at
    // 0.
    Event drag = PointerEvent(kEventMove, -40, 400);
    drag.leftDown = true;
    popup.ProcessEvent(&drag);
    EXPECT_EQ(picker->saturation, 0.0f);
    EXPECT_EQ(picker->brightness, 0.0f);
    // The release ends the drag before the strip is pressed. The temporary event lives until the
    // end of this statement, so the pointer stays valid throughout the call.
    popup.ProcessEvent(&*std::make_unique<Event>(PointerEvent(kEventLeftUp, 0, 0)));

    Event strip = PointerEvent(kEventLeftDown, 210, 50);
    popup.ProcessEvent(&strip);
    EXPECT_FLOAT_EQ(picker->hue, 0.25f);
}

// The root holds the popup as a plain overlay, so its end must only drop its own reference; the
// picker's destructor then frees the popup.
TEST_F(ColorPickerTest, TheRootGoingFirstLeavesThePopupToThePicker) {
    Open();
    ASSERT_TRUE(root->HasOverlay(picker->GetPopup()));
    // The picker outlives the root: take it out before the root goes.
    root->Detach(picker);
    picker->SetParent(nullptr);
    root.reset();
    delete picker; // freed once: the sanitizer build would report a second time
}

// Halfway from 0 to 255 is 127.5, cut to 127 or 0x7F; the top byte is 0xFF on both sides and stays
// so.
TEST(LerpColor, BlendsEveryByteWithTruncation) {
    EXPECT_EQ(LerpColor(0xFF000000u, 0xFFFFFFFFu, 0.5f), 0xFF7F7F7Fu);
}

// Six fully saturated colours and one dull one must survive the trip to HSV and back within 0.01.
// Black has no hue and gets a negative mark instead. In the text, the alpha byte 128 comes first
// as 80, then red, green and blue.
TEST(ColorConversions, HueSectorsAndTheGreyMark) {
    struct Case {
        float r, g, b;
    } cases[] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                 {0, 0, 255}, {255, 0, 255}, {10, 20, 30}};
    for (const Case& c : cases) {
        const HsvColor hsv = RgbToHsv255(c.r, c.g, c.b);
        const RgbColor back = HsvToRgb255(hsv.hue, hsv.saturation, hsv.value);
        EXPECT_NEAR(back.red, c.r, 0.01) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(back.green, c.g, 0.01) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(back.blue, c.b, 0.01) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_FLOAT_EQ(RgbToHsv255(0, 0, 0).hue, -0.7083333f);
    EXPECT_EQ(ColorHexText({255, 10, 0}, 128, true), "80ff0a00");
}

} // namespace
