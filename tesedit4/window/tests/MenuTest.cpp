// Menus: titles without '&', entry ids and their handlers on release, enable
// conditions checked at each draw, the popup's size, closing by losing the
// focus, and an empty menu that opens nothing.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "window/Menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts with one menu at (10,20), 100 by 30, under the root. Handlers append their
// names to "ran", so a comparison checks which of them ran and also in what order. GoogleTest
// makes a new fixture object for each test, so the list starts empty.
class MenuTest : public WidgetTest {
protected:
    Menu* menu = nullptr;
    std::vector<std::string> ran;

    void SetUp() override {
        WidgetTest::SetUp();
        // With no padding the sizes tested below come from the font and the menu's own margin; a
        // title's height is then exactly lineHeight.
        SkinWithFont("menu { padding: 0px; }");
        menu = Placed(new Menu("&Menu", "", 0), 10, 20, 100, 30);
        root->AddChild(menu);
    }

    // Hands the event to the target itself and skips the root's routing, so neither the widget's
    // position nor what lies above it matters. The type may as well be a release.
    void Press(Component& target, int32_t type) {
        Event event = PointerEvent(type, 1, 1);
        target.ProcessEvent(&event);
    }

    // An entry's id is its index in the list, without a range check, so ask only for ids that Add
    // has returned.
    Menu* Entry(int32_t id) { return menu->GetEntries()[size_t(id)].item; }
};

TEST_F(MenuTest, AmpersandsAreLeftOutOfTheShownAndMeasuredTitle) {
    Menu file("&File", "Opens and saves", 7);
    EXPECT_EQ(file.GetTitle(), "File");
    EXPECT_EQ(file.GetHelpText(), "Opens and saves");
    EXPECT_EQ(file.GetTag(), 7);
    root->AddChild(&file);
    file.Layout();
    // The width is 20 plus the text without the ampersand; measuring "&File" would come out wider.
    EXPECT_EQ(file.GetMinSize().width, float(20 + UIFont()->TextWidth("File")));
    EXPECT_EQ(file.GetMinSize().height, float(lineHeight));
    // This menu lives on the stack, so the root has to let go of it before the test ends, or it
    // would keep a pointer to a dead object.
    root->Detach(&file);
    file.SetParent(nullptr);
}

TEST_F(MenuTest, AReleasedEntryClosesTheMenuAndRunsItsOwnHandlersInOrder) {
    // Ids count up from 0 in the order of the additions; the popup's entries are themselves menus,
    // one level deeper.
    EXPECT_EQ(menu->Add("&Load", "help"), 0);
    EXPECT_EQ(menu->Add("&Save", ""), 1);
    EXPECT_EQ(Entry(1)->GetDepth(), 1);
    EXPECT_EQ(Entry(1)->GetParentMenu(), menu);
    menu->Handlers(0).push_back([this] { ran.push_back("load"); });
    menu->Handlers(1).push_back([this] { ran.push_back("save 1"); });
    menu->Handlers(1).push_back([this] { ran.push_back("save 2"); });
    Press(*menu, kEventLeftDown);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->GetPopup()->x, 10);
    EXPECT_EQ(menu->GetPopup()->y, 20 + menu->height) << "below the menu";
    Press(*Entry(1), kEventLeftUp);
    EXPECT_EQ(ran, (std::vector<std::string>{"save 1", "save 2"}));
    EXPECT_FALSE(menu->IsOpen());
}

// The root hands the popup's entries their events as any container does:
// through the toolkit's routing, not by a call on the entry.
TEST_F(MenuTest, AClickThroughTheRootOnAnEntryRunsItsHandlersAndClosesThePopup) {
    menu->Add("Load", "");
    const int32_t save = menu->Add("Save", "");
    menu->Handlers(save).push_back([this] { ran.push_back("save"); });
    for (int32_t type : {kEventMove, kEventLeftDown})
        SendToRoot(PointerEvent(type, 15, 25));
    ASSERT_TRUE(menu->IsOpen()) << "a press on the menu opens it";
    Menu* entry = Entry(save);
    // The middle of the entry in its own coordinates; LocalToScreen changes x and y in place into
    // the point that the root's routing needs.
    int32_t x = int32_t(entry->width / 2), y = int32_t(entry->height / 2);
    entry->LocalToScreen(x, y, false);
    for (int32_t type : {kEventMove, kEventLeftDown, kEventLeftUp})
        SendToRoot(PointerEvent(type, x, y));
    EXPECT_EQ(ran, std::vector<std::string>{"save"});
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(MenuTest, EscapeClosesThePopupOnItsReleaseAndRunsTheEscapeHandlers) {
    menu->Add("Undo", "");
    int escapes = 0;
    menu->escapeHandlers.push_back([&escapes] { ++escapes; });
    auto key = [](int32_t type, int32_t code) {
        Event event(type, nullptr);
        event.key = code;
        return event;
    };
    menu->OpenAt(300, 200);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->GetPopup()->x, 300);
    EXPECT_EQ(menu->GetPopup()->y, 200);
    // Neither the release of another key nor the press of Escape may close the popup; the check
    // after both covers the two.
    SendToRoot(key(kEventKeyUp, kKeyEnter));
    SendToRoot(key(kEventKeyDown, kKeyEscape));
    EXPECT_TRUE(menu->IsOpen()) << "the press leaves it open, so that its release closes nothing behind it";
    SendToRoot(key(kEventKeyUp, kKeyEscape));
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(escapes, 1);
    SendToRoot(key(kEventKeyUp, kKeyEscape));
    EXPECT_EQ(escapes, 1) << "a closed menu hears no keys";
}

TEST_F(MenuTest, UnknownIdsGetEmptyListsAndAreIgnored) {
    menu->Add("A", "");
    // Entry 0 is the only one, so id 5 gets the list shared by unknown ids. The handler pushed
    // here must not turn up when the next unknown id, -1, asks for that list.
    menu->Handlers(5).push_back([this] { ran.push_back("lost"); });
    EXPECT_TRUE(menu->Handlers(-1).empty()) << "the shared list keeps nothing";
    EXPECT_TRUE(menu->Handlers(0).empty());
    EXPECT_FALSE(menu->EnableCheck(3));
    menu->EnableItem(3, false);
    EXPECT_TRUE(Entry(0)->IsEnabled());
}

TEST_F(MenuTest, AnEntryDisabledByItsConditionIgnoresClicksUntilTheConditionHolds) {
    bool allowed = false;
    const int32_t id = menu->Add("Save", "");
    menu->Handlers(id).push_back([this] { ran.push_back("save"); });
    // EnableCheck gives a reference, so the assignment installs the condition. It captures
    // "allowed" by reference: changing the variable alone does nothing to the entry until the next
    // Draw asks again.
    menu->EnableCheck(id) = [&allowed] { return allowed; };
    Press(*menu, kEventLeftDown);
    menu->Draw();
    EXPECT_FALSE(Entry(id)->IsEnabled());
    Press(*Entry(id), kEventLeftUp);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(menu->IsOpen()) << "a disabled entry does not close the menu";
    allowed = true;
    menu->Draw();
    EXPECT_TRUE(Entry(id)->IsEnabled());
    Press(*Entry(id), kEventLeftUp);
    EXPECT_EQ(ran, std::vector<std::string>{"save"});
}

TEST_F(MenuTest, ThePopupIsTheWidestEntryPlusTwentyByTheEntriesTimesTheFirstHeight) {
    // Fills each entry up to 32 px whatever the font: lineHeight + (32 - lineHeight) = 32, so
    // three entries make 96. The assertion stops the test if the font leaves no room for a
    // padding.
    const int32_t padding = 32 - lineHeight;
    ASSERT_GT(padding, 0);
    SkinWithFont("menu { padding-left: 0px; padding-right: 0px; padding-top: " + std::to_string(padding) +
                 "px; padding-bottom: 0px; }");
    // The longest text is in the middle, so taking the width of the first or the last entry would
    // fail.
    for (const char* text : {"ab", "abcdefgh", "abcde"})
        menu->Add(text, "");
    menu->Layout();
    float widest = 0;
    for (const MenuEntry& entry : menu->GetEntries()) {
        EXPECT_EQ(entry.item->GetMinSize().height, 32);
        widest = std::max(widest, entry.item->GetMinSize().width);
    }
    EXPECT_EQ(widest, float(20 + UIFont()->TextWidth("abcdefgh")));
    // This 20 comes on top of the 20 already in each entry's own width: a text of 80 px gives an
    // entry of 100 and a popup of 120.
    EXPECT_EQ(menu->GetPopup()->width, widest + 20);
    EXPECT_EQ(menu->GetPopup()->height, 96);
}

TEST_F(MenuTest, LosingTheFocusClosesThePopupWithoutAHandler) {
    const int32_t id = menu->Add("Quit", "");
    menu->Handlers(id).push_back([this] { ran.push_back("quit"); });
    Press(*menu, kEventLeftDown);
    ASSERT_TRUE(menu->IsOpen());
    Event lost(kEventFocusLost, nullptr);
    // The event goes to the popup, not to the menu, since the popup is what holds the focus while
    // open.
    menu->GetPopup()->ProcessEvent(&lost);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(ran.empty());
}

TEST_F(MenuTest, AnotherWidgetTakingTheFocusClosesThePopup) {
    const int32_t id = menu->Add("Quit", "");
    menu->Handlers(id).push_back([this] { ran.push_back("quit"); });
    auto* other = Placed(new Component(""), 500, 300, 50, 50);
    root->AddChild(other);
    Press(*menu, kEventLeftDown);
    ASSERT_TRUE(menu->IsOpen());
    // Here the loss of focus comes from the toolkit itself as the focus moves, where the test
    // before sends the event by hand.
    other->RequestFocus();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(ran.empty());
}

TEST_F(MenuTest, AMenuWithoutEntriesOpensNothing) {
    Press(*menu, kEventLeftDown);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(root->GetOverlays().empty());
}

TEST_F(MenuTest, DestroyCallbacksSeeTheMenuGoingWhileOpen) {
    auto* doomed = Placed(new Menu("Edit", "", 0), 200, 20, 80, 30);
    root->AddChild(doomed);
    doomed->Add("Undo", "");
    Press(*doomed, kEventLeftDown);
    ASSERT_TRUE(doomed->IsOpen());
    // Declared outside the menu because the callback fills it during the delete and it is read
    // afterwards; the menu's pointer is then only compared, not followed.
    std::vector<Menu*> seen;
    doomed->destroyCallbacks.push_back([&seen](Menu* gone) { seen.push_back(gone); });
    delete doomed;
    EXPECT_EQ(seen, std::vector<Menu*>{doomed});
    EXPECT_TRUE(root->GetOverlays().empty()) << "the popup left the overlays";
}

TEST_F(MenuTest, TheMenuBarTakesItsSkinHeight) {
    SkinWithFont("menubar { height: 40px; }");
    // Placed only 10 px high, so a minimum height of 40 can come from nothing but the skin.
    auto* bar = Placed(new MenuBar, 0, 0, 1024, 10);
    root->AddChild(bar);
    bar->UpdateSize();
    bar->Layout();
    EXPECT_EQ(bar->GetMinSize().height, 40);
}

} // namespace
