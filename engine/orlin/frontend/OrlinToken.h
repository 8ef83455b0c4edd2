#pragma once

// The lexer's tokens, in a third of the memory of the runtime's
// CommonToken: a script of a few megabytes has millions of them, all alive
// until its syntax tree is built. Positions, lines and the token index are
// kept in 32 bits, the type in 16 and the channel in 8; the token source and
// input stream, the same for every token of a lexer, are one shared origin;
// the text is read from the input stream, as CommonToken reads it, unless
// it was set (which nothing in the front end does: the origin keeps such a
// text). OrlinToken::Fits says whether a token's values fit; the lexer makes
// a CommonToken of one that does not. OrlinTokenMaker makes them in a
// lexer's emit(): the Orlin lexer's, and the Lua lexer's of the language
// services.

#include "WritableToken.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace antlr4 {
class CharStream;
class Lexer;
class TokenSource;
} // namespace antlr4

class OrlinToken;

// What the tokens of one lexer share. It must outlive them.
struct OrlinTokenOrigin {
    antlr4::TokenSource* source = nullptr;
    antlr4::CharStream* input = nullptr;
    // The texts set on its tokens.
    std::unordered_map<const OrlinToken*, std::string> texts;
};

class OrlinToken : public antlr4::WritableToken {
public:
    OrlinToken(OrlinTokenOrigin* origin, size_t type, size_t channel, size_t start, size_t stop, size_t line,
               size_t column);
    ~OrlinToken() override;
    OrlinToken(const OrlinToken&) = delete;
    OrlinToken& operator=(const OrlinToken&) = delete;

    // True when every value fits the token's fields (the index is set later
    // and stays unset while it does not fit).
    static bool Fits(size_t type, size_t channel, size_t start, size_t stop, size_t line, size_t column);

    std::string getText() const override;
    size_t getType() const override;
    size_t getLine() const override;
    size_t getCharPositionInLine() const override;
    size_t getChannel() const override;
    size_t getTokenIndex() const override;
    size_t getStartIndex() const override;
    size_t getStopIndex() const override;
    antlr4::TokenSource* getTokenSource() const override { return origin->source; }
    antlr4::CharStream* getInputStream() const override { return origin->input; }
    std::string toString() const override;

    void setText(const std::string& text) override;
    void setType(size_t type) override;
    void setLine(size_t line) override;
    void setCharPositionInLine(size_t column) override;
    void setChannel(size_t channel) override;
    void setTokenIndex(size_t index) override;

private:
    OrlinTokenOrigin* origin;
    // Stored as signed values: the runtime's -1 (EOF, an unset index, the
    // stop of an empty token at 0) comes back as the same size_t.
    int32_t start, stop, line, column, index = -1;
    int16_t type;
    int8_t channel;
    // The origin keeps a text set on the token.
    bool hasText = false;
};

// The tokens of one lexer: Emit stands for antlr4::Lexer::emit() in the
// lexer's own emit(), and makes the runtime's CommonToken of a match whose
// values do not fit. The tokens read their origins here: they must not
// outlive the maker.
class OrlinTokenMaker {
public:
    // text: the text the lexer's actions set for the token, empty for none.
    antlr4::Token* Emit(antlr4::Lexer& lexer, const std::string& text);

private:
    std::deque<OrlinTokenOrigin> origins;
};
