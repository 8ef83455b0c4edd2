// Labels of actions and action parts: templates, placeholders, code blocks
// and the limits a block runs under (no data command, no endless loop).

#include <map>

#include "CommandsFixture.h"
#include "data/store/FieldValue.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/ActionLabels.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/ValidLinks.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"

namespace {

// Two part definitions under test. Id 23 has two links and is the default; id 5 has no link
// entries, which is what the missing-entry test needs. The id is matched against the part's
// ActionPartCommand, and the name plus "_Name" is the key its template is looked up under, so
// "#Say" reads "#Say_Name".
constexpr const char* kParts = R"(<Structures>
  <Structure name="list"><Structure name="actionpart"><Attribute name="id" type="int"/>
    <Structure name="link"><Attribute name="use" type="bool"/><Attribute name="control" type="int"/></Structure></Structure></Structure>
  <list name="ActionParts">
    <actionpart name="#Say" id="23"><link name="link1" use="true" control="0"/><link name="link2" use="true" control="1"/></actionpart>
    <actionpart name="#NoLinks" id="5"/>
  </list></Structures>)";

// One action structure with a single label, for value 7. An action of execution type 7 takes its
// template from "#Click_Name"; type 8 finds no label and gives an empty text.
constexpr const char* kActions = R"(<Structures>
  <Structure name="list"><Structure name="action"><Attribute name="filter" type="string"/>
    <Structure name="labels"><Structure name="label"><Attribute name="value" type="int"/></Structure></Structure></Structure></Structure>
  <list name="Actions"><action name="any" filter="\eActions"><labels name="labels">
    <label name="#Click" value="7"/></labels></action></list></Structures>)";

// Holds one action with one action part below it. Tests write a template into the text table,
// build the label and compare the result, while the definitions, text lookup and label language
// are global state that TearDown has to put back.
class ActionLabelsTest : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // Copied into strings because the constants are read-only, while data() on these gives a
        // writable buffer.
        std::string parts = kParts, actions = kActions;
        ASSERT_TRUE(LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), parts.data()));
        ASSERT_TRUE(LoadDefinitionText(ActionNodes(), ActionTemplates(), actions.data()));
        // An unknown key comes back as itself, so a test that forgets to set a text sees the key's
        // name in the label rather than an empty string.
        SetTextLookup([this](const std::string& key) {
            auto found = texts.find(key);
            return found == texts.end() ? key : found->second;
        });
        action = Make(eActions, "Act");
        part = Make(eActionParts, "Part", action, xn::ActionActionParts);
        // Selects the "#Say" definition; tests that need another one overwrite the command.
        part.SetInt(xn::ActionPartCommand, 23, kSetAlways);
        // The engine's own state, so globals set here are the ones label code sees. The fixture
        // only borrows it and doesn't close it.
        L = EngineLuaState();
        ASSERT_NE(L, nullptr);
    }
    // The lookup captures this fixture, so it must be gone before the fixture is. The definition
    // tables are cleared so that the next test's load starts from empty ones.
    void TearDown() override {
        SetTextLookup(nullptr);
        SetLabelTextLanguage(-1);
        ClearValidLinks();
        ActionNodes().clear();
        ActionTemplates().clear();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        CommandsTest::TearDown();
    }
    // The template stays in the table after the call, so a later direct BuildActionPartLabel on
    // the same part uses it again.
    std::string PartLabel(const std::string& templ) {
        texts["#Say_Name"] = templ;
        return BuildActionPartLabel(part, true, true).ToUtf8();
    }
    std::string ActionLabel(const std::string& templ) {
        texts["#Click_Name"] = templ;
        return BuildActionLabel(action, FindActionStructure(action)).ToUtf8();
    }
    // Copies the text before the pop, as Lua's pointer is only good while the value is on the
    // stack. A global that has no text form, such as nil, reads as "<nil>".
    std::string Global(const char* name) {
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : "<nil>";
        lua_pop(L, 1);
        return value;
    }
    // A failed assertion returns from this helper only; the calling test goes on.
    void Do(const char* code) { ASSERT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1); }

    std::map<std::string, std::string> texts;
    TTesObjRef action;
    TTesObjRef part;
    lua_State* L = nullptr;
};

TEST_F(ActionLabelsTest, PlaceholdersTakeNamesValuesAndEmptyTexts) {
    texts["EmptyLink"] = "<nobody>";
    TTesObjRef hero = Make(eCharacters, "He{r}o");
    part.SetInt(xn::ActionPartInt, 21, kSetAlways);
    part.SetStringWx(xn::ActionPartString, wxString(L"a<br/>b"), kSetAlways);
    // A percent sign that starts no known placeholder stays as it is, and the line break tag in
    // the string becomes a space.
    EXPECT_EQ(PartLabel("%link1 / %link2 / %int1 / %string / 100%"), "<nobody> / <nobody> / 21 / a b / 100%");
    part.SetLink(xn::ActionPartLink, hero, false);
    // Braces delimit code blocks in a template, so those in an inserted name come out as
    // underscores.
    EXPECT_EQ(PartLabel("say %link1"), "say He_r_o");
    // With the second argument false the link counts as empty, although the part still points at
    // the hero.
    EXPECT_EQ(BuildActionPartLabel(part, false, true).ToUtf8(), "say <nobody>");
    part.SetStringWx(xn::ActionPartString, wxString(std::wstring(80, L'x').c_str()), kSetAlways);
    // The 80 characters are cut to 75 and the dots are added after them, 78 in all.
    EXPECT_EQ(PartLabel("%string"), std::string(75, 'x') + "...");
}

TEST_F(ActionLabelsTest, TheEmptyTextFollowsTheFirstTargetOfTheLinkRule) {
    texts["EmptyCharacterLink"] = "<character>";
    // The rule lets field 180 of an action part point at characters, so the empty link reads the
    // text "EmptyCharacterLink" instead of the general "EmptyLink".
    std::string rules = "<ValidLinks version=\"1\"><f id=\"180\"><pair parentLink=\"0\"><ObjFilter>\\eActionParts</ObjFilter>"
                        "<ObjFilterArray><ObjFilter>\\eCharacters</ObjFilter></ObjFilterArray></pair></f></ValidLinks>";
    ASSERT_TRUE(LoadValidLinksText(rules.data()));
    EXPECT_EQ(PartLabel("%link1"), "<character>");
}

TEST_F(ActionLabelsTest, CommandZeroAndAMissingLinkEntry) {
    part.SetInt(xn::ActionPartCommand, 0, kSetAlways);
    EXPECT_EQ(PartLabel("x"), "");
    part.SetInt(xn::ActionPartCommand, 5, kSetAlways);
    texts["#NoLinks_Name"] = "else";
    // The template names no link, yet the missing link1 entry is still reported and the label is
    // still built.
    EXPECT_EQ(BuildActionPartLabel(part, true, true).ToUtf8(), "else");
    EXPECT_TRUE(Logged("Link tag 'link1' for action part 5 in actionParts.xml is invalid"));
}

TEST_F(ActionLabelsTest, CodeBlocksSeeIntegersButObjectsOnlyThroughGlobals) {
    part.SetInt(xn::ActionPartInt, 21, kSetAlways);
    // The number is put in before Lua runs, so the block is "return 21 * 2".
    EXPECT_EQ(PartLabel("{return %int1 * 2}"), "42");
    // Lua gets the placeholder itself; what the block returns is scanned again.
    EXPECT_EQ(PartLabel("{return ('%link1'):len()}"), "6");
    texts["EmptyLink"] = "-";
    // The block joins the placeholder only at run time; the result "%link1" is then replaced by
    // the empty text.
    EXPECT_EQ(PartLabel("{return '%' .. 'link1'}"), "-");
    // Of several returned values the last one counts.
    EXPECT_EQ(PartLabel("{return 1, 'second'}!"), "second!");
    // Returning nil or a table gives an empty text without a log line; only a block that returns
    // nothing at all, as below, is reported as invalid.
    EXPECT_EQ(PartLabel("[{return nil}][{return string}]"), "[][]");
    EXPECT_FALSE(Logged("Invalid lua code"));
    EXPECT_EQ(PartLabel("[{local x = 1}]"), "[]");
    EXPECT_TRUE(Logged("Invalid lua code {local x = 1} for action part label"));
    // Lua's decimal escapes 123 and 125 are the two braces, so a block can't return text that
    // opens another block.
    EXPECT_EQ(PartLabel("{return '\\123x\\125'}"), "_x_");
    EXPECT_EQ(PartLabel("a}b{"), "a}b{");
    EXPECT_TRUE(Logged("Missing '}' in label 'a}b{'"));
}

TEST_F(ActionLabelsTest, GlobalsHoldTheLabelsObjectsOnlyWhileItIsBuilt) {
    // Sets globals under the names the label builder uses, to show that it puts the old values
    // back afterwards.
    Do("link1 = 'old1' action = 'oldAction' command = 'oldCommand' fixture = 'oldFixture'");
    EXPECT_EQ(PartLabel("{return action:getName()}"), "Act");
    EXPECT_EQ(Global("link1"), "old1");
    EXPECT_EQ(Global("action"), "oldAction");
    TTesObjRef ball = Make(eObjects, "Ball");
    action.SetInt(xn::ActionExecutionType, 7, kSetAlways);
    action.SetLink(xn::ActionFixture, ball, false);
    EXPECT_EQ(ActionLabel("use %fixture ({return fixture:getName()}) %type"), "use Ball (Ball) 7");
    EXPECT_EQ(Global("command"), "oldCommand");
    EXPECT_EQ(Global("fixture"), "oldFixture");
    action.SetInt(xn::ActionExecutionType, 8, kSetAlways);
    EXPECT_EQ(ActionLabel("never"), "");
}

TEST_F(ActionLabelsTest, ABlockCanNeitherChangeTheProjectNorRunForever) {
    const TTesObjRef game = Game();
    // The refused call ends the block, so 'ran' is never returned and only the brackets remain.
    EXPECT_EQ(PartLabel("[{setValue(VGameGameName,'Hacked','') return 'ran'}]"), "[]");
    EXPECT_STRNE(game.GetString(xn::GameGameName).c_str(), "Hacked");
    // The same kind of call outside a label works, which shows that the text itself is valid and
    // that the ban ends with the label.
    Do("setValue(VGameGameName,'Direct','')");
    EXPECT_STREQ(game.GetString(xn::GameGameName).c_str(), "Direct");
    EXPECT_EQ(PartLabel("[{while true do end}]"), "[]");
    EXPECT_TRUE(Logged("label code ran too long"));
    // The block stopped for running too long leaves the Lua state usable for the next label.
    EXPECT_EQ(PartLabel("{return 'still'}"), "still");
}

TEST_F(ActionLabelsTest, TextPlaceholderCutsTheCurrentLanguagesText) {
    texts["EmptyLink"] = "-";
    EXPECT_EQ(PartLabel("%text"), "<empty>");
    TTesObjRef text = Make(eTexts, "Line");
    part.SetLink(xn::ActionPartLink, text, false);
    // A text object without any language record leaves the placeholder standing.
    EXPECT_EQ(PartLabel("%text"), "%text");
    TTextRecord first, current;
    first.text = TUtf8String::FromCStr(std::string(130, 'f').c_str());
    first.language = 1;
    current.text = TUtf8String::FromCStr(std::string(130, 'c').c_str());
    current.language = 2;
    text.SetRecordList(xn::TextTextLanguages, TRecordList{first, current}, kSetAlways);
    SetLabelTextLanguage(2);
    // Language 2 picks the second record, cut from 130 to 120 characters plus dots.
    EXPECT_EQ(PartLabel("%text"), std::string(120, 'c') + "...");
    SetLabelTextLanguage(9);
    // No record has language 9, so the first record is used, here at its full 130 characters.
    EXPECT_EQ(PartLabel("%text"), std::string(130, 'f'));
}

} // namespace

namespace {

TEST_F(ActionLabelsTest, RegionsSpanTheInsertedTextsWithTheirObjects) {
    TTesObjRef hero = Make(eCharacters, "Hero");
    part.SetLink(xn::ActionPartLink, hero, false);
    part.SetStringWx(xn::ActionPartString, wxString(L"hi"), kSetAlways);
    part.SetInt(xn::ActionPartInt, 3, kSetAlways);
    texts["#Say_Name"] = "%link1: %int1 %string";
    // Only the name "strings" has a colour, so a region showing 0x112233 must have asked for that
    // one.
    const TSkinColourLookup skin = [](const std::string& name) -> uint32_t { return name == "strings" ? 0x112233 : 0; };
    std::vector<TLabelRegion> regions;
    std::vector<TTesObjRef> objects;
    EXPECT_EQ(BuildActionPartLabel(part, true, true, &regions, &objects, &skin).ToUtf8(), "Hero: 3 hi");
    ASSERT_EQ(regions.size(), 2u);
    ASSERT_EQ(objects.size(), 2u);
    // Ends are exclusive: in "Hero: 3 hi" the name covers 0 to 4 and the string 8 to 10. The
    // number at 6 gets no region.
    EXPECT_EQ(std::make_pair(regions[0].start, regions[0].end), std::make_pair(0, 4));
    EXPECT_EQ(objects[0], hero);
    EXPECT_EQ(std::make_pair(regions[1].start, regions[1].end), std::make_pair(8, 10));
    EXPECT_EQ(regions[1].colour, 0x112233u);
    EXPECT_EQ(regions[1].second, -1);
    // The two lists run in parallel, so a region that stands for plain text still has an entry, a
    // null one.
    EXPECT_TRUE(objects[1].IsNull());
}

} // namespace
