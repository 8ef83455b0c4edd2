/*
 * Checks the token stream that the Orlin parser reads from, against small token lists written by
 * hand and against lists drained from the real lexer. A test builds its list first and hands the
 * stream a pointer to it, so the list is declared before the stream and outlives it. The stream's
 * position is an index into the full list, hidden tokens included, while consuming and looking
 * ahead or back step over tokens off the default channel. Text and range queries do see the hidden
 * tokens. An EOF ends the stream in each case: the list's own, one the stream adds, or one put in
 * by CutAt.
 */
#include "OrlinTestSupport.h"

#include "CommonToken.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr size_t kHidden = antlr4::Token::HIDDEN_CHANNEL;
constexpr size_t kEof = antlr4::Token::EOF;

// One token of a hand-written list. The channel comes last and has a default, so that an entry
// such as {NAME, "a"} is on the default channel and only the others need to name theirs.
struct Spec {
    size_t type;
    const char* text;
    size_t channel = antlr4::Token::DEFAULT_CHANNEL;
};

// A list of tokens as a lexer drains it: each with its position as index.
TokenList MakeTokens(std::initializer_list<Spec> specs) {
    TokenList tokens;
    for (const Spec& spec : specs) {
        auto token = std::make_unique<antlr4::CommonToken>(spec.type, spec.text);
        token->setChannel(spec.channel);
        // Set before the push, so the size is still the position the token is about to take: the
        // first token gets 0. The EOF entry is numbered the same way.
        token->setTokenIndex(tokens.size());
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// [a, comment on the hidden channel, b, EOF]
TokenList ABWithComment() {
    return MakeTokens({{OrlinLexer::NAME, "a"}, {OrlinLexer::COMMENT, "/*c*/", kHidden}, {OrlinLexer::NAME, "b"},
                       {kEof, "<EOF>"}});
}

// Pairs each list with each flag, the flags varying fastest: 7 lists with {false, true} give 14
// pairs, the two for one list side by side. The lists are copied into the pairs, so the result
// does not depend on the argument.
std::vector<std::pair<std::vector<size_t>, bool>> Combine(const std::vector<std::vector<size_t>>& lists,
                                                          std::initializer_list<bool> flags) {
    std::vector<std::pair<std::vector<size_t>, bool>> combined;
    for (const std::vector<size_t>& list : lists)
        for (bool flag : flags) combined.emplace_back(list, flag);
    return combined;
}

// Joins the token texts with single spaces, so that one string comparison checks which tokens came
// back, their count and their order.
std::string Texts(const std::vector<antlr4::Token*>& tokens) {
    std::string texts;
    for (antlr4::Token* token : tokens)
        texts += (texts.empty() ? "" : " ") + token->getText();
    return texts;
}

} // namespace

TEST(TTokenStream, LookAheadAndConsumeSkipHiddenTokens) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    EXPECT_EQ(stream.index(), 0u);
    // With tokens a(0), comment(1), b(2), EOF(3), LT(1) is the current token and LT(2) already b,
    // since the comment is not counted. There is no token at offset 0, so LT(0) is null.
    EXPECT_EQ(stream.LT(1)->getText(), "a");
    EXPECT_EQ(stream.LT(2)->getText(), "b");
    EXPECT_EQ(stream.LA(3), kEof);
    EXPECT_EQ(stream.LT(0), nullptr);
    stream.consume();
    // One consume moves the index from 0 to 2, not to 1: the position always rests on a
    // default-channel token or on EOF.
    EXPECT_EQ(stream.index(), 2u);
    EXPECT_EQ(stream.LT(-1)->getText(), "a");
    stream.consume();
    EXPECT_EQ(stream.LA(1), kEof);
}

TEST(TTokenStream, ConsumeAtEofThrowsAndStays) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    stream.seek(3);
    try {
        stream.consume();
        // Reached only if consume returned normally. FAIL also leaves the test, so the index check
        // below runs only after the expected exception.
        FAIL() << "consumed EOF";
    } catch (const antlr4::IllegalStateException& e) {
        EXPECT_STREQ(e.what(), "cannot consume EOF");
    }
    // The failed consume must leave the position on EOF, at index 3, so that a caller that catches
    // the exception still has a valid stream.
    EXPECT_EQ(stream.index(), 3u);
}

TEST(TTokenStream, StartsAtTheFirstTokenNotOnTheHiddenChannel) {
    const TokenList tokens = MakeTokens({{OrlinLexer::COMMENT, "/*1*/", kHidden},
                                         {OrlinLexer::SHEBANG, "#!x", kHidden},
                                         {OrlinLexer::NAME, "a"},
                                         {kEof, ""}});
    TTokenStream stream(nullptr, &tokens);
    // The constructor alone already skips the two leading hidden tokens, with no call to consume
    // or LT first.
    EXPECT_EQ(stream.index(), 2u);
}

TEST(TTokenStream, SeekLandsOnTheNextDefaultChannelToken) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    // Index 1 is the comment, so the seek moves forward to b at 2. A target past the end, such as
    // 99, stops at the last token, EOF at 3.
    stream.seek(1);
    EXPECT_EQ(stream.index(), 2u);
    stream.seek(99);
    EXPECT_EQ(stream.index(), 3u);
    stream.reset();
    EXPECT_EQ(stream.index(), 0u);
    // Marks carry no state: mark gives 0 and releasing it leaves the position alone. Going back is
    // done with seek and an index.
    EXPECT_EQ(stream.mark(), 0);
    stream.release(0);
    EXPECT_EQ(stream.index(), 0u);
}

TEST(TTokenStream, TextQueriesSeeHiddenTokensButNotEof) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    EXPECT_EQ(stream.getText(), "a/*c*/b");
    // An end past the list is cut to what is there, and EOF's text is left out even though the
    // range covers it.
    EXPECT_EQ(stream.getText(antlr4::misc::Interval(size_t(1), size_t(99))), "/*c*/b");
    // INVALID_INDEX as the end does not mean "to the end", as 99 does above: the text is empty. A
    // null end token below is treated alike.
    EXPECT_EQ(stream.getText(antlr4::misc::Interval(size_t(0), INVALID_INDEX)), "");
    EXPECT_EQ(stream.getText(tokens[0].get(), tokens[2].get()), "a/*c*/b");
    EXPECT_EQ(stream.getText(tokens[0].get(), nullptr), "");
    // EOF counts towards the size though it gives no text: 3 tokens and EOF make 4.
    EXPECT_EQ(stream.size(), 4u);
    EXPECT_EQ(stream.getSourceName(), "");
}

TEST(TTokenStream, TokenRangesEndBeforeOrIncludeEof) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    // get with a range stops before EOF, while getTokens with a range that reaches EOF includes
    // it: 3 tokens here against 4 below for the same list.
    EXPECT_EQ(Texts(stream.get(0, 99)), "a /*c*/ b");
    EXPECT_EQ(stream.getTokens(0, 3).size(), 4u);
    EXPECT_EQ(stream.getTokens().size(), 4u);
    // The type filter leaves out the comment and EOF. A range whose stop lies before its start
    // gives an empty list, not an error.
    EXPECT_EQ(Texts(stream.getTokens(0, 3, size_t(OrlinLexer::NAME))), "a b");
    EXPECT_TRUE(stream.getTokens(2, 1).empty());
    EXPECT_EQ(stream.get(2)->getText(), "b");
    // Valid indexes are 0 to 3, and one past the last throws. Unlike seek, a single get does not
    // clamp its index.
    EXPECT_THROW(stream.get(4), std::out_of_range);
}

TEST(TTokenStream, HiddenTokensBesideADefaultToken) {
    const TokenList tokens = MakeTokens({{OrlinLexer::COMMENT, "/*0*/", kHidden},
                                         {OrlinLexer::COMMENT, "/*1*/", kHidden},
                                         {OrlinLexer::LINE_COMMENT, "//2", kHidden},
                                         {OrlinLexer::NAME, "a"},
                                         {OrlinLexer::COMMENT, "/*4*/", kHidden},
                                         {kEof, ""}});
    TTokenStream stream(nullptr, &tokens);
    // Every token before is hidden: the one at index 0 is not included.
    EXPECT_EQ(Texts(stream.getHiddenTokensToLeft(3)), "/*1*/ //2");
    EXPECT_EQ(Texts(stream.getHiddenTokensToLeft(3, antlr4::Token::HIDDEN_CHANNEL)), "/*1*/ //2");
    // Nothing on channel 2 stands before the token, so naming a channel filters the run of hidden
    // tokens and does not widen the search.
    EXPECT_TRUE(stream.getHiddenTokensToLeft(3, 2).empty());
    EXPECT_TRUE(stream.getHiddenTokensToLeft(0).empty());
    // Index 4 is itself a hidden token. Its left neighbour, a at 3, is on the default channel, so
    // there is nothing between them.
    EXPECT_TRUE(stream.getHiddenTokensToLeft(4).empty());
    EXPECT_EQ(Texts(stream.getHiddenTokensToRight(3)), "/*4*/");
    EXPECT_TRUE(stream.getHiddenTokensToRight(5).empty());
}

// Looking further back than the list goes finds nothing rather than the
// list's last token.
TEST(TTokenStream, LookBehindPastTheFirstTokenIsNull) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    // From b at 2, one step back is a at 0. Two steps would pass the start of the list, and 0 is
    // no step at all, so both give null.
    stream.seek(2);
    EXPECT_EQ(stream.LB(1)->getText(), "a");
    EXPECT_EQ(stream.LB(2), nullptr);
    EXPECT_EQ(stream.LB(3), nullptr);
    EXPECT_EQ(stream.LB(0), nullptr);
}

// The runtime's getAllTokens leaves EOF out; the stream then reads as if an
// EOF followed, so the parser neither reads past the list nor loops.
TEST(TTokenStream, ListWithoutEofEndsWithTheStreamsOwnEof) {
    const TokenList tokens = MakeTokens({{OrlinLexer::NAME, "a"}, {OrlinLexer::COMMENT, "/*c*/", kHidden}});
    TTokenStream stream(nullptr, &tokens);
    // Two tokens in the list, and the stream's own EOF makes three. It sits at index 2, where the
    // consume below arrives after skipping the comment.
    EXPECT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream.LA(2), kEof);
    // Looking further than the end keeps giving EOF, however large the offset.
    EXPECT_EQ(stream.LA(5), kEof);
    stream.consume();
    EXPECT_EQ(stream.LA(1), kEof);
    EXPECT_EQ(stream.index(), 2u);
    EXPECT_THROW(stream.consume(), antlr4::IllegalStateException);
    EXPECT_EQ(stream.getText(), "a/*c*/");

    // With no tokens at all the stream still holds its EOF, so LA(1) has an answer on an empty
    // list.
    const TokenList none;
    TTokenStream empty(nullptr, &none);
    EXPECT_EQ(empty.LA(1), kEof);
    EXPECT_EQ(empty.getText(), "");
}

TEST(TTokenStream, ParserReadsTheRuntimesTokenListWithoutEof) {
    const char* text = "class C { int f() { return a + /* c */ 1; } }";
    antlr4::ANTLRInputStream input(text);
    OrlinLexer lexer(&input);
    const TokenList tokens = lexer.getAllTokens();
    // The premise of the test: if the lexer's list did end in EOF, the stream's own EOF would not
    // be exercised.
    ASSERT_NE(tokens.back()->getType(), kEof);
    TTokenStream stream(&lexer, &tokens);
    OrlinParser parser(&stream);
    // Keeps the parser from printing to the console. Errors are still counted, which is what both
    // halves of the test read.
    parser.removeErrorListeners();
    parser.compileUnit();
    EXPECT_EQ(parser.getNumberOfSyntaxErrors(), 0u);

    // An unfinished text makes the parser look for what never comes.
    antlr4::ANTLRInputStream cut("class C { int f() { return (a");
    OrlinLexer cutLexer(&cut);
    const TokenList cutTokens = cutLexer.getAllTokens();
    TTokenStream cutStream(&cutLexer, &cutTokens);
    OrlinParser cutParser(&cutStream);
    cutParser.removeErrorListeners();
    cutParser.compileUnit();
    // That compileUnit returned at all is half the check: a stream without a lasting EOF would
    // make this test hang or read past the list, not fail here.
    EXPECT_GT(cutParser.getNumberOfSyntaxErrors(), 0u);
}

TEST(TTokenStream, CutAtEndsTheStreamThere) {
    const TokenList tokens = ABWithComment();
    TTokenStream stream(nullptr, &tokens);
    // The token at the cut gives way to EOF: a and the comment stay, b is gone, and the EOF takes
    // index 2. Hence a size of 3 and the text without b.
    stream.CutAt(2);
    EXPECT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream.LA(1), size_t(OrlinLexer::NAME));
    EXPECT_EQ(stream.LA(2), kEof);
    EXPECT_EQ(stream.get(2)->getTokenIndex(), 2u);
    EXPECT_EQ(stream.getText(), "a/*c*/");
}

// The walks to the default channel against a walk token by token, over lists
// whose tokens off it stand first, last, in runs and alone, on the hidden
// channel and another, and over the same lists cut short.
TEST(TTokenStream, WalksToTheDefaultChannelMatchAWalkTokenByToken) {
    // A channel that is neither the default one, written 0 in the lists below, nor the hidden one,
    // to show that the walks skip whatever is off the default channel and not just hidden tokens.
    constexpr size_t kOther = 2;
    const std::vector<std::vector<size_t>> channelLists = {
        {}, {0}, {kHidden}, {kHidden, kHidden, 0, kHidden, 0, 0, kHidden, kHidden}, {0, kHidden, kOther, 0, kHidden},
        {kOther, 0}, {kHidden, 0, kHidden}};
    for (const auto& [channels, withEof] : Combine(channelLists, {false, true})) {
        TokenList tokens;
        for (size_t channel : channels) {
            auto token = std::make_unique<antlr4::CommonToken>(OrlinLexer::NAME, "t" + std::to_string(tokens.size()));
            token->setChannel(channel);
            token->setTokenIndex(tokens.size());
            tokens.push_back(std::move(token));
        }
        // This EOF is given no token index. The checks below compare stream positions and token
        // pointers and never read a token's own index.
        if (withEof) tokens.push_back(std::make_unique<antlr4::CommonToken>(kEof, "<EOF>"));
        // The last round, where cut equals the number of channels, leaves the list whole. A cut at
        // 0 leaves nothing but EOF.
        for (size_t cut = 0; cut <= channels.size(); ++cut) {
            TTokenStream stream(nullptr, &tokens);
            if (cut < channels.size()) stream.CutAt(cut);
            // At least 1 even for an empty list, thanks to the stream's EOF; the size - 1 below
            // relies on that, being unsigned.
            const size_t size = stream.size();
            // EOF counts as on the default channel whatever its channel says, so a forward walk
            // has a place to stop.
            auto on = [&](size_t i) {
                return stream.get(i)->getType() == kEof || stream.get(i)->getChannel() == antlr4::Token::DEFAULT_CHANNEL;
            };
            // The plain walk forward. The bound keeps get within the list, and an index past the
            // end comes back as the last one. For {kHidden, 0, kHidden} and EOF, 0 gives 1, 2
            // gives 3 and 4 gives 3.
            auto next = [&](size_t i) {
                while (i < size - 1 && !on(i)) ++i;
                return std::min(i, size - 1);
            };
            // The plain walk back. It stops at index 0 even when the token there is off the
            // default channel, so the result is not always a default-channel token.
            auto previous = [&](size_t i) {
                for (; i > 0 && !on(i); --i) {}
                return i;
            };
            const std::string where = std::to_string(channels.size()) + " tokens" + (withEof ? " and EOF" : "") +
                                      ", cut at " + std::to_string(cut);
            for (size_t i = 0; i <= size; ++i)
                EXPECT_EQ(stream.NextOnDefault(i), next(i)) << where << ", " << i;
            for (size_t start = 0; start < size; ++start) {
                stream.seek(start);
                const size_t at = stream.index();
                ASSERT_EQ(at, next(start)) << where;
                // Follows LT step by step. For {0, kHidden, kOther, 0, kHidden} uncut, from index
                // 0, the three offsets give tokens 0, 3 and the EOF at 5.
                size_t ahead = at;
                for (ssize_t k = 1; k <= 3; ++k, ahead = next(ahead + 1))
                    EXPECT_EQ(stream.LT(k), stream.get(std::min(ahead, size - 1))) << where << ", " << start;
                size_t behind = at;
                for (size_t k = 1; k <= 3; ++k) {
                    // Nothing lies behind index 0, and stepping back from there would wrap the
                    // unsigned index. In the list starting with two hidden tokens, LB(1) from
                    // index 2 is the hidden token at 0, and LB(2) is null.
                    const bool none = behind == 0 || k > at;
                    if (!none) behind = previous(behind - 1);
                    EXPECT_EQ(stream.LB(k), none ? nullptr : stream.get(behind)) << where << ", " << start << ", " << k;
                    if (none) break;
                }
            }
        }
    }
}

// Looking back from an index for a channel's token: the default channel by
// its index, the others by a walk; EOF counts on every channel, an index
// past the end gives the last one, and none found gives 0.
TEST(TTokenStream, PreviousTokenOnChannelLooksBackOnTheGivenChannel) {
    constexpr size_t kDefault = antlr4::Token::DEFAULT_CHANNEL;
    constexpr size_t kOwn = 2;
    const TokenList tokens = MakeTokens({{OrlinLexer::NAME, "a"},
                                         {OrlinLexer::COMMENT, "/*c*/", kHidden},
                                         {OrlinLexer::NAME, "x", kOwn},
                                         {OrlinLexer::NAME, "b"},
                                         {OrlinLexer::COMMENT, "/*d*/", kHidden},
                                         {kEof, "<EOF>"}});
    const TTokenStream stream(nullptr, &tokens);
    struct Case {
        size_t index;
        size_t channel;
        size_t found;
    };
    // From 4 on kOwn the walk passes 4 and 3 and finds 2. The result 0 has two meanings: from 0 on
    // kDefault it is a real find, but from 1 on kOwn it means none, so a caller has to look at the
    // token at 0 to tell them apart.
    const Case cases[] = {
        {0, kDefault, 0},  {2, kDefault, 0}, {3, kDefault, 3}, {4, kDefault, 3}, {5, kDefault, 5},
        {99, kDefault, 5}, {0, kHidden, 0},  {1, kHidden, 1},  {3, kHidden, 1},  {4, kHidden, 4},
        {5, kHidden, 5},   {1, kOwn, 0},     {2, kOwn, 2},     {4, kOwn, 2},     {99, kOwn, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stream.PreviousTokenOnChannel(c.index, c.channel), c.found)
            << "from " << c.index << " on channel " << c.channel;
}
