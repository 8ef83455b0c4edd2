// The Lua grammar: what it accepts, how it groups operators, and the shape
// of the tree its classes give the visitor.

#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using P = LuaParser;

// The returned node belongs to the parse, so a caller keeps its LuaParse in a local for as long as
// it uses the tree.
P::ChunkContext* ChunkOf(LuaParse& parse) {
    return static_cast<P::ChunkContext*>(parse.Chunk());
}

// Each labelled alternative of the statement rule has its own context class, so the class tells
// the form. Loops and ifs, and a statement whose alternative could not be predicted, come out as
// "other".
std::string StatKind(P::StatContext* stat) {
    if (dynamic_cast<P::EColonContext*>(stat)) return "EColon";
    if (dynamic_cast<P::EAssignOrCallContext*>(stat)) return "EAssignOrCall";
    if (dynamic_cast<P::EFunccallContext*>(stat)) return "EFunccall";
    if (dynamic_cast<P::EDefLocalVarContext*>(stat)) return "EDefLocalVar";
    if (dynamic_cast<P::EDefFuncContext*>(stat)) return "EDefFunc";
    if (dynamic_cast<P::EGotoContext*>(stat)) return "EGoto";
    return "other";
}

// The statements of the chunk, e.g. "EColon EColon".
std::string Statements(const std::string& text) {
    LuaParse parse(text);
    std::string out;
    for (P::StatContext* stat : ChunkOf(parse)->block()->stat())
        out += (out.empty() ? "" : " ") + StatKind(stat);
    return out;
}

size_t Errors(const std::string& text) {
    return LuaParse(text).Errors().size();
}

// An expression with every operator application in parentheses.
std::string Grouped(P::ExpContext* exp) {
    // exp() lists the direct operands. None means a leaf, printed as its source text; one means a
    // unary operator; two means a binary one, whose operator is the middle child. For -x^2 the
    // outer call sees one operand and prints "(-", then recurses into x^2 and gets "(x^2)", which
    // makes "(-(x^2))". Blanks are not part of the tree's text, so "not a" prints as "nota".
    const std::vector<P::ExpContext*> operands = exp->exp();
    if (operands.empty()) return exp->getText();
    if (operands.size() == 1) return "(" + exp->operatorUnary()->getText() + Grouped(operands[0]) + ")";
    antlr4::tree::ParseTree* op = exp->children[1];
    return "(" + Grouped(operands[0]) + op->getText() + Grouped(operands[1]) + ")";
}

std::string Grouping(const std::string& expression) {
    // A bare expression is no Lua statement, so it is parsed as the right side of an assignment.
    LuaParse parse("x = " + expression);
    EXPECT_TRUE(parse.Errors().empty()) << expression;
    auto* stat = dynamic_cast<P::EAssignOrCallContext*>(ChunkOf(parse)->block()->stat(0));
    // A failed cast or a missing right side gives "?", which matches no expected grouping, so the
    // test reports a mismatch instead of crashing.
    if (stat == nullptr || stat->explist() == nullptr) return "?";
    return Grouped(stat->explist()->exp(0));
}

TEST(LuaParser, AcceptedAndRefusedTexts) {
    const char* accepted[] = {
        "",
        "f()",
        "a.b:c(1)",
        "f().x = 1",
        "(t).x = 1",
        "(f)(x).y = 2",
        "local x <const> = 5",
        "local x <anything> = 5",
        "local x < const > = 5",
        "function a.b.c:d() end",
        "local function f(a, ...) return ... end",
        "local f = function(...) end",
        "t = {}",
        "t = {1, 2,}",
        "t = {x = 1; [2] = 3, 4}",
        "x = 2^-3",
        "goto done ::done::",
        "for i = 1, 10, 2 do end for k, v in pairs(t) do end",
        "while x do break end repeat x = x - 1 until x < 0",
        "if a then elseif b then else end",
        "return 1;",
        "#!/usr/bin/lua\nprint(1)",
    };
    for (const char* text : accepted)
        EXPECT_EQ(Errors(text), 0u) << text;
    // "<const>=5" fails because the lexer takes the longest match: ">=" becomes one token and the
    // attribute is never closed. The accepted form has a blank between the two signs. A return
    // must end its block and takes at most one semicolon, which refuses "return 1; ;" and "return
    // 1 print(x)".
    const char* refused[] = {
        "x",
        "return 1; ;",
        "return 1 print(x)",
        "for a, b = 1, 2 do end",
        "local x <const>=5",
        "local function a.b() end",
        "function f(..., a) end",
        "t = {,}",
        "goto = 1",
        "if x then",
    };
    // At least one error is enough: recovery after the first may report more, and how many is not
    // fixed here.
    for (const char* text : refused)
        EXPECT_GE(Errors(text), 1u) << text;
}

TEST(LuaParser, StatementForms) {
    struct Case {
        const char* text;
        const char* statements;
    };
    // A statement that begins with a parenthesis and is a call is EFunccall, but an assignment to
    // (t).x is EAssignOrCall like the plain forms. A lone semicolon is a statement of its own,
    // EColon, so the one after (f)(x) shows up in the list.
    const Case cases[] = {
        {"f() a.b:c(1) f().x = 1", "EAssignOrCall EAssignOrCall EAssignOrCall"},
        {"(f)(x); (s):rep(3)", "EFunccall EColon EFunccall"},
        // without the semicolon the second call continues the first
        {"(f)(x) (s):rep(3)", "EFunccall"},
        {"(t).x = 1", "EAssignOrCall"},
        {";;", "EColon EColon"},
        {"goto x", "EGoto"},
        // The call on the next line continues the expression.
        {"a = b\n(f)(x)", "EAssignOrCall"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Statements(c.text), c.statements) << c.text;
}

TEST(LuaParser, OperatorGrouping) {
    struct Case {
        const char* expression;
        const char* grouping;
    };
    // Power and concatenation group to the right, the others to the left. Power binds tighter than
    // a minus before it. The bitwise operators bind loosest in this grammar, below comparison and
    // even below or, as "a == b & c" and "a or b | c" show.
    const Case cases[] = {
        {"-x^2", "(-(x^2))"},
        {"a^b^c", "(a^(b^c))"},
        {"a..b..c", "(a..(b..c))"},
        {"1 < 2 < 3", "((1<2)<3)"},
        {"not a == b", "((nota)==b)"},
        {"a == b & c", "((a==b)&c)"},
        {"a or b | c", "((aorb)|c)"},
        {"a + b * c - d", "((a+(b*c))-d)"},
        {"a and b or c", "((aandb)orc)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grouping(c.expression), c.grouping) << c.expression;
}

TEST(LuaParser, AssignmentBeforeACallLineIsOneStatement) {
    LuaParse parse("a = b\n(f)(x)");
    auto* stat = dynamic_cast<P::EAssignOrCallContext*>(ChunkOf(parse)->block()->stat(0));
    ASSERT_NE(stat, nullptr);
    // A newline separates nothing in Lua, so b is called with f and its result with x. The whole
    // chain is the one value assigned.
    EXPECT_EQ(stat->explist()->getText(), "b(f)(x)");
}

// Accessors of optional parts give null when the part is absent, while the nodes around them
// exist: "local x" still has an attrib, just with no NAME, and a bare return still has a retstat,
// just with no explist. Code that walks the tree has to check the inner accessor.
TEST(LuaParseTree, AbsentOptionalPartsAreNull) {
    LuaParse parse("local x\nfunction f() return end");
    P::BlockContext* block = ChunkOf(parse)->block();
    auto* local = dynamic_cast<P::EDefLocalVarContext*>(block->stat(0));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->TEQ(), nullptr);
    EXPECT_EQ(local->explist(), nullptr);
    EXPECT_EQ(local->attnamelist()->attrib(0)->NAME(), nullptr);
    auto* function = dynamic_cast<P::EDefFuncContext*>(block->stat(1));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->funcbody()->parlist(), nullptr);
    EXPECT_EQ(function->funcbody()->block()->retstat()->explist(), nullptr);
}

TEST(LuaParseTree, OperandsAndOneOperatorAccessor) {
    LuaParse parse("x = a + b");
    auto* stat = dynamic_cast<P::EAssignOrCallContext*>(ChunkOf(parse)->block()->stat(0));
    ASSERT_NE(stat, nullptr);
    P::ExpContext* sum = stat->explist()->exp(0);
    ASSERT_EQ(sum->exp().size(), 2u);
    EXPECT_EQ(sum->exp(0)->getText(), "a");
    EXPECT_EQ(sum->exp(1)->getText(), "b");
    EXPECT_NE(sum->operatorAddSub(), nullptr);
    // Each comparison adds 0 or 1, so the sum counts the operator accessors that are set. Exactly
    // one must be, so a visitor can test them in any sequence.
    const int set = (sum->operatorPower() != nullptr) + (sum->operatorMulDivMod() != nullptr) +
                    (sum->operatorAddSub() != nullptr) + (sum->operatorStrcat() != nullptr) +
                    (sum->operatorComparison() != nullptr) + (sum->operatorAnd() != nullptr) +
                    (sum->operatorOr() != nullptr) + (sum->operatorBitwise() != nullptr) +
                    (sum->operatorUnary() != nullptr);
    EXPECT_EQ(set, 1);
    EXPECT_TRUE(sum->exp(0)->exp().empty());
}

TEST(LuaParseTree, IfPairsConditionsWithBlocksAndKeepsTheElseBlockLast) {
    LuaParse parse("if a then x() elseif b then y() else z() end");
    auto* stat = dynamic_cast<P::EIfContext*>(ChunkOf(parse)->block()->stat(0));
    ASSERT_NE(stat, nullptr);
    // Condition i goes with block i. Two conditions and three blocks leave block 2 without a
    // partner, and that is the else part; TELSE confirms it.
    ASSERT_EQ(stat->exp().size(), 2u);
    ASSERT_EQ(stat->block().size(), 3u);
    EXPECT_EQ(stat->exp(1)->getText(), "b");
    EXPECT_EQ(stat->block(1)->getText(), "y()");
    EXPECT_EQ(stat->block(2)->getText(), "z()");
    EXPECT_NE(stat->TELSE(), nullptr);
}

TEST(LuaParseTree, CountingForGivesStartLimitAndStep) {
    LuaParse parse("for i = 1, 10, 2 do end");
    // The three expressions come in source order, so the step is the third and is there just when
    // it is written.
    auto* stat = dynamic_cast<P::EForContext*>(ChunkOf(parse)->block()->stat(0));
    ASSERT_NE(stat, nullptr);
    ASSERT_EQ(stat->exp().size(), 3u);
    EXPECT_EQ(stat->exp(0)->getText(), "1");
    EXPECT_EQ(stat->exp(1)->getText(), "10");
    EXPECT_EQ(stat->exp(2)->getText(), "2");
}

TEST(LuaParseTree, AFailedPredictionStaysAPlainStatement) {
    LuaParse parse("x = 1 for 5 do end");
    bool plain = false;
    for (P::StatContext* stat : ChunkOf(parse)->block()->stat())
        plain = plain || (typeid(*stat) == typeid(P::StatContext));
    EXPECT_TRUE(plain);
    EXPECT_EQ(ChunkOf(parse)->block()->stat(1)->getRuleIndex(), size_t(P::RuleStat));
    EXPECT_FALSE(parse.Errors().empty());
}

TEST(LuaParseTree, RuleNamesAndVisitOrder) {
    LuaParse parse("");
    const std::vector<std::string>& names = parse.Parser().getRuleNames();
    // Rule indexes are positions in this list, so the count and two known positions catch a rule
    // that was added, removed or moved.
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names[15], "var_");
    EXPECT_EQ(names[36], "string");
    EXPECT_EQ(parse.Parser().getGrammarFileName(), "LuaParser.g4");
}

TEST(LuaParse, DeepNestingIsRefusedWithAnError) {
    // Each bracket nests the expression one level deeper. The parse has to refuse the text with an
    // error before its recursion exhausts the stack.
    const std::string brackets = "x = " + std::string(300, '(') + "1" + std::string(300, ')');
    LuaParse deep(brackets);
    ASSERT_FALSE(deep.Errors().empty());
    EXPECT_NE(deep.Errors()[0].message.find("nesting too deep"), std::string::npos);
    std::string unary = "x = ";
    // The blank matters: two minus signs side by side would start a comment and no nesting would
    // be tested.
    for (int i = 0; i < 3000; ++i)
        unary += "- ";
    unary += "1";
    EXPECT_FALSE(LuaParse(unary).Errors().empty());
}

TEST(LuaParse, ErrorsNameTheOffendingToken) {
    LuaParse parse("x = = 1");
    ASSERT_FALSE(parse.Errors().empty());
    // Tokens are counted from 0 without white space: x is 0, the first equals sign 1, the second
    // 2.
    EXPECT_EQ(parse.Errors()[0].firstToken, 2);
    EXPECT_EQ(parse.Errors()[0].severity, 0);
}

} // namespace
