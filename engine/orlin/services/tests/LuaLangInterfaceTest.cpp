// The Lua service in a script editor: token colours by what each name is,
// syntax warnings, the highlighted uses of WordAt, and the outline.

#include "LuaServiceTestSupport.h"

#include "ui/toolkit/FunctionDataProvider.h"

namespace {

using LuaColours = LuaServiceTest;

// Offsets count from the start of the text: the newline is byte 23, so "if" starts at 24.
// Operators share the keyword colour, and the number at 17 takes the colour of a known global.
TEST_F(LuaColours, TokensByKind) {
    SetText("local x = 'a' .. 1 -- n\nif not nil then end");
    const std::vector<std::pair<size_t, std::string>> expected = {
        {0, "keyword"}, {6, "foreground"}, {8, "keyword"}, {10, "string"}, {14, "keyword"}, {17, "knownglobal"},
        {19, "comment"}, {24, "keyword"}, {27, "keyword"}, {31, "keyword"}, {35, "keyword"}, {40, "keyword"}};
    // Twelve regions for twelve tokens means white space gets none. The check is fatal because
    // styleRegions[3] is read below.
    ASSERT_EQ(editor->styleRegions.size(), expected.size());
    for (const auto& [position, name] : expected)
        EXPECT_EQ(ClassAt(position), name) << position;
    // The end of a region is exclusive: 'a' with its quotes covers bytes 10 to 12.
    EXPECT_EQ(editor->styleRegions[3].end, 13u);
}

TEST_F(LuaColours, NamesByWhatTheyAre) {
    struct Case {
        const char* text;
        const char* word;
        int nth;
        const char* colour;
    };
    // The number picks an occurrence of the word, counted from 0. A plain global is "unknown"
    // until something assigns it, as b shows, while print is known without any assignment. In the
    // upvalue case occurrence 1 is the use inside h; occurrence 0 is the definition outside it.
    const Case cases[] = {
        {"local a = b", "a", 0, "foreground"},
        {"local a = b", "b", 0, "unknown"},
        {"local a = print", "print", 0, "knownglobal"},
        {"x = 1 print(x)", "x", 0, "knownglobal"},
        {"x = 1 print(x)", "x", 1, "knownglobal"},
        {"function g() end g()", "g", 0, "knownglobal"},
        {"function g() end g()", "g", 1, "knownglobal"},
        {"local function f() end f()", "f", 0, "foreground"},
        {"local function f() end f()", "f", 1, "foreground"},
        {"local t = {} t.k = 1", "k", 0, "field"},
        {"local u = 1 function h() return u end", "u", 1, "upvalue"},
        {"x = nil or true and false", "or", 0, "keyword"},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        EXPECT_EQ(ClassOf(c.word, c.nth), c.colour) << c.text << " / " << c.word << " " << c.nth;
    }
}

// Both names are in the index and differ just in the assigned flag, so the colours show that being
// listed is not enough. The service has to be made with the index before SetText, because the
// colouring happens on the parse.
TEST_F(LuaColours, TheGlobalIndexMakesAssignedNamesKnown) {
    LuaGlobalIndex index;
    const std::string known = "fromScript";
    const std::string readOnly = "onlyRead";
    index.Add({&known}, true);
    index.Add({&readOnly}, false);
    MakeService(&index);
    SetText("local a = fromScript local b = onlyRead");
    EXPECT_EQ(ClassOf("fromScript"), "knownglobal");
    EXPECT_EQ(ClassOf("onlyRead"), "unknown");
}

// Regions are measured in bytes, not characters. Each accented letter takes two bytes, so x is
// character 7 but byte 9. The euro sign takes three, so the literal covers bytes 13 to 17 and y
// starts at 19. Offsets taken from a character count would drift further left with each such
// letter.
TEST_F(LuaColours, ATokenAfterMultiByteTextStartsAtItsByte) {
    const std::string text = "-- \xC3\xA9t\xC3\xA9\nx = '\xE2\x82\xAC' y";
    SetText(text);
    ASSERT_EQ(editor->styleRegions.size(), 5u);
    EXPECT_EQ(editor->styleRegions[1].start, text.find('x'));
    EXPECT_EQ(editor->styleRegions[3].start, text.find('\''));
    EXPECT_EQ(editor->styleRegions[3].end, text.rfind('\'') + 1);
    EXPECT_EQ(editor->styleRegions[4].start, text.find('y'));
}

TEST_F(LuaColours, AnEmptyTextHasNoRegionAndNoMarker) {
    SetText("");
    EXPECT_TRUE(editor->styleRegions.empty());
    EXPECT_TRUE(editor->annotations.empty());
}

// The first equals sign is valid and sits at offset 2. The parser stops at the second, at offset
// 4, and the warning covers that one character.
TEST_F(LuaColours, SyntaxErrorsAreWarningsOnTheOffendingToken) {
    SetText("x = = 1");
    ASSERT_EQ(editor->annotations.size(), 1u);
    const TextAnnotation& marker = editor->annotations[0];
    EXPECT_EQ(marker.start, 4u);
    EXPECT_EQ(marker.end, 5u);
    EXPECT_EQ(marker.color, Colour("warning"));
    EXPECT_EQ(marker.style, 1);
    EXPECT_FALSE(marker.text.empty());
}

// The host's marks (the find bar's hits) are not the parse's: a new parse
// replaces its own warnings only.
TEST_F(LuaColours, AParseKeepsTheHostsMarksAndReplacesItsWarnings) {
    SetText("x = = 1");
    // The host's mark goes in front of the warning with a colour and style of its own. After the
    // rebuild a size of 2 shows both halves of the rule: the mark survived, and the old warning
    // was replaced instead of doubled.
    editor->annotations.insert(editor->annotations.begin(), TextAnnotation{0, 1, 39423, 0, std::string()});
    editor->RebuildLines();
    ASSERT_EQ(editor->annotations.size(), 2u);
    EXPECT_EQ(editor->annotations[0].color, 39423u);
    EXPECT_EQ(editor->annotations[1].style, 1);
    EXPECT_EQ(editor->annotations[1].start, 4u);
}

// The missing end is noticed at the end of the input, which has no character to underline. The
// marker falls back to the last one: the text is 21 bytes long, so it covers 20 to 21, the final
// newline.
TEST_F(LuaColours, AnErrorAtTheEndOfTheInputMarksTheLastCharacter) {
    SetText("function f()\n  x = 1\n");
    ASSERT_FALSE(editor->annotations.empty());
    const TextAnnotation& marker = editor->annotations.back();
    EXPECT_EQ(marker.end, editor->GetText().size());
    EXPECT_EQ(marker.start, editor->GetText().size() - 1);
}

TEST_F(LuaColours, NothingIsWrittenToStandardError) {
    // ANTLR recognizers start with a listener that prints errors to the console, so parsing has to
    // replace it. Capturing starts before SetText because the parse runs there; the annotation
    // check below proves that the text did have errors to print.
    testing::internal::CaptureStderr();
    SetText("x = = 1 local function a.b() end");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(editor->annotations.empty());
}

// Tokens are numbered without white space, so cd is token 1. TokenAt gives -1 for a gap or the end
// of the text. TokenAtOrAfter moves on to the next token, and gives -1 when none follows.
TEST_F(LuaColours, TokenLookups) {
    SetText("ab  cd");
    EXPECT_EQ(service->TokenAt(0), 0);
    EXPECT_EQ(service->TokenAt(1), 0);
    EXPECT_EQ(service->TokenAt(2), -1);
    EXPECT_EQ(service->TokenAt(4), 1);
    EXPECT_EQ(service->TokenAt(6), -1);
    EXPECT_EQ(service->TokenAtOrAfter(2), 1);
    EXPECT_EQ(service->TokenAtOrAfter(6), -1);
}

using LuaWordAt = LuaServiceTest;

// The query starts from the last use, so the marks have to be found by way of the definition, not
// by reading on from the position asked for.
TEST_F(LuaWordAt, ALocalMarksItsDefinitionAndEveryUse) {
    SetText("local n = 1\nprint(n + n)");
    EXPECT_EQ(service->WordAt(int32_t(editor->GetText().rfind('n'))), "n");
    EXPECT_EQ(ScopeMarks(), (std::vector<std::string>{"n", "n", "n"}));
}

// The first mark is the whole statement because that is the range kept for the definition of a
// local function; a plain local marks just its name.
TEST_F(LuaWordAt, ALocalFunctionsDefinitionIsTheWholeStatement) {
    SetText("local function f() end\nf()");
    EXPECT_EQ(service->WordAt(int32_t(editor->GetText().rfind('f'))), "f");
    EXPECT_EQ(ScopeMarks(), (std::vector<std::string>{"local function f() end", "f"}));
}

// A keyword yields no word but still sets marks. A break belongs to the innermost block, and an if
// counts as one, so the first text leaves break out and the second, with break directly in the
// loop, includes it.
TEST_F(LuaWordAt, AWhileMarksItsKeywordsAndBreaks) {
    SetText("while x do if y then break end end");
    EXPECT_EQ(service->WordAt(0), "");
    EXPECT_EQ(ScopeMarks(), (std::vector<std::string>{"while", "do", "end"}));
    SetText("while x do break end");
    service->WordAt(0);
    EXPECT_EQ(ScopeMarks(), (std::vector<std::string>{"while", "do", "break", "end"}));
}

// Offset 4 is the c. The returned word is the whole path, while the marks cover just the last name
// at both places.
TEST_F(LuaWordAt, AFieldGivesItsDottedPath) {
    SetText("a.b.c = 1 print(a.b.c)");
    EXPECT_EQ(service->WordAt(4), "a.b.c");
    EXPECT_EQ(ScopeMarks(), (std::vector<std::string>{"c", "c"}));
}

TEST_F(LuaWordAt, AGlobalMarksItsReadsAndWrites) {
    SetText("g = 1 print(g)");
    EXPECT_EQ(service->WordAt(0), "g");
    EXPECT_EQ(ScopeMarks().size(), 2u);
}

// The second n ends at offset 11, so 12 lies in the trailing blanks. The first call is there to
// leave marks that the second has to clear.
TEST_F(LuaWordAt, BetweenTokensNothingIsMarkedAndOldMarksGo) {
    SetText("local n = n  ");
    service->WordAt(6);
    ASSERT_FALSE(ScopeMarks().empty());
    EXPECT_EQ(service->WordAt(12), "");
    EXPECT_TRUE(ScopeMarks().empty());
}

// Offset 6 named the local before the reset. Afterwards the lookup has to cope with a missing tree
// and give an empty word.
TEST_F(LuaWordAt, ResetDropsWhatTheParseBuilt) {
    SetText("local n = 1");
    service->Reset();
    EXPECT_EQ(service->WordAt(6), "");
    EXPECT_EQ(service->ScopeTree(), nullptr);
}

// A rebuild (a new width, a zoom) parses again: the breakpoint and the
// debugger's arrow stay.
TEST_F(LuaColours, ParsingKeepsTheGutterIconsAndAnOutline) {
    editor->ResetText("function greet()\nend\n");
    editor->AddLineIcon(0, "breakpoint.png");
    editor->AddLineIcon(0, "png/toolbar/play16.png");
    editor->RebuildLines();
    ASSERT_EQ(editor->gutterEntries.size(), 1u);
    EXPECT_EQ(editor->gutterEntries[0].icon, "breakpoint.png");
    EXPECT_EQ(editor->gutterEntries[0].secondIcon, "png/toolbar/play16.png");
    ASSERT_NE(editor->GetOutline(), nullptr);
    EXPECT_EQ(editor->GetOutline()->GetEntries().size(), 1u);
}

} // namespace
