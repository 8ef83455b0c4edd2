/*
 * Parse turns the editor's text into a fresh build, and the other methods read what that run left
 * behind. The token index is the common key: spans holds two byte offsets per token (first and
 * last byte), tokenNodes holds one node per token, and the two process-wide token tables are
 * looked up by the same number. Spans must therefore be computed before markers or colours are
 * placed, and they are valid only for the run that produced them. WordAt works between parses from
 * this same state, while Reset empties the build and the node table together.
 */
#include "orlin/services/OrlinLangInterface.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/LogWithTexts.h"
#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/frontend/TypeAtTokenTable.h"
#include "orlin/services/TokenSpans.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Tooltip.h"

#include "Token.h"

#include <algorithm>
#include <cstring>

namespace {

// Token types of the Orlin vocabulary that colouring tells apart.
enum : size_t {
    kRegex = 1,
    kFirstKeyword = 45,
    kLastKeyword = 69,
    kVirtual = 70,
    kExtension = 71,
    kVar = 74,
    kNew = 78,
    kStatic = 85,
    kYield = 87,
    kName = 93,
    kInt = 94,
    kHexFloat = 97,
    kComment = 100,
    kLineComment = 101,
    kRegularStringStart = 104,
    kVerbatimStringStart = 105,
    kOneCharString = 106,
    kSimpleName = 108,
    kRegularCharInside = 110,
    kVerbatimInsideString = 114,
};

bool IsStringType(size_t type) {
    return type == kRegex || type == kRegularStringStart || type == kVerbatimStringStart || type == kOneCharString ||
           (type >= kRegularCharInside && type <= kVerbatimInsideString);
}

// The ranges are inclusive and have gaps: types 75 to 77 and 86 fall in none of them, so ClassOf
// gives those "foreground".
bool IsKeywordType(size_t type) {
    return (type >= kFirstKeyword && type <= kLastKeyword) || (type >= kExtension && type <= kVar) ||
           (type >= kNew && type <= kStatic) || type == kYield;
}

bool IsLinkLikeKind(uint8_t kind) {
    return kind == kTypeClass || kind == kTypeArray || kind == kTypeFuncPtr || kind == kTypeMemFuncPtr ||
           kind == kTypeFunc;
}

} // namespace

OrlinLangInterface* NewOrlinLangInterface(ScriptEditor* editor, bool blockMode, int32_t actionPart,
                                          bool returnsValue) {
    return new OrlinLangInterface(editor, blockMode, actionPart, returnsValue);
}

OrlinLangInterface::OrlinLangInterface(ScriptEditor* owner, bool blockMode, int32_t actionPart, bool returnsValue)
    : editor(owner) {
    options.blockMode = blockMode;
    options.actionPart = actionPart;
    options.returnsValue = returnsValue;
}

void OrlinLangInterface::SetActionPart(int32_t part, bool returnsValue) {
    options.actionPart = part;
    options.returnsValue = returnsValue;
}

// The editor is being destroyed too (it owns the service): only the root
// the tooltip was shown on is told.
OrlinLangInterface::~OrlinLangInterface() {
    // The root has to let go of the tooltip before it is deleted, or it would keep a pointer to
    // freed memory.
    if (tooltipRoot != nullptr) tooltipRoot->RemoveOverlay(tooltip);
    delete tooltip;
}

void OrlinLangInterface::Reset() {
    build.Drop();
    // The table keeps its length and only its entries become null, so TokenNode answers null
    // instead of a node freed by Drop.
    tokenNodes.assign(tokenNodes.size(), nullptr);
}

void OrlinLangInterface::Parse() {
    if (editor == nullptr) return;
    const std::string& text = editor->GetText();
    // The token nodes point into the trees the new run replaces.
    tokenNodes.assign(tokenNodes.size(), nullptr);
    build.Run(text, options, testBuilder);
    ComputeSpans(text);
    MapTokenNodes();
    StoreUnit();
    LogErrors(build.Errors(), text, build, spans);
    MarkDiagnostics();
    if (errorCallback) {
        std::string messages;
        for (const CompileErrorRecord& error : build.Errors())
            messages += error.message + "\n";
        errorCallback(messages);
    }
    Colour();
}

// The lexer counts code points; the editor wants byte offsets.
void OrlinLangInterface::ComputeSpans(const std::string& text) {
    // Cleared before the early return, so that an emptied text does not keep the offsets of the
    // previous one.
    spans.clear();
    const size_t count = build.TokenCount();
    if (text.empty() || count == 0) return;
    // In "é=1" the '=' is code point 1 but starts at byte 2, because "é" takes two bytes in UTF-8;
    // the table makes that translation for each token.
    const std::vector<int32_t> starts = CodePointStarts(text);
    spans.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const antlr4::Token* token = build.TokenAt(i);
        AppendTokenSpan(spans, starts, token->getStartIndex(), token->getStopIndex());
    }
}

// Later nodes overwrite earlier ones, so each token keeps its innermost node.
void OrlinLangInterface::MapTokenNodes() {
    tokenNodes.assign(PositionedTokens(), nullptr);
    const auto count = int32_t(tokenNodes.size());
    const INode::VisitCallback record = [&](INode* parent, INode* node) {
        // The parent is set before the span test, so nodes without a place in the text are linked
        // upwards too.
        node->parent = parent;
        if (node->span.firstToken < 0) return;
        // A span may reach past the positioned tokens: with 10 of them, a node over 7 to 12 fills
        // entries 7 to 9. With none, last is -1 and the loop does not run.
        const int32_t last = std::min(node->span.lastToken, count - 1);
        for (int32_t token = node->span.firstToken; token <= last; ++token) tokenNodes[size_t(token)] = node;
    };
    for (ClassDef* found : build.Unit().classes) {
        if (found == nullptr) continue;
        const char* name = SymbolName(found->name);
        // Nodes of classes with '<' in their name claim no tokens and get no parent here.
        if (name != nullptr && std::strchr(name, '<') != nullptr) continue;
        found->Visit(nullptr, record);
    }
    // Run takes the parts class out of the unit's list again after the checks, so the loop above
    // does not meet it. Its body is a clone of the unit's block, so tokens of plain statements map
    // to the checked clone and not to the block that is stored.
    if (ClassDef* parts = build.PartsClass()) parts->Visit(nullptr, record);
}

// Only a run free of messages of any kind replaces the stored unit.
void OrlinLangInterface::StoreUnit() {
    if (object == nullptr || !storeCompiled || build.HadSyntaxError() || !build.Errors().empty()) return;
    std::string stored;
    std::string error;
    // On failure the object keeps the unit it had.
    if (!build.Store(stored, error)) {
        LogWithArgument(0, L"%s", "the script's unit is not stored: " + error);
        return;
    }
    // The same unit compressed otherwise (by another writer, or another
    // zlib) is kept as it stands: showing a script must not change the
    // project, nor an undo fail to give its bytes back.
    std::string mine, theirs;
    // Equal text settles it without decoding. Otherwise both sides are decoded and compared, and
    // if either fails to decode, the new unit is written.
    const std::string current = ReadStoredCode(*object);
    if (current == stored ||
        (DecodeStoredUnit(stored, mine) && DecodeStoredUnit(current, theirs) && mine == theirs))
        return;
    WriteStoredCode(*object, stored);
}

void OrlinLangInterface::MarkDiagnostics() {
    // Old markers go first, so they disappear even when the new text has no tokens to mark.
    ClearDiagnostics(*editor);
    const auto count = int32_t(PositionedTokens());
    if (count == 0) return;
    const uint32_t warning = SkinColour("warning");
    const uint32_t error = SkinColour("error");
    for (const CompileErrorRecord& found : build.Errors()) {
        if (found.firstToken >= count || found.lastToken >= count) continue;
        // A message without a token, such as the one for a tree that is not a compile unit (-1,
        // -1), is shown on the last token: with 12 tokens, on token 11.
        const int32_t first = found.firstToken < 0 ? count - 1 : found.firstToken;
        const int32_t last = found.lastToken < 0 ? count - 1 : found.lastToken;
        TextAnnotation marker;
        marker.start = uint64_t(spans[size_t(first) * 2]);
        // The stored end is the token's last byte and the marker's end lies one past it: a token
        // over bytes 4 to 6 gives 4 and 7. Taking the larger index keeps the end from falling
        // before the start.
        marker.end = uint64_t(spans[size_t(std::max(first, last)) * 2 + 1]) + 1;
        marker.color = found.level == 1 ? error : warning;
        marker.style = kDiagnosticStyle;
        marker.text = found.message;
        InsertDiagnostic(*editor, std::move(marker));
    }
}

const char* OrlinLangInterface::ClassOf(size_t token) const {
    // TokenAt gives null past the last token, so the index must come from spans of the current
    // run.
    const size_t type = build.TokenAt(token)->getType();
    if (IsStringType(type)) return "string";
    if (IsKeywordType(type)) return "keyword";
    if (type >= kInt && type <= kHexFloat) return "knownglobal";
    if (type == kComment || type == kLineComment) return "comment";
    if (type != kName && type != kSimpleName) return "foreground";
    const char* colour = "foreground";
    const auto index = int32_t(token);
    VarNode* const* use = VarNodeAtToken().Find(index);
    if (use != nullptr && *use != nullptr) {
        VarNode* name = *use;
        const bpType* type = name->GetType();
        // A name with a declaration node counts as a variable of the script; one without, but with
        // a type other than void, is coloured as a field.
        if (name->decl != nullptr)
            colour = "knownglobal";
        else if (type != nullptr && type->kind != kTypeVoid)
            colour = "field";
    }
    // Looked up last, so a written type at this token overrides the colour chosen for a variable.
    if (const bpType* written = TypeAtTokenTable().Find(index))
        colour = IsLinkLikeKind(written->kind) ? "field" : "keyword";
    return colour;
}

void OrlinLangInterface::Colour() {
    // Drop clears both token tables under this lock, so it is held for the whole colouring.
    // ClassOf reads the tables inside it and must not take the lock itself, as the mutex is not
    // recursive.
    std::lock_guard<std::mutex> hold(SyntaxTreeLock());
    ColourTokens(*editor, spans, [this](size_t token) { return ClassOf(token); });
}

INode* OrlinLangInterface::TokenNode(int32_t token) const {
    return token >= 0 && size_t(token) < tokenNodes.size() ? tokenNodes[size_t(token)] : nullptr;
}

void OrlinLangInterface::AddScopeMarker(const INode* node, uint32_t colour) {
    MarkTokenRun(*editor, spans, node->span.firstToken, node->span.lastToken, colour);
}

std::string OrlinLangInterface::WordAt(int32_t position) {
    if (editor == nullptr) return {};
    // The old markers are removed before the lookup, so a position without a token leaves nothing
    // marked. The call also returns the colour for the new ones.
    const uint32_t scope = ClearScopeMarkers(*editor);
    const int32_t token = TokenAt(position);
    if (token < 0) return {};
    std::string name;
    if (const INode* node = TokenNode(token)) {
        if (node->tag == kTagVarNode) name = SymbolName(static_cast<const VarNode*>(node)->name);
        if (node->tag == kTagVarDefNode) name = SymbolName(static_cast<const VarDefNode*>(node)->name);
        if (node->tag == kTagForeachNode) name = SymbolName(static_cast<const ForeachNode*>(node)->varName);
    }
    VarNode* const* use = VarNodeAtToken().Find(token);
    // The word is still returned when its declaration is not known; only the marking is left out.
    if (use == nullptr || *use == nullptr || (*use)->decl == nullptr) return name;
    INode* definition = (*use)->decl;
    // Only a VarDefNode has its uses marked; for another kind of declaration, just the declaration
    // itself is.
    if (definition->tag == kTagVarDefNode)
        for (const VarNode* reference : static_cast<VarDefNode*>(definition)->uses) AddScopeMarker(reference, scope);
    AddScopeMarker(definition, scope);
    return name;
}

std::string OrlinErrorReport(const CompileErrorRecord& error, const std::string& text,
                             const OrlinUnitBuild& build, const std::vector<int32_t>& spans) {
    // The smaller of the two counts keeps the index valid for both the tokens and the spans.
    const auto count = int32_t(std::min(build.TokenCount(), spans.size() / 2));
    if (error.firstToken < 0 || count == 0) return error.message + ": <unknown>";
    const int32_t first = std::min(error.firstToken, count - 1);
    // A last token before the first, including -1, is raised to the first, so the underline covers
    // at least that token.
    const int32_t last = std::clamp(error.lastToken, first, count - 1);
    const antlr4::Token* token = build.TokenAt(size_t(first));
    const auto line = int32_t(token->getLine());
    int32_t column = int32_t(token->getCharPositionInLine());
    const int32_t start = spans[size_t(first) * 2];
    const int32_t end = spans[size_t(last) * 2 + 1];
    size_t lineStart = 0;
    for (int32_t l = 1; l < line && lineStart != std::string::npos; ++l) {
        lineStart = text.find('\n', lineStart);
        if (lineStart != std::string::npos) ++lineStart;
    }
    if (lineStart == std::string::npos) lineStart = text.size();
    // On the last line find returns npos, which the minimum turns into the end of the text.
    const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    const std::string source = text.substr(lineStart, lineEnd - lineStart);
    // The original column is kept as the loop's bound because column grows inside it: two tabs
    // before the token turn column 2 into 8.
    const int32_t written = column;
    for (int32_t i = 0; i < written && size_t(i) < source.size(); ++i)
        if (source[size_t(i)] == '\t') column += 3;
    // A token running over several lines is cut just past the source line: with 10 bytes of
    // source, column 8 and a 20-byte token, the result is 3 marks.
    const int32_t marks = std::max(0, std::min(end + 1 - start, int32_t(source.size()) + 1 - column));
    return "line " + std::to_string(line) + ": " + error.message + ":\n" + source + "\n" +
           std::string(size_t(std::max(0, column)), ' ') + std::string(size_t(marks), '#');
}

void LogErrors(const std::vector<CompileErrorRecord>& errors, const std::string& text,
               const OrlinUnitBuild& build, const std::vector<int32_t>& spans) {
    // Leaving early saves building reports that the log level would discard.
    if (GetLogLevel() < 2) return;
    for (const CompileErrorRecord& error : errors)
        if (error.level == 1) LogWithArgument(2, L"%s", OrlinErrorReport(error, text, build, spans));
}
