/*
 * Reads text, symbols, token types and spans out of parse contexts, and builds the nodes of a
 * method call. The token readers build on one another: SymbolOf uses TextOf, and TextOf asks
 * Present first. FirstTokenType skips that check, so a token made up by recovery still reports its
 * type there.
 */
#include "orlin/frontend/TreeResults.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include "ParserRuleContext.h"
#include "Token.h"
#include "tree/TerminalNode.h"

namespace orlin_tree {

NodePtr MemberCall(NodePtr target, const char* method, const SourceSpan& memberSpan, const SourceSpan& callSpan,
                   NodeList args) {
    auto name = std::make_unique<StringVarNode>();
    name->name = InternSymbol(method);
    auto member = std::make_unique<IndexNode>(memberSpan);
    member->isMember = 1;
    // The target stays with its parameter until the member access exists, so a failed allocation
    // above still frees it.
    member->object = target.release();
    member->index = name.release();
    auto call = std::make_unique<FunctionCallNode>(callSpan);
    call->callee = member.release();
    AppendAll(call->args, std::move(args));
    return call;
}

bool Present(const antlr4::Token* token) {
    // A token ANTLR conjures up in recovery never gets a place in the stream, so its index stays
    // INVALID_INDEX.
    return token != nullptr && token->getTokenIndex() != INVALID_INDEX;
}

bool Present(antlr4::tree::TerminalNode* terminal) {
    return terminal != nullptr && Present(terminal->getSymbol());
}

std::string TextOf(const antlr4::Token* token) {
    return Present(token) ? token->getText() : std::string();
}

std::string TextOf(antlr4::tree::TerminalNode* terminal) {
    return terminal != nullptr ? TextOf(terminal->getSymbol()) : std::string();
}

int16_t SymbolOf(const antlr4::Token* token) {
    return InternSymbol(TextOf(token));
}

int16_t SymbolOf(antlr4::tree::TerminalNode* terminal) {
    return InternSymbol(TextOf(terminal));
}

size_t FirstTokenType(antlr4::ParserRuleContext* context) {
    if (context == nullptr || context->children.empty()) return 0;
    auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(context->children.front());
    if (terminal != nullptr) return terminal->getSymbol()->getType();
    // When the first child is a rule rather than a token, the context's start token answers
    // instead.
    return context->getStart() != nullptr ? context->getStart()->getType() : 0;
}

std::string FirstTokenText(antlr4::ParserRuleContext* context) {
    if (context == nullptr || context->children.empty()) return std::string();
    return TextOf(dynamic_cast<antlr4::tree::TerminalNode*>(context->children.front()));
}

SourceSpan SpanOf(antlr4::ParserRuleContext* context) {
    return context != nullptr ? SourceSpan::FromContext(context) : SourceSpan();
}

} // namespace orlin_tree
