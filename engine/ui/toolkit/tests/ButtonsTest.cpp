// Buttons, check boxes and radio-button groups: labels, toggling zones,
// the grid of a group and its selection handlers.

#include "WidgetTestSupport.h"

#include "platform/wxString.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class ButtonsTest : public WidgetTest {};

wxArrayString Items(std::initializer_list<const char*> texts) {
    wxArrayString items;
    for (const char* text : texts)
        items.Add(wxString::FromCStr(text));
    return items;
}

// Both conditions show in the cases: "&Ok" has three bytes and a leading ampersand, so it loses
// it; "&A" has only two bytes and keeps it; "a&b" is long enough, but its ampersand is not at the
// start.
TEST_F(ButtonsTest, AnAmpersandGoesOnlyFromLabelsLongerThanTwoBytes) {
    struct Case {
        const char* given;
        const char* stored;
    } cases[] = {{"&Ok", "Ok"}, {"&A", "&A"}, {"a&b", "a&b"}};
    for (const Case& c : cases) {
        Button button(c.given);
        EXPECT_EQ(button.GetLabel(), c.stored) << c.given;
    }
}

// Two releases leave both counts at 1, so neither kind of handler hears both. The enabled button's
// release ends at the click handlers; the disabled button's reaches the registered handler, whose
// true result becomes the result of Send.
TEST_F(ButtonsTest, ADisabledButtonRunsNoClickHandlerButItsRegisteredHandlers) {
    auto* button = new Button("Go");
    root->AddChild(button);
    int clicks = 0, registered = 0;
    button->clickHandlers.push_back([&] { ++clicks; });
    button->AddHandler(kEventLeftUp, [&](Event*) { return ++registered > 0; });
    EXPECT_TRUE(Send(*button, PointerEvent(kEventLeftUp, 1, 1)));
    button->Disable();
    EXPECT_TRUE(Send(*button, PointerEvent(kEventLeftUp, 1, 1)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(registered, 1);
}

TEST_F(ButtonsTest, ACheckBoxTogglesOnlyInsideItsText) {
    auto* box = Placed(new CheckBox("abc"), 0, 0, 300, 20);
    root->AddChild(box);
    std::vector<bool> heard;
    box->changeHandlers.push_back([&](bool on) { heard.push_back(on); });
    // Five pixels past the end of the three-character text, yet still within the 300-pixel
    // component: the pointer is on the check box but not on its toggling zone.
    const int32_t beyond = int32_t(box->paddingLeft) + 3 * charWidth + 5;

    Send(*box, PointerEvent(kEventMove, beyond, 5));
    Send(*box, PointerEvent(kEventLeftDown, beyond, 5));
    EXPECT_FALSE(box->IsPressed());
    Send(*box, PointerEvent(kEventLeftUp, beyond, 5));
    EXPECT_FALSE(box->checked);

    // The release alone toggles, with no press before it. The handlers hear a single true, so the
    // earlier release beyond the text called none of them.
    Send(*box, PointerEvent(kEventLeftUp, 2, 5));
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(heard, std::vector<bool>{true});
}

// The skin may place the box or dot reaching below the text's line; a
// column of them then must not draw each glyph over the next row.
TEST_F(ButtonsTest, ACheckBoxOrRadioButtonIsAsTallAsItsGlyph) {
    CheckBox box("abc");
    RadioButton radio("abc");
    for (CssSkinnedObject* control : {static_cast<CssSkinnedObject*>(&box), static_cast<CssSkinnedObject*>(&radio)}) {
        // The glyph's reach is its top, height and both borders: 2 + 40 + 1 + 1 = 44, the minimum
        // height expected of both controls.
        CssFace& glyph = control->EditGlyphFaces().glyph;
        glyph.top = 2;
        glyph.height = 40;
        glyph.borderTopWidth = 1;
        glyph.borderBottomWidth = 1;
    }
    box.Layout();
    radio.Layout();
    EXPECT_EQ(box.GetMinSize().height, 44.0f);
    EXPECT_EQ(radio.GetMinSize().height, 44.0f);
    // A glyph within the text's line leaves the line's height.
    box.EditGlyphFaces().glyph.height = 2;
    // The glyph now reaches only 2 + 2 + 1 + 1 = 6, so the text's line decides the height again.
    box.Layout();
    EXPECT_LT(box.GetMinSize().height, 44.0f);
    EXPECT_GE(box.GetMinSize().height, float(box.font->GetLineHeight()));
}

// A check box ends where its text ends: in a row, the shipped skins keep the
// next control at least as far off the text as a text box keeps its own
// text from its edge.
TEST_F(ButtonsTest, InTheShippedSkinsTheNextControlOfARowStandsOffACheckBoxsText) {
    const char* source = std::getenv("TES_SOURCE_DIR");
    // Without the source directory there are no skin files to read, so the test is skipped and not
    // failed; the check also has to come before the path is built from the null pointer.
    if (source == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
    for (const char* skinName : {"0", "2"}) {
        SCOPED_TRACE(skinName);
        std::ifstream file(std::string(source) + "/data/skins/" + skinName + "/skin.css");
        ASSERT_TRUE(file);
        std::stringstream css;
        css << file.rdbuf();
        // The skin is loaded before the controls are built, and the row is deleted at the end of
        // each pass, so no control carries over from one skin to the next.
        SkinWithFont(css.str());
        auto* row = new Container("");
        auto* sizer = new AlignSizer(0);
        row->SetSizer(sizer);
        auto* box = new CheckBox("Looping");
        auto* radio = new RadioButton("Random");
        auto* first = new TextBox;
        auto* second = new TextBox;
        for (Component* c : std::initializer_list<Component*>{box, first, radio, second})
            sizer->Add(c);
        root->AddChild(row);
        row->SetRect({0, 0, 1000, 40});
        row->Layout();
        row->UpdateSize();
        for (const auto& [control, next] : {std::pair<Component*, TextBox*>{box, first}, {radio, second}}) {
            // The distance from the control's right edge to the next text box's left edge,
            // compared with that text box's own left padding and not with a fixed number, as each
            // skin sets its own.
            const float gap = next->GetRect().x - (control->GetRect().x + control->GetRect().width);
            EXPECT_GE(gap, next->paddingLeft) << (control == box ? "check box" : "radio button");
        }
        root->RemoveChild(row);
        delete row;
    }
}

TEST_F(ButtonsTest, ACheckBoxIsNotDrawnHoveredRightOfItsText) {
    SkinWithFont("checkbox:hover { color: #ff0000; }");
    auto* box = Placed(new CheckBox("abc"), 0, 0, 300, 20);
    root->AddChild(box);
    box->UpdateSize();
    // x 250 is inside the 300-pixel component but past its three characters. The move goes through
    // the root, so the component itself does count as hovered, and only the drawn state in bit 2
    // of stateCode must stay off.
    Event beyond = PointerEvent(kEventMove, 250, 5);
    root->ProcessEvent(&beyond);
    ASSERT_TRUE(box->IsHovered());
    box->Draw();
    EXPECT_EQ(box->stateCode & 2, 0) << "right of the text";
    Event inside = PointerEvent(kEventMove, 2, 5);
    root->ProcessEvent(&inside);
    box->Draw();
    EXPECT_EQ(box->stateCode & 2, 2) << "over the text";
}

// The key press only marks the box as pressed; the release toggles it and clears the mark. The
// handler gets true, the state after the toggle, and gets it once for the pair of events.
TEST_F(ButtonsTest, SpacePressedAndReleasedTogglesOnceWithTheNewState) {
    CheckBox box("x");
    std::vector<bool> heard;
    box.changeHandlers.push_back([&](bool on) { heard.push_back(on); });
    Event down(kEventKeyDown, nullptr);
    down.key = kKeySpace;
    Send(box, down);
    EXPECT_TRUE(box.IsPressed());
    Event up(kEventKeyUp, nullptr);
    up.key = kKeySpace;
    Send(box, up);
    EXPECT_FALSE(box.IsPressed());
    EXPECT_EQ(heard, std::vector<bool>{true});
}

// The caption takes row 0 as item 0. With two columns, button i goes to column i % 2 and row 1 + i
// / 2: A at (0, 1), B at (1, 1), C at (0, 2).
TEST_F(ButtonsTest, ARadioGroupPlacesItsItemsInColumnsUnderTheCaption) {
    auto* group = new RadioButtonCollector(2);
    root->AddChild(group);
    group->Set("Pick", Items({"A", "B", "C"}));
    const std::vector<GridItem>& items = group->GetGrid()->GetItems();
    ASSERT_EQ(items.size(), 4u);
    struct Where {
        int32_t column, row;
    } expected[] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].column, expected[i].column) << i;
        EXPECT_EQ(items[i].row, expected[i].row) << i;
    }
    EXPECT_EQ(items[0].component, group->GetCaption());
}

// The release selects the button and runs the handlers, yet Send returns false, so the event is
// not reported as handled. SetSelection(-1) clears the whole group without a handler call, which
// is why the list still has one entry.
TEST_F(ButtonsTest, ClickingTheSecondOfThreeSelectsItAloneAndRunsTheHandlersOnce) {
    auto* group = new RadioButtonCollector(1);
    root->AddChild(group);
    group->Set("", Items({"A", "B", "C"}));
    std::vector<int32_t> heard;
    group->selectionHandlers.push_back([&](int32_t index) { heard.push_back(index); });
    EXPECT_FALSE(Send(*group->GetButton(1), PointerEvent(kEventLeftUp, 1, 1)));
    EXPECT_EQ(heard, std::vector<int32_t>{1});
    EXPECT_EQ(group->GetSelection(), 1);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(group->GetButton(i)->IsSelected(), i == 1) << i;

    group->SetSelection(-1);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(group->GetButton(i)->IsSelected()) << i;
    EXPECT_EQ(heard.size(), 1u);
}

// A column count of 0 works as 1: item 0 is the caption, so item 2 is B, in column 0 of row 2.
TEST_F(ButtonsTest, ARadioGroupOfNoColumnsLaysOutInOne) {
    auto* group = new RadioButtonCollector(0);
    root->AddChild(group);
    group->Set("", Items({"A", "B"}));
    EXPECT_EQ(group->GetGrid()->GetItems()[2].row, 2);
    EXPECT_EQ(group->GetGrid()->GetItems()[2].column, 0);
}

// The second Set has to drop the three old buttons and reuse the caption: one caption and one
// button make two children, while GetCount counts the button alone.
TEST_F(ButtonsTest, SettingAGroupAgainKeepsOneCaptionAndOnlyTheNewButtons) {
    auto* group = new RadioButtonCollector(1);
    root->AddChild(group);
    group->Set("One", Items({"A", "B", "C"}));
    group->Set("Two", Items({"D"}));
    std::vector<Component*>& children = group->GetChildren();
    EXPECT_EQ(children.size(), 2u);
    EXPECT_EQ(std::count(children.begin(), children.end(), group->GetCaption()), 1);
    EXPECT_EQ(group->GetCount(), 1);
    EXPECT_EQ(group->GetCaption()->GetText(), "Two");
}

} // namespace
