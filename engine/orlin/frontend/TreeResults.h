#pragma once

// How the tree creator's visits hand results to each other. Every result
// holds an owner (a unique_ptr, a vector of them, a CompileResult) or a plain
// value, never a bare pointer: whatever a visit has built is freed when a
// later take throws or a result is dropped untaken, so a failed build leaks
// nothing. A take is lenient (another kind gives null and is freed) or strict
// (another kind throws std::bad_cast).

#include "orlin/analysis/INode.h"

#include "support/Any.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace antlr4 {
class ParserRuleContext;
class Token;
namespace tree {
class ParseTree;
class TerminalNode;
} // namespace tree
} // namespace antlr4

namespace orlin_tree {

using NodePtr = std::unique_ptr<INode>;
using NodeList = std::vector<NodePtr>;

// The node a result holds, or null (the result is freed).
inline NodePtr TakeNode(antlrcpp::Any&& result) {
    if (!result.is<NodePtr>()) return nullptr;
    return std::move(result.as<NodePtr>());
}

// A declaration of one class, or null.
template <class T> std::unique_ptr<T> TakeDecl(antlrcpp::Any&& result) {
    if (!result.is<std::unique_ptr<T>>()) return nullptr;
    return std::move(result.as<std::unique_ptr<T>>());
}

// Exactly a T, else std::bad_cast.
template <class T> T TakeStrict(antlrcpp::Any&& result) {
    if (!result.is<T>()) throw std::bad_cast();
    return std::move(result.as<T>());
}

// A node result: statements and expressions always hold a NodePtr, whatever
// their class.
inline antlrcpp::Any NodeResult(NodePtr node) {
    return antlrcpp::Any(std::move(node));
}

// Appends an owner to a list of owned pointers: the room is made before the
// pointer is released, so a failed allocation still frees it.
template <class T, class U> void Append(std::vector<T*>& list, std::unique_ptr<U> item) {
    if (list.size() == list.capacity()) list.reserve(list.size() * 2 + 4);
    list.push_back(item.release());
}

template <class T, class U> void AppendAll(std::vector<T*>& list, std::vector<std::unique_ptr<U>>&& items) {
    list.reserve(list.size() + items.size());
    for (std::unique_ptr<U>& item : items) list.push_back(item.release());
    items.clear();
}

// target.method(args), how operators and compound assignments are built:
// the member access has memberSpan, the call callSpan, the method name no span.
NodePtr MemberCall(NodePtr target, const char* method, const SourceSpan& memberSpan, const SourceSpan& callSpan,
                   NodeList args);

// A token the parser made up for a missing one counts as missing.
bool Present(const antlr4::Token* token);
bool Present(antlr4::tree::TerminalNode* terminal);
// The text of a present token, else the empty text.
std::string TextOf(const antlr4::Token* token);
std::string TextOf(antlr4::tree::TerminalNode* terminal);
// The symbol of a present token's text, else 0.
int16_t SymbolOf(const antlr4::Token* token);
int16_t SymbolOf(antlr4::tree::TerminalNode* terminal);
// The type of a context's first token (0 for a missing or empty context).
size_t FirstTokenType(antlr4::ParserRuleContext* context);
// The text of a context's first child token, else the empty text.
std::string FirstTokenText(antlr4::ParserRuleContext* context);
// The context's span, or no span for a missing context.
SourceSpan SpanOf(antlr4::ParserRuleContext* context);

} // namespace orlin_tree
