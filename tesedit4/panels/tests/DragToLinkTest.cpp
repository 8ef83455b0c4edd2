// Adding a linked part by dragging from Add: which commands the valid-link
// rules offer for a dropped object (rules whose command has no place are
// skipped), the menu's entries, the drag's picture, and the part a chosen
// entry adds.

#include "ActionEditorFixture.h"

#include "panels/ActionLinkChoices.h"
#include "ui/toolkit/Bitmap.h"
#include "window/Menu.h"
#include "window/ObjectAtPoint.h"

namespace {

// A widget that shows one object over its whole rectangle.
class ShownObject : public Component, public ObjectAtPointSource {
public:
    explicit ShownObject(TTesObjRef shown) : Component("shownobject"), object(std::move(shown)) {}
    // Ignores the point and always reports a hit, so a caller must test the bounds itself. The
    // rectangle is in root coordinates, which is where the drag's target width of 200 comes from.
    bool ObjectAtPoint(float, float, TTesObjRef& out, UiRect& rect) override {
        out = object;
        rect = RootRectOf(*this);
        return true;
    }
    TTesObjRef object;
};

// Builds one link rule. A negative command leaves out the command condition, so the rule covers
// action parts in general; 46 gives the owner filter \eActionParts(VActionPartCommand=46).
std::string Rule(int32_t command, const char* targets) {
    const std::string owner =
        command < 0 ? std::string("\\eActionParts") : "\\eActionParts(VActionPartCommand=" + std::to_string(command) + ")";
    return "<pair parentLink=\"0\"><ObjFilter>" + owner + "</ObjFilter><ObjFilterArray>" + targets +
           "</ObjFilterArray></pair>";
}

constexpr const char* kScenes = "<ObjFilter>\\eScenes</ObjFilter>";
constexpr const char* kCharacters = "<ObjFilter>\\eCharacters</ObjFilter>";

// Replaces the link rules and the action part definitions with small sets of its own, so the
// expected commands and menu entries follow from the texts in SetUp.
class DragToLinkTest : public ActionEditorTest {
protected:
    void SetUp() override {
        ActionEditorTest::SetUp();
        ClearValidLinks();
        // 46 by both fields, 23 by the second only, and rules whose command
        // has no bit: 500, a custom index past the game's one entry, none.
        std::string links = "<ValidLinks version=\"1\"><field name=\"ActionPartLink\">" + Rule(46, kScenes) +
                            Rule(500, kScenes) + Rule(1005, kScenes) + Rule(1000, kScenes) + Rule(-1, kScenes) +
                            Rule(178, kCharacters) + "</field><field name=\"ActionPartAltLink\">" +
                            Rule(46, kScenes) + Rule(23, kCharacters) + Rule(999, kCharacters) +
                            "</field></ValidLinks>";
        ASSERT_TRUE(LoadValidLinksText(links.data()));
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        // Id 46 is defined twice to show that a menu lists definitions, not ids. Id 0 is there so
        // that a rule without a command would show up if it were taken for command 0.
        std::string parts = R"(<Structures>
          <Structure name="list"><Structure name="actionpart"><Attribute name="id" type="int"/></Structure></Structure>
          <list name="ActionParts"><actionpart name="#APShowText" id="23"/><actionpart name="#APShowScene" id="46"/>
            <actionpart name="#Custom" id="1000"/><actionpart name="#APShowSceneAgain" id="46"/>
            <actionpart name="#Zero" id="0"/></list></Structures>)";
        ASSERT_TRUE(LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), parts.data()));
    }

    // Turns a bit set into the list of its set indices, so a failed comparison prints command
    // numbers: false, true, false, true becomes 1, 3.
    static std::vector<int32_t> Bits(const std::vector<bool>& bits) {
        std::vector<int32_t> on;
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) on.push_back(int32_t(i));
        return on;
    }

    // The coordinates are local to the Add button, as the drop test's conversion shows.
    Event Pointer(int32_t type, int32_t x, int32_t y) const {
        Event event(type, nullptr);
        event.x = x;
        event.y = y;
        return event;
    }
};

TEST_F(DragToLinkTest, RulesWithoutAPlaceForTheirCommandAreSkipped) {
    // The second argument is the number of custom commands. With one, 1000 maps to index 0, while
    // 1005 would need index 5 and is dropped.
    const TLinkCommandSets scene = BuildLinkCommandSets(Object(eScenes, 0), 1);
    EXPECT_EQ(Bits(scene.valid), (std::vector<int32_t>{46}));
    // Both lists accept it: it links through the main field.
    EXPECT_EQ(Bits(scene.alternative), std::vector<int32_t>{});
    // The custom command 1000 marks only the custom sets.
    EXPECT_EQ(Bits(scene.customValid), (std::vector<int32_t>{0}));
    EXPECT_EQ(Bits(scene.customAlternative), std::vector<int32_t>{});
    EXPECT_FALSE(scene.valid[0]);

    const TLinkCommandSets robin = BuildLinkCommandSets(Object(eCharacters, 0), 0);
    // The valid set joins both fields: 178 comes from the main link and 23 from the second. The
    // alternative set marks those that must go through the second link, and 999 has no bit in
    // either.
    EXPECT_EQ(Bits(robin.valid), (std::vector<int32_t>{23, 178}));
    EXPECT_EQ(Bits(robin.alternative), (std::vector<int32_t>{23}));
    // With no custom commands in the game, the custom sets have no bits at all.
    EXPECT_TRUE(robin.customValid.empty());

    EXPECT_EQ(Bits(BuildLinkCommandSets(Object(eTexts, 0), 1).valid), std::vector<int32_t>{});
}

TEST_F(DragToLinkTest, EveryDefinitionOfAnOfferedIdIsAnEntry) {
    const std::vector<TLinkMenuChoice> choices = LinkMenuChoices(BuildLinkCommandSets(Object(eScenes, 0), 1));
    // Two definitions of 46 and one custom entry. The definition with id 1000 adds no fourth
    // entry, and "#APShowText" is missing because no rule lets 23 link a scene.
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].CommandId(), 46);
    EXPECT_EQ(choices[1].CommandId(), 46);
    EXPECT_EQ(choices[0].text, tr("#APShowScene"));
    EXPECT_EQ(choices[1].text, tr("#APShowSceneAgain"));
    EXPECT_TRUE(choices[2].custom);
    // A custom choice turns its index back into a command id: index 0 gives 1000.
    EXPECT_EQ(choices[2].CommandId(), 1000);
}

TEST_F(DragToLinkTest, AChosenEntryAddsTheLinkedPartAfterTheCurrentLineAsOneStep) {
    editor->SetObject(Welcome());
    const std::string before = Saved("before.ked");
    Select({2});
    editor->AddLinkedPart(Object(eScenes, 1), 46, false);
    ASSERT_EQ(editor->GetProvider()->Objects().size(), 25u);
    const TTesObjRef part = Line(3);
    EXPECT_EQ(part.GetInt(xn::ActionPartCommand), 46);
    EXPECT_EQ(part.GetLink(xn::ActionPartLink), Object(eScenes, 1));
    // The last argument picks the alternative link; the main link must stay empty.
    editor->AddLinkedPart(Object(eCharacters, 1), 23, true);
    EXPECT_EQ(Line(4).GetLink(xn::ActionPartAltLink), Object(eCharacters, 1));
    EXPECT_TRUE(Line(4).GetLink(xn::ActionPartLink).IsEmpty());
    // One undo for each added part, both links and commands included.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
}

TEST_F(DragToLinkTest, APressAndReleaseOnAddIsAPlainClick) {
    editor->SetObject(Welcome());
    Bitmap* add = editor->GetAddButton();
    add->SetRect({0, 0, 20, 20});
    Event down = Pointer(kEventLeftDown, 5, 5);
    EXPECT_TRUE(editor->BrowseEvent(&down));
    Event up = Pointer(kEventLeftUp, 6, 6);
    // Not consumed: the button's own click runs the add.
    EXPECT_FALSE(editor->BrowseEvent(&up));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(DragToLinkTest, ADragOverEmptySpaceDrawsOnlyTheCurve) {
    editor->SetObject(Welcome());
    Bitmap* add = editor->GetAddButton();
    add->SetRect({0, 0, 20, 20});
    Event down = Pointer(kEventLeftDown, 5, 5);
    editor->BrowseEvent(&down);
    // The events go straight to BrowseEvent, so the test takes the mouse capture for the button
    // itself.
    add->CaptureMouse();
    Event move = Pointer(kEventMove, 700, 300);
    EXPECT_TRUE(editor->BrowseEvent(&move));
    EXPECT_TRUE(editor->IsDragPictureShown());
    // A width of zero means that no object lies under the pointer.
    EXPECT_EQ(editor->DragTarget().width, 0.0f);
    Event up = Pointer(kEventLeftUp, 700, 300);
    // Unlike the release of a plain click, this one is consumed, so ending a drag does not also
    // run the button's add.
    EXPECT_TRUE(editor->BrowseEvent(&up));
    EXPECT_FALSE(editor->IsDragPictureShown());
    EXPECT_EQ(editor->GetLinkMenu(), nullptr);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(DragToLinkTest, ADropOnAnObjectOffersItsCommands) {
    editor->SetObject(Welcome());
    auto* shown = new ShownObject(Object(eScenes, 0));
    shown->SetRect({600, 200, 200, 100});
    root->AddChild(shown);
    Bitmap* add = editor->GetAddButton();
    add->SetRect({0, 0, 20, 20});
    Event down = Pointer(kEventLeftDown, 5, 5);
    editor->BrowseEvent(&down);
    add->CaptureMouse();
    int32_t left = 0;
    int32_t top = 0;
    // Starting from 0,0 this yields the button's origin on screen. Subtracting it makes the event
    // local to the button: with an origin of 300, screen x 650 is sent as 350. The point 650,250
    // lies 50 pixels inside the shown object on both axes.
    add->LocalToScreen(left, top, false);
    Event move = Pointer(kEventMove, 650 - left, 250 - top);
    editor->BrowseEvent(&move);
    EXPECT_EQ(editor->DragTarget().width, 200.0f);
    Event up = Pointer(kEventLeftUp, 650 - left, 250 - top);
    EXPECT_TRUE(editor->BrowseEvent(&up));
    Menu* menu = editor->GetLinkMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetEntries().size(), 3u);
    // The drop only opens the menu; a command is queued once an entry's handler runs.
    EXPECT_EQ(Queued(), 0u);
    for (const auto& handler : menu->GetEntries()[0].handlers) handler();
    DispatchLinkEvents();
    // Nothing was selected, so the part goes after the 24 existing lines, at index 24.
    EXPECT_EQ(Line(24).GetLink(xn::ActionPartLink), Object(eScenes, 0));
}

} // namespace
