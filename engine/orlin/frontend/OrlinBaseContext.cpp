/*
 * Finds a context's terminal children by token type; both lookups walk the children in order and
 * share one test.
 */
#include "orlin/frontend/OrlinBaseContext.h"

#include "Token.h"

namespace {

antlr4::tree::TerminalNode* TokenOf(antlr4::tree::ParseTree* child, size_t tokenType) {
    // The kind is tested first: only a terminal has a symbol to ask.
    if (!IsTreeOf<antlr4::tree::TerminalNode>(child)) return nullptr;
    auto* node = static_cast<antlr4::tree::TerminalNode*>(child);
    return node->getSymbol()->getType() == tokenType ? node : nullptr;
}

} // namespace

// i counts the matches alone, from 0: among NAME, INT, NAME, index 1 of NAME gives the third
// child.
antlr4::tree::TerminalNode* OrlinBaseContext::getToken(size_t tokenType, size_t i) {
    size_t found = 0;
    for (antlr4::tree::ParseTree* child : children)
        if (antlr4::tree::TerminalNode* node = TokenOf(child, tokenType); node != nullptr && found++ == i)
            return node;
    return nullptr;
}

std::vector<antlr4::tree::TerminalNode*> OrlinBaseContext::getTokens(size_t tokenType) {
    std::vector<antlr4::tree::TerminalNode*> found;
    for (antlr4::tree::ParseTree* child : children)
        if (antlr4::tree::TerminalNode* node = TokenOf(child, tokenType)) found.push_back(node);
    return found;
}
