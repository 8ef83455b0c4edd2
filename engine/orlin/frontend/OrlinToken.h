#pragma once

// The lexer's tokens, in half the memory of the runtime's CommonToken: a
// script of a few megabytes has millions of them, all alive until its
// syntax tree is built. Positions, lines and the token index are kept in 32
// bits, type and channel in 16; the text is read from the input stream, as
// CommonToken reads it, unless it was set. OrlinToken::Fits says whether a
// token's values fit; the lexer makes a CommonToken of one that does not.

#include "WritableToken.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace antlr4 {
class CharStream;
class TokenSource;
} // namespace antlr4

class OrlinToken : public antlr4::WritableToken {
public:
    OrlinToken(antlr4::TokenSource* source, antlr4::CharStream* input, size_t type, size_t channel, size_t start,
               size_t stop, size_t line, size_t column);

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
    antlr4::TokenSource* getTokenSource() const override { return source; }
    antlr4::CharStream* getInputStream() const override { return input; }
    std::string toString() const override;

    void setText(const std::string& text) override;
    void setType(size_t type) override;
    void setLine(size_t line) override;
    void setCharPositionInLine(size_t column) override;
    void setChannel(size_t channel) override;
    void setTokenIndex(size_t index) override;

private:
    antlr4::TokenSource* source;
    antlr4::CharStream* input;
    // Set only by setText.
    std::unique_ptr<std::string> text;
    // Stored as signed values: the runtime's -1 (EOF, an unset index, the
    // stop of an empty token at 0) comes back as the same size_t.
    int32_t start, stop, line, column, index = -1;
    int16_t type, channel;
};
