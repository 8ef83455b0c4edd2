// Completion in the Lua service: when the list opens, what it offers, how it
// follows the caret and what accepting inserts.

#include "EditRecordMirror.h"
#include "LuaServiceTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/ObjectUserdata.h"
#include "orlin/services/LuaStateReader.h"
#include "ui/toolkit/ListBox.h"

#include <algorithm>
#include <chrono>

namespace {

using LuaCompletion = LuaServiceTest;

// Keeps the order and the duplicates of the list, so comparing the result with a literal vector
// checks order and count as well.
std::vector<std::string> Names(const std::vector<LAutocompleteItem>& items) {
    std::vector<std::string> names;
    for (const LAutocompleteItem& item : items)
        names.push_back(item.name);
    return names;
}

bool Offers(const std::vector<LAutocompleteItem>& items, const std::string& name) {
    const auto names = Names(items);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The list is not cut down to the typed letter: after "p" it still offers "local" and "string".
// The letter moves the selection instead, which is why the selected name is checked apart from the
// items.
TEST_F(LuaCompletion, ALetterOpensGlobalsIndexNamesAndKeywordsSortedWithoutCase) {
    LuaGlobalIndex index;
    const std::string fromIndex = "Printer";
    index.Add({&fromIndex}, false);
    MakeService(&index);
    SetText("");
    Type("p");
    ASSERT_TRUE(service->IsCompletionOpen());
    const auto& items = service->CompletionItems();
    EXPECT_TRUE(Offers(items, "print"));
    EXPECT_TRUE(Offers(items, "Printer"));
    EXPECT_TRUE(Offers(items, "local"));
    EXPECT_TRUE(Offers(items, "string"));
    // Folding to upper case decides where an underscore sorts: '_' is 95, after 'Z' at 90 but
    // before 'a' at 97, so folding to lower case would ask for another order. Equal neighbours
    // pass, as two names may differ in case alone.
    for (size_t i = 1; i < items.size(); ++i) {
        std::string a = items[i - 1].name;
        std::string b = items[i].name;
        std::transform(a.begin(), a.end(), a.begin(), ::toupper);
        std::transform(b.begin(), b.end(), b.begin(), ::toupper);
        EXPECT_LE(a, b);
    }
    // "package" is the first name under p, before "pairs", "pcall" and "print". With "pr" the
    // selection lands on "print" and not on "Printer", because PRINT is a prefix of PRINTER and
    // sorts first.
    EXPECT_EQ(SelectedName(), "package");
    Type("r");
    EXPECT_TRUE(service->IsCompletionOpen());
    EXPECT_EQ(SelectedName(), "print");
}

// A digit inside a name keeps the list open and narrows the selection, a parenthesis ends the name
// and closes the list, and an underscore that begins a name does not open one.
TEST_F(LuaCompletion, DigitsFilterParenthesesCloseUnderscoreOpensNothing) {
    SetLuaGlobal("v2name", "1");
    SetText("");
    Type("v");
    ASSERT_TRUE(service->IsCompletionOpen());
    Type("2");
    EXPECT_TRUE(service->IsCompletionOpen());
    EXPECT_EQ(SelectedName(), "v2name");
    Type("(");
    EXPECT_FALSE(service->IsCompletionOpen());
    SetText("x = ");
    Type("_");
    EXPECT_FALSE(service->IsCompletionOpen());
}

// The script is text in the editor and is not run here, so "alpha" can come from the parse alone.
// The newline at the end of the text puts "t." on a line of its own, as a new statement.
TEST_F(LuaCompletion, FieldsOfALocalTableFromTheText) {
    SetText("local t = {}\nt.alpha = 1\n");
    Type("t.");
    ASSERT_TRUE(service->IsCompletionOpen());
    ASSERT_EQ(service->CompletionItems().size(), 1u);
    EXPECT_EQ(service->CompletionItems()[0].name, "alpha");
    EXPECT_EQ(service->CompletionItems()[0].icon, 3);
    EXPECT_EQ(service->CompletionItems()[0].detail, "field");
    Type("a");
    EXPECT_TRUE(service->IsCompletionOpen());
    EXPECT_EQ(SelectedName(), "alpha");
}

// Both metamethods loop for ever, so a field list built through __index or __pairs would hang
// here. The counter rises before the loop begins, so even a call that was cut short would leave
// its mark in "calls".
TEST_F(LuaCompletion, FieldsOfALuaTableAreReadRaw) {
    luaL_dostring(L, "calls = 0 settings = setmetatable({width = 1}, {__index = function() calls = calls + 1 "
                     "while true do end end, __pairs = function() while true do end end})");
    SetText("");
    Type("settings.");
    ASSERT_TRUE(service->IsCompletionOpen());
    EXPECT_EQ(Names(service->CompletionItems()), (std::vector<std::string>{"width"}));
    lua_getglobal(L, "calls");
    EXPECT_EQ(lua_tointeger(L, -1), 0);
    lua_pop(L, 1);
    // The dostring leaves no results and the value read above is popped, so zero means that
    // building the list left nothing on the Lua stack either.
    EXPECT_EQ(lua_gettop(L), 0);
}

// The name has to be looked up among the globals to be coloured. A lookup that honours the
// metatable of _G would enter the endless function; the time limit also catches one that gets
// stopped after a while.
TEST_F(LuaCompletion, AnEndlessIndexOfAGlobalNeverRunsWhileColouring) {
    luaL_dostring(L, "setmetatable(_G, {__index = function() while true do end end})");
    const auto start = std::chrono::steady_clock::now();
    SetText("local a = unknownName");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ClassOf("unknownName"), "unknown");
}

// A dot after a local that holds a number has no fields to offer, and a space after a finished
// statement begins no name. In both cases the list stays closed instead of opening empty.
TEST_F(LuaCompletion, NoCandidateOpensNothing) {
    SetText("local t = 1\n");
    Type("t.");
    EXPECT_FALSE(service->IsCompletionOpen());
    SetText("x = 1");
    Type(" ");
    EXPECT_FALSE(service->IsCompletionOpen());
}

// The press of Tab is swallowed while the list is open, and the release accepts the selection. If
// the press reached the editor too, a tab would land in the text before the name was completed.
TEST_F(LuaCompletion, TabAcceptsOnReleaseAndInsertsNoTab) {
    SetText("");
    Type("pri");
    ASSERT_TRUE(service->IsCompletionOpen());
    EXPECT_EQ(SelectedName(), "print");
    Key(kEventKeyDown, kKeyTab);
    EXPECT_EQ(editor->GetText(), "pri");
    Key(kEventKeyUp, kKeyTab);
    EXPECT_EQ(editor->GetText(), "print");
    EXPECT_EQ(editor->GetCaret(), 5u);
    EXPECT_FALSE(service->IsCompletionOpen());
    // With the list closed the editor takes Tab as usual.
    Key(kEventKeyDown, kKeyTab);
    // What Tab inserts is the editor's own choice, so the check asks just that the text changed.
    EXPECT_NE(editor->GetText(), "print");
}

TEST_F(LuaCompletion, UpAndDownMoveTheSelectionNotTheCaret) {
    SetText("");
    Type("pr");
    const std::string first = SelectedName();
    Key(kEventKeyDown, kKeyDown);
    EXPECT_NE(SelectedName(), first);
    EXPECT_EQ(editor->GetCaret(), 2u);
    EXPECT_EQ(editor->GetText(), "pr");
    Key(kEventKeyDown, kKeyEscape);
    EXPECT_FALSE(service->IsCompletionOpen());
}

TEST_F(LuaCompletion, EnterInsertsTheLineAndCloses) {
    SetText("");
    Type("pri");
    ASSERT_TRUE(service->IsCompletionOpen());
    Type("\n");
    EXPECT_EQ(editor->GetText(), "pri\n");
    EXPECT_FALSE(service->IsCompletionOpen());
}

// Text events and key events carry their value in the same field of the event, so the type has to
// be looked at before the value is compared with a key's code.
TEST_F(LuaCompletion, ADollarIsTypedNotTakenForEscape) {
    SetText("");
    Type("pri$");
    EXPECT_EQ(editor->GetText(), "pri$");
    EXPECT_FALSE(service->IsCompletionOpen());
}

// "tbl.two words" would not be Lua, so accepting also takes away the dot already typed and writes
// a quoted key in brackets. The release of Tab is enough to accept; no press has to come before
// it.
TEST_F(LuaCompletion, ANameWithASpaceIsInsertedAsABracketKey) {
    luaL_dostring(L, "tbl = {['two words'] = 1}");
    SetText("");
    Type("tbl.");
    ASSERT_TRUE(service->IsCompletionOpen());
    Key(kEventKeyUp, kKeyTab);
    EXPECT_EQ(editor->GetText(), "tbl[\"two words\"]");
}

// No letter follows the dot, so the part to replace is empty: the name goes in at the caret and
// the dot stays.
TEST_F(LuaCompletion, AcceptingRightAfterTheDotInsertsAfterIt) {
    luaL_dostring(L, "tbl = {size = 1}");
    SetText("");
    Type("tbl.");
    Key(kEventKeyUp, kKeyTab);
    EXPECT_EQ(editor->GetText(), "tbl.size");
}

// Accepting checks the selection against the items before it uses it. No selection and an index
// past the end both leave the text as it was.
TEST_F(LuaCompletion, AcceptingWithoutASelectionDoesNothing) {
    SetText("");
    Type("pri");
    ASSERT_TRUE(service->IsCompletionOpen());
    service->CompletionList()->ClearSelection();
    service->AcceptCompletion();
    EXPECT_EQ(editor->GetText(), "pri");
    service->CompletionList()->SetSelection(100000);
    service->AcceptCompletion();
    EXPECT_EQ(editor->GetText(), "pri");
}

TEST_F(LuaCompletion, TheCaretLeavingTheTokenCloses) {
    SetText("x = 1\n");
    Type("pr");
    ASSERT_TRUE(service->IsCompletionOpen());
    editor->GoToOffset(0);
    EXPECT_FALSE(service->IsCompletionOpen());
}

TEST_F(LuaCompletion, TheFocusGoingElsewhereCloses) {
    auto* other = new TextBox;
    root->AddChild(other);
    // The editor needs the focus first, or the request below would not take it away from the
    // editor.
    editor->RequestFocus();
    SetText("");
    Type("pri");
    ASSERT_TRUE(service->IsCompletionOpen());
    other->RequestFocus();
    // It goes when the root runs its callbacks, after the event that moved
    // the focus.
    EXPECT_TRUE(service->IsCompletionOpen());
    root->Draw();
    EXPECT_FALSE(service->IsCompletionOpen());
    EXPECT_TRUE(root->GetOverlays().empty());
}

TEST_F(LuaCompletion, AnEditorDestroyedWithItsListOpenLeavesNoOverlay) {
    SetText("");
    Type("pri");
    ASSERT_EQ(root->GetOverlays().size(), 1u);
    // The popup is an overlay of the root, so destroying the editor has to take it away
    // explicitly. The editor is detached before it is deleted, so that the root keeps no pointer
    // to it.
    root->Detach(editor);
    delete editor;
    editor = nullptr;
    EXPECT_TRUE(root->GetOverlays().empty());
}

TEST_F(LuaCompletion, AReplacedServiceLeavesTheEditorsKeysAlone) {
    SetText("");
    Type("pri");
    ASSERT_TRUE(service->IsCompletionOpen());
    // Replaces the service while its list is open. The old one must take its popup and its hold on
    // the keys with it, or the release of Tab below would still complete "pri" to "print".
    MakeService(nullptr);
    EXPECT_TRUE(root->GetOverlays().empty());
    Key(kEventKeyUp, kKeyTab);
    Key(kEventKeyDown, kKeyDown);
    EXPECT_EQ(editor->GetText(), "pri");
}

TEST_F(LuaCompletion, EnterIndentsLikeThePreviousLine) {
    struct Case {
        const char* line;
        const char* after;
    };
    // The new indent is the previous line's, with a tab counted as two spaces, plus two more after
    // an opening brace: two tabs give four spaces, "{" gives two, and "  {" gives two and two.
    const Case cases[] = {{"\t\tx = 1", "\t\tx = 1\n    "}, {"{", "{\n  "}, {"x = 1", "x = 1\n"}, {"  {", "  {\n    "}};
    for (const Case& c : cases) {
        SetText(c.line);
        Type("\n");
        EXPECT_EQ(editor->GetText(), c.after) << c.line;
    }
}

// The indent a Return adds reaches the edit records with its bytes, at the
// text's end and inside it; the keys after it land where they are shown.
TEST_F(LuaCompletion, TheIndentsEditRecordsCarryItsBytes) {
    struct Case {
        const char* before;
        size_t caret;
        const char* typed;
        const char* after;
    };
    // In the first case "if true then" adds no indent, so the two spaces before print(1) are
    // typed; the next two Returns copy them, which also indents "end". In the second, offset 7 is
    // the end of "  a = 1", so the indent goes in with "b = 2" still behind it.
    const Case cases[] = {
        {"if true then", 12, "\n  print(1)\nprint(2)\nend", "if true then\n  print(1)\n  print(2)\n  end"},
        {"  a = 1\nb = 2", 7, "\nc = 3", "  a = 1\n  c = 3\nb = 2"},
    };
    for (const Case& c : cases) {
        editor->ResetText(c.before);
        editor->GetCarets().assign(1, {c.caret, c.caret, c.caret, 0});
        // Made after ResetText, since the mirror copies the text when it is built and from then on
        // follows the records alone.
        EditRecordMirror mirror(editor);
        Type(c.typed);
        EXPECT_EQ(editor->GetText(), c.after) << c.before;
        EXPECT_EQ(mirror.text, editor->GetText()) << c.before;
        // Equal texts are not enough: a removal whose bytes differ from the copy is counted but
        // still erased by its length, so the texts can agree after a wrong record.
        EXPECT_EQ(mirror.faults, 0) << c.before;
        // The listener holds the address of the mirror, which dies at the end of this pass, so it
        // has to go before the next ResetText.
        editor->editListeners.clear();
    }
}

TEST_F(LuaCompletion, TheListOpensUnderTheCaretAndFillsItsPopup) {
    root->SetRect({0, 0, 1280, 720});
    editor->SetRect({100, 50, 600, 300});
    SetText("x = 1\n");
    Type("pri");
    ASSERT_FALSE(root->GetOverlays().empty());
    const UiRect popup = root->GetOverlays().back()->GetRect();
    const UiRect list = service->CompletionList()->GetRect();
    EXPECT_GT(popup.x, 100.0f);
    EXPECT_GT(popup.y, 50.0f);
    // The width is fixed, while the height may vary up to 400; the list inside has to take the
    // popup's whole height.
    EXPECT_EQ(popup.width, 500.0f);
    EXPECT_GT(popup.height, 0.0f);
    EXPECT_LE(popup.height, 400.0f);
    EXPECT_GT(list.width, 0.0f);
    EXPECT_EQ(list.height, popup.height);
    Type("(");
    EXPECT_TRUE(root->GetOverlays().empty());
}

// The last argument is the length of the field's name and caps the result: "Scenes" gives 5, one
// less than its six letters, but 3 for a name of three. 25 and 26 give 6 and 9 although the table
// name passed has one letter, and 9 falls to 4 under a cap of 4.
TEST(LuaFieldPrefix, TheCutNeverExceedsTheName) {
    EXPECT_EQ(LuaFieldPrefixLength(-1, "Game", 12), 4u);
    EXPECT_EQ(LuaFieldPrefixLength(25, "x", 12), 6u);
    EXPECT_EQ(LuaFieldPrefixLength(26, "x", 12), 9u);
    EXPECT_EQ(LuaFieldPrefixLength(3, "Scenes", 12), 5u);
    EXPECT_EQ(LuaFieldPrefixLength(3, "Scenes", 3), 3u);
    EXPECT_EQ(LuaFieldPrefixLength(26, "x", 4), 4u);
}

// The game's state over a game root, as the console has it.
class LuaEngineCompletion : public LuaServiceTest {
protected:
    // The environment must exist before the service that reads it. The editor owns the service;
    // the fixture keeps a plain pointer, valid until the editor is given another one.
    void SetUp() override {
        LuaServiceTest::SetUp();
        ASSERT_TRUE(SetupLuaEnvironment(&game, L"/home/u/app/", L""));
        auto made = std::make_unique<LuaLangInterface>(editor, nullptr, &game);
        service = made.get();
        editor->SetLangInterface(std::move(made));
    }
    // The service goes first, while the Lua state and the game it was built over still exist.
    void TearDown() override {
        editor->SetLangInterface(nullptr);
        CloseLuaState();
        LuaServiceTest::TearDown();
    }

    TTessarlineGame game;
};

TEST_F(LuaEngineCompletion, AnObjectOffersItsIdentityAndItsFieldsWithoutPrefix) {
    TTesObjRef hall = game.CreateObject(eScenes, TTesObjRef(), -1, false);
    hall.SetName(TUtf8String::FromCStr("Hall"));
    LuaPushObject(EngineLuaState(), hall);
    lua_setglobal(EngineLuaState(), "hall");
    SetText("");
    Type("hall.");
    ASSERT_TRUE(service->IsCompletionOpen());
    const auto names = Names(service->CompletionItems());
    for (const char* name : {"id", "empty", "tableId", "name", "order", "parent", "parentField"})
        EXPECT_TRUE(Offers(service->CompletionItems(), name)) << name;
    // More than the seven names above, so the fields of the object's own table must be there too.
    EXPECT_GT(names.size(), 7u);
    for (const std::string& name : names)
        EXPECT_NE(name.rfind("Scene", 0), 0u) << name;
}

// The object is not stored in a Lua global here, so "Hall" can be reached just through the global
// named after its table.
TEST_F(LuaEngineCompletion, ATableGlobalOffersItsObjects) {
    TTesObjRef hall = game.CreateObject(eScenes, TTesObjRef(), -1, false);
    hall.SetName(TUtf8String::FromCStr("Hall"));
    SetText("");
    Type(game.GetPluralName(eScenes, false) + ".");
    ASSERT_TRUE(service->IsCompletionOpen());
    EXPECT_TRUE(Offers(service->CompletionItems(), "Hall"));
}

} // namespace
