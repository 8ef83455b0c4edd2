#include "orlin/frontend/OrlinBaseLexer.h"

#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/OrlinToken.h"

#include "OrlinLexer.h"

#include "LexerNoViableAltException.h"
#include "atn/LexerATNSimulator.h"

#include <string>

OrlinBaseLexer::OrlinBaseLexer(antlr4::CharStream* input) : antlr4::Lexer(input) {}

std::unique_ptr<antlr4::Token> OrlinBaseLexer::nextToken() {
    std::unique_ptr<antlr4::Token> made = NextMatched();
    if (made->getType() == antlr4::Token::EOF) RefuseNul();
    ++tokenCount;
    if (made->getChannel() == antlr4::Token::DEFAULT_CHANNEL) {
        lastTokenSeen = true;
        lastTokenType = made->getType();
    }
    return made;
}

// The runtime's own token loop, step for step, but for how it reaches the
// simulator: it looks it up by dynamic_cast three times a token, and the
// lexer's simulator, a class of ours, is the slow case of that cast, a
// fifth of the lexer's time.
std::unique_ptr<antlr4::Token> OrlinBaseLexer::NextMatched() {
    auto* simulator = static_cast<antlr4::atn::LexerATNSimulator*>(_interpreter);
    const InputMark mark(*_input);
    for (;;) {
        if (hitEOF) {
            emitEOF();
            return std::move(token);
        }
        token.reset();
        channel = antlr4::Token::DEFAULT_CHANNEL;
        tokenStartCharIndex = _input->index();
        tokenStartCharPositionInLine = simulator->getCharPositionInLine();
        tokenStartLine = simulator->getLine();
        _text.clear();
        if (MatchToken(*simulator)) break;
    }
    if (token == nullptr) emit();
    return std::move(token);
}

// Matches on while a rule asks for more; false when the match was skipped.
bool OrlinBaseLexer::MatchToken(antlr4::atn::LexerATNSimulator& simulator) {
    do {
        type = antlr4::Token::INVALID_TYPE;
        size_t matched = 0;
        try {
            matched = simulator.match(_input, mode);
        } catch (antlr4::LexerNoViableAltException& refused) {
            notifyListeners(refused);
            recover(refused);
            matched = SKIP;
        }
        if (_input->LA(1) == antlr4::Token::EOF) hitEOF = true;
        if (type == antlr4::Token::INVALID_TYPE) type = matched;
        if (type == SKIP) return false;
    } while (type == MORE);
    return true;
}

antlr4::Token* OrlinBaseLexer::emit() {
    return tokenMaker.Emit(*this, _text);
}

// The input ended at a NUL byte: the end is where the NUL was.
void OrlinBaseLexer::RefuseNul() {
    const auto* input = dynamic_cast<const OrlinInputStream*>(_input);
    if (nulRefused || input == nullptr || !input->EndsAtNul()) return;
    nulRefused = true;
    const size_t line = getLine();
    getErrorListenerDispatch().syntaxError(this, nullptr, line, getCharPositionInLine(),
                                           "NUL byte at line " + std::to_string(line) +
                                               ": a script text holds none, nothing from there on is read",
                                           nullptr);
}

bool OrlinBaseLexer::IsRegexAllowed() const {
    if (!lastTokenSeen) return true;
    switch (lastTokenType) {
    case OrlinLexer::T24:       // --
    case OrlinLexer::T26:       // ++
    case OrlinLexer::T52:       // null
    case OrlinLexer::T53:       // false
    case OrlinLexer::T54:       // true
    case OrlinLexer::EXP_CLOSE: // )
    case OrlinLexer::BLOCK_CLOSE:
    case OrlinLexer::NAME:
    case OrlinLexer::INT:
    case OrlinLexer::HEX:
    case OrlinLexer::FLOAT:
    case OrlinLexer::HEX_FLOAT:
        return false;
    default:
        return true;
    }
}

bool OrlinBaseLexer::FormatFollows() {
    // Nesting is not counted: the first '}', '|' or ')' decides.
    for (ssize_t ahead = 1;; ++ahead) {
        const size_t c = _input->LA(ahead);
        if (c == '}') return true;
        if (c == '|' || c == ')' || c == antlr4::Token::EOF) return false;
    }
}
