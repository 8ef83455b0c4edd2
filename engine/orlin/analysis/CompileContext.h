#pragma once

// The record one compilation of script text is checked in. For now it holds
// the list of messages that the parse and the checks report; the scopes,
// stacks and tables of semantic analysis join it as the checker grows.

#include <cstdint>
#include <string>
#include <vector>

// One message. level: 1 for an error of the checks, 0 for a syntax error of
// the parse and for a warning. The token indexes are positions in the token
// list of the parse (-1 when unknown); a message is turned into a line and a
// column through that list only when it is printed.
struct CompileError {
    std::string message; // UTF-8
    int32_t level = 0;
    int32_t firstToken = -1;
    int32_t lastToken = -1;
};

class INode;

struct CompileContext {
    // Every message in the order reported; never shortened during a compile.
    std::vector<CompileError> errors;

    // Appends a level-1 message at the node's tokens (-1 and -1 without a
    // node: a message that belongs to no token is not shown at the first).
    void AddError(const INode* node, std::string message);

    // Logs each level-1 message as "<unknown>: message" when the log level is
    // above 1. Syntax errors and warnings are left out: the parse logged its
    // own errors with their source line already.
    void ReportErrors() const;
};
