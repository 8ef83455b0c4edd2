#include "orlin/services/LuaLangInterface.h"

#include "lua/LuaState.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"
#include "orlin/services/LuaStateReader.h"
#include "platform/Utf8.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"

#include "LuaLexer.h"
#include "LuaParser.h"

#include <algorithm>

namespace {

uint32_t SkinColour(const char* name) {
    const Skin* skin = CurrentSkin();
    return skin != nullptr ? skin->GetStyleColor(name) : 0;
}

uint64_t RangeKey(LTokenRange range) {
    return (uint64_t(uint32_t(range.first)) << 32) | uint32_t(range.second);
}

constexpr int32_t kDiagnosticStyle = 1;
constexpr int32_t kUseHighlightStyle = 0;

} // namespace

LuaLangInterface::LuaLangInterface(ScriptEditor* owner, TTessarline* root) : LuaLangInterface(owner, nullptr, root) {}

LuaLangInterface::LuaLangInterface(ScriptEditor* owner, LuaGlobalIndex* globalIndex, TTessarline* root)
    : editor(owner), index(globalIndex), gameRoot(root) {}

// The editor is being destroyed too (it owns the service): only the root
// the list was shown on is told, never the editor.
LuaLangInterface::~LuaLangInterface() {
    if (popup == nullptr) return;
    if (open && overlayRoot != nullptr) overlayRoot->RemoveOverlay(popup);
    delete popup;
}

lua_State* LuaLangInterface::LuaState() const {
    return luaState != nullptr ? luaState : EngineLuaState();
}

void LuaLangInterface::Reset() {
    tokenNodes.clear();
    rangeMap.clear();
    positions.clear();
    scopeTree.reset();
    parse.reset();
}

void LuaLangInterface::Parse() {
    if (editor == nullptr) return;
    const std::string& text = editor->GetText();
    auto next = std::make_unique<LuaParse>(text);
    LuaLangVisitor visitor;
    next->Chunk()->accept(&visitor);
    scopeTree = visitor.TakeRoot();
    parse = std::move(next);
    rangeMap.clear();
    editor->RemoveGutterIcon("");
    ComputePositions(text);
    tokenNodes.assign(parse->Tokens().size(), nullptr);
    LookupVars(this, scopeTree.get());
    MarkErrors();
    Colour();
}

// The lexer counts code points, decoded as its input stream decodes them.
void LuaLangInterface::ComputePositions(const std::string& text) {
    std::vector<int32_t> starts;
    starts.reserve(text.size() + 1);
    const char* begin = text.data();
    const char* pos = begin;
    const char* end = begin + text.size();
    while (pos < end) {
        starts.push_back(int32_t(pos - begin));
        const auto lead = static_cast<unsigned char>(*pos++);
        DecodeUtf8Char(lead, pos, end);
    }
    starts.push_back(int32_t(text.size()));
    const TokenList& tokens = parse->Tokens();
    positions.clear();
    positions.reserve(tokens.size() * 2);
    for (const std::unique_ptr<antlr4::Token>& token : tokens) {
        if (token->getType() == antlr4::Token::EOF) break;
        const size_t first = std::min(token->getStartIndex(), starts.size() - 1);
        const size_t after = std::min(token->getStopIndex() + 1, starts.size() - 1);
        positions.push_back(starts[first]);
        positions.push_back(std::max(starts[first], starts[after] - 1));
    }
}

// A syntax error at the end of the input lies on the EOF token, which has
// no text: its marker goes on the text's last character.
void LuaLangInterface::MarkErrors() {
    // Only the diagnostics are this parse's: find hits and other marks of
    // the editor's host stay.
    std::erase_if(editor->annotations, [](const TextAnnotation& a) { return a.style == kDiagnosticStyle; });
    const std::string& text = editor->GetText();
    const int32_t count = int32_t(PositionedTokens());
    const uint32_t warning = SkinColour("warning");
    const uint32_t error = SkinColour("error");
    for (const LuaSyntaxError& found : parse->Errors()) {
        TextAnnotation marker;
        if (found.firstToken >= 0 && found.firstToken < count && found.lastToken >= 0 && found.lastToken < count) {
            marker.start = uint64_t(positions[size_t(found.firstToken) * 2]);
            marker.end = uint64_t(positions[size_t(found.lastToken) * 2 + 1]) + 1;
        } else {
            marker.end = text.size();
            marker.start = marker.end;
            while (marker.start > 0 && (static_cast<unsigned char>(text[marker.start - 1]) & 0xC0) == 0x80)
                --marker.start;
            if (marker.start > 0) --marker.start;
        }
        marker.color = found.severity == 1 ? error : warning;
        marker.style = kDiagnosticStyle;
        marker.text = found.message;
        auto at = std::find_if(editor->annotations.begin(), editor->annotations.end(),
                               [&](const TextAnnotation& a) { return a.start >= marker.start; });
        if (at != editor->annotations.end() && at->style == kDiagnosticStyle && at->start == marker.start &&
            at->end == marker.end)
            continue;
        editor->annotations.insert(at, std::move(marker));
    }
}

const char* LuaLangInterface::ClassOf(size_t token) const {
    const size_t type = parse->Tokens()[token]->getType();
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
        if (use->upvalue) return "upvalue";
        if (use->local) return "foreground";
        return use->knownGlobal ? "knownglobal" : "unknown";
    }
    default:
        return "foreground";
    }
}

void LuaLangInterface::Colour() {
    editor->styleRegions.clear();
    editor->styleRegions.reserve(PositionedTokens());
    for (size_t i = 0; i < PositionedTokens(); ++i)
        editor->styleRegions.push_back(
            {uint64_t(positions[2 * i]), uint64_t(positions[2 * i + 1]) + 1, SkinColour(ClassOf(i))});
}

int32_t LuaLangInterface::TokenAtOrAfter(int64_t position) const {
    size_t low = 0;
    size_t high = PositionedTokens();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (positions[2 * middle + 1] < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low < PositionedTokens() ? int32_t(low) : -1;
}

int32_t LuaLangInterface::TokenAt(int64_t position) const {
    const int32_t token = TokenAtOrAfter(position);
    return token >= 0 && positions[2 * size_t(token)] <= position ? token : -1;
}

void LuaLangInterface::SetTokenNode(int32_t token, LNode* node) {
    if (token >= 0 && size_t(token) < tokenNodes.size()) tokenNodes[size_t(token)] = node;
}

void LuaLangInterface::RegisterRange(LTokenRange range, LNode* node) {
    rangeMap[RangeKey(range)] = node;
}

bool LuaLangInterface::IsKnownGlobal(const std::string& name) {
    if (index != nullptr) {
        std::lock_guard<std::mutex> hold(index->lock);
        const LuaGlobalEntry* entry = index->Find(name);
        if (entry != nullptr && entry->IsAssigned()) return true;
    }
    return LuaGlobalIsSet(LuaState(), name);
}

LNode* LuaLangInterface::NodeAtRange(LTokenRange range) const {
    auto found = rangeMap.find(RangeKey(range));
    return found != rangeMap.end() ? found->second : nullptr;
}

LNode* LuaLangInterface::TokenNode(int32_t token) const {
    return token >= 0 && size_t(token) < tokenNodes.size() ? tokenNodes[size_t(token)] : nullptr;
}

void LuaLangInterface::Mark(LTokenRange range, uint32_t colour) {
    const int32_t count = int32_t(PositionedTokens());
    if (range.first < 0 || range.second < range.first || range.second >= count) return;
    TextAnnotation marker;
    marker.start = uint64_t(positions[size_t(range.first) * 2]);
    marker.end = uint64_t(positions[size_t(range.second) * 2 + 1]) + 1;
    marker.color = colour;
    marker.style = kUseHighlightStyle;
    auto at = std::find_if(editor->annotations.begin(), editor->annotations.end(),
                           [&](const TextAnnotation& a) { return a.start > marker.start; });
    editor->annotations.insert(at, std::move(marker));
}

std::string LuaLangInterface::WordAt(int32_t position) {
    if (editor == nullptr) return {};
    const uint32_t scope = SkinColour("scope");
    std::vector<TextAnnotation>& markers = editor->annotations;
    markers.erase(std::remove_if(markers.begin(), markers.end(), [&](const TextAnnotation& a) { return a.color == scope; }),
                  markers.end());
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
        return {};
    case kLVarDef: {
        auto* definition = static_cast<LVarDefNode*>(node);
        markAll(definition->references);
        Mark({definition->first, definition->last}, scope);
        return definition->name;
    }
    case kLVar: {
        auto* use = static_cast<LVarNode*>(node);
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
