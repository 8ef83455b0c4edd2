// Completion, the signature tooltip and indentation of the Orlin service:
// when the list opens, what it offers, how it follows the caret and what
// accepting inserts.

#include "EditRecordMirror.h"
#include "OrlinServiceTestSupport.h"

#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Tooltip.h"

namespace {

using OrlinCompletion = OrlinServiceTest;

// Compares neighbours in upper case, so "Alpha", "beta", "gamma" passes although a byte order
// would put every capital first. In upper case '_' sorts behind the letters. A list of no names or
// one name counts as sorted.
bool SortedIgnoringCase(const std::vector<std::string>& names) {
    for (size_t i = 1; i < names.size(); ++i) {
        std::string a = names[i - 1];
        std::string b = names[i];
        std::transform(a.begin(), a.end(), a.begin(), ::toupper);
        std::transform(b.begin(), b.end(), b.begin(), ::toupper);
        if (b.compare(0, a.size(), a) != 0 && a > b) return false;
    }
    return true;
}

// The list is not narrowed to the typed letter: "object" and "Delay" are offered after a "w".
// Typing moves the selection instead, so "wh" lands on "while" with the list still open.
TEST_F(OrlinCompletion, ALetterInAnEmptyScriptListsKeywordsAndGlobals) {
    SetText("");
    Type("w");
    ASSERT_TRUE(service->IsCompletionOpen());
    EXPECT_TRUE(Offers("while"));
    EXPECT_TRUE(Offers("override"));
    EXPECT_TRUE(Offers("object"));
    EXPECT_TRUE(Offers("Delay"));
    EXPECT_TRUE(Offers("int"));
    EXPECT_TRUE(SortedIgnoringCase(ItemNames()));
    // The first name that begins with the typed text, case-sensitive.
    EXPECT_EQ(SelectedName().substr(0, 1), "w");
    Type("h");
    EXPECT_TRUE(service->IsCompletionOpen());
    EXPECT_EQ(SelectedName(), "while");
}

TEST_F(OrlinCompletion, ADotListsTheMembersOfAClassTypedVariable) {
    const std::string script = "class C { int beta; int Alpha() { return 1; } void gamma() { } }\n"
                               "class D { void F() { C c = new C(); c";
    // The caret stands before the closing braces, so the dot is typed inside a complete class
    // body, as it would be in the middle of a script.
    SetText(script + " }}", script.size());
    Type(".");
    ASSERT_TRUE(service->IsCompletionOpen());
    // Besides what every class has.
    std::vector<std::string> own;
    // Filters the offered names down to the three declared here but keeps their order, so the
    // comparison checks order as well as presence, whatever other members are listed.
    for (const std::string& name : ItemNames())
        if (name == "Alpha" || name == "beta" || name == "gamma") own.push_back(name);
    EXPECT_EQ(own, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_TRUE(SortedIgnoringCase(ItemNames()));

    // The type Missing is declared nowhere, so there are no members to show and the dot must leave
    // the list closed.
    const std::string unresolved = "class D { void F() { Missing m = null; m";
    SetText(unresolved + " }}", unresolved.size());
    Type(".");
    EXPECT_FALSE(service->IsCompletionOpen());
}

// A loop's variable is offered with the type of what it takes: an array's
// element, a range's number, an indexed class's element.
TEST_F(OrlinCompletion, ALoopVariableIsOfferedWithItsElementsType) {
    // One row per kind of loop source. The variable's name is typed inside the loop body, and the
    // detail of the matching item must be the element type: Box for a Box[], int for the range
    // 0..<3, and int for Bag, whose Index returns int.
    struct Loop {
        const char* name;
        const char* header;
        const char* detail;
    };
    const Loop loops[] = {
        {"b", "for b in boxes", "Box"}, {"i", "for i in 0..<3", "int"}, {"n", "for n in bag", "int"}};
    for (const Loop& loop : loops) {
        const std::string script =
            std::string("class Box { int v; }\n"
                        "class Bag { int Len() { return 1; } int Index(int i) { return i; } }\n"
                        "class D { void F(Box[] boxes, Bag bag) { ") +
            loop.header + " { ";
        SetText(script + " } }}", script.size());
        Type(loop.name);
        ASSERT_TRUE(service->IsCompletionOpen()) << loop.header;
        // Stays in place when no item has the name, so a failure tells a variable that was not
        // offered from one with a wrong type.
        std::string detail = "(not offered)";
        for (const OrlinCompletionItem& item : service->CompletionItems())
            if (item.name == loop.name) detail = item.detail;
        EXPECT_EQ(detail, loop.detail) << loop.header;
    }
}

// The engine has no list class of its own yet: the script declares one.
TEST_F(OrlinCompletion, ADotAfterAListOfIntOffersAddAndLen) {
    // The members must be found through the type List<int>, although the class is declared as
    // List<T>.
    const std::string script = "class List<T> { void Add(T item) { } int Len() { return 0; } }\n"
                               "class D { void F() { List<int> numbers = new List<int>(); numbers";
    SetText(script + " }}", script.size());
    Type(".");
    ASSERT_TRUE(service->IsCompletionOpen());
    EXPECT_TRUE(Offers("Add"));
    EXPECT_TRUE(Offers("Len"));
}

TEST_F(OrlinCompletion, ClickingInsertsAndTheArrowKeysOnlyMove) {
    const std::string script = "class C { int beta; int Alpha() { return 1; } }\n"
                               "class D { void F() { C c = new C(); c";
    SetText(script + " }}", script.size());
    Type(".");
    ASSERT_TRUE(service->IsCompletionOpen());
    // Kept in a variable so that begin and end in the search below belong to the same vector, and
    // their difference is the item's index.
    const auto names = ItemNames();
    Key(kEventKeyDown, kKeyDown);
    Key(kEventKeyUp, kKeyDown);
    EXPECT_TRUE(service->IsCompletionOpen());
    // The list opens with its first item selected, so one press of the down key leads to index 1.
    // The text check after it shows that moving the selection inserts nothing: just the typed dot
    // has been added.
    EXPECT_EQ(SelectedName(), names[1]);
    EXPECT_EQ(editor->GetText(), script + ". }}");
    // Sets the selection by hand and then calls the click handler, which accepts the selected item
    // and closes the list. "Alpha" follows the dot already in the text.
    service->CompletionList()->SetSelection(std::find(names.begin(), names.end(), "Alpha") - names.begin());
    service->OnCompletionClicked();
    EXPECT_FALSE(service->IsCompletionOpen());
    EXPECT_EQ(editor->GetText(), script + ".Alpha }}");
}

// The '$' must not accept the selected name on its way in: the text becomes "w$" and not a keyword
// followed by '$'.
TEST_F(OrlinCompletion, AnotherCharacterClosesTheListAndIsTyped) {
    SetText("");
    Type("w");
    ASSERT_TRUE(service->IsCompletionOpen());
    Type("$");
    EXPECT_FALSE(service->IsCompletionOpen());
    EXPECT_EQ(editor->GetText(), "w$");
}

TEST_F(OrlinCompletion, TabAcceptsAndWithoutASelectionNothingHappens) {
    SetText("");
    Type("whil");
    ASSERT_TRUE(service->IsCompletionOpen());
    // With no selection, accepting must leave "whil" as it is.
    service->CompletionList()->ClearSelection();
    service->AcceptCompletion();
    EXPECT_EQ(editor->GetText(), "whil");
    const auto names = ItemNames();
    service->CompletionList()->SetSelection(std::find(names.begin(), names.end(), "while") - names.begin());
    // Both halves of the key press are sent, as from a keyboard. The result "while" shows that the
    // name takes the place of the typed "whil" instead of following it, and that no tab character
    // or indent is added.
    Key(kEventKeyDown, kKeyTab);
    Key(kEventKeyUp, kKeyTab);
    EXPECT_EQ(editor->GetText(), "while");
    EXPECT_FALSE(service->IsCompletionOpen());
}

// The list shows the bare value names, but accepting writes the enum's name in front: "Light" is
// inserted as "Shade.Light". The space that opened the list stays in the text.
TEST_F(OrlinCompletion, ASpaceAfterCaseListsTheEnumValuesAndInsertsThemQualified) {
    const std::string script = "enum Shade { Dark, Light }\n"
                               "class D { void F(Shade s) { switch (s) { case";
    SetText(script + " }}}", script.size());
    Type(" ");
    ASSERT_TRUE(service->IsCompletionOpen());
    const auto names = ItemNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Dark");
    EXPECT_EQ(names[1], "Light");
    service->CompletionList()->SetSelection(1);
    service->AcceptCompletion();
    EXPECT_EQ(editor->GetText(), script + " Shade.Light }}}");
}

// The list entry's label differs from what it inserts: "foo (Create Override)" replaces the typed
// "fo" with a whole method. The caret line is indented by 4, so the braces get 4 spaces and the
// empty body line gets 6.
TEST_F(OrlinCompletion, TheOverrideStubIsIndentedUnderTheCaretLine) {
    const std::string script = "class B { virtual int foo(int a) { return a; } }\n"
                               "class C : B {\n"
                               "    f";
    SetText(script + "\n}", script.size());
    Type("o");
    ASSERT_TRUE(service->IsCompletionOpen());
    const auto names = ItemNames();
    const auto stub = std::find(names.begin(), names.end(), "foo (Create Override)");
    ASSERT_NE(stub, names.end());
    service->CompletionList()->SetSelection(stub - names.begin());
    service->AcceptCompletion();
    const std::string inserted = "override int foo(int a)\n    {\n      \n    }";
    EXPECT_EQ(editor->GetText(), "class B { virtual int foo(int a) { return a; } }\nclass C : B {\n    " + inserted + "\n}");
    // The body line is the first place with six spaces before a newline; adding 6 gives the byte
    // behind those spaces, where the body would be typed.
    const size_t caret = editor->GetText().find("      \n") + 6;
    EXPECT_EQ(editor->GetCaret(), caret);
}

// The service's own edits (an indent after Return, the unindent of a
// closing brace, an override stub) reach the edit records with their bytes:
// a copy kept only from the records equals the text shown.
TEST_F(OrlinCompletion, TheServicesEditRecordsCarryTheirBytes) {
    const std::string stubScript = "class B { virtual int foo(int a) { return a; } }\nclass C : B {\n    f";
    struct Case {
        const char* name;
        std::string before;
        size_t caret;
        const char* typed;
        bool acceptOverride;
    };
    // The carets are byte offsets. 13 is the end of "class A {\n  {", 8 is the end of the first
    // line of the second text, with "int c;" still below it, and 6 is the end of "x\n" plus four
    // spaces.
    const Case cases[] = {
        {"indent", "class A {\n  {", 13, "\nint b;", false},
        {"indent inside", "  int a;\nint c;", 8, "\nint b;", false},
        {"unindent", "x\n    ", 6, "}", false},
        {"override", stubScript + "\n}", stubScript.size(), "o", true},
    };
    for (const Case& c : cases) {
        SetText(c.before, c.caret);
        // Made after SetText, so that the records it follows are those of the typing and of the
        // service's answer to it.
        EditRecordMirror mirror(editor);
        Type(c.typed);
        if (c.acceptOverride) {
            ASSERT_TRUE(service->IsCompletionOpen()) << c.name;
            const auto names = ItemNames();
            const auto stub = std::find(names.begin(), names.end(), "foo (Create Override)");
            ASSERT_NE(stub, names.end()) << c.name;
            service->CompletionList()->SetSelection(stub - names.begin());
            service->AcceptCompletion();
            EXPECT_NE(editor->GetText().find("override int foo(int a)"), std::string::npos) << c.name;
        }
        // Guards against an empty pass: with no edit at all, the mirror would equal the text
        // without having followed anything.
        EXPECT_NE(editor->GetText(), c.before) << c.name;
        EXPECT_EQ(mirror.text, editor->GetText()) << c.name;
        EXPECT_EQ(mirror.faults, 0) << c.name;
        // The mirror is a local of this round, so its listener must be gone before the round ends
        // and the next SetText edits the editor.
        editor->editListeners.clear();
    }
}

// Both overloads are shown at once, one to a line, so two signatures give exactly one newline.
// Each carries its return type and the class name in front of the method.
TEST_F(OrlinCompletion, AParenthesisShowsTheOverloadsOfAMethod) {
    const std::string script = "class C { int f(int x) { return x; } void f(string s, int n) { } }\n"
                               "class D { void G() { C obj = new C(); obj.f";
    SetText(script + "); }}", script.size());
    Type("(");
    ASSERT_TRUE(service->IsTooltipShown());
    const std::string& text = service->SignatureTooltip()->GetText();
    EXPECT_NE(text.find("int C.f(int x)"), std::string::npos) << text;
    EXPECT_NE(text.find("void C.f(string s, int n)"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(OrlinCompletion, AParenthesisAfterNewShowsTheConstructorsAndLeavingTheCallHidesThem) {
    const std::string script = "class C { C(int a) { } C(string s, int b) { } }\n"
                               "class D { void G() { C c = new C";
    SetText(script + "); }}", script.size());
    Type("(");
    ASSERT_TRUE(service->IsTooltipShown());
    const std::string text = service->SignatureTooltip()->GetText();
    EXPECT_NE(text.find("new C(int a)"), std::string::npos) << text;
    EXPECT_NE(text.find("new C(string s, int b)"), std::string::npos) << text;
    // Behind the ')': still shown; one step further: gone, and coming back
    // does not bring it back.
    const size_t close = editor->GetText().find(");", script.size());
    // Assigning the carets directly sends no notice, so the service is told by hand that the
    // cursor moved.
    auto moveTo = [&](size_t at) {
        editor->GetCarets().assign(1, {at, at, at, 0});
        service->OnCursorMoved();
    };
    moveTo(close + 1);
    EXPECT_TRUE(service->IsTooltipShown());
    moveTo(close + 2);
    EXPECT_FALSE(service->IsTooltipShown());
    moveTo(close);
    EXPECT_FALSE(service->IsTooltipShown());
}

// One level is two spaces, and a tab in the previous line counts as one level: "\tint a;" gives 2
// spaces, not a tab. An opening brace at the line's end adds a level, so "    {" gives 4 + 2 = 6.
// The leading "x\n" puts the tested line second.
TEST_F(OrlinCompletion, EnterIndentsLikeThePreviousLine) {
    const struct {
        const char* line;
        size_t spaces;
    } cases[] = {{"\tint a;", 2}, {"    {", 6}, {"{", 2}, {"", 0}, {"int b;", 0}};
    for (const auto& c : cases) {
        const std::string before = std::string("x\n") + c.line;
        SetText(before);
        Type("\n");
        EXPECT_EQ(editor->GetText(), before + "\n" + std::string(c.spaces, ' ')) << c.line;
        EXPECT_EQ(editor->GetCaret(), editor->GetText().size()) << c.line;
    }
}

// Two spaces go when the line has them: four become two. With a single space there is no full
// level to take, so it stays. The last case has four spaces but no line above, and there the brace
// is typed with the indent unchanged.
TEST_F(OrlinCompletion, AClosingBraceTakesBackOneLevel) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"x\n    ", "x\n  }"}, {"x\n ", "x\n }"}, {"    ", "    }"}};
    for (const auto& c : cases) {
        SetText(c.before);
        Type("}");
        EXPECT_EQ(editor->GetText(), c.after) << c.before;
        EXPECT_EQ(editor->GetCaret(), editor->GetText().size());
    }
}

} // namespace
