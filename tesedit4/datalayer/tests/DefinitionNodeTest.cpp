// Definition nodes: typed getters and setters with their kind checks, child
// lookups, value texts and the search over a list's trees.

#include <climits>

#include "DataLayerFixture.h"
#include "datalayer/TDefinitionNode.h"
#include "platform/wxString.h"

namespace {

using dltest::DataLayerTest;

// Nodes are built in memory and read back through their own getters, setters and searches, with no
// definition file involved. An attribute keeps the kind it was first given: getters and setters of
// another kind log a message and leave it as it is. Lookups hand out pointers to the nodes inside
// the lists, which the tests compare by address.
class DefinitionNodeTest : public DataLayerTest {};

TEST_F(DefinitionNodeTest, GetterOfAnotherKindLogsTheKindAndGivesTheDefault) {
    TDefinitionNode node;
    node.attributes.emplace_back("id", std::string("12"));
    EXPECT_EQ(node.GetInt("id", -1), -1);
    EXPECT_TRUE(Logged("Unexpected attribute-type (3)."));

    TDefinitionNode bare;
    // A missing attribute is no error: the default comes back without a message. The capture
    // starts here, after the one logged for kind 3 above.
    LogCapture quiet;
    EXPECT_EQ(bare.GetInt("id", -1), -1);
    EXPECT_STREQ(bare.GetString("label", "none"), "none");
    EXPECT_EQ(bare.GetFilter("filter"), nullptr);
    EXPECT_EQ(quiet.Text(), "");
}

TEST_F(DefinitionNodeTest, SetterOfAnotherKindWarnsAndKeepsTheAttribute) {
    TDefinitionNode node;
    node.SetBool("min", true);
    // SetInt neither converts the flag nor adds a second min, so GetInt falls back to its default
    // 7. With a matching kind, as for use below, the value is replaced in place.
    node.SetInt("min", 5);
    EXPECT_TRUE(Logged("Existing attribute 'min' is not an integer."));
    ASSERT_EQ(node.attributes.size(), 1u);
    EXPECT_TRUE(node.GetBool("min", false));
    EXPECT_EQ(node.GetInt("min", 7), 7);

    node.SetBool("use", false);
    node.SetBool("use", true);
    ASSERT_EQ(node.attributes.size(), 2u);
    EXPECT_EQ(node.attributes[1].kind, TDefinitionAttribute::kBool);
    EXPECT_TRUE(node.GetBool("use", false));
}

TEST_F(DefinitionNodeTest, SetFilterOnAnotherKindStillTakesTheFilterOver) {
    TDefinitionNode node;
    node.SetString("f", "text");
    // The filter passes to the node with the call, even when a string holds the name and the
    // filter is not stored, so the test does not delete it.
    node.SetFilter("f", new TTesObjFilter());
    EXPECT_TRUE(Logged("Existing attribute 'f' is not an object-filter."));
    EXPECT_STREQ(node.GetString("f", ""), "text");
}

TEST_F(DefinitionNodeTest, FindChildMakesOneChildOnlyWithStructureArguments) {
    TDefinitionList structures(1);
    structures[0].name = "actionpart";
    structures[0].children.resize(1);
    structures[0].children[0].name = "integers";
    TDefinitionNode node;
    EXPECT_EQ(node.FindChild("integers"), nullptr);
    // The template is found by name inside actionpart, below the top of the list. A second call
    // returns the same child; a template name that is not found still makes a child, with a null
    // structure.
    TDefinitionNode* made = node.FindChild("integers", "integers", &structures);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->structure, &structures[0].children[0]);
    EXPECT_EQ(node.FindChild("integers", "integers", &structures), made);
    EXPECT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.FindChild("other", "missing", &structures)->structure, nullptr);
}

TEST_F(DefinitionNodeTest, FindChildByAttributeComparesValueTexts) {
    TDefinitionNode node;
    node.children.resize(4);
    node.children[0].SetBool("id", false);
    node.children[1].SetInt("id", 12);
    node.children[2].SetString("id", "");
    node.children[3].SetInt("id", 12);
    // Two children hold 12 and the first wins. Texts are compared, not numbers, so 012 finds
    // nothing; a null value counts as empty text and finds the child with the empty string.
    EXPECT_EQ(node.FindChildByAttribute("id", "12"), &node.children[1]);
    EXPECT_EQ(node.FindChildByAttribute("id", "012"), nullptr);
    EXPECT_EQ(node.FindChildByAttribute("id", "false"), &node.children[0]);
    EXPECT_EQ(node.FindChildByAttribute("id", nullptr), &node.children[2]);
}

TEST_F(DefinitionNodeTest, ValueTextsAndKindNames) {
    // INT_MIN has no positive counterpart in int, so its text cannot be made by negating it first.
    EXPECT_EQ(TDefinitionAttribute("a", INT_MIN).ValueText(), wxString(L"-2147483648"));
    EXPECT_EQ(TDefinitionAttribute("a", 0).ValueText(), wxString(L"0"));
    EXPECT_EQ(TDefinitionAttribute("a", true).ValueText(), wxString(L"true"));
    EXPECT_EQ(TDefinitionAttribute("a", std::string("Grün")).ValueText(), wxString::FromCStr("Grün"));
    EXPECT_EQ(TDefinitionAttribute::Declared("a", 0).ValueText(), wxString());
    for (const auto& [kind, name] : std::vector<std::pair<int32_t, const wchar_t*>>{
             {0, L"UNKNOWN"}, {1, L"bool"}, {2, L"int"}, {3, L"string"}, {4, L"filter"}, {7, L"UNKNOWN"}, {-1, L"UNKNOWN"}})
        EXPECT_EQ(AttributeKindName(kind), wxString(name)) << kind;
}

TEST_F(DefinitionNodeTest, FindDefinitionNodeSearchesInPreOrder) {
    TDefinitionList list(2);
    list[0].name = "first";
    list[0].children.resize(1);
    list[0].children[0].name = "ActionParts";
    list[1].name = "ActionParts";
    // The shallow search sees the top level alone and gives list[1]; the deep one reaches the
    // child of list[0] before list[1]. Upper and lower case must agree.
    EXPECT_EQ(FindDefinitionNode("ActionParts", list, false), &list[1]);
    EXPECT_EQ(FindDefinitionNode("ActionParts", list, true), &list[0].children[0]);
    EXPECT_EQ(FindDefinitionNode("actionparts", list, true), nullptr);
}

TEST_F(DefinitionNodeTest, CopiesAreDeepAndRemoveChildTakesTheFirst) {
    TDefinitionNode node;
    TTesObjFilter* filter = new TTesObjFilter();
    filter->Parse(root.get(), "\\eScenes");
    node.SetFilter("f", filter);
    node.children.resize(2);
    node.children[0].name = "x";
    node.children[1].name = "x";
    node.children[1].SetInt("n", 2);
    const TDefinitionNode copy = node;
    ASSERT_NE(copy.GetFilter("f"), nullptr);
    // Different pointers with the same path text: the copy holds a filter of its own, and removing
    // a child from node later leaves the copy's two in place.
    EXPECT_NE(copy.GetFilter("f"), node.GetFilter("f"));
    EXPECT_EQ(copy.attributes[0].ValueText(), wxString(L"\\eScenes"));
    node.RemoveChild("x");
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0].GetInt("n", 0), 2);
    EXPECT_EQ(copy.children.size(), 2u);
}

} // namespace

namespace {

TEST_F(DefinitionNodeTest, TemplateDumpIndentsNestedTemplatesTwoStepsDeeper) {
    TDefinitionNode outer;
    outer.name = "actionpart";
    outer.attributes.push_back(TDefinitionAttribute::Declared("id", TDefinitionAttribute::kInt));
    outer.children.resize(1);
    outer.children[0].name = "link";
    outer.children[0].attributes.push_back(TDefinitionAttribute::Declared("use", 9));
    LogStructureTemplate(outer, 0);
    // The colon fixes where the indent starts. After one space the outer template has 0 more, its
    // attribute 2, the nested template 4 and the attribute in it 6.
    EXPECT_TRUE(Logged(": <structure name=\"actionpart\">"));
    EXPECT_TRUE(Logged(":   <attribute name=\"id\" type=\"int\"/>"));
    EXPECT_TRUE(Logged(":     <structure name=\"link\">"));
    EXPECT_TRUE(Logged(":       <attribute name=\"use\" type=\"UNKNOWN\"/>"));
    EXPECT_TRUE(Logged(":     </structure>"));
}

} // namespace
