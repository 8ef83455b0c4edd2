#include "orlin/frontend/OrlinLexerSimulator.h"
#include "OrlinTestSupport.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using PlacedErrors = std::vector<std::pair<std::string, int32_t>>;

PlacedErrors PlacedErrorsOf(const CompileContext& context) {
    PlacedErrors errors;
    for (const CompileErrorRecord& error : context.errors)
        errors.emplace_back(error.message, error.firstToken);
    return errors;
}

// The parse's tokens and errors (their messages and the tokens they are
// recorded at) are those of the runtime's own lexer.
template <size_t N> void ExpectLexedAsTheRuntimeLexes(const char* const (&texts)[N]) {
    LogCapture log;
    for (const std::string text : texts) {
        CompileContext context;
        OrlinParse parse(text, context);
        CompileContext plainContext;
        EXPECT_EQ(orlin_test::FactsOf(parse.Tokens()), orlin_test::LexedPlainly(text, plainContext)) << text;
        EXPECT_EQ(PlacedErrorsOf(context), PlacedErrorsOf(plainContext)) << text;
    }
}

} // namespace

// Characters no token begins with, at the start of a text, after spaces, in
// runs, at its end, beside characters above ASCII and in every mode: the
// parse's lexer refuses them without its match and gives the tokens and
// errors (their messages and the tokens they are recorded at) of the
// runtime's own lexer.
TEST(OrlinLexerSimulator, RefusedCharactersLexAsTheRuntimeLexesThem) {
    const char* texts[] = {
        "\x01",
        "`x = 1;",
        "x = 1; \x01\x02\x03 y\\z",
        // Two pieces: a hex escape would take the "b" too.
        ("a\x7F"
         "b \x1B"),
        "\xC3\xA9\x01 \xFF\xFE`",
        "@x @\"s\" @",
        "\"a \x01 ${\x01 b \x02} $\x01\"",
        "\"${a|\x01}\" `",
        "@\"\x01\"\"`\" \\",
        "x = /\x01/; y = 1 / \x01;",
        "/* \x01 */ // \x02\n\x03",
        "'\x01' '\\\x01' '",
    };
    ExpectLexedAsTheRuntimeLexes(texts);
}

TEST(OrlinLexerSimulator, TokenStartsAreReadFromTheGrammar) {
    antlr4::ANTLRInputStream input("");
    OrlinLexer lexer(&input);
    const OrlinLexerSimulator::TokenStarts starts = OrlinLexerSimulator::ReadTokenStarts(lexer.getATN());
    ASSERT_EQ(starts.size(), lexer.getModeNames().size());
    const auto& code = starts[OrlinLexer::DEFAULT_MODE];
    for (const char c : {'a', '_', '0', '"', '\'', '@', '/', '(', '}', ' ', '\n', '#', '.'})
        EXPECT_TRUE(code[static_cast<size_t>(c)]) << c;
    for (const char c : {'\x01', '`', '\\', '$', '\x7F'})
        EXPECT_FALSE(code[static_cast<size_t>(c)]) << int(c);
    // Inside a string and a format almost anything goes on.
    EXPECT_TRUE(starts[OrlinLexer::INTERPOLATION_STRING]['\x01']);
    EXPECT_TRUE(starts[OrlinLexer::INTERPOLATION_FORMAT]['`']);
}

// Inside a string every token begins with a question of whether the string
// is verbatim, and the parse's lexer keeps the start of the string's tokens
// for each answer: texts that go from one kind of string to the other (in
// a row, one embedded in the other, a verbatim text after a regular one has
// closed) lex as the runtime's lexer lexes them, escapes and doubled quotes
// read as their own kind of string reads them.
TEST(OrlinLexerSimulator, StringsOfBothKindsLexAsTheRuntimeLexesThem) {
    const char* texts[] = {
        "s = \"a\\n\\\"b\" + @\"c\\n\"\"d\" + \"e\\t\";",
        "s = @\"x ${ \"in\\\\ner\" } \"\"y\"\" \\z\";",
        "s = \"x ${ @\"in\"\"ner\\\" } \\\"y\";",
        "s = @L\"a\" L\"b\\u0041\" @\"c\\\" \"d\\\\\";",
        "s = \"$a $$ ${b|N2} \\$\" + @\"$a $$ ${@\"${\"\\\"\"}\"}\";",
        "s = @\"open \\ ${ \"unclosed",
    };
    ExpectLexedAsTheRuntimeLexes(texts);
}

// Steps that a predicate decided are kept by its answer: the same characters
// after a '/' that divides and after one that begins a regular expression,
// in regular and verbatim strings, lexed again from what was kept, and
// still as the runtime's own lexer lexes them.
TEST(OrlinLexerSimulator, StepsThatPredicatesDecidedLexAsTheRuntimeLexesThem) {
    const char* texts[] = {
        "x = a / b + c; y = (/b + c/g); z = a[1] / b + c / d;",
        "x = /b + c/; y = a / b + c / 2;",
        "s = \"a\\tb${x / y}\"; t = @\"a\\tb\"\"${x / y}\";",
        "t = @\"a\\tb\"; s = \"a\\tb\"; u = @\"\\\"\";",
    };
    ExpectLexedAsTheRuntimeLexes(texts);
    ExpectLexedAsTheRuntimeLexes(texts);
}

// The grammar's lexer tables emptied between two parses (as a benchmark
// does to time a cold parse), through a lexer of the runtime's simulator
// and through one of ours: the next parse reads none of the steps the
// parses before kept.
TEST(OrlinLexerSimulator, ALexAfterTheTablesWereEmptiedLexesAsTheRuntimeLexes) {
    const char* texts[] = {"x = a / b + c; s = \"a${b / c}\";"};
    ExpectLexedAsTheRuntimeLexes(texts);
    antlr4::ANTLRInputStream input("");
    OrlinLexer lexer(&input);
    ClearOrlinLexerTables(lexer);
    ExpectLexedAsTheRuntimeLexes(texts);
    OrlinLexer ours(&input);
    UseOrlinLexerSimulator(ours);
    ours.getInterpreter<antlr4::atn::LexerATNSimulator>()->clearDFA();
    ExpectLexedAsTheRuntimeLexes(texts);
}
