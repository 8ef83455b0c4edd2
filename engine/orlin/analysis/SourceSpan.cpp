#include "orlin/analysis/SourceSpan.h"

#include "ParserRuleContext.h"
#include "Token.h"
#include "tree/TerminalNode.h"

namespace {

int32_t IndexOf(const antlr4::Token* token) {
    // A token the parser made up for a missing one has the invalid index.
    return token == nullptr ? -1 : static_cast<int32_t>(static_cast<int64_t>(token->getTokenIndex()));
}

} // namespace

SourceSpan SourceSpan::FromContext(antlr4::ParserRuleContext* context) {
    return SourceSpan(IndexOf(context->getStart()), IndexOf(context->getStop()));
}

SourceSpan SourceSpan::FromToken(antlr4::tree::TerminalNode* terminal) {
    const int32_t index = IndexOf(terminal->getSymbol());
    return SourceSpan(index, index);
}
