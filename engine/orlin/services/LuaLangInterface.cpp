/*
 * Keeps the Lua editor's colours, error markers and symbol highlights in step with its text. Parse
 * updates the parsed text, sizes the token tables and runs LookupVars, which fills them through
 * SetTokenNodes and RegisterRange; marking and colouring come last because they read the result.
 * WordAt later uses the same tables to find the symbol under a position. The tables hold plain
 * pointers to tree nodes, so they are emptied or rebuilt whenever the tree changes.
 */
#include "orlin/services/LuaLangInterface.h"

#include "lua/LuaState.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaStateReader.h"
#include "orlin/services/TokenSpans.h"
#include "ui/toolkit/ScriptEditor.h"

#include "LuaLexer.h"

#include <algorithm>

namespace {

// Packs both ends into one key: (3, 7) becomes 0x0000000300000007. The casts to 32 bits keep a
// negative second end from spreading its sign over the first.
uint64_t RangeKey(LTokenRange range) {
    return (uint64_t(uint32_t(range.first)) << 32) | uint32_t(range.second);
}

} // namespace

LuaLangInterface::LuaLangInterface(ScriptEditor* owner, TTessarline* root) : LuaLangInterface(owner, nullptr, root) {}

LuaLangInterface::LuaLangInterface(ScriptEditor* owner, LuaGlobalIndex* globalIndex, TTessarline* root)
    : editor(owner), index(globalIndex), gameRoot(root) {}

LuaLangInterface::~LuaLangInterface() = default;

lua_State* LuaLangInterface::LuaState() const {
    return luaState != nullptr ? luaState : EngineLuaState();
}

void LuaLangInterface::Reset() {
    tokenNodes.clear();
    tokenRanges.clear();
    rangeMap.clear();
    parsed.Clear();
}

// Before a whole parse: a long text's last trees and colours would stand
// beside the new ones.
void LuaLangInterface::LetGoOfLastParse() {
    // Swapping with an empty container gives the memory back, where clear would keep a vector's
    // capacity.
    std::vector<LNode*>().swap(tokenNodes);
    std::vector<LNode*>().swap(tokenRanges);
    std::unordered_map<uint64_t, LNode*>().swap(rangeMap);
    std::vector<StyleRegion>().swap(editor->styleRegions);
}

// The gutter's icons are the owner's (breakpoints, the debugger's current
// line), none of them this service's: a rebuild for a new width would wipe a
// stop's arrow.
void LuaLangInterface::Parse() {
    if (editor == nullptr) return;
    parsed.Update(editor->GetText(), [this] { LetGoOfLastParse(); });
    rangeMap.clear();
    // Sized before LookupVars runs: SetTokenNodes ignores tokens outside its table, and
    // RegisterRange puts a single token outside its table into the map instead.
    tokenRanges.assign(parsed.TokenCount(), nullptr);
    tokenNodes.assign(parsed.TokenCount(), nullptr);
    LookupVars(this, parsed.Root());
    MarkErrors();
    Colour();
}

// A syntax error at the end of the input lies on the EOF token, which has
// no text: its marker goes on the text's last character.
void LuaLangInterface::MarkErrors() {
    ClearDiagnostics(*editor);
    const std::string& text = editor->GetText();
    const int32_t count = int32_t(PositionedTokens());
    const uint32_t warning = SkinColour("warning");
    const uint32_t error = SkinColour("error");
    for (const LuaSyntaxError& found : parsed.Errors()) {
        TextAnnotation marker;
        if (found.firstToken >= 0 && found.firstToken < count && found.lastToken >= 0 && found.lastToken < count) {
            // spans holds two positions per token, its first and its last character, while a
            // marker's end is exclusive: a token at 4 to 6 gives start 4 and end 7.
            marker.start = uint64_t(spans[size_t(found.firstToken) * 2]);
            marker.end = uint64_t(spans[size_t(found.lastToken) * 2 + 1]) + 1;
        } else {
            marker.end = text.size();
            marker.start = marker.end;
            // Steps back over UTF-8 continuation bytes to reach the lead byte: in a text of three
            // bytes ending in a two-byte character, start goes from 3 to 2 and then to 1. An empty
            // text gives an empty marker at 0.
            while (marker.start > 0 && (static_cast<unsigned char>(text[marker.start - 1]) & 0xC0) == 0x80)
                --marker.start;
            if (marker.start > 0) --marker.start;
        }
        marker.color = found.severity == 1 ? error : warning;
        marker.style = kDiagnosticStyle;
        marker.text = found.message;
        InsertDiagnostic(*editor, std::move(marker));
    }
}

const char* LuaLangInterface::ClassOf(size_t token) const {
    const size_t type = parsed.TokenType(token);
    // The range tests rest on the numbering of the generated lexer, so reordering the grammar's
    // tokens changes which types they cover.
    if (type >= LuaLexer::TSEMI && type <= LuaLexer::T32) return "keyword";
    if (type >= LuaLexer::NORMALSTRING && type <= LuaLexer::LONGSTRING) return "string";
    if (type >= LuaLexer::INT && type <= LuaLexer::HEX_FLOAT) return "knownglobal";
    if (type == LuaLexer::COMMENT || type == LuaLexer::LINE_COMMENT) return "comment";
    if (type != LuaLexer::NAME) return "foreground";
    const LNode* node = NodeAtRange({int32_t(token), int32_t(token)});
    if (node == nullptr) return "foreground";
    switch (node->kind) {
    case kLVarDef:
        return static_cast<const LVarNode*>(node)->local ? "foreground" : "knownglobal";
    case kLIndex:
        return "field";
    case kLVar: {
        const auto* use = static_cast<const LVarNode*>(node);
        // Asked before local, so a name carrying both flags gets the upvalue colour.
        if (use->upvalue) return "upvalue";
        if (use->local) return "foreground";
        return use->knownGlobal ? "knownglobal" : "unknown";
    }
    default:
        return "foreground";
    }
}

void LuaLangInterface::Colour() {
    ColourTokens(*editor, spans, [this](size_t token) { return ClassOf(token); });
}

// A later registration of the same range replaces the earlier one. NodeAtRange must choose between
// table and map by the same test, or it would miss nodes stored here.
void LuaLangInterface::RegisterRange(LTokenRange range, LNode* node) {
    if (range.first == range.second && range.first >= 0 && size_t(range.first) < tokenRanges.size()) {
        tokenRanges[size_t(range.first)] = node;
        return;
    }
    rangeMap[RangeKey(range)] = node;
}

bool LuaLangInterface::IsKnownGlobal(const std::string& name) {
    if (index != nullptr) {
        std::lock_guard<std::mutex> hold(index->lock);
        const LuaGlobalEntry* entry = index->Find(name);
        // A name the scripts only read does not count as known through the index; the Lua state
        // then decides, after the lock is released.
        if (entry != nullptr && entry->IsAssigned()) return true;
    }
    return LuaGlobalIsSet(LuaState(), name);
}

LNode* LuaLangInterface::NodeAtRange(LTokenRange range) const {
    if (range.first == range.second && range.first >= 0 && size_t(range.first) < tokenRanges.size())
        return tokenRanges[size_t(range.first)];
    auto found = rangeMap.find(RangeKey(range));
    return found != rangeMap.end() ? found->second : nullptr;
}

LNode* LuaLangInterface::TokenNode(int32_t token) const {
    return token >= 0 && size_t(token) < tokenNodes.size() ? tokenNodes[size_t(token)] : nullptr;
}

void LuaLangInterface::Mark(LTokenRange range, uint32_t colour) {
    MarkTokenRun(*editor, spans, range.first, range.second, colour);
}

std::string LuaLangInterface::WordAt(int32_t position) {
    if (editor == nullptr) return {};
    // Old highlights go before the position is examined, so a position without a symbol still
    // clears them.
    const uint32_t scope = ClearScopeMarkers(*editor);
    const int32_t token = TokenAt(position);
    if (token < 0) return {};
    LNode* node = NodeAtRange({token, token});
    if (node == nullptr) return {};
    auto markAll = [&](const std::vector<LVarNode*>& uses) {
        for (const LVarNode* use : uses)
            Mark({use->first, use->last}, scope);
    };
    switch (node->kind) {
    case kLBlock:
        for (const LTokenRange& keyword : static_cast<LBlock*>(node)->keywords)
            Mark(keyword, scope);
        // The keywords are highlighted, but a block has no name to return.
        return {};
    case kLVarDef: {
        auto* definition = static_cast<LVarDefNode*>(node);
        markAll(definition->references);
        Mark({definition->first, definition->last}, scope);
        return definition->name;
    }
    case kLVar: {
        auto* use = static_cast<LVarNode*>(node);
        // A name with a definition marks the definition and its references; a global has no single
        // definition, so its reads and writes are marked.
        if (use->definition != nullptr) {
            markAll(use->definition->references);
            Mark({use->definition->first, use->definition->last}, scope);
        } else if (use->global != nullptr) {
            markAll(use->global->reads);
            markAll(use->global->writes);
        }
        return use->name;
    }
    case kLIndex: {
        auto* access = static_cast<LIndexNode*>(node);
        if (access->member != nullptr)
            for (const LIndexNode* use : access->member->uses)
                Mark({use->first, use->last}, scope);
        // The path grows leftwards: with the position on c in a.b.c it is c, then b.c, then a.b.c.
        // If the chain starts with something other than a name, such as a call, only the keys are
        // returned.
        std::string path = access->key;
        const LNode* base = access->base.get();
        while (base != nullptr && base->kind == kLIndex) {
            path = static_cast<const LIndexNode*>(base)->key + "." + path;
            base = static_cast<const LIndexNode*>(base)->base.get();
        }
        if (base != nullptr && (base->kind == kLVar || base->kind == kLVarDef))
            path = static_cast<const LVarNode*>(base)->name + "." + path;
        return path;
    }
    default:
        return {};
    }
}
