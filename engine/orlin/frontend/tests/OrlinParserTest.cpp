/*
 * Checks the generated Orlin parser from three sides: the numbers it was generated with, the texts
 * it accepts or refuses, and the trees it builds. The acceptance tables go through Parses, which
 * runs one start rule and demands a parse without errors, while the shape tests print a tree
 * through ExpShape or cast its contexts to the expected alternative. A CompileContext is declared
 * before the OrlinParse that reports into it, and tree nodes are looked at while that parse is
 * alive. The rule exp ends at the longest expression without complaint, so acceptance of a whole
 * expression is tested inside a statement.
 */
#include "OrlinTestSupport.h"

#include <gtest/gtest.h>

using orlin_test::BlockEofRule;
using orlin_test::CompileUnitRule;
using orlin_test::ExpShape;
using orlin_test::Parses;
using orlin_test::StartRule;

namespace {

// Lets a test set the precedence the parser's predicates compare with.
class PrecedenceParser : public OrlinParser {
public:
    using OrlinParser::OrlinParser;
    // Overwrites the top of the stack instead of pushing, so calls leave nothing to pop. The
    // runtime starts the stack with one entry, which back() needs.
    void SetPrecedence(int precedence) { _precedenceStack.back() = precedence; }
};

} // namespace

// Pins the numbering that other code may index by: a rule added or moved in the grammar shifts the
// constants behind it. The counts agree with the last indices: 68 rule names end at index 67, and
// 118 token names are the types 1 to 117 plus the invalid type 0.
TEST(ParserGenerated, RulesDecisionsAndVocabulary) {
    CompileContext context;
    OrlinParse parse("", context);
    OrlinParser& parser = parse.Parser();
    EXPECT_EQ(parser.getGrammarFileName(), "OrlinParser.g4");
    // Asserted, not expected, because the next line indexes into the names.
    ASSERT_EQ(parser.getRuleNames().size(), 68u);
    EXPECT_EQ(parser.getRuleNames()[OrlinParser::RuleExp], "exp");
    EXPECT_EQ(OrlinParser::RuleExp, 42u);
    EXPECT_EQ(OrlinParser::RuleFunctioncallOrIndex, 43u);
    EXPECT_EQ(OrlinParser::RuleT_double, 67u);
    EXPECT_EQ(parser.getATN().getNumberOfDecisions(), 112u);
    EXPECT_EQ(parser.getVocabulary().getMaxTokenType(), 117u);
    EXPECT_EQ(parser.getTokenNames().size(), 118u);
    EXPECT_EQ(parser.getTokenNames()[0], "<INVALID>");
    EXPECT_EQ(parser.getTokenNames()[OrlinParser::T5], "'|'");
}

// Each precedence predicate holds exactly up to the level it tests.
TEST(ParserGenerated, PrecedencePredicatesTestTheirLevels) {
    // The levels stand in the order of the rule's predicate numbers, not sorted, since the loop
    // below pairs them by position.
    struct Rule {
        size_t index;
        std::vector<int> levels;
    };
    // Predicate numbers run on from one rule to the next: the 15 levels of exp are predicates 0 to
    // 14, and those of functioncallOrIndex are 15 to 18. Reordering alternatives in the grammar
    // changes this table.
    const Rule rules[] = {{OrlinParser::RuleExp, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 15, 14, 13}},
                          {OrlinParser::RuleFunctioncallOrIndex, {13, 12, 11, 10}}};
    CompileContext context;
    OrlinParse parse("", context);
    PrecedenceParser parser(&parse.Stream());
    // Declared outside both loops because it must not restart at the second rule.
    size_t predicate = 0;
    for (const Rule& rule : rules) {
        for (int level : rule.levels) {
            parser.SetPrecedence(level);
            EXPECT_TRUE(parser.sempred(nullptr, rule.index, predicate)) << predicate;
            // A predicate holds while its level is at least the precedence on the stack. For
            // predicate 0, level 12 passes against 12 and fails against 13, so the two checks
            // together fix the level exactly.
            parser.SetPrecedence(level + 1);
            EXPECT_FALSE(parser.sempred(nullptr, rule.index, predicate)) << predicate;
            ++predicate;
        }
    }
    // A rule without predicates of its own gets true from the generated sempred, whatever number
    // is passed.
    EXPECT_TRUE(parser.sempred(nullptr, OrlinParser::RuleStat, 0));
}

struct AcceptCase {
    const char* text;
    bool parses;
};

// Uses expectations that don't stop the test, so one run shows all rows that differ, each with its
// text.
void ExpectAcceptance(const std::vector<AcceptCase>& cases, const StartRule& rule) {
    for (const AcceptCase& c : cases)
        EXPECT_EQ(Parses(c.text, rule), c.parses) << c.text;
}

// Expressions as the value of an assignment, so that what they leave unread
// is an error.
void ExpectExpressionAcceptance(const std::vector<AcceptCase>& cases) {
    // The row "a >>= 2" becomes "x = a >>= 2;". Run on exp alone, it could pass by ending after a,
    // as "a b" does in a later test.
    for (const AcceptCase& c : cases)
        EXPECT_EQ(Parses("x = " + std::string(c.text) + ";", BlockEofRule()), c.parses) << c.text;
}

// Many rows differ from a neighbour in one detail, which is the rule under test: static comes
// before outlet, get before set, a base call needs arguments, a destructor takes no parentheses,
// and the brackets of an array type stand without a space between them.
TEST(ParserAcceptance, DeclarationsAndTypes) {
    ExpectAcceptance({{"", true},
                      {"x = 1;", false},
                      {"void f() { }", false},
                      {"sealed struct S { }", false},
                      {"sealed interface I { }", false},
                      {"enum E { }", false},
                      {"enum E { A, }", false},
                      {"enum E { A = 0x10, B }", true},
                      {"class C<T> : Base<T>, IFace { }", true},
                      {"class C { int a, b = 2, c(1, 2); }", true},
                      {"class C { Foo f(); }", false},
                      {"class C { var x; }", false},
                      {"class C { var x = 1; }", true},
                      {"class C { static outlet weak Foo f; }", true},
                      {"class C { outlet static Foo f; }", false},
                      {"class C { weak unowned Foo f; }", false},
                      {"class C { int P => 5; }", true},
                      {"class C { int P { get; set; } }", true},
                      {"class C { int P { get => v; set { v = value; } } = 3; }", true},
                      {"class C { int P { set; get; } }", false},
                      {"class C { int P { set; } }", false},
                      {"class C { virtual override void f() { } }", false},
                      {"class C { static ref int f() { } }", true},
                      {"class C { A(int x) : Base(x), count(0) { } }", true},
                      {"class C { A() : Base() { } }", false},
                      {"class C { ~A { } }", true},
                      {"class C { ~A() { } }", false},
                      {"class C { static { } }", true},
                      {"class C { T first<T>(T[] items) { } }", true},
                      {"class C { List<List<int>> x; }", true},
                      {"class C { int[][] grid; }", true},
                      {"class C { int[ ] a; }", false},
                      {"interface I<T> { int f(ref T a); int P { get; set; } }", true},
                      {"extension string { int Twice() { return 2; } T As<T>() { return default(T); } }", true},
                      {"struct P<T> { int x; T y; }", true},
                      {"class C { void f() { try { } } }", false},
                      {"class C { void f() { function(); } }", false}},
                     CompileUnitRule());
}

// Assignment, increment and calls are statements, but a bare sum or a bare new is not. An if body
// needs braces, a for initializer must declare its variable, default comes last in a switch, and a
// case label may be a literal or a dotted name but not a plain name or a negative number.
TEST(ParserAcceptance, Statements) {
    ExpectAcceptance({{"", true},
                      {";", false},
                      {"yield return x; yield return; yield break;", true},
                      {"yield x;", false},
                      {"yield continue;", false},
                      {"x = 1; a.b[3] += 2; i++; f(1, 2);", true},
                      {"i++ = 3;", false},
                      {"a + b;", false},
                      {"++i;", false},
                      {"new Foo();", false},
                      {"int i = 0, j; var s = 1; List<int> l;", true},
                      {"if a { } else if b { } else if c { } else { }", true},
                      {"if (a) { }", true},
                      {"if a x = 1;", false},
                      {"do { } while x;", true},
                      {"do { } while x", false},
                      {"while x { };", false},
                      {"for item in list { }", true},
                      {"for (int i = 0; i < n; i++) { }", true},
                      {"for (; ; ) { }", true},
                      {"for (int i = 0; i < n; i += 2) { }", true},
                      {"for (i = 0; i < n; i++) { }", false},
                      {"switch v { case 1, 2: a(); case Color.Red: b(); default: c(); }", true},
                      {"switch v { case 1: case 2: a(); }", false},
                      {"switch v { default: c(); case 1: a(); }", false},
                      {"switch v { case -1: a(); }", false},
                      {"switch v { case x: a(); }", false},
                      {"switch v { case 1.5, \"s\", 'c': a(); }", true},
                      {"switch v { }", true},
                      {"x = 1; x += 1; x -= 1; x /= 1; x *= 1; x %= 1; x <<= 1; x >>= 1; x &= 1; x |= 1; x ^= 1;", true},
                      {"for (; ; x >>= 1) { }", true},
                      {"x = repeat;", false},
                      {"catch;", false}},
                     BlockEofRule());
}

// Spacing decides some rows: "--a" is refused where "- -a" is a double negation, and "[ ]" is
// refused where "[]" is an empty list, yet "a > > 2" passes like "a >> 2". A trailing comma is
// allowed in list and map literals but not in an object initializer.
TEST(ParserAcceptance, Expressions) {
    ExpectExpressionAcceptance({{"--a", false},
                      {"- -a", true},
                      {"+1", false},
                      {"new T", true},
                      {"new T(1, 2)", true},
                      {"new T { a = 1, b = 2 }", true},
                      {"new T(1) { a = 1 }", true},
                      {"new { a = 1 }", true},
                      {"new T { }", false},
                      {"new T { a = 1, }", false},
                      {"new T { int n; void f() { } }", true},
                      {"[]", true},
                      {"[:]", true},
                      {"[ ]", false},
                      {"[1, 2,]", true},
                      {"[k: 1,]", true},
                      {"[a: 1, b]", false},
                      {"x => x + 1", true},
                      {"x => { return x; }", true},
                      {"(int a) { return a; }", true},
                      {"(int a) => { return a; }", true},
                      {"{ return 1; }", true},
                      {"[weak self!] x => x", true},
                      {"default(T)", true},
                      {"x?.y.z", true},
                      {"[1, 2][0]", true},
                      {"(f)(x)", true},
                      {"o.Get<int>(x)", true},
                      {"a >> 2", true},
                      {"a > > 2", true},
                      {"a >>= 2", false},
                      {"f(x = 1)", true},
                      {"ref a.b[0]", true},
                      {"/ab/g.Match(s)", true},
                      {"'c'.ToString()", true},
                      {"\"s\".Len", true},
                      {"try", false}});
}

// A new expression or a number must be put in parentheses before a member access, unlike the
// string, character and list literals in the table above.
TEST(ParserAcceptance, NoPostfixChainAfterAnExpPrimary) {
    EXPECT_FALSE(Parses("var x = new T().f;", BlockEofRule()));
    EXPECT_FALSE(Parses("var n = 5.f;", BlockEofRule()));
    EXPECT_TRUE(Parses("var x = (new T()).f;", BlockEofRule()));
}

// Some groupings differ from C: the conditional operator groups to the left, and a range binds
// looser than it, so "c ? x : a ... b" ranges from the whole conditional. Get<int>(x) without a
// receiver reads as two comparisons.
TEST(ParserShapes, PrecedenceAndAssociativity) {
    struct Case {
        const char* text;
        const char* shape;
    };
    const Case cases[] = {
        {"a ? b : c ? d : e", "((a ? b : c) ? d : e)"},
        {"a ?? b ?? c", "((a ?? b) ?? c)"},
        {"1 < 2 < 3", "((1 < 2) < 3)"},
        {"c ? x : y ?? z", "(c ? x : (y ?? z))"},
        {"c ? x : a ... b", "((c ? x : a) ... b)"},
        {"a * b as T", "(a * (b as T))"},
        {"a + b...", "(a + (b ...))"},
        {"x as T + 1", "((x as T) + 1)"},
        {"-a...", "((- a) ...)"},
        {"!a && b", "((! a) && b)"},
        {"#a.b", "(# a.b)"},
        {"a ... -b", "(a ... (- b))"},
        {"a...", "(a ...)"},
        {"Get<int>(x)", "((Get < int) > (x))"},
        {"a >> 2", "(a >> 2)"},
        {"a = b", "(a = b)"},
        {"a + 1 ... n - 1", "((a + 1) ... (n - 1))"},
        {"a | b & c ^ d", "(a | ((b & c) ^ d))"},
        {"a || b && c", "(a || (b && c))"},
        {"x is T t && y", "((x is T t) && y)"},
    };
    // ExpShape gives "error" for a text that does not parse, so such a row fails with that word in
    // place of a shape. The comparison is by content, since one side is a std::string.
    for (const Case& c : cases)
        EXPECT_EQ(ExpShape(c.text), c.shape) << c.text;
}

// The rule exp does not ask for the end of input, so b stays in the stream and no error is
// reported. Even a lone name comes out as the function call alternative.
TEST(ParserShapes, ExpStopsAtTheLongestExpressionWithoutError) {
    CompileContext context;
    OrlinParse parse("a b", context);
    OrlinParser::ExpContext* expression = parse.Run([](OrlinParser& p) { return p.exp(); });
    EXPECT_FALSE(parse.HasErrors());
    EXPECT_TRUE(context.errors.empty());
    EXPECT_EQ(expression->getText(), "a");
    EXPECT_NE(dynamic_cast<OrlinParser::EFuncCallContext*>(expression), nullptr);
}

// Both param and type have an isRef label, so the one word could fit either. Code that asks
// whether a parameter is by reference must look at the param.
TEST(ParserShapes, RefParameterTakesTheRefNotItsType) {
    CompileContext context;
    OrlinParse parse("ref int x", context);
    OrlinParser::ParamContext* param = parse.Parser().param();
    ASSERT_FALSE(parse.HasErrors());
    EXPECT_NE(param->isRef, nullptr);
    EXPECT_EQ(param->type()->isRef, nullptr);
}

// The label is assigned again at each case matched, so with two cases it ends at index 1. Code
// that needs all cases must walk t_case().
TEST(ParserShapes, SwitchCaseItemHoldsTheLastCase) {
    CompileContext context;
    OrlinParse parse("switch v { case 1: a(); case 2: b(); }", context);
    auto* statement = dynamic_cast<OrlinParser::SwitchContext*>(parse.Parser().stat());
    ASSERT_NE(statement, nullptr);
    ASSERT_EQ(statement->t_case().size(), 2u);
    EXPECT_EQ(statement->caseItem, statement->t_case(1));
}

// The context of a labelled alternative derives from the context of its rule, so the class tells
// the alternative and the index still tells the rule.
TEST(ParserShapes, LabelledAlternativesKeepTheirRuleIndex) {
    CompileContext context;
    OrlinParse parse("if a { }", context);
    antlr4::ParserRuleContext* statement = parse.Parser().stat();
    EXPECT_NE(dynamic_cast<OrlinParser::IfContext*>(statement), nullptr);
    EXPECT_EQ(statement->getRuleIndex(), OrlinParser::RuleStat);
}

// SLL alone would end "a" with a postfix range and leave "b" unread; the
// start rule exp groups as a statement does.
TEST(ParserShapes, ExpStartRuleGroupsAsInAStatement) {
    for (const char* text : {"c ? x : a ... b", "-y ..< #list"}) {
        CompileContext context;
        OrlinParse parse(text, context);
        OrlinParser::ExpContext* expression = parse.Run([](OrlinParser& p) { return p.exp(); });
        EXPECT_FALSE(parse.HasErrors()) << text;
        // The absence of errors does not show that the text was read to its end, so the next token
        // is checked too.
        EXPECT_EQ(parse.Stream().LA(1), antlr4::Token::EOF) << text;
        // The range must be the outermost node: in the first text it holds the whole conditional
        // as its left side.
        EXPECT_NE(dynamic_cast<OrlinParser::ERangeContext*>(expression), nullptr) << text;
    }
}

// The second try starts from the state a fresh parser has: its error
// recovery stops at the start rule.
TEST(ParserRetry, EmptyOrBrokenInputRecoversInTheSecondTry) {
    // Only a non-null root is checked, not errors, because the empty text is valid for two of the
    // three start rules. Each pair gets its own context and parse, so no stream position or error
    // carries over.
    for (const char* text : {"", ")", "a +", "class"}) {
        for (const StartRule& rule : {orlin_test::ExpRule(), CompileUnitRule(), BlockEofRule()}) {
            CompileContext context;
            OrlinParse parse(text, context);
            EXPECT_NE(parse.Run(rule), nullptr) << text;
        }
    }
}

namespace {

// Not an OrlinParserVisitor: contexts fall back to visiting their children.
// Results are token types: the 4.9 runtime's Any copies only values whose
// copy cannot throw (a std::string comes out empty), so visitors hand out
// numbers and pointers.
class TerminalTypeVisitor : public antlr4::tree::AbstractParseTreeVisitor {
public:
    antlrcpp::Any visitTerminal(antlr4::tree::TerminalNode* node) override { return node->getSymbol()->getType(); }
};

} // namespace

// The default aggregation keeps the result of the child visited last, so the whole statement
// yields the type of its closing brace.
TEST(ParserVisitor, OtherVisitorsVisitChildrenAndGetTheLastResult) {
    CompileContext context;
    OrlinParse parse("if a { f(); }", context);
    antlr4::ParserRuleContext* statement = parse.Run([](OrlinParser& p) { return p.stat(); });
    ASSERT_NE(dynamic_cast<OrlinParser::IfContext*>(statement), nullptr);
    TerminalTypeVisitor visitor;
    antlrcpp::Any result = statement->accept(&visitor);
    EXPECT_EQ(result.as<size_t>(), size_t(OrlinParser::BLOCK_CLOSE));
    // The Any holds a size_t and is read back by exact type, with no conversion between number
    // types.
    EXPECT_THROW(result.as<int>(), std::bad_cast);
}
