// A unit whose declarations are built while it parses gives the tree, and
// the errors, that a visit of its whole parse tree gives: for every corpus
// unit, good and bad, and for the paths where the early builds could go
// wrong (the fast first parse that fails and is parsed again, syntax errors
// before, inside and after members, declarations nested in expressions).

#include "CorpusFiles.h"
#include "TreeTestSupport.h"

#include "orlin/frontend/DeclarationTreeBuilder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace orlin_corpus;
using namespace tree_test;

namespace {

struct Built {
    std::string dump;
    std::vector<std::string> errors;
};

// The classes of 'new' expressions are numbered through the compile
// context, so two builds of one text in one context name them apart.
std::string WithoutClassNumbers(const std::string& dump) {
    static const std::regex number("Class[0-9a-f]+\\b");
    return std::regex_replace(dump, number, "Class#");
}

std::string DumpOf(antlrcpp::Any& result) {
    return result.is<CompileResult>() ? WithoutClassNumbers(Dump(result.as<CompileResult>())) : "no tree\n";
}

std::vector<std::string> ErrorsOf(const CompileContext& context) {
    std::vector<std::string> errors;
    for (const CompileErrorRecord& error : context.errors)
        errors.push_back(std::to_string(error.firstToken) + "-" + std::to_string(error.lastToken) + " " + error.message);
    return errors;
}

// The whole parse tree first, then its visit.
Built AfterTheParse(const std::string& text) {
    RegisterEngineApi();
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run(orlin_test::CompileUnitRule());
    antlrcpp::Any result = BuildTreeOf(root, context);
    return {DumpOf(result), ErrorsOf(context)};
}

Built WhileParsing(const std::string& text) {
    RegisterEngineApi();
    CompileContext context;
    std::optional<CompileResult> unit =
        BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context, OnSyntaxErrors::BuildTree);
    return {unit.has_value() ? WithoutClassNumbers(Dump(*unit)) : "no tree\n", ErrorsOf(context)};
}

void ExpectSameTree(const std::string& text, const std::string& name) {
    const Built whole = AfterTheParse(text), early = WhileParsing(text);
    EXPECT_EQ(early.dump, whole.dump) << name;
    EXPECT_EQ(early.errors, whole.errors) << name;
}

TEST(DeclarationTreeBuilder, CorpusUnitsBuildTheTreeOfTheirWholeParse) {
    for (const char* kind : {"good", "bad"}) {
        for (const fs::path& path : Files(kind)) {
            const std::string text = ReadFile(path);
            if (!Header(text, "start").empty()) continue;
            ExpectSameTree(text, path.filename().string());
        }
    }
}

// Broken copies of the good units: cut short, or with one byte left out,
// at points spread over the text, so that the parser recovers from errors
// inside and between declarations and leaves declarations open.
TEST(DeclarationTreeBuilder, BrokenCorpusUnitsBuildTheTreeOfTheirWholeParse) {
    constexpr size_t kPoints = 9;
    for (const fs::path& path : Files("good")) {
        const std::string text = ReadFile(path);
        if (text.empty() || !Header(text, "start").empty()) continue;
        for (size_t point = 1; point < kPoints; ++point) {
            const size_t at = text.size() * point / kPoints;
            const std::string name = path.filename().string() + " at " + std::to_string(at);
            ExpectSameTree(text.substr(0, at), name + ", cut");
            ExpectSameTree(text.substr(0, at) + text.substr(at + 1), name + ", a byte left out");
        }
    }
}

struct Case {
    const char* name;
    const char* text;
};

const Case kCases[] = {
    {"every member kind",
     "class A<T> : B, I<T> { int x = 1, y; static string s; int P { get; set; } = 3; int Q => x; "
     "virtual int R { get { return x; } set { x = newValue; } } int F(int a) { return a; } "
     "static T G<U>(U u) { return default; } A(int v) : B(v) { } ~A { } static { s = \"\"; } }"
     "struct S { int a; float b; } interface I<T> { int M(T t); int Q { get; set; } }"
     "extension List<T> { int Twice() { return 2; } static T First<U>(U u) { return default; } }"
     "enum E { X, Y = 4, Z }"},
    // The first, fast parse fails in the second method and the unit is
    // parsed again with full context: what the first parse built of the
    // first method must give way to what the second builds.
    {"fast parse gives up",
     "class A { int F() { return 1; } void G(int n) { x = a + 1 ... n - 1; } int H() { return 2; } }"},
    {"methods in an expression", "class A { void F() { var o = new { int G() { return 1; } int v; }; } int H; }"},
    {"error inside a method", "class A { int F() { return 1; } int G() { x = ; } int H() { return 3; } }"},
    {"error between members", "class A { int F() { return 1; } int x int H() { return 3; } }"},
    {"member left open", "class A { int F() { return 1; } int G() { if x { return 2; }"},
    {"error before the class", "enum E { X = } class A { int F() { return 1; } }"},
    {"error after the classes", "class A { int F() { return 1; } } class B { } )"},
    // Statements and array elements are built as they close, nested ones
    // first; the ones that join the name before them with their block.
    {"statements of every kind",
     "class A { int F(int a) { var x = 1, y = 2; x += a; x++; if x > 1 { return x; } else if y { y--; } "
     "else { Log(\"$x\"); } while x > 0 { x /= 2; } do { x++; } while x < 3; for v in [1, 2, 3] { continue; } "
     "for (int i = 0; i < 3; i++) { break; } switch x { case 1, 2: x = 0; Log(x); default: x = 1; } "
     "var f = v => { return v * 2; }; yield return f(x); } }"},
    {"statements that join the name before them", "class A { void F() { print; (\"x\"); a.b; (c).d; a; (b).c(); } }"},
    {"array elements", "class A { int[] F() { return [1, [2, 3][0], new int[] { }, x => { return [x]; }, ]; } }"},
    {"new classes in statements",
     "class A { void F() { var o = new { int G() { var p = new { int v; }; return 1; } }; var q = new { int w; }; } }"},
    {"error inside a statement", "class A { void F() { var x = 1; x = ; var y = [1, ]; y[0] = 2; } }"},
    {"error inside an element", "class A { void F() { var x = [1, 2 +, 3]; Log(x); } }"},
    // Statements built in a row keep one place for their results among
    // their block's nodes; a statement that joins, a block's end and an
    // error's node each end the row.
    {"rows of statements",
     "class A { void F() { x = 1; y = 2; var v = 3, w; print; (\"x\"); z = 3; w = 4; if x { a = 1; b = 2; } c = 3; "
     "while c { d = 1; } switch x { case 1: f = 1; g = 2; default: h = 3; i = 4; } } int G() { return 1; } }"},
    {"an error between statements of a row", "class A { void F() { x = 1; y = 2; ) z = 3; w = 4; } }"},
};

TEST(DeclarationTreeBuilder, UnitsBuildTheTreeOfTheirWholeParse) {
    for (const Case& c : kCases) ExpectSameTree(c.text, c.name);
}

TEST(DeclarationTreeBuilder, ScriptLoadingGetsNoTreeAfterASyntaxError) {
    for (const char* text : {"class A { int F() { return 1; } int G() { x = ; } int H() { return 3; } }",
                             "class A { int F() { return 1; } } class B { int"}) {
        CompileContext context;
        EXPECT_FALSE(BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context).has_value()) << text;
        ASSERT_FALSE(context.errors.empty()) << text;
        for (const CompileErrorRecord& error : context.errors)
            EXPECT_EQ(error.message.find("syntax tree"), std::string::npos) << error.message;
    }
}

// Stops the first parse as its first method begins, the way the nesting
// guard stops a too deep one.
class StopAtFirstMethod : public antlr4::tree::ParseTreeListener {
public:
    void enterEveryRule(antlr4::ParserRuleContext* context) override {
        if (stopped || context->getRuleIndex() != OrlinParser::RuleFunction) return;
        stopped = true;
        throw antlr4::ParseCancellationException("stopped");
    }
    void exitEveryRule(antlr4::ParserRuleContext*) override {}
    void visitTerminal(antlr4::tree::TerminalNode*) override {}
    void visitErrorNode(antlr4::tree::ErrorNode*) override {}

private:
    bool stopped = false;
};

// The classes of 'new' expressions in declarations built while parsing, in
// two units of one compile, take the context's numbers: no two alike.
TEST(DeclarationTreeBuilder, AnonymousClassesOfTheUnitsOfOneCompileGetDistinctNames) {
    RegisterEngineApi();
    const std::string text = "class A { void F() { var x = new Foo { int x; }; } }\n"
                             "class B { void G() { var y = new Foo { int y; }; } }";
    CompileContext context;
    std::set<std::string> names;
    for (int unit = 0; unit < 2; ++unit) {
        std::optional<CompileResult> built = BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context);
        ASSERT_TRUE(built.has_value());
        const std::string dump = Dump(*built);
        static const std::regex number("Class[0-9a-f]+\\b");
        for (auto at = std::sregex_iterator(dump.begin(), dump.end(), number); at != std::sregex_iterator(); ++at)
            names.insert(at->str());
    }
    EXPECT_EQ(names.size(), 4u);
}

// The builder saw the method begin, its rule never ends: the parse tried
// again gets the parser's nodes back and builds the whole unit.
TEST(DeclarationTreeBuilder, ADeclarationStoppedAsItBeginsLeavesTheNextParseWhole) {
    const std::string text = "class A { int x; int F() { return 1; } int G() { return 2; } } enum E { X }";
    CompileContext context;
    OrlinParse parse(text, context);
    DeclarationTreeBuilder early(parse.Parser(), context.generatedClassNumber, [&] { return parse.HasErrors(); });
    StopAtFirstMethod stop;
    parse.Parser().addParseListener(&early);
    parse.Parser().addParseListener(&stop);
    antlr4::ParserRuleContext* root = parse.Run(orlin_test::CompileUnitRule());
    parse.Parser().removeParseListeners();
    ASSERT_FALSE(parse.HasErrors());
    ASSERT_EQ(early.Failure(), "");
    antlrcpp::Any tree = BuildTreeOf(root, context, early.Creator());
    EXPECT_EQ(DumpOf(tree), AfterTheParse(text).dump);
}

} // namespace
