// The lexer's compact tokens answer as the runtime's own would: places in
// the text, lines and columns past the first line, the channel, the text
// read from the input, and the runtime's -1 values; a value too large for
// them is left to a CommonToken.

#include "OrlinTestSupport.h"
#include "orlin/frontend/OrlinToken.h"

#include "ANTLRInputStream.h"
#include "CommonToken.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(OrlinTokens, PlacesLinesChannelsAndTextsAreTheLexedOnes) {
    struct Expected {
        const char* text;
        size_t start, stop, line, column, channel;
    };
    const Expected expected[] = {
        {"ab", 0, 1, 1, 0, 0},
        {"/* é */", 3, 9, 1, 3, 1},
        {"cd", 13, 14, 2, 2, 0},
        {"\"", 16, 16, 2, 5, 0},
        {"x y", 17, 19, 2, 6, 0},
        {"\"", 20, 20, 2, 9, 0},
    };
    CompileContext context;
    OrlinParse parse("ab /* é */\n  cd \"x y\"", context);
    const TokenList& tokens = parse.Tokens();
    // The one token more than the expected list is the end-of-file token. Spaces and the line
    // break make no token, while the comment does make one, on channel 1, so token indices match
    // list positions.
    ASSERT_EQ(tokens.size(), std::size(expected) + 1);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const antlr4::Token& token = *tokens[i];
        SCOPED_TRACE(e.text);
        // A CommonToken would answer the checks below just as well, so the cast is what proves
        // that the compact kind was made.
        ASSERT_NE(dynamic_cast<const OrlinToken*>(&token), nullptr);
        EXPECT_EQ(token.getText(), e.text);
        EXPECT_EQ(token.getStartIndex(), e.start);
        EXPECT_EQ(token.getStopIndex(), e.stop);
        EXPECT_EQ(token.getLine(), e.line);
        EXPECT_EQ(token.getCharPositionInLine(), e.column);
        EXPECT_EQ(token.getChannel(), e.channel);
        EXPECT_EQ(token.getTokenIndex(), i);
        EXPECT_EQ(token.getInputStream(), tokens.back()->getInputStream());
    }
    EXPECT_TRUE(context.errors.empty());
}

TEST(OrlinTokens, TheRuntimesMinusOnesAndSetValuesComeBack) {
    antlr4::ANTLRInputStream input("abc");
    OrlinTokenOrigin origin{nullptr, &input, {}};
    // An end-of-file token at place 0 stops at 0 - 1, which wraps to size_t(-1). That stop lies
    // outside the three characters of input, so the text comes back as "<EOF>" rather than as a
    // piece of it.
    OrlinToken token(&origin, antlr4::Token::EOF, 0, 0, size_t(-1), 1, 0);
    EXPECT_EQ(token.getType(), antlr4::Token::EOF);
    EXPECT_EQ(token.getStopIndex(), size_t(-1));
    EXPECT_EQ(token.getTokenIndex(), size_t(-1));
    EXPECT_EQ(token.getText(), "<EOF>");
    token.setType(7);
    token.setChannel(antlr4::Token::HIDDEN_CHANNEL);
    token.setLine(3);
    token.setCharPositionInLine(4);
    token.setTokenIndex(5);
    token.setText("set");
    EXPECT_EQ(token.getType(), 7u);
    EXPECT_EQ(token.getChannel(), antlr4::Token::HIDDEN_CHANNEL);
    EXPECT_EQ(token.getLine(), 3u);
    EXPECT_EQ(token.getCharPositionInLine(), 4u);
    EXPECT_EQ(token.getTokenIndex(), 5u);
    EXPECT_EQ(token.getText(), "set");
    EXPECT_EQ(token.toString(), "[@5,0:-1='set',<7>,channel=1,3:4]");
}

TEST(OrlinTokens, OnlyValuesThatFitMakeOne) {
    // The largest int32_t is the last value accepted for start, stop, line and column, and one
    // more in a place or position is refused. The exception is size_t(-1), taken as the
    // end-of-file type and as a stop index. Type and channel have a smaller range: 40000, beyond a
    // signed 16-bit number, is refused for both.
    const size_t big = size_t(std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(OrlinToken::Fits(1, 0, big, big, big, big));
    EXPECT_TRUE(OrlinToken::Fits(antlr4::Token::EOF, 0, 0, size_t(-1), 1, 0));
    EXPECT_FALSE(OrlinToken::Fits(1, 0, big + 1, big + 1, 1, 0));
    EXPECT_FALSE(OrlinToken::Fits(1, 0, 0, 0, big + 1, 0));
    EXPECT_FALSE(OrlinToken::Fits(1, 0, 0, 0, 1, big + 1));
    EXPECT_FALSE(OrlinToken::Fits(40000, 0, 0, 0, 1, 0));
    EXPECT_FALSE(OrlinToken::Fits(1, 40000, 0, 0, 1, 0));
}

} // namespace
