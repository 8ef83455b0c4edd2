#pragma once

// What a parse checks beyond the grammar. The parser is recursive, so deep
// nesting would overflow the stack: beyond kMaxOpenBrackets open brackets (or
// kMaxTypeNesting type argument lists inside each other, which cost time
// instead) the text is refused with a clear error before parsing, and a parse whose tree
// grows deeper than kMaxRuleDepth (long runs of prefix operators, lambdas or
// type arguments, which open no bracket, and long chains of binary operators
// or conditionals, which the parser builds in a loop but every later walk of
// the tree recurses through) is stopped at that point. And since
// the braces around an embedded expression are hidden from the parser, two
// embeddings in a row could be read as one expression ("${a}${-b}" as
// a - b): an expression that runs on past the brace that closes its
// embedding is a syntax error.
// Either way the error goes to the parser's error listeners and the stream
// ends there, so the parse winds down and still returns a tree. While quiet
// (the fast first try of a parse, which reports nothing) the guard only
// notes a failure and stops a too deep parse by throwing
// antlr4::ParseCancellationException, as the bailing error strategy does.

#include "tree/ParseTreeListener.h"

#include "orlin/frontend/TTokenStream.h"

#include <cstddef>
#include <vector>

namespace antlr4 {
class ANTLRErrorListener;
class Parser;
} // namespace antlr4

constexpr size_t kMaxOpenBrackets = 200;
constexpr size_t kMaxRuleDepth = 1500;
constexpr size_t kMaxTypeNesting = 32;

// The index of the token that opens bracket kMaxOpenBrackets + 1 ('(', '[',
// '{' and the '${' of an embedding count), or the list's size when no token
// does.
size_t FindTooDeepBracket(const TokenList& tokens);

// The index of the '<' that opens type argument list kMaxTypeNesting + 1
// inside others, or the list's size when none does. The parser cannot tell
// "List<" from a comparison without reading on to the list's '>', so every
// level of nested type arguments reads the rest of the type again, and its
// prediction cache grows with each: the depth is bounded to keep a parse
// linear. A '<' after a name counts; a token that cannot stand inside type
// arguments ends the run, so comparisons in expressions are seldom counted.
size_t FindTooDeepTypeArguments(const TokenList& tokens);

// Refuses the text from the first too deep bracket or type argument list
// on: reports it to the listener and cuts the stream there. False when the
// nesting stays within both limits.
bool RefuseTooDeepNesting(const TokenList& tokens, TTokenStream& stream, antlr4::ANTLRErrorListener& errors);

class ParseGuard : public antlr4::tree::ParseTreeListener {
public:
    ParseGuard(antlr4::Parser& parser, TTokenStream& stream);

    void enterEveryRule(antlr4::ParserRuleContext* context) override;
    void exitEveryRule(antlr4::ParserRuleContext* context) override;
    void visitTerminal(antlr4::tree::TerminalNode*) override {}
    void visitErrorNode(antlr4::tree::ErrorNode*) override {}

    // Quiet or reporting, for a new parse of the same stream.
    void Restart(bool quiet);
    // A check failed while quiet.
    bool Failed() const { return failed; }

private:
    void CheckEmbedding(antlr4::ParserRuleContext* context);
    void Report(antlr4::Token* token, const std::string& message);

    antlr4::Parser& parser;
    TTokenStream& stream;
    // The height of the subtree each open rule context holds so far,
    // outermost first. A left-recursive rule's loop (a + b + ...) wraps what
    // it parsed in a new context without a new C++ frame of the parser, yet
    // every wrap makes the tree one level deeper for whatever walks it after
    // the parse; the depth checked is that of the tree.
    std::vector<size_t> heights;
    // The height of the context that closed last: the one a wrap takes in.
    size_t lastHeight = 0;
    bool stopped = false;
    bool quiet = false;
    bool failed = false;
};
