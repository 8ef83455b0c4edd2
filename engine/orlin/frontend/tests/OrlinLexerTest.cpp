/*
 * Lexes short texts and compares the result with hand-written lists of token names and texts, then
 * checks the token list, the generated lexer's tables and the handling of input that cannot be
 * lexed. Three groups of cases feed a single parameterized test, which sees the default channel
 * only; separate tests ask for the hidden channel too. The error tests go through OrlinParse or
 * BuildSyntaxTree with a CompileContext, where the error records gather. Where the log is checked
 * as well, the LogCapture is created before the parse, so that it is there when the parse writes.
 */
#include "OrlinTestSupport.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

using orlin_test::Lex;
using orlin_test::TokenPair;
using Tokens = std::vector<TokenPair>;

// The expected tokens are pairs of the lexer's symbolic name and the matched text. Operators have
// names such as T5 or T22, so a change to the grammar that renumbers them changes these lists too.
struct LexCase {
    const char* text;
    Tokens tokens;
};

// The cases run under the names of their groups, as Strings/LexerTokens and so on. The plain TESTs
// further down that share the name LexerTokens do not use this fixture and form a suite of their
// own.
class LexerTokens : public testing::TestWithParam<LexCase> {};

// Lex without its second argument leaves out hidden tokens, which is why the "${" and "}" of an
// embedding are missing from the lists.
TEST_P(LexerTokens, DefaultChannelTokensAreAsListed) {
    EXPECT_EQ(Lex(GetParam().text), GetParam().tokens) << GetParam().text;
}

// The main question here is whether a '|' inside an embedding is an operator or begins a format.
// In "${a | b}" it begins one, and the rest up to the brace is a single FORMAT_STRING, " b", with
// its space kept; in "${(a | b)}" the b is an ordinary NAME. Within a format a doubled "}}" is a
// token of its own and does not close the embedding, so "a}}b" gives three pieces. Both kinds of
// string end with DOUBLE_QUOTE_INSIDE, though they start with different tokens.
INSTANTIATE_TEST_SUITE_P(
    Strings, LexerTokens,
    testing::Values(
        LexCase{R"("Hello $name!")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"REGULAR_STRING_INSIDE", "Hello "},
                 {"SIMPLE_NAME", "$name"},
                 {"REGULAR_STRING_INSIDE", "!"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"("${x|0.00}")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"NAME", "x"},
                 {"T5", "|"},
                 {"FORMAT_STRING", "0.00"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        // ')' stops the look-ahead: the '|' is an operator.
        LexCase{R"("${(a | b)}")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"EXP_OPEN", "("},
                 {"NAME", "a"},
                 {"T5", "|"},
                 {"NAME", "b"},
                 {"EXP_CLOSE", ")"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"("${a | b}")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"NAME", "a"},
                 {"T5", "|"},
                 {"FORMAT_STRING", " b"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"("${a || b}")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"NAME", "a"},
                 {"T11", "||"},
                 {"NAME", "b"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        // The inner pair counts the embedding up to 2 and back to 1.
        LexCase{R"("${ f({ a }) }")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"NAME", "f"},
                 {"EXP_OPEN", "("},
                 {"BLOCK_OPEN", "{"},
                 {"NAME", "a"},
                 {"BLOCK_CLOSE", "}"},
                 {"EXP_CLOSE", ")"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"("${v|a}}b}")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"NAME", "v"},
                 {"T5", "|"},
                 {"FORMAT_STRING", "a"},
                 {"FORMAT_STRING", "}}"},
                 {"FORMAT_STRING", "b"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"(@"a""b\n")",
                {{"INTERPOLATED_VERBATIM_STRING_START", "@\""},
                 {"VERBATIM_INSIDE_STRING", "a"},
                 {"VERBATIM_DOUBLE_QUOTE_INSIDE", "\"\""},
                 {"VERBATIM_INSIDE_STRING", "b\\n"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"("a\nb$$")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"REGULAR_STRING_INSIDE", "a"},
                 {"REGULAR_CHAR_INSIDE", "\\n"},
                 {"REGULAR_STRING_INSIDE", "b"},
                 {"DOUBLE_DOLLAR", "$$"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        LexCase{R"(L"w" @L"v")",
                {{"INTERPOLATED_REGULAR_WSTRING_START", "L\""},
                 {"REGULAR_STRING_INSIDE", "w"},
                 {"DOUBLE_QUOTE_INSIDE", "\""},
                 {"INTERPOLATED_VERBATIM_WSTRING_START", "@L\""},
                 {"VERBATIM_INSIDE_STRING", "v"},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        // A nested string inside an embedding.
        LexCase{R"("${ "in$x" }")",
                {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"INTERPOLATED_REGULAR_STRING_START", "\""},
                 {"REGULAR_STRING_INSIDE", "in"},
                 {"SIMPLE_NAME", "$x"},
                 {"DOUBLE_QUOTE_INSIDE", "\""},
                 {"DOUBLE_QUOTE_INSIDE", "\""}}},
        // At the very end of the input the '|' stays an operator.
        LexCase{R"("${a|)", {{"INTERPOLATED_REGULAR_STRING_START", "\""}, {"NAME", "a"}, {"T5", "|"}}}));

// Whether a '/' divides depends on the token before it: after a NAME, as in "a / b / c", it is the
// operator T22, while at the start of the text, after '=' or after '(' it can begin a REGEX. The
// expression takes the 'g' that follows it, but in "/ab/gi" the 'i' is left over as a NAME.
INSTANTIATE_TEST_SUITE_P(
    RegularExpressions, LexerTokens,
    testing::Values(LexCase{"x = /ab+c/g;", {{"NAME", "x"}, {"T34", "="}, {"REGEX", "/ab+c/g"}, {"T3", ";"}}},
                    LexCase{"/ab/gi", {{"REGEX", "/ab/g"}, {"NAME", "i"}}},
                    LexCase{"a / b / c", {{"NAME", "a"}, {"T22", "/"}, {"NAME", "b"}, {"T22", "/"}, {"NAME", "c"}}},
                    LexCase{"(/a/)", {{"EXP_OPEN", "("}, {"REGEX", "/a/"}, {"EXP_CLOSE", ")"}}},
                    LexCase{"a[1] / 2 + b[j] / 3",
                            {{"NAME", "a"},
                             {"T38", "["},
                             {"INT", "1"},
                             {"T39", "]"},
                             {"REGEX", "/ 2 + b[j] /"},
                             {"INT", "3"}}},
                    // A regular expression never spans a line break.
                    LexCase{"(/a\n/)", {{"EXP_OPEN", "("}, {"T22", "/"}, {"NAME", "a"}, {"T22", "/"}, {"EXP_CLOSE", ")"}}},
                    LexCase{"x /= 2", {{"NAME", "x"}, {"T32", "/="}, {"INT", "2"}}}));

// The longest match wins, which these cases show at its borders. "1d" splits into INT and NAME
// because the suffix d needs a fraction or an exponent, yet in "0x1d" the d is a hex digit. "1."
// and ".5" are no FLOAT, as digits are needed on both sides of the point, and "0x1.8" without its
// p exponent falls apart into HEX, '.' and INT. ">>" stays two tokens while ">>=" is one, and "[]"
// is one token only without a space between.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndOperators, LexerTokens,
    testing::Values(LexCase{"10L 0xFFl", {{"INT", "10L"}, {"HEX", "0xFFl"}}},
                    LexCase{"1.5d 1e3 2E-3d", {{"FLOAT", "1.5d"}, {"FLOAT", "1e3"}, {"FLOAT", "2E-3d"}}},
                    LexCase{"1. .5", {{"INT", "1"}, {"T37", "."}, {"T37", "."}, {"INT", "5"}}},
                    LexCase{"1d 0x1d", {{"INT", "1"}, {"NAME", "d"}, {"HEX", "0x1d"}}},
                    LexCase{"0x1.8p1 0x.8p0", {{"HEX_FLOAT", "0x1.8p1"}, {"HEX_FLOAT", "0x.8p0"}}},
                    LexCase{"0x1.8", {{"HEX", "0x1"}, {"T37", "."}, {"INT", "8"}}},
                    LexCase{"if iff", {{"T47", "if"}, {"NAME", "iff"}}},
                    LexCase{">> >>=", {{"T21", ">"}, {"T21", ">"}, {"TASR", ">>="}}},
                    LexCase{"... ..< ..> ..",
                            {{"TRANGE", "..."}, {"TRANGEL", "..<"}, {"TRANGER", "..>"}, {"T37", "."}, {"T37", "."}}},
                    LexCase{"[] [ ]", {{"TARR", "[]"}, {"T38", "["}, {"T39", "]"}}},
                    LexCase{R"('\u{1F600}' '\x41' '\65' ''')",
                            {{"ONECHAR_STRING", R"('\u{1F600}')"},
                             {"ONECHAR_STRING", R"('\x41')"},
                             {"ONECHAR_STRING", R"('\65')"},
                             {"ONECHAR_STRING", "'''"}}}));

TEST(LexerTokens, CommentsAndShebangsGoToTheHiddenChannel) {
    const Tokens all = Lex("#!run\na /* b */ c // d\n/* open", true);
    const Tokens expected = {{"SHEBANG", "#!run"}, {"NAME", "a"},  {"COMMENT", "/* b */"}, {"NAME", "c"},
                             {"LINE_COMMENT", "// d"}, {"T22", "/"}, {"T27", "*"},         {"NAME", "open"}};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(Lex("a /* b */ c"), (Tokens{{"NAME", "a"}, {"NAME", "c"}}));
}

// The same kind of text as in the Strings group, now with the hidden channel: the braces are lexed
// and keep their place in the token list, but a parser reading the default channel never meets
// them.
TEST(LexerTokens, EmbeddingBracesAreHidden) {
    const Tokens all = Lex(R"("${x|N2}")", true);
    const Tokens expected = {{"INTERPOLATED_REGULAR_STRING_START", "\""},
                             {"OPEN_BRACE_INSIDE", "${"},
                             {"NAME", "x"},
                             {"T5", "|"},
                             {"FORMAT_STRING", "N2"},
                             {"CLOSE_BRACE_INSIDE", "}"},
                             {"DOUBLE_QUOTE_INSIDE", "\""}};
    EXPECT_EQ(all, expected);
}

TEST(LexerTokens, DrainedListEndsWithEofAndIndexesArePositions) {
    CompileContext context;
    OrlinParse parse("a /* c */ b", context);
    const TokenList& tokens = parse.Tokens();
    // The four are a, the comment, b and EOF: spaces leave no token, but a hidden comment takes an
    // index. Code that uses a record's firstToken to index this list relies on index and position
    // being equal.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens.back()->getType(), antlr4::Token::EOF);
    for (size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(tokens[i]->getTokenIndex(), i);
}

// Pins the tables generated from the grammar, so that adding, removing or reordering rules shows
// up here and the numbers have to be updated along with it.
TEST(LexerGenerated, RulesModesChannelsAndVocabulary) {
    antlr4::ANTLRInputStream input("");
    OrlinLexer lexer(&input);
    EXPECT_EQ(lexer.getGrammarFileName(), "OrlinLexer.g4");
    // There are more rules than the 117 token types, since a lexer rule need not have a type of
    // its own; a fragment, for one, has none.
    ASSERT_EQ(lexer.getRuleNames().size(), 129u);
    EXPECT_EQ(lexer.getRuleNames().front(), "REGEX");
    EXPECT_EQ(lexer.getRuleNames().back(), "FORMAT_STRING");
    EXPECT_EQ(lexer.getModeNames(),
              (std::vector<std::string>{"DEFAULT_MODE", "INTERPOLATION_STRING", "INTERPOLATION_FORMAT"}));
    EXPECT_EQ(lexer.getChannelNames(), (std::vector<std::string>{"DEFAULT_TOKEN_CHANNEL", "HIDDEN"}));
    const antlr4::dfa::Vocabulary& vocabulary = lexer.getVocabulary();
    EXPECT_EQ(vocabulary.getMaxTokenType(), 117u);
    EXPECT_EQ(vocabulary.getLiteralName(OrlinLexer::T0), "'^'");
    // The display name is the literal where the token has one and the symbolic name otherwise, so
    // BLOCK_CLOSE shows as '}' in quotes but NAME as itself.
    EXPECT_EQ(vocabulary.getDisplayName(OrlinLexer::BLOCK_CLOSE), "'}'");
    EXPECT_EQ(vocabulary.getDisplayName(OrlinLexer::NAME), "NAME");
    EXPECT_EQ(vocabulary.getSymbolicName(117), "DOUBLE_CURLY_CLOSE_INSIDE");
    // FORMAT_STRING is the last rule but not the last type, so a rule's position must not be used
    // to work out its token type.
    EXPECT_EQ(OrlinLexer::FORMAT_STRING, 116u);
}

// The runtime's own recovery drops the character no rule accepts; the error
// is no longer silent: it becomes a record at the token that follows, and
// the log names its line and marks its column.
TEST(LexerErrors, UnmatchedInputBecomesARecordAndALogEntry) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Each logged text is the message, the source line and a '#' under the column where the bad
    // token starts. In the first case the '$' is at column 11, hence 11 spaces before the mark.
    // The quoted input runs on to the character that ended the match, which is why it reads '$5'
    // and not '$'.
    const Case cases[] = {
        {"x = \"price $5\";", "line 1: token recognition error at: '$5':\nx = \"price $5\";\n           #"},
        {"a\n  @ b", "line 2: token recognition error at: '@ ':\n  @ b\n  #"},
        {"c = '';", "line 1: token recognition error at: ''';':\nc = '';\n    #"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CompileContext context;
        OrlinParse parse(c.text, context);
        EXPECT_TRUE(parse.HasErrors()) << c.text;
        ASSERT_FALSE(context.errors.empty()) << c.text;
        const CompileErrorRecord& error = context.errors.front();
        EXPECT_EQ(error.level, 0);
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(error.message.rfind("token recognition error", 0), 0u) << error.message;
        // The lower bound is asserted first because the cast below would turn a negative index
        // into a huge one.
        ASSERT_GE(error.firstToken, 0);
        EXPECT_LT(static_cast<size_t>(error.firstToken), parse.Tokens().size());
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

TEST(LexerErrors, MalformedUtf8IsALexicalErrorNotACrash) {
    CompileContext context;
    // The length is given explicitly: 11 bytes, with each escape counted as one. 0xFF and 0xFE
    // never occur in UTF-8, and 0xC3 announces a second byte that 0x28 cannot be, so the text is
    // malformed both outside a string and inside one.
    OrlinParse parse(std::string_view("a \xff\xfe b \"\xc3\x28\"", 11), context);
    EXPECT_TRUE(parse.HasErrors());
    EXPECT_EQ(parse.Tokens().back()->getType(), antlr4::Token::EOF);
}

// Adds the NUL as a single char. Written inside a literal it would be lost, since the conversion
// from const char* to std::string stops at the first NUL.
std::string WithNul(const std::string& before, const std::string& after) {
    return before + '\0' + after;
}

// A NUL byte ends the text: one error at its place naming its line, the
// tokens before it as they were, none after, however many NULs follow.
TEST(LexerErrors, TheFirstNulByteEndsTheTextWithOneErrorNamingItsLine) {
    // The text is a std::string so that it can hold NULs. A null logged means that the log's
    // wording is not checked for that case.
    struct Case {
        std::string text;
        std::vector<std::string> tokens; // what is lexed before the NUL
        const char* named;
        const char* logged;
    };
    const Case cases[] = {
        {WithNul("a b", "c d"), {"a", "b"}, "NUL byte at line 1:", "a b\n   #"},
        {WithNul("x\ny = \"ab", "cd\";\nz"), {"x", "y", "=", "\"", "ab"}, "NUL byte at line 2:", nullptr},
        {WithNul("", ""), {}, "NUL byte at line 1:", nullptr},
        {"q\n\n" + std::string(1 << 20, '\0'), {"q"}, "NUL byte at line 3:", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        LogCapture log;
        CompileContext context;
        OrlinParse parse(c.text, context);
        std::vector<std::string> lexed;
        for (const auto& token : parse.Tokens())
            if (token->getType() != antlr4::Token::EOF && token->getChannel() == antlr4::Token::DEFAULT_CHANNEL)
                lexed.push_back(token->getText());
        EXPECT_EQ(lexed, c.tokens);
        size_t nulErrors = 0;
        for (const CompileErrorRecord& error : context.errors) {
            // Other errors may stand beside this one, for instance for a string left open by the
            // cut, so only the NUL records are counted.
            if (error.message.find("NUL byte") == std::string::npos) continue;
            ++nulErrors;
            EXPECT_EQ(error.message.rfind(c.named, 0), 0u) << error.message;
            // The record sits at the final token, EOF: for "a b" the list is a, b, EOF, and the
            // index is 2.
            EXPECT_EQ(error.firstToken, static_cast<int32_t>(parse.Tokens().size() - 1));
        }
        EXPECT_EQ(nulErrors, 1u);
        // The NUL itself must not get into the log; the source line shown there stops before it.
        EXPECT_EQ(log.Text().find('\0'), std::string::npos);
        if (c.logged) EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

TEST(LexerErrors, AScriptWithANulByteHasNoTree) {
    CompileContext context;
    // Class A is complete before the NUL and would make a unit by itself. The result must still be
    // empty, so that a text cut short is not taken for a whole script.
    const std::string text = WithNul("class A { int F() { return 1; } }", "class B {}");
    EXPECT_FALSE(BuildSyntaxTree(text, OrlinUnitRule::CompileUnit, context).has_value());
    ASSERT_FALSE(context.errors.empty());
    EXPECT_EQ(context.errors.front().message.rfind("NUL byte at line 1:", 0), 0u) << context.errors.front().message;
}
