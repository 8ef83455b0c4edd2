/*
 * Holds the state one compilation shares between its checks: messages, open scopes, expected types
 * and the watch for a full symbol table. Scopes are three stacks that PushScope and PopScope
 * change together; declarations go to the innermost scope and are dropped silently when none is
 * open. Messages are only collected in order, and ReportErrors logs them later.
 */
#include "orlin/analysis/CompileContext.h"

#include "orlin/analysis/INode.h"
#include "orlin/analysis/LogWithTexts.h"
#include "orlin/analysis/SymbolTable.h"

#include "platform/Log.h"

void CompileContext::ReportErrors() const {
    if (GetLogLevel() <= 1) return;
    for (const CompileErrorRecord& error : errors) {
        if (error.level != 1) continue;
        LogWithTwoTexts(2, L"%s: %s", "<unknown>", error.message.c_str());
    }
}

namespace {

// Copies the token positions out of the node, so the message stays valid when the node is deleted.
CompileErrorRecord MessageAt(const INode* node, std::string message, int32_t level) {
    CompileErrorRecord error{std::move(message), level, -1, -1};
    if (node != nullptr) {
        error.firstToken = node->span.firstToken;
        error.lastToken = node->span.lastToken;
    }
    return error;
}

} // namespace

void CompileContext::AddError(const INode* node, std::string message) {
    errors.push_back(MessageAt(node, std::move(message), 1));
}

void CompileContext::AddWarning(const INode* node, std::string message) {
    errors.push_back(MessageAt(node, std::move(message), 0));
}

CompileContext::CompileContext() : refusalsAtStart(ProcessSymbolTable().Refusals()) {}

// Can be called wherever a refusal is noticed; the flag lets only the first call add a message.
void CompileContext::AddNamesExhausted(const INode* node) {
    if (namesExhausted) return;
    namesExhausted = true;
    AddError(node, ProcessSymbolTable().RefusalMessage());
}

// Comparing the counts also finds a refusal nobody reported: with 3 at the start and 4 now, a name
// was lost in this compilation.
bool CompileContext::NamesRanOut() const {
    return namesExhausted || ProcessSymbolTable().Refusals() != refusalsAtStart;
}

// Plain text replacement, not printf: only the first "%s" changes and other percent signs stay as
// written.
std::string FormatMessage(const char* format, const std::string& text) {
    std::string message(format);
    const size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, text);
    return message;
}

std::string FormatMessage(const char* format, const std::string& first, const std::string& second) {
    std::string message(format);
    const size_t at = message.find("%s");
    if (at == std::string::npos) return message;
    message.replace(at, 2, first);
    // The search goes on behind the inserted text, so a "%s" inside the first text is not mistaken
    // for the second place.
    const size_t next = message.find("%s", at + first.size());
    if (next != std::string::npos) message.replace(next, 2, second);
    return message;
}

void CompileContext::PushScope(bool functionScope) {
    localScopes.push_back(std::make_unique<SymbolMap<INode*>>());
    slotScopes.push_back(std::make_unique<SymbolMap<SlotEntry>>());
    scopeKinds.push_back(functionScope);
}

void CompileContext::PopScope() {
    if (localScopes.empty()) return;
    localScopes.pop_back();
    slotScopes.pop_back();
    scopeKinds.pop_back();
}

void CompileContext::DeclareLocal(INode* declNode, int16_t symbol) {
    if (localScopes.empty()) return;
    // A symbol new to this scope comes back as null and is bound below. Declaring the same node
    // again is accepted.
    INode*& bound = localScopes.back()->FindOrInsert(symbol);
    if (bound != nullptr && bound != declNode) {
        AddError(declNode, FormatMessage("%s already defined", SymbolName(symbol)));
        return;
    }
    bound = declNode;
}

void CompileContext::DeclareSlot(INode* declNode, const bpType* type, int32_t index, int16_t symbol) {
    if (slotScopes.empty()) return;
    SymbolMap<SlotEntry>& slots = *slotScopes.back();
    // Looked up with Find first because FindOrInsert would create the entry. Unlike DeclareLocal,
    // this refuses a second declaration even from the same node.
    if (slots.Find(symbol) != nullptr) {
        AddError(declNode, FormatMessage("%s already defined", SymbolName(symbol)));
        return;
    }
    slots.FindOrInsert(symbol) = SlotEntry{type, nullptr, index};
}

void CompileContext::DeclareForeachSlot(const bpType* type, INode* owner, int16_t symbol) {
    if (slotScopes.empty()) return;
    SymbolMap<SlotEntry>& slots = *slotScopes.back();
    if (slots.Find(symbol) != nullptr) return;
    slots.FindOrInsert(symbol) = SlotEntry{type, owner, 0};
}

void CompileContext::RemoveSlot(int16_t symbol) {
    if (!slotScopes.empty()) slotScopes.back()->Remove(symbol);
}

void CompileContext::PushExpectedType(const bpType* type) {
    expectedTypes.push_back(type);
    expectedType = type;
}

void CompileContext::PopExpectedType() {
    if (!expectedTypes.empty()) expectedTypes.pop_back();
    // Brings back the type of the enclosing expectation, or null at the outermost level.
    expectedType = expectedTypes.empty() ? nullptr : expectedTypes.back();
}
