/*
 * Turns each syntax error ANTLR reports into a one-token record; without a usable token index the
 * record keeps its default range.
 */
#include "orlin/services/LuaErrorListener.h"

#include "Token.h"

void LuaErrorListener::syntaxError(antlr4::Recognizer*, antlr4::Token* offendingSymbol, size_t, size_t,
                                   const std::string& msg, std::exception_ptr) {
    LuaSyntaxError error;
    error.message = msg;
    if (offendingSymbol != nullptr && offendingSymbol->getTokenIndex() != INVALID_INDEX)
        error.firstToken = error.lastToken = int32_t(offendingSymbol->getTokenIndex());
    errors.push_back(std::move(error));
}
