#include "orlin/frontend/OrlinBaseLexer.h"

#include "orlin/frontend/OrlinInputStream.h"
#include "orlin/frontend/OrlinToken.h"

#include "OrlinLexer.h"

#include <string>

OrlinBaseLexer::OrlinBaseLexer(antlr4::CharStream* input) : antlr4::Lexer(input) {}

std::unique_ptr<antlr4::Token> OrlinBaseLexer::nextToken() {
    std::unique_ptr<antlr4::Token> token = antlr4::Lexer::nextToken();
    if (token->getType() == antlr4::Token::EOF) RefuseNul();
    ++tokenCount;
    if (token->getChannel() == antlr4::Token::DEFAULT_CHANNEL) {
        lastTokenSeen = true;
        lastTokenType = token->getType();
    }
    return token;
}

antlr4::Token* OrlinBaseLexer::emit() {
    const size_t stop = getCharIndex() - 1;
    if (!OrlinToken::Fits(type, channel, tokenStartCharIndex, stop, tokenStartLine, tokenStartCharPositionInLine))
        return antlr4::Lexer::emit();
    // A new input (setInputStream) gets an origin of its own: the tokens
    // made before keep reading theirs.
    if (origins.empty() || origins.back().input != _input) origins.push_back({this, _input, {}});
    auto made = std::make_unique<OrlinToken>(&origins.back(), type, channel, tokenStartCharIndex, stop,
                                             tokenStartLine, tokenStartCharPositionInLine);
    if (!_text.empty()) made->setText(_text);
    antlr4::Lexer::emit(std::move(made));
    return token.get();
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
