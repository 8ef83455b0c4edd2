#pragma once

// The token stream the generated parsers read: a view over a token list the
// caller has already filled from the lexer, up to and including EOF. The
// parser's look-ahead, look-behind and consume see the default channel only;
// the text and token-list queries see every token, hidden ones included
// (comments, SHEBANG, the braces of string embeddings).
//
// A list that does not end with EOF (the runtime's getAllTokens leaves it out)
// is read as if an EOF followed its last token, and CutAt makes the stream
// end early the same way; either way no walk reads past the list or waits
// for a token that never comes.

#include "TokenStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace antlr4 {
class CommonToken;
class Lexer;
} // namespace antlr4

using TokenList = std::vector<std::unique_ptr<antlr4::Token>>;

// Every token of the lexer, EOF included, each with its position in the list
// as its token index.
TokenList DrainTokens(antlr4::Lexer& lexer);

class TTokenStream : public antlr4::TokenStream {
public:
    // Starts at the first token that is not on the hidden channel. The source
    // and the list must outlive the stream, and the list must not change.
    TTokenStream(antlr4::TokenSource* source, const TokenList* tokens);
    ~TTokenStream() override;

    // antlr4::TokenStream
    void consume() override;
    size_t LA(ssize_t offset) override;
    ssize_t mark() override { return 0; }
    void release(ssize_t) override {}
    size_t index() override { return position; }
    void seek(size_t target) override;
    size_t size() override { return count; }
    std::string getSourceName() const override { return std::string(); }
    antlr4::Token* LT(ssize_t offset) override;
    antlr4::Token* get(size_t index) const override;
    antlr4::TokenSource* getTokenSource() const override { return source; }
    std::string getText(const antlr4::misc::Interval& interval) override;
    std::string getText() override;
    std::string getText(antlr4::RuleContext* context) override;
    std::string getText(antlr4::Token* start, antlr4::Token* stop) override;

    // The stream's own queries. A channel argument of -1 selects every token
    // that is not on the default channel.
    virtual void reset();
    virtual std::vector<antlr4::Token*> get(size_t start, size_t stop);
    virtual antlr4::Token* LB(size_t k);
    virtual std::vector<antlr4::Token*> getTokens();
    virtual std::vector<antlr4::Token*> getTokens(size_t start, size_t stop);
    virtual std::vector<antlr4::Token*> getTokens(size_t start, size_t stop, const std::vector<size_t>& types);
    virtual std::vector<antlr4::Token*> getTokens(size_t start, size_t stop, size_t type);
    virtual std::vector<antlr4::Token*> getHiddenTokensToRight(size_t index, ssize_t channel);
    virtual std::vector<antlr4::Token*> getHiddenTokensToRight(size_t index);
    virtual std::vector<antlr4::Token*> getHiddenTokensToLeft(size_t index, ssize_t channel);
    virtual std::vector<antlr4::Token*> getHiddenTokensToLeft(size_t index);
    virtual void fill() {}

    // The first index at or after i whose token is on the default channel
    // or is EOF (the last index for an i past the end).
    size_t NextOnDefault(size_t i) const;
    // The last index at or before i whose token is on the channel or is EOF
    // (the last index for an i past the end; 0 when none is).
    size_t PreviousTokenOnChannel(size_t i, size_t channel) const;

    // From now on the stream ends at index: the parser finds EOF there and
    // the tokens from there on are out of its sight.
    void CutAt(size_t index);
    // The furthest index the parser's look-ahead has reached: what it
    // decided so far depends on no token after it.
    size_t Furthest() const { return furthest; }

private:
    antlr4::Token* At(size_t i) const;
    bool IsEof(size_t i) const;
    std::vector<antlr4::Token*> Hidden(size_t from, size_t to, ssize_t channel) const;
    void EndWithEof(size_t index);
    void IndexDefaultChannel();

    antlr4::TokenSource* source;
    const TokenList* tokens;
    size_t position = 0;
    size_t furthest = 0;
    // Tokens of the list in sight, and all tokens in sight: one more when the
    // stream's own EOF follows them.
    size_t listCount = 0;
    size_t count = 0;
    std::unique_ptr<antlr4::CommonToken> endToken;
    // The indexes in sight whose token is on the default channel or is EOF,
    // in order, and for each index how many of them come before it: the
    // parser's every step and look-behind walks to such a token, here in one
    // lookup. The last index in sight is always among them.
    std::vector<uint32_t> onDefault;
    std::vector<uint32_t> defaultBefore;
};
