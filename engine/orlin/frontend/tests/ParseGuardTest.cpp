/*
 * Checks the limits that stop deeply nested scripts before or during parsing: open brackets, rule
 * depth and type argument lists, and also that an embedded expression ends with its embedding.
 * Texts past a limit mostly go through ParseBlock, which parses them as a block and gathers the
 * errors with the text of the token each one points at. Texts within a limit go through Parses and
 * have to succeed, so a limit that is too strict fails as well as one that is missing.
 */
#include "OrlinTestSupport.h"

#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/frontend/ParseGuard.h"

#include <gtest/gtest.h>

#include <algorithm>

using orlin_test::BlockEofRule;
using orlin_test::Parses;

namespace {

std::string Repeat(const std::string& piece, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The statement x = ((...(a)...)); with the given number of parentheses.
std::string Parenthesised(size_t depth) {
    return "x = " + Repeat("(", depth) + "a" + Repeat(")", depth) + ";";
}

// Holds copies, so it can be read after the parse and its context are gone. The two lists run in
// step: tokenTexts[i] is the text of the token where errors[i] starts.
struct Outcome {
    bool hasErrors = false;
    std::vector<CompileErrorRecord> errors;
    std::vector<std::string> tokenTexts;
};

Outcome ParseBlock(const std::string& text) {
    CompileContext context;
    OrlinParse parse(text, context);
    // A tree is expected even for text with errors; failing to parse is reported through the error
    // list, not through a null result.
    EXPECT_NE(parse.Run(BlockEofRule()), nullptr);
    Outcome outcome{parse.HasErrors(), context.errors, {}};
    // An error without a token has a negative firstToken. It adds an empty text instead of being
    // skipped, which keeps both lists aligned.
    for (const CompileErrorRecord& error : context.errors)
        outcome.tokenTexts.push_back(error.firstToken >= 0 ? parse.Tokens()[error.firstToken]->getText() : "");
    return outcome;
}

} // namespace

TEST(ParseGuardBrackets, TwoHundredOpenBracketsParse) {
    // Exactly at the limit is still allowed; the first text of the next test has one bracket more
    // and fails.
    EXPECT_TRUE(Parses(Parenthesised(kMaxOpenBrackets), BlockEofRule()));
    EXPECT_TRUE(Parses("x = " + Repeat("[", 200) + "1" + Repeat("]", 200) + ";", BlockEofRule()));
    EXPECT_TRUE(Parses(Repeat("if a { ", 200) + Repeat("} ", 200), BlockEofRule()));
    // Brackets that close do not add up.
    EXPECT_TRUE(Parses(Repeat(Parenthesised(150), 4), BlockEofRule()));
}

TEST(ParseGuardBrackets, MoreThanTwoHundredIsAClearErrorAtTheBracket) {
    // The kinds of bracket share one count, and "${" is one of them. The text with 100000 brackets
    // also shows that the depth is caught before the parser recurses into it.
    const std::string texts[] = {
        Parenthesised(201),
        Parenthesised(100000),
        "x = " + Repeat("[", 300) + "1" + Repeat("]", 300) + ";",
        Repeat("if a { ", 201) + Repeat("} ", 201),
        "x = " + Repeat("\"${", 201) + "1" + Repeat("}\"", 201) + ";",
    };
    for (const std::string& text : texts) {
        const Outcome outcome = ParseBlock(text);
        EXPECT_TRUE(outcome.hasErrors);
        ASSERT_FALSE(outcome.errors.empty());
        EXPECT_EQ(outcome.errors.front().message, "nesting too deep: more than 200 open brackets");
        const std::string opened = outcome.tokenTexts.front();
        EXPECT_TRUE(opened == "(" || opened == "[" || opened == "{" || opened == "${") << opened;
    }
}

TEST(ParseGuardBrackets, TooDeepBracketIsTheOneNumberTwoHundredAndOne) {
    TokenList tokens;
    CompileContext context;
    OrlinParse parse(Parenthesised(250), context);
    // "x", "=", then the parentheses.
    EXPECT_EQ(FindTooDeepBracket(parse.Tokens()), 2 + kMaxOpenBrackets);
}

// Runs of prefix operators or lambdas open no bracket but nest the parser
// just as deep.
TEST(ParseGuardDepth, DeepRuleNestingIsStoppedWithAnError) {
    const std::string texts[] = {
        "x = " + Repeat("!", 100000) + "a;",
        "x = " + Repeat("y => ", 5000) + "1;",
        "x = " + Repeat("- ", 3000) + "a + 1 ... n - 1;",
    };
    for (const std::string& text : texts) {
        const Outcome outcome = ParseBlock(text);
        EXPECT_TRUE(outcome.hasErrors);
        ASSERT_FALSE(outcome.errors.empty());
        EXPECT_EQ(outcome.errors.front().message, "nesting too deep: rules nested more than " + std::to_string(kMaxRuleDepth) + " levels");
    }
    // A thousand prefix operators are still within the rule depth, so the limit cannot be lowered
    // freely.
    EXPECT_TRUE(Parses("x = " + Repeat("!", 1000) + "a;", BlockEofRule()));
}

// A chain of binary operators or conditionals is parsed in a loop, yet the
// tree it gives is as deep as the chain is long, and the syntax tree is
// built by recursing through it: beyond the depth limit the parse stops
// with the same error, and the tree of what parsed is still built.
TEST(ParseGuardDepth, LongOperatorChainsAreStoppedAndStillGiveATree) {
    const std::string texts[] = {
        "x = a" + Repeat(" + a", 1600) + ";",
        "x = " + Repeat("a ? b : ", 1600) + "c;",
    };
    const std::string tooDeep = "nesting too deep: rules nested more than " + std::to_string(kMaxRuleDepth) + " levels";
    for (const std::string& text : texts) {
        CompileContext context;
        OrlinParse parse(text, context);
        // The tree belongs to the parser inside parse, so the syntax tree has to be built from
        // root before the end of this loop pass.
        antlr4::ParserRuleContext* root = parse.Run(BlockEofRule());
        // The message may stand anywhere in the list, as this test does not fix which error comes
        // first.
        EXPECT_TRUE(std::any_of(context.errors.begin(), context.errors.end(),
                                [&](const CompileErrorRecord& error) { return error.message == tooDeep; }))
            << text.substr(0, 40);
        EXPECT_TRUE(BuildTreeOf(root, context).is<CompileResult>()) << text.substr(0, 40);
    }
    // Chains of 500 have to pass and chains of 1600 have to stop, so kMaxRuleDepth can move only
    // between what these two lengths need.
    EXPECT_TRUE(Parses("x = a" + Repeat(" + a", 500) + ";", BlockEofRule()));
    EXPECT_TRUE(Parses("x = " + Repeat("a ? b : ", 500) + "c;", BlockEofRule()));
}

TEST(ParseGuardTypeArguments, DeepTypeArgumentsAreAClearErrorAtTheAngleBracket) {
    // The second text nests through the last argument of each list and is 33 deep, so it gives
    // this error only while kMaxTypeNesting is below 33.
    const std::string texts[] = {
        Repeat("List<", 2000) + "int" + Repeat(">", 2000) + " x;",
        Repeat("Map<a, ", 33) + "int" + Repeat(">", 33) + " x;",
        "x = y as " + Repeat("List<", 40) + "int" + Repeat(">", 40) + ";",
    };
    for (const std::string& text : texts) {
        const Outcome outcome = ParseBlock(text);
        ASSERT_FALSE(outcome.errors.empty()) << text.substr(0, 40);
        EXPECT_EQ(outcome.errors.front().message, "nesting too deep: more than " + std::to_string(kMaxTypeNesting) +
                                                      " type argument lists inside each other");
        EXPECT_EQ(outcome.tokenTexts.front(), "<");
    }
}

TEST(ParseGuardTypeArguments, TypesWithinTheLimitAndComparisonsParse) {
    // The first text is exactly at the limit. The last has 100 unclosed '<' signs, more than the
    // limit allows, so a plain count of '<' without '>' would wrongly refuse it.
    const std::string texts[] = {
        Repeat("List<", kMaxTypeNesting) + "int" + Repeat(">", kMaxTypeNesting) + " x;",
        // Lists that close do not add up.
        Repeat("Map<List<int>, List<int>> m; ", 100),
        // Comparisons are ended by the operators and brackets around them.
        Repeat("if a < b && c < d { x = e < f; } ", 100),
        "x = " + Repeat("a < b || ", 100) + "c;",
    };
    for (const std::string& text : texts)
        EXPECT_TRUE(Parses(text, BlockEofRule())) << text.substr(0, 40);
}

// The braces of an embedding are hidden from the parser: without the check
// "${a}${-b}" would be one part holding a - b.
TEST(ParseGuardEmbeddings, ExpressionRunningPastItsEmbeddingIsAnError) {
    // The error points at the minus, the first token after the closing brace that the expression
    // wrongly took in, and it is reported once.
    const Outcome merged = ParseBlock(R"(x = "${a}${-b}";)");
    EXPECT_TRUE(merged.hasErrors);
    ASSERT_EQ(merged.errors.size(), 1u);
    EXPECT_EQ(merged.errors[0].message, "embedded expression goes on past the '}' that closes its embedding");
    EXPECT_EQ(merged.tokenTexts[0], "-");

    EXPECT_TRUE(ParseBlock(R"(x = "${a|N2}${.5}";)").hasErrors);
    EXPECT_TRUE(ParseBlock(R"(x = "${a, b}${-b}";)").hasErrors);
}

TEST(ParseGuardEmbeddings, SeparateEmbeddingsParse) {
    // These are the near misses of the test above: no operator opens the second embedding, or a
    // minus stands as string text between two embeddings, or a format after '|' has ended the
    // expression before "-w". The third text also has a string and a braced block inside
    // embeddings, whose own braces must not be taken for the closing one.
    const char* texts[] = {
        R"(x = "${a}${b}";)",
        R"(x = "${a, b}${c}";)",
        R"(x = "${ f("${x}${y}") }-${ g({ return a; }) }";)",
        R"(x = "${v|N2}${-w}";)",
        R"(x = @"${a}""${b}";)",
    };
    for (const char* text : texts)
        EXPECT_TRUE(Parses(text, BlockEofRule())) << text;
}

TEST(ParseGuardEmbeddings, TwoAdjacentEmbeddingsGiveTwoParts) {
    CompileContext context;
    OrlinParse parse(R"(x = "${a}${b}";)", context);
    auto* block = parse.Run(BlockEofRule());
    ASSERT_FALSE(parse.HasErrors());
    // A parse without errors does not show that the embeddings stayed apart, so the parts are
    // counted in the tree. The walk uses its own stack and visits nodes in no particular order,
    // which a count does not mind.
    std::vector<antlr4::tree::ParseTree*> pending{block};
    size_t parts = 0;
    while (!pending.empty()) {
        antlr4::tree::ParseTree* node = pending.back();
        pending.pop_back();
        if (dynamic_cast<OrlinParser::Interpolated_string_expressionContext*>(node) != nullptr) ++parts;
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
    EXPECT_EQ(parts, 2u);
}
