// The Lua lexer: which token each text gives, and what it refuses.

#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/TTokenStream.h"

#include "BaseErrorListener.h"
#include "LuaLexer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts what the lexer refuses. It takes the place of the default listener, so texts that are
// meant to fail print nothing.
class CountingListener : public antlr4::BaseErrorListener {
public:
    void syntaxError(antlr4::Recognizer*, antlr4::Token*, size_t, size_t, const std::string&,
                     std::exception_ptr) override {
        ++errors;
    }
    int errors = 0;
};

struct Lexed {
    std::string tokens; // "NAME:text" for each token but EOF
    int errors = 0;
};

// Turns a text into one comparable string and an error count. Token text goes in unchanged, so an
// expected string contains the newlines of comments and the spaces inside literals.
Lexed Lex(const std::string& text) {
    OrlinInputStream input(text);
    LuaLexer lexer(&input);
    CountingListener listener;
    lexer.removeErrorListeners();
    lexer.addErrorListener(&listener);
    Lexed out;
    // Errors are reported while tokens are being pulled, so the stream is drained completely
    // before the count is read below.
    for (const auto& token : DrainTokens(lexer)) {
        if (token->getType() == antlr4::Token::EOF) break;
        if (!out.tokens.empty()) out.tokens += ' ';
        out.tokens += lexer.getVocabulary().getSymbolicName(token->getType()) + ":" + token->getText();
    }
    out.errors = listener.errors;
    return out;
}

TEST(LuaLexer, TokensOfEachKind) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    // The longest match wins: endx is one NAME, not TEND and a rest. "0x" without digits falls
    // back to INT and NAME with no error. An unclosed "--[[" is no line comment either and splits
    // into two minus signs and two brackets, whereas "--[ x" is one and takes its newline along. A
    // long string closes just at its own level, so "]]" inside [==[ is text.
    const Case cases[] = {
        {"end", "TEND:end"},
        {"endx _end", "NAME:endx NAME:_end"},
        {"3", "INT:3"},
        {"3. .5 1e10", "FLOAT:3. FLOAT:.5 FLOAT:1e10"},
        {"0x1F", "HEX:0x1F"},
        {"0x1p4 0x.8", "HEX_FLOAT:0x1p4 HEX_FLOAT:0x.8"},
        {"0x", "INT:0 NAME:x"},
        {"[[a]]", "LONGSTRING:[[a]]"},
        {"[==[a]]b]==]", "LONGSTRING:[==[a]]b]==]"},
        {"--[[ c\nd ]]x", "COMMENT:--[[ c\nd ]] NAME:x"},
        {"--[ x\ny", "LINE_COMMENT:--[ x\n NAME:y"},
        {"--[==x\r\ny", "LINE_COMMENT:--[==x\r\n NAME:y"},
        {"-- at the end", "LINE_COMMENT:-- at the end"},
        {"--[[a b", "T20:- T20:- T9:[ T9:[ NAME:a NAME:b"},
        {"x #!tail\ny", "NAME:x SHEBANG:#!tail NAME:y"},
        {"#t", "T30:# NAME:t"},
        {"a...b..c.d", "NAME:a T4:... NAME:b T5:.. NAME:c T6:. NAME:d"},
        {"<= >= ~= == = < > << >> // ::", "T13:<= T14:>= T15:~= T16:== TEQ:= T17:< T18:> T28:<< T29:>> T24:// T2:::"},
        {"'\\z\\x41\\u{1F600}\\299'", "CHARSTRING:'\\z\\x41\\u{1F600}\\299'"},
        {"\"a\\\nb\"", "NORMALSTRING:\"a\\\nb\""},
        {"\"\\300\"", "NORMALSTRING:\"\\300\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Lexed lexed = Lex(c.text);
        EXPECT_EQ(lexed.tokens, c.tokens) << c.text;
        EXPECT_EQ(lexed.errors, 0) << c.text;
    }
}

// Fixes the numbers at both ends of the vocabulary and at a gap in the names: T26 is 50 and T28 is
// 51. A token inserted or moved shifts those after it and fails here.
TEST(LuaLexer, TokenNumbersAreTheVocabularyOrder) {
    EXPECT_EQ(LuaLexer::TSEMI, 1u);
    EXPECT_EQ(LuaLexer::TCOMMA, 24u);
    EXPECT_EQ(LuaLexer::TEQ, 40u);
    EXPECT_EQ(LuaLexer::T26, 50u);
    EXPECT_EQ(LuaLexer::T28, 51u);
    EXPECT_EQ(LuaLexer::T32, 55u);
    EXPECT_EQ(LuaLexer::NAME, 56u);
    EXPECT_EQ(LuaLexer::SHEBANG, 67u);
}

TEST(LuaLexer, DecimalEscapesTakeAtMostThreeDigitsBelowThreeHundred) {
    // \300 is the escape \30 followed by the character 0: one string either
    // way, but \299 must not stop after two digits.
    OrlinInputStream input("'\\300' '\\299'");
    LuaLexer lexer(&input);
    lexer.removeErrorListeners();
    const TokenList tokens = DrainTokens(lexer);
    // Two literals and the EOF token, which DrainTokens keeps at the end of its list.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0]->getText(), "'\\300'");
    EXPECT_EQ(tokens[1]->getText(), "'\\299'");
}

TEST(LuaLexer, CharactersNoRuleMatchesAreRecognitionErrors) {
    // A vertical tab is not white space to this lexer, a backquote begins no token, and the last
    // text has a string that never closes. The check below shows that the bad character is dropped
    // and lexing goes on.
    for (const char* text : {"a \v b", "x = `y`", "s = \"open"}) {
        const Lexed lexed = Lex(text);
        EXPECT_GE(lexed.errors, 1) << text;
    }
    EXPECT_EQ(Lex("a \v b").tokens, "NAME:a NAME:b");
}

} // namespace
