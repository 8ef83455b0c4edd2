// What both language services share of completion: the popup following the
// caret over the token being completed (a name's text, or what the
// service's member branch selects), the keys it takes, the word and indent
// rules and the byte spans of tokens over multi-byte text.

#include "../../../ui/toolkit/tests/WidgetTestSupport.h"

#include "orlin/services/CompletionPopup.h"
#include "orlin/services/CompletionEdits.h"
#include "orlin/services/CompletionListData.h"
#include "orlin/services/TokenSpans.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests fill rows by position: name, detail, icon, display.
struct Row {
    std::string name;
    std::string detail;
    int32_t icon = 0;
    std::string display;
};

class CompletionPopupTest : public ::testing::Test {
protected:
    // Builds an editor inside a container and a popup over four rows. "beta" stands before
    // "betamax", so a prefix that fits both shows that the first match wins.
    void SetUp() override {
        LoadSkin(skin);
        root = new BaseContainer;
        editor = new ScriptEditor;
        root->AddChild(editor);
        data = new CompletionListData<Row>;
        data->items = {
            {"alpha", "", 0, {}}, {"beta", "", 0, {}}, {"betamax", "", 0, {}}, {"gamma", "", 0, {}}};
        // Counts acceptances instead of editing the text, so a test can tell a click from a mere
        // move of the selection.
        popup.Create(data, *editor, [this] { ++accepted; });
    }

    // The popup is closed while the editor it was created for still exists. The popup object is a
    // member and outlives the root deleted here.
    void TearDown() override {
        popup.Close();
        delete root;
    }

    // The caret is set after the text, as one caret whose three positions are the same byte
    // offset.
    void SetText(const std::string& text, size_t caret) {
        editor->ResetText(text);
        editor->GetCarets().assign(1, {caret, caret, caret, 0});
    }

    // Gives an empty string for no selection as well as for an index outside the rows, so a test
    // can compare names without checking first.
    std::string Selected() const {
        const int64_t selected = popup.Selection();
        return selected >= 0 && size_t(selected) < data->items.size() ? data->items[size_t(selected)].name
                                                                      : "";
    }

    Skin skin;
    BaseContainer* root = nullptr;
    ScriptEditor* editor = nullptr;
    CompletionListData<Row>* data = nullptr;
    CompletionPopup popup;
    int accepted = 0;
};

TEST_F(CompletionPopupTest, FollowsTheCaretOverTheTokenByNameOrByTheMemberBranch) {
    // "x.bet + y": tokens x, '.', bet, '+', y.
    const std::vector<int32_t> spans = {0, 0, 1, 1, 2, 4, 6, 6, 8, 8};
    struct Case {
        const char* what;
        size_t caret;
        int32_t token;
        bool member;
        bool shown;
        std::string selected;
        bool memberAsked;
    };
    // Token 2 covers bytes 2 to 4, so carets 2 to 5 belong to it: 1 is too early and 6 too late.
    // The spans hold tokens 0 to 4, which puts token 5 outside. When the popup closes, the member
    // branch is not asked, even for a member.
    const Case cases[] = {
        {"the caret just after the token follows its text", 5, 2, false, true, "beta", false},
        {"the caret inside the token", 3, 2, false, true, "beta", false},
        {"a member asks the service's branch", 5, 2, true, true, "gamma", true},
        {"the caret before the token closes", 1, 2, false, false, "", false},
        {"the caret past the token closes", 6, 2, true, false, "", false},
        {"no token closes", 5, -1, false, false, "", false},
        {"a token beyond the spans closes", 5, 5, true, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText("x.bet + y", c.caret);
        // Showing the popup again puts the selection back on the first row, so no case inherits
        // the result of the one before.
        popup.Show(*editor);
        ASSERT_EQ(Selected(), "alpha");
        bool asked = false;
        // Selects by "g", which the token's text "bet" could not do; "gamma" therefore proves that
        // the branch made the choice.
        popup.Follow(*editor, spans, c.token, c.member, [&] {
            asked = true;
            popup.SelectFirstStartingWith("g");
        });
        EXPECT_EQ(popup.IsShown(), c.shown);
        EXPECT_EQ(asked, c.memberAsked);
        if (c.shown) EXPECT_EQ(Selected(), c.selected);
    }
}

TEST_F(CompletionPopupTest, WhatNoRowStartsWithKeepsTheSelection) {
    SetText("", 0);
    popup.Show(*editor);
    popup.SelectFirstStartingWith("betam");
    EXPECT_EQ(Selected(), "betamax");
    popup.SelectFirstStartingWith("delta");
    EXPECT_EQ(Selected(), "betamax");
    // Every name starts with the empty prefix, so the first row is selected.
    popup.SelectFirstStartingWith("");
    EXPECT_EQ(Selected(), "alpha");
}

TEST_F(CompletionPopupTest, TakesTheListKeysOnlyWhileShown) {
    struct Case {
        const char* what;
        bool shown;
        int32_t type;
        int32_t key;
        bool taken;
        bool shownAfter;
        std::string selected;
    };
    // A key that is not taken is left for the caller to handle. The last case carries the code of
    // the Down key in a text event, which shows that the event type is checked as well as the key.
    const Case cases[] = {
        {"Down moves the selection", true, kEventKeyDown, kKeyDown, true, true, "beta"},
        {"Escape closes", true, kEventKeyDown, kKeyEscape, true, false, ""},
        {"Tab is the service's", true, kEventKeyDown, kKeyTab, false, true, "alpha"},
        {"a closed list takes nothing", false, kEventKeyDown, kKeyDown, false, false, ""},
        {"nor Escape", false, kEventKeyDown, kKeyEscape, false, false, ""},
        {"text is not a key", true, kEventText, kKeyDown, false, true, "alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText("", 0);
        popup.Show(*editor);
        // Closed cases are shown first and then closed, so they test a popup that has been open.
        if (!c.shown) popup.Close();
        Event event(c.type, nullptr);
        event.key = c.key;
        EXPECT_EQ(popup.TakeKey(&event), c.taken);
        EXPECT_EQ(popup.IsShown(), c.shownAfter);
        if (c.shownAfter) EXPECT_EQ(Selected(), c.selected);
        // The keys the popup hands to the list never count as a click.
        EXPECT_EQ(accepted, 0);
    }
}

TEST_F(CompletionPopupTest, AClickOnARowAcceptsItAndGivesTheEditorTheFocus) {
    SetText("", 0);
    popup.Show(*editor);
    // What the list tells its rows when a click selects one.
    data->OnSelectionChanged({2});
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(root->GetFocusedComponent(), editor);
}

// The list's rows keep their own state: drawn in the list's one, the
// selected row and the others turned it back and forth at every drawing,
// and the transition each turn started asked for the next drawing at once:
// an open list kept the editor drawing the whole window back to back.
class CompletionRowsTest : public WidgetTest {};

TEST_F(CompletionRowsTest, AnOpenListAsksForNoMoreDrawingsOnceItsRowsSettle) {
    // The three states have different colours, so a row that changes state has a transition to
    // draw.
    SkinWithFont("listboxitem { background-color: #000000; }\nlistboxitem:hover { background-color: #808080; }\n"
                 "listboxitem:down { background-color: #ffffff; }\n");
    auto* editor = Placed(new ScriptEditor, 0, 0, 400, 300);
    root->AddChild(editor);
    auto* data = new CompletionListData<Row>;
    data->items = {{"print", "global", 0, {}}, {"pairs", "global", 0, {}}, {"pcall", "global", 0, {}}};
    {
        // The inner scope destroys the popup before the test ends, while the root and editor still
        // exist.
        CompletionPopup popup;
        popup.Create(data, *editor, [] {});
        editor->RequestFocus();
        popup.Show(*editor);
        UiFrameInterval() = 16;
        // Gives the transitions that opening the list starts enough drawings to finish.
        for (int drawing = 0; drawing < 30; ++drawing)
            root->Draw();
        // Discards what the earlier drawings asked for, so the check below sees the request of one
        // drawing alone; -1 means there was none.
        TakeRedrawRequest();
        root->Draw();
        EXPECT_EQ(TakeRedrawRequest(), -1) << "the rows' faces have settled";
        // The interval is global and would otherwise carry over into later tests.
        UiFrameInterval() = 0;
        popup.Close();
    }
}

TEST(CompletionEdits, TheWordBeforeTheCaretAndTheIndentOfANewLine) {
    struct WordCase {
        std::string text;
        size_t caret;
        size_t start;
    };
    // Letters, digits and underscores belong to a word; a dot, bracket, quote or space ends it.
    // After "x = " the word is empty and starts at the caret. A caret of 9 in "ab" is held to the
    // end of the text, which gives 0.
    const WordCase words[] = {
        {"print", 5, 0}, {"x = pri", 7, 4}, {"a.b2", 4, 2}, {"f(ab", 4, 2}, {"x = ", 4, 4},
        {"t[\"a", 4, 3}, {"", 0, 0},        {"ab_c", 4, 0}, {"ab", 9, 0},
    };
    for (const WordCase& c : words)
        EXPECT_EQ(CompletedWordStart(c.text, c.caret), c.start) << c.text;
    struct IndentCase {
        std::string line;
        size_t indent;
    };
    // A tab counts as two columns, so " \t x" gives 1 + 2 + 1 = 4. A brace adds two only as the
    // first character after the blanks: "  {" gives 4, but "x {" gives 0.
    const IndentCase indents[] = {
        {"x", 0}, {"  x", 2}, {"\tx", 2}, {" \t x", 4}, {"{", 2}, {"  {", 4}, {"   ", 3}, {"", 0}, {"x {", 0},
    };
    for (const IndentCase& c : indents) {
        TextLine line;
        line.start = 0;
        line.length = c.line.size();
        EXPECT_EQ(IndentAfter(c.line, line), c.indent) << '"' << c.line << '"';
    }
}

TEST_F(CompletionPopupTest, ReplacingBeforeTheCaretPutsTheCaretWhereAsked) {
    int changes = 0;
    // Added before SetText, yet the final count is 3, one for each replacement: resetting the text
    // does not call the listeners.
    editor->changeListeners.push_back([&] { ++changes; });
    SetText("x = pr end", 6);
    // Replaces bytes 4 to 6, "pr", and leaves the caret behind the new text at 4 + 5 = 9.
    ReplaceBeforeCaret(*editor, 4, "print");
    EXPECT_EQ(editor->GetText(), "x = print end");
    EXPECT_EQ(editor->GetCaret(), 9u);
    // The start equals the caret, so nothing is removed; the last argument leaves the caret
    // between the parentheses.
    ReplaceBeforeCaret(*editor, 9, "()", 1);
    EXPECT_EQ(editor->GetText(), "x = print() end");
    EXPECT_EQ(editor->GetCaret(), 10u);
    // A start after the caret replaces nothing: the text goes in at the caret.
    ReplaceBeforeCaret(*editor, 50, "a");
    EXPECT_EQ(editor->GetText(), "x = print(a) end");
    EXPECT_EQ(changes, 3);
}

TEST(TokenSpans, TokensOverMultiByteTextMapToBytes) {
    // "é = 1" as code points: é, ' ', '=', ' ', '1'; é is two bytes.
    const std::string text = "\xC3\xA9 = 1";
    const std::vector<int32_t> starts = CodePointStarts(text);
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 2, 3, 4, 5, 6}));
    std::vector<int32_t> spans;
    // Code point 0 is the two-byte letter and covers bytes 0 to 1, which moves the tokens after it
    // one byte on: '=' is code point 2 but byte 3.
    AppendTokenSpan(spans, starts, 0, 0);
    AppendTokenSpan(spans, starts, 2, 2);
    AppendTokenSpan(spans, starts, 4, 4);
    // A token the lexer puts past the end lies on the last byte.
    AppendTokenSpan(spans, starts, 9, 12);
    EXPECT_EQ(spans, (std::vector<int32_t>{0, 1, 3, 3, 5, 5, 6, 6}));
    struct Case {
        int64_t position;
        int32_t atOrAfter;
        int32_t at;
    };
    // Positions 2 and 4 are the spaces between tokens: the first lookup goes on to the next token,
    // the second finds none. Position 7 lies behind the last span, so both give -1.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, -1}, {3, 1, 1}, {4, 2, -1}, {5, 2, 2}, {7, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpanTokenAtOrAfter(spans, c.position), c.atOrAfter) << c.position;
        EXPECT_EQ(SpanTokenAt(spans, c.position), c.at) << c.position;
    }
    EXPECT_EQ(SpanTokenAtOrAfter({}, 0), -1);
}

} // namespace
