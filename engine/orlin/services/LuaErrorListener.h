#pragma once

// Collects the syntax errors of one Lua parse, one record each with the
// offending token's index; the parse recovers and goes on.

#include "orlin/services/LuaParse.h"

#include "BaseErrorListener.h"

#include <vector>

class LuaErrorListener : public antlr4::BaseErrorListener {
public:
    void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                     size_t charPositionInLine, const std::string& msg, std::exception_ptr e) override;

    std::vector<LuaSyntaxError> errors;
};
