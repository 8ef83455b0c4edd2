#include "orlin/frontend/OrlinBaseLexer.h"

#include "OrlinLexer.h"

OrlinBaseLexer::OrlinBaseLexer(antlr4::CharStream* input) : antlr4::Lexer(input) {}

std::unique_ptr<antlr4::Token> OrlinBaseLexer::nextToken() {
    std::unique_ptr<antlr4::Token> token = antlr4::Lexer::nextToken();
    ++tokenCount;
    if (token->getChannel() == antlr4::Token::DEFAULT_CHANNEL) {
        lastTokenSeen = true;
        lastTokenType = token->getType();
    }
    return token;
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
