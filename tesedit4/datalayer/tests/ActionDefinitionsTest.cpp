// Action and action-part definitions: structure and definition lookups, the
// grouping of action parts, lookups on empty tables; and the editor cursors.

#include "DataLayerFixture.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorCursors.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/UiScale.h"

namespace {

using dltest::DataLayerTest;

class ActionDefinitionsTest : public DataLayerTest {
protected:
    // The four definition lists outlive a single test. Without emptying them, definitions loaded
    // by one test would still be there for the next, and EmptyTablesAnswerNone depends on finding
    // none.
    void TearDown() override {
        ActionNodes().clear();
        ActionTemplates().clear();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        DataLayerTest::TearDown();
    }
    // The text is taken by value because the loader gets a writable pointer to it, so each load
    // works on its own copy. A failed ASSERT_TRUE leaves this helper but not the calling test.
    static void LoadInto(TDefinitionList& nodes, TDefinitionList& structures, std::string text) {
        ASSERT_TRUE(LoadDefinitionText(nodes, structures, text.data()));
    }
    static std::vector<std::string> PartNames() {
        std::vector<std::string> names;
        // Dereferences the lookup result unchecked, so a document with an ActionParts list must
        // have been loaded first.
        for (const TDefinitionNode& part : FindDefinitionNode("ActionParts", ActionPartNodes(), false)->children)
            names.push_back(part.name);
        return names;
    }
};

// The data holds the cases the regrouping must tell apart: a group listed twice, a part whose
// group differs from a listed one in case alone, and a part with no group.
constexpr const char* kParts = R"(<Structures>
  <Structure name="list"><Structure name="group"><Attribute name="label" type="string"/></Structure>
    <Structure name="actionpart"><Attribute name="id" type="int"/><Attribute name="group" type="string"/></Structure></Structure>
  <list name="Groups"><group name="flow"/><group name="texts"/><group name="flow"/></list>
  <list name="ActionParts">
    <actionpart name="#Say" id="23" group="texts"/>
    <actionpart name="#Else" id="5" group="flow"/>
    <actionpart name="#Lost" id="7" group="Flow"/>
    <actionpart name="#NoGroup" id="8"/>
  </list></Structures>)";

TEST_F(ActionDefinitionsTest, PartsAreRegroupedAndThoseOfNoListedGroupAreGone) {
    LoadInto(ActionPartNodes(), ActionPartTemplates(), kParts);
    SortActionPartsByGroup(ActionPartNodes());
    // The result follows the listed groups, not the order of the parts: flow gives #Else, texts
    // gives #Say, and the second flow gives #Else again. "Flow" does not equal "flow", so #Lost
    // drops out, as does #NoGroup.
    EXPECT_EQ(PartNames(), (std::vector<std::string>{"#Else", "#Say", "#Else"}));
    TDefinitionNode* say = FindActionPartDefinition(23);
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->name, "#Say");
    // Id 7 was in the loaded text, so the failed lookup shows that the sort really removed #Lost
    // from the list.
    EXPECT_EQ(FindActionPartDefinition(7), nullptr);
    EXPECT_TRUE(Logged("Could not find 'ActionPart' element with id 7."));
}

TEST_F(ActionDefinitionsTest, AnActionTakesTheFirstMatchingStructure) {
    LoadInto(ActionNodes(), ActionTemplates(), R"(<Structures>
      <Structure name="list"><Structure name="action"><Attribute name="filter" type="string"/><Attribute name="id" type="int"/></Structure></Structure>
      <list name="Actions"><action name="scenes" filter="\eScenes" id="1"/><action name="first" filter="\eActions" id="2"/>
        <action name="second" filter="\eActions" id="3"/></list></Structures>)");
    // The entry "scenes" stands first but its filter names another table. "first" and "second"
    // both fit an action, so file order decides between them.
    const TTesObjRef action = Make(eActions, "a");
    TDefinitionNode* found = FindActionStructure(action);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "first");
    EXPECT_EQ(FindActionStructure(Make(eTexts, "t")), nullptr);
    EXPECT_TRUE(Logged("Could not find action structure with matching filter for object"));
}

TEST_F(ActionDefinitionsTest, EmptyTablesAnswerNone) {
    const TTesObjRef action = Make(eActions, "a");
    EXPECT_EQ(FindActionStructure(action), nullptr);
    EXPECT_EQ(FindActionPartDefinition(5), nullptr);
    // With nothing loaded, the sort has no ActionParts list to work on and must return without
    // touching anything.
    SortActionPartsByGroup(ActionPartNodes());
    EXPECT_TRUE(Logged("Could not find 'Actions' structure."));
    EXPECT_TRUE(Logged("Could not find 'ActionParts' structure."));
}

TEST_F(ActionDefinitionsTest, EveryCursorHoldsItsHotSpotWithoutPictures) {
    // Cursors are shared between tests, so freeing them first gives a known start whether or not
    // they were loaded before.
    FreeEditorCursors();
    EXPECT_EQ(GetEditorCursor(kCursorAngle), nullptr);
    LoadEditorCursors();
    // Indexed by cursor id. It has thirteen entries, so a new cursor needs its hot spot added
    // here, or the loop below reads past the end.
    const std::vector<std::pair<int32_t, int32_t>> spots = {{0, 1},   {11, 15}, {0, 0},   {11, 15}, {10, 13},
                                                            {11, 13}, {17, 17}, {17, 17}, {10, 13}, {11, 13},
                                                            {10, 13}, {0, 1},   {1, 14}};
    for (int32_t id = 0; id < kEditorCursorCount; ++id) {
        const PointerCursor* cursor = GetEditorCursor(id);
        ASSERT_NE(cursor, nullptr) << EditorCursorName(id);
        EXPECT_EQ(std::make_pair(cursor->hotX, cursor->hotY), spots[static_cast<size_t>(id)]) << EditorCursorName(id);
        EXPECT_NE(cursor->picture, nullptr);
    }
    EXPECT_STREQ(EditorCursorName(kCursorMoveSpriteHover), "movesprite_hover");
    // SetEditorCursorScale takes no argument and follows the current UI scale. The old scale is
    // restored before the check, so the 2.0 found afterwards is what the picture itself kept.
    const float before = UiScale();
    SetUiScale(2.0f);
    SetEditorCursorScale();
    SetUiScale(before);
    EXPECT_EQ(GetEditorCursor(kCursorPipette)->picture->GetScale(), 2.0f);
    FreeEditorCursors();
    EXPECT_EQ(GetEditorCursor(kCursorPipette), nullptr);
}

} // namespace
