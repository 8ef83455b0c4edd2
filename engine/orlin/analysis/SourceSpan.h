#pragma once

// Where a syntax-tree node came from: the indexes of its first and last
// token in the token stream of its parse (-1 when there is none), not line
// numbers; whoever shows a message turns them into a line through that
// stream, or through the stored token table that origin names for a node
// read from a stored unit.

#include <cstdint>

namespace antlr4 {
class ParserRuleContext;
namespace tree {
class TerminalNode;
}
} // namespace antlr4

struct SourceSpan {
    int32_t firstToken = -1;
    int32_t lastToken = -1;
    // The token table of a stored unit; null for spans made from source.
    const void* origin = nullptr;

    SourceSpan() = default;
    SourceSpan(int32_t first, int32_t last) : firstToken(first), lastToken(last) {}

    // The start token's index and the stop token's (-1 without a stop token).
    static SourceSpan FromContext(antlr4::ParserRuleContext* context);
    // Both indexes the terminal's token.
    static SourceSpan FromToken(antlr4::tree::TerminalNode* terminal);
};
