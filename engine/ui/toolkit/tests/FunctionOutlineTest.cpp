// The Lua function outline: what the two forms list and in which order,
// choosing an entry, the list that shows it, and which of editor, outline
// and list may go first.

#include "WidgetTestSupport.h"

#include "ui/toolkit/FunctionDataProvider.h"
#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/RegexMatches.h"
#include "ui/toolkit/ScriptEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Stands in for a Lua language service. It counts caret notices and asks for an outline; its other
// calls do nothing, so what the tests see comes from the editor and the outline alone.
class LuaService : public LangInterface {
public:
    // The counter belongs to the fixture and is bumped through a reference, because the editor
    // takes the service over and a test could not ask it afterwards.
    explicit LuaService(int& cursorMoves) : cursorMoves(cursorMoves) {}
    std::string WordAt(int32_t) override { return {}; }
    void Reset() override {}
    void Parse() override {}
    void OnChar(uint32_t) override {}
    void SetContext(TTessarlineObject*) override {}
    void OnCursorMoved() override { ++cursorMoves; }
    // The answer that makes the editor list functions. Once the service is gone, new text no
    // longer refreshes the entries, as AnEditorOfAnotherLanguageKeepsItsEntries shows.
    bool WantsFunctionOutline() const override { return true; }

private:
    int& cursorMoves;
};

class FunctionOutlineTest : public WidgetTest {
protected:
    ScriptEditor* editor = nullptr;
    int cursorMoves = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        editor = Placed(new ScriptEditor, 0, 0, 600, 400);
        root->AddChild(editor);
        editor->SetLangInterface(std::make_unique<LuaService>(cursorMoves));
    }

    // Folds each entry into "text@position", so one comparison covers wording, place and order.
    // The position is the byte offset of the listed name, not of the keyword.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const OutlineEntry& e : editor->GetOutline()->GetEntries())
            texts.push_back(e.text + "@" + std::to_string(e.position));
        return texts;
    }
};

TEST_F(FunctionOutlineTest, BothFormsAreListedStatementsFirst) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    // In "function a.b:c(x, y)" the name c stands at 9 + 4 = 13, and the path before the colon is
    // dropped; an assignment keeps its whole path. In the two-line case h stands at 20 + 9 = 29
    // yet comes before g at 0, since all statements are listed ahead of the assignments.
    const Case cases[] = {
        {"function a.b:c(x, y)", {"c(x, y)@13"}},
        {"a.b.c = function (x)", {"a.b.c(x)@0"}},
        {"local function f() end", {"f()@15"}},
        {"f = function() end", {"f()@0"}},
        {"g = function(a) end\nfunction h(b) end", {"h(b)@29", "g(a)@0"}},
        {"print('no functions')", {}},
    };
    for (const Case& c : cases) {
        editor->ResetText(c.text);
        EXPECT_EQ(Texts(), c.entries) << c.text;
    }
}

// Runs one pattern over the text by either scan and returns the slots of its matches in the order
// found, so that comparing two results also compares their order.
std::vector<MatchSlots> AllMatches(const char* pattern, const std::string& text, bool nearFunctions) {
    std::vector<MatchSlots> found;
    auto keep = [&](const MatchSlots& slots) { found.push_back(slots); };
    if (nearFunctions)
        ForEachOutlineMatch(pattern, text, keep);
    else
        ForEachMatch(pattern, text, keep);
    return found;
}

// The scan that tries only the places before each "function" finds what
// the plain scan finds, on texts made of both forms and their pieces, with
// any white space where '~' stands (names with dots and colons, several
// functions in one run of name characters, brackets that never close, a
// byte that is not UTF-8).
TEST(FunctionOutlineScan, TryingOnlyBeforeEachFunctionFindsEveryMatch) {
    const char* pieces[] = {"a.b:c~=~function~(x,~y)", "function~f.g~(~)", "local~function~h(a)~end", "x~=~",
                            "function~", "(", ")", "f", "_9~", "functionfunction", "é", "--", "\"", ".", "end~",
                            "1", "a.b.c~=~function", "=~function~=~function~(", ":m~"};
    const char* spaces[] = {"", " ", "\n", "\t", "\r\n", "  "};
    // A fixed seed, and plain remainders in place of a standard distribution, give the same texts
    // on each run and with each standard library, so a failing text can be had again.
    std::mt19937 random(208);
    for (int round = 0; round < 600; ++round) {
        std::string text;
        // Between 0 and 29 pieces, so the empty text can come up too.
        const int count = int(random() % 30);
        // Each '~' draws its own white space, possibly none, so one piece appears in many spacings
        // and keywords can run into the names beside them.
        for (int i = 0; i < count; ++i)
            for (const char* c = pieces[random() % std::size(pieces)]; *c != 0; ++c)
                text += *c == '~' ? spaces[random() % std::size(spaces)] : std::string(1, *c);
        // Twelve of the 600 rounds (49, 99, up to 599) end in a byte that can't occur in UTF-8;
        // both scans must treat it alike.
        if (round % 50 == 49) text += "\xff";
        for (const char* pattern : {kOutlineStatementPattern, kOutlineAssignmentPattern})
            ASSERT_EQ(AllMatches(pattern, text, true), AllMatches(pattern, text, false)) << text;
    }
}

TEST_F(FunctionOutlineTest, AnEditorOfAnotherLanguageKeepsItsEntries) {
    editor->ResetText("function f() end");
    // Without a service the editor leaves the outline as it was: the second text would give g()@9,
    // but f()@9 from the first stays.
    editor->SetLangInterface(nullptr);
    editor->ResetText("function g() end");
    EXPECT_EQ(Texts(), std::vector<std::string>{"f()@9"});
}

TEST_F(FunctionOutlineTest, ChoosingOneEntryMovesTheCaretFocusesAndTellsTheService) {
    // The first line takes bytes 0 to 5 and the second starts at 6, so the third starts at 23 and
    // its name g stands at 23 + 9 = 32, the caret expected below.
    editor->ResetText("x = 1\nfunction f() end\nfunction g() end");
    FunctionDataProvider* outline = editor->GetOutline();
    outline->OnSelectionChanged({0, 1});
    EXPECT_EQ(editor->GetCaret(), 0u) << "two entries: nothing happens";
    EXPECT_EQ(cursorMoves, 0);
    outline->OnSelectionChanged({1});
    EXPECT_EQ(editor->GetCaret(), 32u);
    EXPECT_TRUE(editor->HasFocus());
    EXPECT_EQ(cursorMoves, 1);
}

TEST_F(FunctionOutlineTest, NewEntriesClearTheShowingListsRowsAndEitherSideMayGoFirst) {
    editor->ResetText("function f() end\nfunction g() end");
    // The list is built with no provider and gets the outline later, the order in which an editor
    // and its list may well be made.
    auto* list = new ListBox(nullptr);
    root->AddChild(list);
    list->SetDataProvider(editor->GetOutline());
    EXPECT_EQ(std::string(editor->GetOutline()->GetItemText(1)), "g()");
    EXPECT_STREQ(editor->GetOutline()->GetItemText(5), "") << "past the end";
    // Detached first, so that the test and not the root deletes the list. Its end must clear the
    // outline's owner, or the next ResetText would call into freed memory.
    root->Detach(list);
    delete list;
    editor->ResetText("function h() end"); // must not reach the deleted list
    EXPECT_EQ(editor->GetOutline()->GetOwner(), nullptr);

    auto* second = new ListBox(nullptr);
    root->AddChild(second);
    second->SetDataProvider(editor->GetOutline());
    // Now the editor goes first and takes its outline along; the list that remains must drop its
    // provider pointer instead of keeping a dangling one.
    root->Detach(editor);
    delete editor;
    editor = nullptr;
    EXPECT_EQ(second->GetDataProvider(), nullptr) << "the outline went with its editor";
}

} // namespace
