#pragma once

// Collects the syntax errors of one parse: each becomes a level-0 message of
// the compile context, and above log level 1 a log entry that quotes the
// offending line (of a long line, the part around the error) with a marker
// under the error. It only collects: the parse recovers and goes on, so one
// parse reports all its errors. Attached to the lexer as well, lexical
// errors (input no token accepts) are collected the same way.

#include "BaseErrorListener.h"

#include <cstdint>
#include <string>
#include <vector>

struct CompileContext;

class ErrorListener : public antlr4::BaseErrorListener {
public:
    // The text is the one the lexer reads; the context receives the messages
    // and must outlive the parse.
    ErrorListener(std::string sourceText, CompileContext* context);

    // line is 1-based, column 0-based in code points (a tab counts as one).
    void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offendingSymbol, size_t line,
                     size_t charPositionInLine, const std::string& msg, std::exception_ptr e) override;

    bool hasErrors = false;
    // The line of the first error; 0 while there is none.
    int32_t firstErrorLine = 0;

private:
    void BuildLineEnds();
    const char* QuoteStart(size_t line, size_t column);
    void LogError(size_t line, size_t column, const std::string& msg);

    CompileContext* context;
    std::string sourceText;
    // -1, the offset of every '\n', the text's length: line L runs from
    // lineEnds[L-1] + 1 up to lineEnds[L]. Built at the first error.
    std::vector<int32_t> lineEnds;
    // Where the last quote started: its line (0 for none), its column and
    // its byte.
    size_t quoteLine = 0;
    size_t quoteColumn = 0;
    const char* quoteStart = nullptr;
};
