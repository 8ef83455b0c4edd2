#pragma once

// The hand-written base of the generated OrlinLexer: what the lexer grammar's
// short actions and predicates call. Whether a '/' starts a regular
// expression depends on the token before it, so every default-channel token
// is remembered here as it goes out. A text that the input stream ended at
// a NUL byte is refused at that place, once, when the end is reached. The
// tokens are OrlinTokens, which take a third of the memory.

#include "CharStream.h"
#include "Lexer.h"

#include "orlin/frontend/OrlinToken.h"

#include <cstddef>
#include <memory>

namespace antlr4::atn {
class LexerATNSimulator;
} // namespace antlr4::atn

class OrlinBaseLexer : public antlr4::Lexer {
public:
    explicit OrlinBaseLexer(antlr4::CharStream* input);

    std::unique_ptr<antlr4::Token> nextToken() override;
    // Makes the token an OrlinToken.
    antlr4::Token* emit() override;

    // The predicate of REGEX: a '/' may start a regular expression only
    // where the token before it cannot end an operand.
    bool IsRegexAllowed() const;

    // How many tokens have gone out so far: the index the next token gets
    // in a drained token list, which is where a lexical error is recorded.
    size_t TokenCount() const { return tokenCount; }

protected:
    // After a '|' inside an embedded expression: true when a '}' comes
    // before any '|' or ')', so the rest of the embedding is a format.
    bool FormatFollows();

    bool lastTokenSeen = false;
    size_t lastTokenType = 0;

public:
    // Holds an input stream's mark while one token (or one match) is read.
    class InputMark {
    public:
        explicit InputMark(antlr4::CharStream& input_) : input(input_), marker(input_.mark()) {}
        ~InputMark() { input.release(marker); }
        InputMark(const InputMark&) = delete;
        InputMark& operator=(const InputMark&) = delete;

    private:
        antlr4::CharStream& input;
        ssize_t marker;
    };

private:
    std::unique_ptr<antlr4::Token> NextMatched();
    bool MatchToken(antlr4::atn::LexerATNSimulator& simulator);
    void RefuseNul();

    // Its tokens must not outlive the lexer.
    OrlinTokenMaker tokenMaker;

    size_t tokenCount = 0;
    bool nulRefused = false;
};
