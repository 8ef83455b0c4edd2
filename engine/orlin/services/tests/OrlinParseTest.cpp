// The Orlin service's parse after every edit: colours, diagnostic markers,
// the messages handed to the owner, the action-part function, WordAt and
// the error reports of the log.

#include "OrlinServiceTestSupport.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include "tree/ParseTree.h"
#include "tree/AbstractParseTreeVisitor.h"

namespace {

using OrlinParse = OrlinServiceTest;

// The callback is set before the text, because the parse runs within SetText. It must be called
// even when there is nothing to report: the empty string tells the owner that earlier messages no
// longer hold.
TEST_F(OrlinParse, AnEmptyTextGivesNothingAndAnEmptyMessageText) {
    std::vector<std::string> received;
    service->errorCallback = [&](const std::string& text) { received.push_back(text); };
    SetText("");
    EXPECT_TRUE(editor->styleRegions.empty());
    EXPECT_TRUE(editor->annotations.empty());
    EXPECT_EQ(service->PositionedTokens(), 0u);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), "");
}

TEST_F(OrlinParse, TokensAreColouredByWhatTheyAre) {
    SetText("class A {\n"
            "    // note\n"
            "    virtual int F(int p) { int local = 42; string s = \"t\"; return local + p; }\n"
            "}\n"
            "sealed class B { }\n");
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(editor->annotations.empty()) << editor->annotations.front().text;
    // Modifiers such as "virtual" and "sealed" take the plain foreground colour, unlike "class"
    // and "int". The number 42 and a use of a local share "knownglobal"; occurrence 1 of "local"
    // is the one in the return statement, not its declaration.
    const struct {
        const char* word;
        int nth;
        const char* colour;
    } cases[] = {
        {"class", 0, "keyword"},    {"virtual", 0, "foreground"}, {"sealed", 0, "foreground"},
        {"42", 0, "knownglobal"},   {"// note", 0, "comment"},    {"int", 0, "keyword"},
        {"local", 1, "knownglobal"}, {"return", 0, "keyword"},
        {"{", 0, "foreground"},
    };
    for (const auto& c : cases) {
        // The comment is looked up by a plain search since it is no single word; its region begins
        // at the first slash.
        const size_t at = c.word[0] == '/' ? editor->GetText().find(c.word) : WordAt(c.word, c.nth);
        EXPECT_EQ(ClassAt(at), c.colour) << c.word << " #" << c.nth;
    }
    EXPECT_EQ(ClassAt(editor->GetText().find("\"t\"")), "string");
}

TEST_F(OrlinParse, ATokenAfterMultiByteCharactersIsColouredAtItsBytes) {
    // The string holds two characters of two bytes each in UTF-8. Positions counted in characters
    // would put the "1" two bytes too early, so the region's start and end are both compared with
    // byte offsets.
    SetText("class A { void F() { string s = \"\xC3\xA4\xC3\xA4\"; int x = 1; } }");
    const size_t one = editor->GetText().find("1;");
    EXPECT_EQ(ClassAt(one), "knownglobal");
    bool found = false;
    for (const StyleRegion& region : editor->styleRegions)
        if (region.start == one) found = region.end == one + 1;
    EXPECT_TRUE(found);
}

// An unknown name parses well and fails in the checker, giving one "error" marker. A missing
// expression fails in the parser, and every marker of that text must then be a "warning".
TEST_F(OrlinParse, SyntaxErrorsAreWarningsAndCheckerErrorsAreErrors) {
    std::string messages;
    service->errorCallback = [&](const std::string& text) { messages = text; };
    SetText("class A { void F() { int x = y; } }");
    ASSERT_EQ(editor->annotations.size(), 1u);
    EXPECT_EQ(editor->annotations[0].color, Colour("error"));
    EXPECT_EQ(editor->annotations[0].style, 1);
    EXPECT_EQ(Marks("error"), std::vector<std::string>{"y"});
    EXPECT_NE(messages.find("Can't resolve y\n"), std::string::npos);

    SetText("class A { void F() { int x = ; } }");
    // Needed before the loop, which would pass without checking anything if there were no markers.
    ASSERT_FALSE(editor->annotations.empty());
    for (const TextAnnotation& marker : editor->annotations) EXPECT_EQ(marker.color, Colour("warning"));
}

// The host's marks (the find bar's hits) are not the parse's.
TEST_F(OrlinParse, AParseKeepsTheHostsMarks) {
    SetText("class A { void F() { int x = y; } }");
    // The mark goes in front of the parse's own marker. Afterwards there must be two entries: the
    // host's, unchanged and still first, and one marker for y, neither lost nor doubled.
    editor->annotations.insert(editor->annotations.begin(), TextAnnotation{0, 5, 39423, 0, std::string()});
    editor->RebuildLines();
    ASSERT_EQ(editor->annotations.size(), 2u);
    EXPECT_EQ(editor->annotations[0].color, 39423u);
    EXPECT_EQ(Marks("error"), std::vector<std::string>{"y"});
}

// Merging concerns the markers alone: both errors stay in the build's list, with equal first and
// last tokens, while the editor shows a single mark.
TEST_F(OrlinParse, TwoDiagnosticsOfOneRangeGiveOneMarker) {
    // The checker reports the unknown name of "q + q" twice at its first q.
    SetText("class A { void F() { int x = q + q; } }");
    const std::vector<CompileErrorRecord>& errors = service->Build().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].firstToken, errors[1].firstToken);
    EXPECT_EQ(errors[0].lastToken, errors[1].lastToken);
    EXPECT_EQ(Marks("error"), std::vector<std::string>{"q"});
}

TEST_F(OrlinParse, TopLevelStatementsBecomeTheActionPartFunction) {
    // The part number ends up in the function's name, and the returnsValue flag decides its return
    // type: part 12 with a value gives "__ap12" of type bool, part 0 without one gives "__ap0" of
    // type void.
    const struct {
        int32_t part;
        bool returnsValue;
        const char* name;
        uint8_t kind;
    } cases[] = {{0, false, "__ap0", kTypeVoid}, {12, true, "__ap12", kTypeBool}};
    for (const auto& c : cases) {
        // The service is replaced before the text is set, so that the parse already knows the part
        // number and the return type.
        MakeService(true, c.part, c.returnsValue);
        SetText(c.returnsValue ? "int n = 2;\nreturn n > 1;" : "int n = 2;\nn = n + 1;");
        EXPECT_TRUE(editor->annotations.empty()) << editor->annotations.front().text;
        ClassDef* parts = service->Build().PartsClass();
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->name, kSymActionPartsOR);
        ASSERT_EQ(parts->methods.size(), 1u);
        EXPECT_STREQ(SymbolName(parts->methods[0]->name), c.name);
        EXPECT_EQ(parts->methods[0]->returnType.kind, c.kind);
        EXPECT_EQ(ClassOf("n", 1), "knownglobal");
    }
}

TEST_F(OrlinParse, WordAtMarksEveryUseOfALocalAndItsDeclaration) {
    SetText("class A { int F() { int count = 1; int d = count + count; return count; } }");
    // Occurrence 2 is the second operand of the sum, so the lookup starts from a use and not from
    // the declaration.
    const std::string name = service->WordAt(int32_t(WordAt("count", 2)));
    EXPECT_EQ(name, "count");
    const auto marks = Marks("scope");
    // The word stands in the text four times. The three uses are marked as "count", while the
    // declaration is marked as a whole, "int count = 1", which makes four marks.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "count"), 3);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "int count = 1"), 1);
    EXPECT_EQ(marks.size(), 4u);
    // On a token that names no variable: nothing, and the old marks go.
    EXPECT_EQ(service->WordAt(int32_t(WordAt("class"))), "");
    EXPECT_TRUE(Marks("scope").empty());
}

// A tree builder that yields something else than a compile unit.
class WrongKindBuilder : public antlr4::tree::AbstractParseTreeVisitor {
public:
    // Returns a string for any tree, a value of a type that the service cannot take as a unit.
    antlrcpp::Any visit(antlr4::tree::ParseTree*) override { return std::string("not a unit"); }
};

TEST_F(OrlinParse, ABuilderResultOfTheWrongKindIsOneDiagnostic) {
    WrongKindBuilder builder;
    service->SetTreeBuilderForTesting(&builder);
    std::string messages;
    service->errorCallback = [&](const std::string& text) { messages = text; };
    SetText("class A { }");
    ASSERT_EQ(service->Build().Errors().size(), 1u);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1);
    // A message without a token marks the last token.
    ASSERT_EQ(editor->annotations.size(), 1u);
    EXPECT_EQ(editor->GetText().substr(editor->annotations[0].start, 1), "}");
    // Taken out before the local builder goes out of scope. The same text then parses without
    // errors, so the earlier diagnostic is not carried over.
    service->SetTreeBuilderForTesting(nullptr);
    SetText("class A { }");
    EXPECT_TRUE(service->Build().Errors().empty());
}

TEST_F(OrlinParse, ErrorReportsQuoteTheLineUnderTheToken) {
    SetText("class A {\n  void F() {\n\tab = 1;\n  }\n}");
    ASSERT_FALSE(service->Build().Errors().empty());
    // A copy, so the changes to its message and token below leave the build's own list alone.
    CompileErrorRecord error = service->Build().Errors().front();
    ASSERT_EQ(error.level, 1);
    std::vector<int32_t> spans;
    // Two numbers per token: its first byte and its last byte, inclusive, hence end - 1. The name
    // "ab" starts at byte 24 and ends before 26, giving the pair 24, 25.
    for (size_t i = 0; i < service->PositionedTokens(); ++i) {
        spans.push_back(int32_t(editor->styleRegions[i].start));
        spans.push_back(int32_t(editor->styleRegions[i].end) - 1);
    }
    error.message = "msg";
    // The tab is kept in the quoted line but counts as four columns in the line below it, so four
    // spaces come before the two '#' that underline "ab".
    EXPECT_EQ(OrlinErrorReport(error, editor->GetText(), service->Build(), spans),
              "line 3: msg:\n\tab = 1;\n    ##");
    // Without a token there is no line to quote, so the report is the message followed by
    // "<unknown>".
    error.firstToken = -1;
    EXPECT_EQ(OrlinErrorReport(error, editor->GetText(), service->Build(), spans), "msg: <unknown>");
}

} // namespace
