// The action-part selector: history and search modes, the highlight ranges,
// keys, the usage history's order and the group buttons.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "fieldcontrols/FieldIcons.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Left open on purpose: Load appends the action parts and the closing tags. The two groups listed
// here are why most tests see two group buttons.
constexpr const char* kStructures = R"(<Structures>
  <Structure name="list"><Structure name="group"/>
    <Structure name="actionpart"><Attribute name="id" type="int"/><Attribute name="group" type="string"/></Structure></Structure>
  <list name="Groups"><group name="flow"/><group name="texts"/></list>
  <list name="ActionParts">)";

// Measured with a real font, the group menus have the size they have on the
// screen.
class ActionSelectorTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The settings are shared by the whole process, so a history left by another test would
        // change the rows shown here.
        EditorSettings().UsedActionParts.clear();
        // Group flow gets ids 1 and 4, texts gets 2 and 5; the menu tests count on two entries in
        // texts. No part has id 3.
        Load({{"Script Call", 1, "flow"}, {"Show Script", 2, "texts"}, {"aaa", 4, "flow"}, {"Say", 5, "texts"}});
    }
    void TearDown() override {
        EditorSettings().UsedActionParts.clear();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        WidgetTest::TearDown();
    }

    struct Part {
        std::string name;
        int32_t id;
        std::string group;
    };
    // Replaces the definitions instead of adding to them. Names and groups go into the XML
    // unescaped, so they must not contain quotes, ampersands or angle brackets.
    static void Load(const std::vector<Part>& parts) {
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        std::string text = kStructures;
        for (const Part& part : parts)
            text += "<actionpart name=\"" + part.name + "\" id=\"" + std::to_string(part.id) + "\" group=\"" +
                    part.group + "\"/>";
        text += "</list></Structures>";
        ASSERT_TRUE(LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), text.data()));
    }

    // A selector in a dialog, as the action editors show it.
    struct InDialog {
        Dialog* dialog;
        ActionCommandSelector* selector;
        // Stays -1 while the dialog is open; closing sets 0 without a choice and 1 with one.
        int result = -1;
    };
    std::unique_ptr<InDialog> Open() {
        auto shown = std::make_unique<InDialog>();
        shown->dialog = new Dialog("");
        auto* sizer = new AlignSizer(1);
        shown->dialog->SetSizer(sizer);
        shown->selector = new ActionCommandSelector;
        sizer->Add(shown->selector, -1, 1);
        // The callback holds a raw pointer to the InDialog. It lives on the heap so that its
        // address survives the return, and the caller must keep it until the dialog has closed.
        shown->dialog->ShowModal(root.get(), [raw = shown.get()](char result) { raw->result = result; });
        return shown;
    }

    static void Type(ActionCommandSelector& selector, const std::string& text) {
        selector.GetSearchBox()->SetText(text);
        // Called by hand, so the tests do not depend on SetText refreshing the list.
        selector.UpdateList();
    }
    // Goes straight to OnKey, past the root's dispatch, and returns whether the selector used the
    // key.
    static bool Key(ActionCommandSelector& selector, int32_t key) {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        return selector.OnKey(&event);
    }
};

TEST_F(ActionSelectorTest, AnEmptyHistoryShowsNoRowsUnderTheHistoryHeading) {
    ActionCommandSelector selector;
    EXPECT_TRUE(selector.GetShownNames().empty());
    EXPECT_EQ(selector.GetHeading()->GetText(), tr(std::string("SelectActionPartHistory")));
}

TEST_F(ActionSelectorTest, TheHistoryShowsItsFirstFifteenEntriesThatHaveADefinition) {
    std::vector<Part> parts;
    // Id 3 has no definition but is in the history below.
    for (int32_t id = 1; id <= 20; ++id)
        if (id != 3) parts.push_back({"P" + std::to_string(id), id, "flow"});
    Load(parts);
    // The counts fall from 99 to 80, so the entries already stand in history order.
    for (int32_t id = 1; id <= 20; ++id)
        EditorSettings().UsedActionParts.emplace_back(id, 100 - id);
    ActionCommandSelector selector;
    // Fourteen rows, not fifteen: the limit counts history entries, so the undefined id 3 uses up
    // a place and 16 does not move up.
    std::vector<int32_t> expected = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(selector.GetShownIds(), expected);
}

TEST_F(ActionSelectorTest, SearchIgnoresCaseAndHighlightsEveryOccurrence) {
    ActionCommandSelector selector;
    Type(selector, "SCR");
    const std::vector<std::string> upper = selector.GetShownNames();
    Type(selector, "scr");
    EXPECT_EQ(selector.GetShownNames(), upper);
    // Names come back in lower case, the form in which they are compared.
    EXPECT_EQ(upper, (std::vector<std::string>{"script call", "show script"}));
    EXPECT_EQ(selector.GetHeading()->GetText(), tr(std::string("SelectActionPartSearch")));
    // Ranges are half open: in "show script" the match starts after the five characters of "show "
    // and ends before 8.
    EXPECT_EQ(selector.GetMatchRanges()[1], (std::vector<std::pair<size_t, size_t>>{{5, 8}}));
    Type(selector, "aa");
    // Overlapping matches count separately, so "aa" is found twice in "aaa".
    EXPECT_EQ(selector.GetMatchRanges().front(), (std::vector<std::pair<size_t, size_t>>{{0, 2}, {1, 3}}));
    // Clearing the text leads back to the history, which has no matches to highlight.
    Type(selector, "");
    EXPECT_EQ(selector.GetHeading()->GetText(), tr(std::string("SelectActionPartHistory")));
    EXPECT_TRUE(selector.GetMatchRanges().empty());
}

TEST_F(ActionSelectorTest, OccurrencesOfNonAsciiNamesCountCharacters) {
    // The umlaut is one wide character but two bytes in UTF-8; counting bytes would give 0 to 3
    // and 3 to 6 instead.
    EXPECT_EQ(FindOccurrences(L"\u00e4b\u00e4b", L"\u00e4b"), (std::vector<std::pair<size_t, size_t>>{{0, 2}, {2, 4}}));
    EXPECT_TRUE(FindOccurrences(L"abc", L"").empty());
}

TEST_F(ActionSelectorTest, ReturnChoosesTheOnlyRowAndNothingAmongTwo) {
    auto shown = Open();
    Type(*shown->selector, "script");
    // "script" matches both Script Call and Show Script, so Enter is left unused and the dialog
    // stays open.
    EXPECT_FALSE(Key(*shown->selector, kKeyEnter));
    EXPECT_EQ(shown->selector->chosenId, 0) << "two rows, none selected";
    // Only Script Call remains, so Enter takes it without a selected row.
    Type(*shown->selector, "call");
    Key(*shown->selector, kKeyEnter);
    EXPECT_EQ(shown->selector->chosenId, 1);
    EXPECT_EQ(shown->result, 1);
    // A choice also enters the history, as id 1 used once.
    EXPECT_EQ(EditorSettings().UsedActionParts, (std::vector<std::pair<int32_t, int64_t>>{{1, 1}}));
}

TEST_F(ActionSelectorTest, DownInTheSearchBoxSelectsTheFirstRowAndUpTheLast) {
    auto shown = Open();
    ActionCommandSelector& selector = *shown->selector;
    // Matches Script Call, Show Script and Say, so first and last row differ.
    Type(selector, "s");
    selector.FocusSearch();
    ASSERT_TRUE(selector.GetSearchBox()->HasFocus());
    Key(selector, kKeyDown);
    EXPECT_EQ(selector.GetList()->GetSelection(), 0);
    // The rule for Up is that of the search box, so the focus is put back there before the second
    // key.
    selector.FocusSearch();
    Key(selector, kKeyUp);
    EXPECT_EQ(selector.GetList()->GetSelection(), int64_t(selector.GetShownIds().size()) - 1);
}

TEST_F(ActionSelectorTest, EscapeClosesWithoutAChoice) {
    auto shown = Open();
    EXPECT_TRUE(Key(*shown->selector, kKeyEscape));
    EXPECT_EQ(shown->result, 0);
    EXPECT_EQ(shown->selector->chosenId, 0);
    // Leaving without a choice must not count as a use.
    EXPECT_TRUE(EditorSettings().UsedActionParts.empty());
}

TEST_F(ActionSelectorTest, TheHistoryOrdersByCountAndKeepsTiesInTheirOrder) {
    ActionCommandSelector selector;
    // Five uses of 10 against six of 20 put 20 in front, although 10 was used first.
    for (int i = 0; i < 5; ++i) selector.Choose(10);
    for (int i = 0; i < 6; ++i) selector.Choose(20);
    EXPECT_EQ(EditorSettings().UsedActionParts.front().first, 20);
    // The first of these uses ties at 6 and the second reaches 7, which moves 10 ahead.
    selector.Choose(10);
    selector.Choose(10);
    EXPECT_EQ(EditorSettings().UsedActionParts, (std::vector<std::pair<int32_t, int64_t>>{{10, 7}, {20, 6}}));
    // Id 4 rises from 1 to 2 and ties with the others. It stays last, because an entry passes
    // another only with a strictly higher count.
    EditorSettings().UsedActionParts = {{1, 2}, {2, 2}, {3, 2}, {4, 1}};
    RecordActionPartUse(4);
    EXPECT_EQ(EditorSettings().UsedActionParts,
              (std::vector<std::pair<int32_t, int64_t>>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
}

TEST_F(ActionSelectorTest, ACustomButtonOnlyForAPartOfTheCustomGroup) {
    {
        ActionCommandSelector selector;
        // The two groups of the definitions; no part belongs to custom yet.
        EXPECT_EQ(selector.GetGroupButtons().size(), 2u);
    }
    // Custom is missing from the Groups list, so the third button comes from the part alone. The
    // first selector is already destroyed when its definitions are replaced.
    Load({{"Mine", 9, "custom"}, {"Say", 5, "texts"}});
    ActionCommandSelector selector;
    ASSERT_EQ(selector.GetGroupButtons().size(), 3u);
    EXPECT_EQ(selector.GetGroupButtons().back()->GetLabel(), "Custom");
    EXPECT_EQ(ActionCommandSelector::GroupNames().back(), L"custom");
    // The editor's own definitions list the custom group: still one button.
    TDefinitionNode* groups = FindDefinitionNode("Groups", ActionPartNodes(), false);
    ASSERT_NE(groups, nullptr);
    // A copied group node with a new name stands for a listed custom group.
    groups->children.push_back(groups->children.front());
    groups->children.back().name = "custom";
    ActionCommandSelector listed;
    ASSERT_EQ(listed.GetGroupButtons().size(), 3u);
    EXPECT_EQ(listed.GetGroupButtons().back()->GetLabel(), "Custom");
}

TEST_F(ActionSelectorTest, ButtonPicturesArePngAtScaleOneAndSvgElse) {
    SetUiScale(1.0f);
    // Compares just the last 17 characters, the length of "toolbar/clear.png", so the folder in
    // front does not matter.
    EXPECT_EQ(ScaledIconPath("toolbar/clear").substr(ScaledIconPath("toolbar/clear").size() - 17), "toolbar/clear.png");
    SetUiScale(1.5f);
    EXPECT_EQ(ScaledIconPath("toolbar/clear").substr(ScaledIconPath("toolbar/clear").size() - 17), "toolbar/clear.svg");
    // A fixed path keeps its own extension even at scale 1.5.
    EXPECT_EQ(FixedIconPath("toolbar/link.png").substr(FixedIconPath("toolbar/link.png").size() - 16), "toolbar/link.png");
    ActionCommandSelector selector;
    // The clear button is enabled only while the search box holds text.
    EXPECT_FALSE(selector.GetClearButton()->enableCondition());
    Type(selector, "x");
    EXPECT_TRUE(selector.GetClearButton()->enableCondition());
}

// The group menus, driven through the root as the window drives them.
class ActionSelectorMenuTest : public ActionSelectorTest {
protected:
    // A selector in a dialog at the owners' place and size.
    std::unique_ptr<InDialog> OpenPlaced() {
        auto shown = Open();
        // A known place and size, followed by a layout, so that the widgets have positions to
        // click at.
        shown->dialog->SetRectScaled(200, 100, 500, 400);
        root->Layout();
        return shown;
    }
    void ClickAt(Component& target) {
        // The centre in the target's own coordinates, which LocalToScreen converts in place. The
        // move goes first, as with a real pointer.
        int32_t x = int32_t(target.width / 2), y = int32_t(target.height / 2);
        target.LocalToScreen(x, y, false);
        for (int32_t type : {kEventMove, kEventLeftDown, kEventLeftUp})
            SendToRoot(PointerEvent(type, x, y));
    }
    void Escape() {
        // Sent through the root, unlike Key, so that an open menu can take the key before the
        // chooser.
        for (int32_t type : {kEventKeyDown, kEventKeyUp}) {
            Event key(type, nullptr);
            key.key = kKeyEscape;
            root->ProcessEvent(&key);
        }
    }
    static UiRect OnRoot(Component& c) {
        int32_t x = 0, y = 0;
        c.LocalToScreen(x, y, false);
        return {float(x), float(y), c.width, c.height};
    }
    static bool Overlap(const UiRect& a, const UiRect& b) {
        // Strict comparisons, so rectangles that merely share an edge do not overlap: one from 0
        // to 10 and one starting at 10 are apart.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    Container* Popup(ActionCommandSelector& selector) {
        Menu* menu = selector.GetGroupMenu();
        // Null both without a menu and with a closed one, so the tests can check either case
        // alike.
        return menu != nullptr && menu->IsOpen() ? menu->GetPopup() : nullptr;
    }
};

TEST_F(ActionSelectorMenuTest, AClickedEntryChoosesItsPartAndTheMenuCoversNoGroupButton) {
    auto shown = OpenPlaced();
    ActionCommandSelector& selector = *shown->selector;
    ClickAt(*selector.GetGroupButtons().back());
    Container* popup = Popup(selector);
    ASSERT_NE(popup, nullptr) << "the texts group's menu";
    ASSERT_EQ(popup->GetChildren().size(), 2u) << "Show Script and Say";
    // Copied now, because the click below closes the popup.
    const UiRect shownAt = popup->GetRect();
    for (Button* button : selector.GetGroupButtons())
        EXPECT_FALSE(Overlap(shownAt, OnRoot(*button))) << button->GetLabel();
    // Where the window has room on the right, the parts used most often
    // stay in sight beside it.
    EXPECT_FALSE(Overlap(shownAt, OnRoot(*selector.GetHeading())));
    EXPECT_FALSE(Overlap(shownAt, OnRoot(*selector.GetList())));
    EXPECT_EQ(shownAt.y, OnRoot(*selector.GetGroupButtons().back()).y) << "level with its button";
    // The last entry of the texts group is Say, id 5.
    ClickAt(*popup->GetChildren().back());
    EXPECT_EQ(selector.chosenId, 5);
    EXPECT_EQ(shown->result, 1);
    EXPECT_EQ(Popup(selector), nullptr);
    EXPECT_EQ(EditorSettings().UsedActionParts, (std::vector<std::pair<int32_t, int64_t>>{{5, 1}}));
}

TEST_F(ActionSelectorMenuTest, EscapeClosesTheMenuThenTheChooser) {
    auto shown = OpenPlaced();
    ActionCommandSelector& selector = *shown->selector;
    ClickAt(*selector.GetGroupButtons().front());
    ASSERT_NE(Popup(selector), nullptr);
    Escape();
    EXPECT_EQ(Popup(selector), nullptr);
    // The first Escape is used up by the menu, so the dialog's callback has not run.
    EXPECT_EQ(shown->result, -1) << "the chooser stays open";
    // The focus has to return to the chooser, or the second Escape would not reach it.
    EXPECT_TRUE(selector.GetSearchBox()->HasFocus());
    Escape();
    EXPECT_EQ(shown->result, 0) << "the second Escape closes the chooser without a choice";
}

TEST_F(ActionSelectorMenuTest, ClosingTheChooserOrAnotherGroupTakesTheMenuAway) {
    auto shown = OpenPlaced();
    ActionCommandSelector& selector = *shown->selector;
    ClickAt(*selector.GetGroupButtons().front());
    Container* first = Popup(selector);
    ASSERT_NE(first, nullptr);
    ClickAt(*selector.GetGroupButtons().back());
    ASSERT_NE(Popup(selector), nullptr);
    EXPECT_EQ(Popup(selector)->GetChildren().size(), 2u);
    // The second group's menu replaces the first; two open menus would make three overlays.
    EXPECT_EQ(root->GetOverlays().size(), 2u) << "the dialog and one menu";
    // The close button takes no focus from the popup: the dialog closes it.
    shown->dialog->Close(0);
    // Looks at what is left by skin name, so the check also holds when no overlay remains.
    for (Component* overlay : root->GetOverlays())
        EXPECT_EQ(overlay->GetSkinName(), std::string("dialog")) << "no menu is left on the screen";
    EXPECT_EQ(shown->result, 0);
}

} // namespace
