// The result tree's items: titles cut at whole characters, the field's
// value after the title, colours of groups, actions and parts, one heading
// per object over its Lua lines, and the marks of every occurrence.

#include "SearchFixture.h"

#include "application/SearchResultTree.h"

#include <algorithm>

namespace {

class SearchResultTreeTest : public SearchFixture {
protected:
    SearchTreeView tree;

    // Runs the whole path for a query: search, grouping, then filling the cleared tree. It returns
    // the tree's root item, whose children are the top-level groups or headings.
    TreeItem* Fill(const std::string& query) {
        SearchResults top;
        BuildSearchTree(top, RunProjectSearch(query, Sources()));
        // Kept in the fixture so that the grouped hits live on while the test looks at the items
        // made from them.
        results = std::move(top);
        TreeItem* root = tree.ClearResults();
        // The local root is the tree item and hides the fixture's project root, hence this->root.
        FillSearchResultTree(tree, results, root, query, &this->root);
        return root;
    }
    SearchResults results;
};

// The result counts from the start of the text, not from the start offset: "aa" in "aaa" from 1 is
// found at 1. A start equal to the length, as 6 in "Garden", leaves an empty rest and gives -1, as
// an empty word does.
TEST(SearchText, FindIgnoresAsciiCaseAndEmptyWordsOrRests) {
    struct Case {
        const char* text;
        const char* word;
        int32_t start;
        int32_t expected;
    } cases[] = {
        {"Garden Gate", "gate", 0, 7}, {"Garden Gate", "GARDEN", 0, 0}, {"Garden Gate", "garden", 1, -1},
        {"Garden Gate", "", 0, -1},    {"Garden", "n", 6, -1},          {"", "a", 0, -1},
        {"aaa", "aa", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaseInsensitiveFind(c.text, c.word, c.start), c.expected) << c.text << " / " << c.word;
}

TEST(SearchText, CutsKeepWholeUtf8Characters) {
    // "ä" is two bytes: a cut through it goes before it.
    const std::string text = std::string(99, 'a') + "\xC3\xA4" + "tail";
    EXPECT_EQ(CutUtf8(text, 100), std::string(99, 'a'));
    EXPECT_EQ(CutUtf8(std::string(100, 'b') + "c", 100), std::string(100, 'b'));
    EXPECT_EQ(CutUtf8("short", 100), "short");
}

TEST_F(SearchResultTreeTest, EveryOccurrenceIsMarkedOverlappingOnesTooAndWhiteOnGrey) {
    // In "aaaa" the word "aa" starts at 0, 1 and 2. A search that went on after the end of each
    // match would give only two runs.
    TreeItem* item = tree.AppendItem(tree.ClearResults(), "aaaa", -1, nullptr);
    tree.SetItemColour(item, kSearchGroupColour);
    HighlightSearchText(tree, item, "aa");
    const std::vector<HighlightRun>& runs = tree.Highlights(item);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].start, 1);
    EXPECT_EQ(runs[1].end, 3);
    EXPECT_EQ(runs[0].colour, kSearchMarkOnGreyColour);
    // A Lua query marks the name, not its prefix; other colours stay.
    TreeItem* part = tree.AppendItem(tree.GetRoot(), "demoDraw()", -1, nullptr);
    tree.SetItemColour(part, kSearchPartColour);
    HighlightSearchText(tree, part, "ldef:demoDraw");
    ASSERT_EQ(tree.Highlights(part).size(), 1u);
    // The prefix "ldef:" is dropped before matching, and "demoDraw" covers bytes 0 to 8, leaving
    // the brackets unmarked.
    EXPECT_EQ(tree.Highlights(part)[0].end, 8);
    EXPECT_EQ(tree.Highlights(part)[0].colour, kSearchPartColour);
}

TEST_F(SearchResultTreeTest, ActionsAndPartsAreColouredAndTheirTextsFollowTheTitle) {
    // The action hangs under the game object, which is why the tree is expected to have one group
    // with the action inside it and the parts one level deeper.
    TTesObjRef action = Make(eActions, "Welcome", root.GetGameObject(), xn::GameActions);
    TTesObjRef part = LuaPart(action, "print('the garden opens')");
    TTesObjRef off = LuaPart(action, "print('garden closed')");
    // Only this flag separates the two parts, so the different colours checked below come from it.
    off.SetBool(xn::ActionPartDisabled, true, kSetAlways);
    TreeItem* top = Fill("garden");
    ASSERT_EQ(top->children.size(), 1u); // the game's group
    TreeItem* game = top->children[0];
    EXPECT_EQ(game->text, "Game");
    EXPECT_EQ(tree.ItemColour(game), kSearchGroupColour);
    ASSERT_EQ(game->children.size(), 1u);
    TreeItem* welcome = game->children[0];
    EXPECT_EQ(welcome->text, "Welcome");
    EXPECT_EQ(tree.ItemColour(welcome), kSearchActionColour);
    ASSERT_EQ(welcome->children.size(), 2u);
    // A field hit shows the value; a part keeps its colour, grey when off.
    EXPECT_EQ(welcome->children[0]->text, std::string(part.GetName().c_str()) + " print('the garden opens')");
    EXPECT_EQ(tree.ItemColour(welcome->children[0]), kSearchPartColour);
    EXPECT_EQ(tree.ItemColour(welcome->children[1]), kSearchDisabledPartColour);
}

TEST_F(SearchResultTreeTest, LuaHitsShowTheirLinesUnderOneHeadingPerObject) {
    // Each <br/> ends a line of the script. The call on the second line has spaces on both sides,
    // which the expected text lacks.
    Script("Main", "function demoDraw()<br/>  demoDraw()  <br/>end");
    // The lref and ldef queries read the index, so it has to be filled after the script is made
    // and before the search runs.
    HandleLuaIndexRequest(root, TObjectId(-2, -2), lua, globals);
    TreeItem* top = Fill("lref:demoDraw");
    ASSERT_EQ(top->children.size(), 1u);
    TreeItem* heading = top->children[0];
    ASSERT_EQ(heading->children.size(), 2u);
    // Trimmed, in the order the index holds them.
    std::vector<std::string> lines{heading->children[0]->text, heading->children[1]->text};
    // Sorted so that the check does not depend on the order in which the index gives the two
    // lines.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"demoDraw()", "function demoDraw()"}));
}

TEST_F(SearchResultTreeTest, AHitOnTheLastLineWithoutALineFeedShowsOnlyTheHeading) {
    // The match is on the last line, with no <br/> after it. The hit still gives its object a
    // heading, but no line item below it.
    Script("Tail", "x = 1<br/>function lastOne() end");
    HandleLuaIndexRequest(root, TObjectId(-2, -2), lua, globals);
    TreeItem* top = Fill("ldef:lastOne");
    ASSERT_EQ(top->children.size(), 1u);
    EXPECT_TRUE(top->children[0]->children.empty());
}

TEST_F(SearchResultTreeTest, LongNamesAreCutTo100Bytes) {
    // 120 one-byte characters, so the cut falls exactly at 100 and no character has to be dropped
    // whole.
    const std::string name = std::string(120, 'x');
    Make(eScenes, name.c_str());
    TreeItem* top = Fill("xxx");
    ASSERT_EQ(top->children.size(), 1u);
    EXPECT_EQ(top->children[0]->text.size(), 100u);
}

} // namespace
