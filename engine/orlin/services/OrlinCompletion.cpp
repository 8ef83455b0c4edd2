/*
 * Drives completion and signature tooltips in the Orlin script editor. A typed character goes
 * through OnChar to Dispatch, which opens a name list, a member list or a signature tooltip, or
 * adjusts the indentation. CompleteName and CompleteMember fill data with sorted items and
 * remember the token being completed; cursor moves then let FollowCaret narrow or close the list,
 * and Tab or the list's own callback ends in AcceptCompletion, which writes the text. The tooltip
 * has its own token and is checked on each cursor move, apart from the list.
 */
#include "orlin/services/OrlinLangInterface.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/services/CompletionEdits.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Tooltip.h"

#include <algorithm>

namespace {

constexpr uint32_t kEnter = 13;
constexpr const char* kKeywords[] = {"var",   "if",        "while", "do",      "switch",  "return",
                                     "break", "continue",  "class", "interface", "enum", "weak",
                                     "virtual", "override", "static", "outlet"};

void SortItems(std::vector<OrlinCompletionItem>& items) {
    // The sort is stable, so equal names keep the order they were added in: in CompleteName a
    // local stays ahead of a global of the same name.
    std::stable_sort(items.begin(), items.end(), [](const OrlinCompletionItem& a, const OrlinCompletionItem& b) {
        return LessIgnoringCase(a.name, b.name);
    });
}

std::string Name(int16_t symbol) {
    return SymbolName(symbol);
}

std::string TypeText(const bpType* type) {
    return type != nullptr ? TypeToString(*type) : std::string();
}

void AddMember(int16_t symbol, INode* member, std::vector<OrlinCompletionItem>& items) {
    if (member == nullptr) return;
    // A member with a tag not handled below is still offered, with this icon and no detail.
    OrlinCompletionItem item{Name(symbol), "", kIconLocal, nullptr, {}};
    switch (member->tag) {
    case kTagOverloadNode:
        item.detail = std::to_string(static_cast<OverloadNode*>(member)->functions.size()) + " overloads";
        item.icon = kIconMethod;
        break;
    case kTagFunctionDef:
        item.detail = TypeText(&static_cast<FunctionDef*>(member)->type);
        item.icon = kIconMethod;
        break;
    case kTagVariableDef: {
        const bpType* type = static_cast<VariableDef*>(member)->type;
        // A variable whose type is not known is left out altogether, as in AddDeclarations.
        if (type == nullptr) return;
        item.detail = TypeText(type);
        item.icon = kIconVar;
        break;
    }
    case kTagFieldDef:
        item.detail = TypeText(&static_cast<FieldDef*>(member)->type);
        item.icon = kIconVar;
        break;
    case kTagIFunctionDef:
        item.detail = TypeText(&static_cast<IFunctionDef*>(member)->type);
        item.icon = kIconMethod;
        break;
    default: break;
    }
    items.push_back(std::move(item));
}

void AddMembers(const ClassDef& found, std::vector<OrlinCompletionItem>& items) {
    found.members.ForEach([&](int16_t symbol, INode* member) { AddMember(symbol, member, items); });
}

void AddLocal(int16_t symbol, const bpType* type, std::vector<OrlinCompletionItem>& items) {
    items.push_back({Name(symbol), TypeText(type), kIconLocal, nullptr, {}});
}

// Looks only at statements directly in the list. Declarations in nested blocks are found when
// AddScope passes through those blocks on its way out.
void AddDeclarations(const std::vector<INode*>& statements, std::vector<OrlinCompletionItem>& items) {
    for (INode* statement : statements) {
        if (statement == nullptr || statement->tag != kTagVarDefNode) continue;
        auto* definition = static_cast<VarDefNode*>(statement);
        if (definition->type != nullptr) AddLocal(definition->name, definition->type, items);
    }
}

// What is visible from the node outwards.
void AddScope(INode* node, std::vector<OrlinCompletionItem>& items) {
    // Follows the parent links from the innermost node to the root. Nothing removes a shadowed
    // name, so both the inner and the outer one are listed, the inner one first.
    for (; node != nullptr; node = node->parent) {
        switch (node->tag) {
        case kTagFunctionDef:
            for (bpParam* param : static_cast<FunctionDef*>(node)->params)
                if (param != nullptr) AddLocal(param->name, &param->type, items);
            break;
        case kTagClassDef: AddMembers(*static_cast<ClassDef*>(node), items); break;
        case kTagBlockNode: AddDeclarations(static_cast<BlockNode*>(node)->statements, items); break;
        case kTagForeachNode: {
            auto* loop = static_cast<ForeachNode*>(node);
            AddLocal(loop->varName, &loop->varType, items);
            break;
        }
        case kTagForNode: AddDeclarations(static_cast<ForNode*>(node)->init, items); break;
        default: break;
        }
    }
}

void AddClass(int16_t symbol, const ClassDef* found, std::vector<OrlinCompletionItem>& items) {
    if (found == nullptr) return;
    items.push_back({Name(symbol), "class", found->isInterface != 0 ? kIconInterface : kIconClass, nullptr, {}});
}

void AddEnum(int16_t symbol, std::vector<OrlinCompletionItem>& items) {
    items.push_back({Name(symbol), "enum", kIconEnum, nullptr, {}});
}

void AddGlobals(std::vector<OrlinCompletionItem>& items) {
    BuiltinClassTable().ForEach([&](int16_t symbol, ClassDef* found) { AddClass(symbol, found, items); });
    EngineGlobalTable().ForEach([&](int16_t symbol, EngineGlobal* global) {
        if (global != nullptr) items.push_back({Name(symbol), TypeText(global->type), kIconLocal, nullptr, {}});
    });
    TypeNameTable().ForEach([&](int16_t symbol, uint8_t) { items.push_back({Name(symbol), "class", kIconClass, nullptr, {}}); });
    GameEnumTable().ForEach([&](int16_t symbol, EnumDef*) { AddEnum(symbol, items); });
    BuiltinEnumTable().ForEach([&](int16_t symbol, EnumDef*) { AddEnum(symbol, items); });
    GameClassTable().ForEach([&](int16_t symbol, ClassDef* found) { AddClass(symbol, found, items); });
}

void AddStubs(ClassDef& found, std::vector<OrlinCompletionItem>& items) {
    found.members.ForEach([&](int16_t, INode* member) {
        if (member == nullptr || member->tag != kTagFunctionDef) return;
        auto* function = static_cast<FunctionDef*>(member);
        // The function is stored in the item. A non-null node is how AcceptCompletion tells a
        // stub, which needs a whole body written, from a plain name.
        if (function->virtualKind == 1)
            items.push_back({Name(function->name) + " (Create Override)", "", kIconLocal, function, {}});
    });
    for (const ClassDef* implemented : found.interfaces) {
        if (implemented == nullptr) continue;
        for (IFunctionDef* method : implemented->interfaceMethods)
            if (method != nullptr)
                items.push_back({Name(method->name) + " (Create Implementation)", "", kIconLocal, method, {}});
    }
}

// "type name, ..." from the parameter nodes, or from the signature of an
// engine function ("type a1, ..."), the receiver left out when asked.
template <class F> std::string ParameterList(const F& function, bool skipFirst) {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (!function.params.empty()) {
        // The checker gives constructors their receiver as a parameter.
        size_t first = skipFirst ? 1 : 0;
        // Tested after the optional skip, so a parameter named "this" directly after a skipped one
        // is left out as well.
        if (first < function.params.size() && Name(function.params[first]->name) == "this") ++first;
        for (size_t i = first; i < function.params.size(); ++i)
            add(TypeText(&function.params[i]->type) + " " + Name(function.params[i]->name));
        return text;
    }
    const std::vector<bpType>& signature = function.type.args;
    // The last entry of the signature is never printed. With three entries and the first skipped,
    // only index 1 passes 1 + 1 < 3, which gives a single "type a1"; an empty signature gives an
    // empty text.
    for (size_t i = skipFirst ? 1 : 0; i + 1 < signature.size(); ++i)
        add(TypeToString(signature[i]) + " a" + std::to_string(i));
    return text;
}

// Gives one line per constructor. The head must already hold the opening bracket, and the caller
// must have asked HasConstructors first, since the constructor list is used here without a null
// test.
std::string ConstructorLines(const ClassDef& found, const std::string& head) {
    std::string text;
    for (FunctionDef* constructor : found.constructors->functions) {
        if (!text.empty()) text += "\n";
        text += TypeText(&constructor->returnType) + " " + head + ParameterList(*constructor, false) + ")";
    }
    return text;
}

bool HasConstructors(const ClassDef* found) {
    return found != nullptr && found->constructors != nullptr && !found->constructors->functions.empty();
}

} // namespace

bool OrlinLangInterface::IsTooltipShown() const {
    // tooltipRoot serves as the flag too: it is set when the overlay is added and null while no
    // tooltip is up.
    return tooltipRoot != nullptr;
}

void OrlinLangInterface::CreateWidgets() {
    data = new AutocompleteData;
    completion.Create(data, *editor, [this] { AcceptCompletion(); });
    tooltip = new Tooltip;
    FilterEditorEvents(*editor, lifetime, [this](Event* event) { return FilterEvent(event); });
}

void OrlinLangInterface::OnChar(uint32_t character) {
    if (editor == nullptr) return;
    // The widgets are made on the first typed character, so an editor that is only read never gets
    // them.
    if (!completion.IsCreated()) CreateWidgets();
    // The token index is compared with the current count because an edit may have left fewer
    // tokens than when the list was opened.
    const bool open =
        completion.IsShown() && completionToken >= 0 && size_t(completionToken) < PositionedTokens();
    // Typing "foo." shows the flow: "f" opens the list, each "o" returns here and leaves the
    // narrowing to OnCursorMoved, and "." closes the list and is dispatched to open the member
    // list.
    if (open && IsNameLetterOrDigit(character)) return;
    if (open) ClosePopup();
    Dispatch(character);
}

void OrlinLangInterface::Dispatch(uint32_t character) {
    if (character == kEnter) {
        Indent();
    } else if (character == ' ' || character == '.') {
        CompleteMember(character);
    } else if (character == '(' || character == ',') {
        ShowSignature();
    } else if (character == '}') {
        Unindent();
    } else if (IsNameLetter(character) && !completion.IsShown()) {
        CompleteName();
    }
}

void OrlinLangInterface::CompleteName() {
    prefix.clear();
    // The token is looked up at the character just typed, one before the caret. The subtraction is
    // done in signed 64 bits, so a caret at 0 gives -1 and does not wrap.
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    completionToken = token;
    INode* node = TokenNode(token);
    std::vector<OrlinCompletionItem> items;
    AddScope(node, items);
    const CompileContext& context = build.Context();
    context.classes.ForEach([&](int16_t symbol, ClassDef* found) { AddClass(symbol, found, items); });
    context.enums.ForEach([&](int16_t symbol, EnumDef*) { AddEnum(symbol, items); });
    AddGlobals(items);
    for (const char* keyword : kKeywords) items.push_back({keyword, "keyword", kIconEnum, nullptr, {}});
    INode* owner = node;
    // When the token belongs to a block, the node of the token before it decides whether stubs are
    // offered; they are added only if that node is a class.
    if (owner != nullptr && owner->tag == kTagBlockNode && token > 0) owner = TokenNode(token - 1);
    if (owner != nullptr && owner->tag == kTagClassDef) AddStubs(*static_cast<ClassDef*>(owner), items);
    SortItems(items);
    // The items and completionToken must be in place before the list is shown, and mode before
    // FollowCaret, which reads it to choose how to follow.
    data->items = std::move(items);
    ShowPopup();
    mode = 0;
    FollowCaret();
}

void OrlinLangInterface::CompleteMember(uint32_t character) {
    prefix.clear();
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    // The token to follow is the one after the "." or the space, where the member name will stand.
    completionToken = token + 1;
    INode* target = TokenNode(token);
    if (target == nullptr) return;
    if (target->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(target);
        // After a bare "a." the parser fills in a placeholder name. The member list is then taken
        // from the object before the dot, since the access itself has no real member yet.
        if (access->index != nullptr && access->index->tag == kTagStringVarNode &&
            Name(static_cast<StringVarNode*>(access->index)->name) == "<missing NAME>" && access->object != nullptr)
            target = access->object;
    }
    // A name inside an access stands for the whole access, so that the type asked for below is
    // that of "a.b" and not of the bare name.
    if (target->tag == kTagStringVarNode && target->parent != nullptr && target->parent->tag == kTagIndexNode)
        target = target->parent;
    if (target->tag == kTagSwitchNode) {
        INode* subject = static_cast<SwitchNode*>(target)->value;
        if (subject != nullptr && (subject->tag == kTagVarNode || subject->tag == kTagIndexNode)) {
            target = subject;
            const bpType* type = subject->GetType();
            // After a space inside a switch, the subject's type name is kept as a prefix. For a
            // type named Color and an accepted item Red, AcceptCompletion writes "Color.Red".
            if (character == ' ' && type != nullptr) prefix = Name(type->name) + ".";
        }
    }
    const bpType* type = target->GetType();
    if (type == nullptr) return;
    // When the access gives neither a usable class nor an enum, the type of the object before the
    // dot is used, so its members are listed while the name after the dot is still incomplete.
    if ((type->classDef == nullptr || type->kind == kTypeVoid) && type->enumDef == nullptr &&
        target->tag == kTagIndexNode && static_cast<IndexNode*>(target)->object != nullptr) {
        type = static_cast<IndexNode*>(target)->object->GetType();
        if (type == nullptr) return;
    }
    std::vector<OrlinCompletionItem> items;
    if (type->enumDef != nullptr)
        for (const EnumValueEntry& entry : type->enumDef->entries) items.push_back({entry.name, "enum", kIconEnum, nullptr, {}});
    if (type->classDef == nullptr) return;
    AddMembers(*type->classDef, items);
    SortItems(items);
    data->items = std::move(items);
    if (!data->items.empty()) ShowPopup();
    mode = 1;
}

void OrlinLangInterface::ShowPopup() {
    completion.Show(*editor);
}

void OrlinLangInterface::ClosePopup() {
    completion.Close();
}

void OrlinLangInterface::OnCursorMoved() {
    if (editor == nullptr) return;
    // Done before the list is looked at, because the tooltip can be up while no list is shown.
    CheckTooltip();
    if (completion.IsShown()) FollowCaret();
}

void OrlinLangInterface::FollowCaret() {
    // Each token has two entries in spans, its start and its end, so the index is doubled before
    // the comparison. A token that no longer exists closes the list.
    if (completionToken < 0 || 2 * size_t(completionToken) >= spans.size()) {
        ClosePopup();
        return;
    }
    if (mode == 1) {
        const INode* node = TokenNode(completionToken);
        if (node != nullptr && node->tag == kTagSwitchNode && size_t(completionToken) + 1 < PositionedTokens())
            completionToken -= 1;
    }
    completion.Follow(*editor, spans, completionToken, mode == 1, [this] { FollowMember(); });
}

// The member name the caret is on after a '.' or a case's space.
void OrlinLangInterface::FollowMember() {
    const INode* node = TokenNode(completionToken);
    if (node == nullptr) return;
    // Both node kinds carry the name typed so far, which selects the first item starting with it.
    // Any other node means the caret has left the member name, and the list closes.
    if (node->tag == kTagVarNode)
        completion.SelectFirstStartingWith(Name(static_cast<const VarNode*>(node)->name));
    else if (node->tag == kTagStringVarNode)
        completion.SelectFirstStartingWith(Name(static_cast<const StringVarNode*>(node)->name));
    else
        ClosePopup();
}

bool OrlinLangInterface::FilterEvent(Event* event) {
    if (!IsKeyEvent(event)) return true;
    if (completion.TakeKey(event)) return false;
    if (event->key == kKeyTab) {
        // While the list is shown, the key press of Tab is held back here and the item is accepted
        // on release. Without a list both events pass through.
        if (event->type == kEventKeyDown) return !completion.IsShown();
        if (event->type == kEventKeyUp && completion.IsShown()) {
            AcceptCompletion();
            return false;
        }
    }
    return true;
}

void OrlinLangInterface::AcceptCompletion() {
    const OrlinCompletionItem* chosen = data != nullptr ? data->At(completion.Selection()) : nullptr;
    // A missing selection or a hidden list leaves the text untouched.
    if (chosen == nullptr || !completion.IsShown()) return;
    // A copy, so the steps below do not depend on the list staying as it is.
    const OrlinCompletionItem item = *chosen;
    const std::string& text = editor->GetText();
    const size_t start = CompletedWordStart(text, editor->GetCaret());
    std::string insert = item.name;
    size_t caretAfter = std::string::npos;
    if (item.node != nullptr) {
        const int32_t line = editor->LogicalLineAt(start);
        size_t indent = 0;
        if (line > 0) {
            const TextLine& current = editor->GetLines()[size_t(line)];
            // Measures the white space in front of the completed word, with a tab counted as two
            // columns: one tab and two spaces give 4.
            for (size_t i = size_t(current.start); i < start && (text[i] == ' ' || text[i] == '\t'); ++i)
                indent += text[i] == ' ' ? 1 : 2;
        }
        // AddStubs stores only these two kinds of node, which is what makes the cast in the other
        // branch valid.
        if (item.node->tag == kTagFunctionDef) {
            const auto& function = *static_cast<const FunctionDef*>(item.node);
            insert = "override " + TypeText(&function.returnType) + " " + Name(function.name) + "(" +
                     ParameterList(function, true) + ")\n";
        } else {
            const auto& method = *static_cast<const IFunctionDef*>(item.node);
            insert = TypeText(&method.returnType) + " " + Name(method.name) + "(" + ParameterList(method, true) + ")\n";
        }
        insert += std::string(indent, ' ') + "{\n" + std::string(indent + 2, ' ');
        // The caret goes to the end of the empty body line. With an indent of 2 the text so far
        // ends in "  {", a line break and four spaces; the closing brace is added after this point
        // and does not move the caret.
        caretAfter = insert.size();
        insert += "\n" + std::string(indent, ' ') + "}";
    }
    if (!prefix.empty()) {
        // The caret offset counts from the start of the inserted text, so a prefix put in front
        // shifts it by its own length.
        if (caretAfter != std::string::npos) caretAfter += prefix.size();
        insert = prefix + insert;
        prefix.clear();
    }
    ClosePopup();
    ReplaceBeforeCaret(*editor, start, insert, caretAfter != std::string::npos ? caretAfter : insert.size());
}

// Signature tooltip.

void OrlinLangInterface::ShowSignature() {
    const int32_t token = TokenAtOrAfter(int64_t(editor->GetCaret()) - 1);
    if (token < 0) return;
    // Remembered even when no tooltip follows; CheckTooltip resets it once the caret is outside
    // the node's range.
    tooltipToken = token;
    INode* node = TokenNode(token);
    if (node == nullptr) return;
    std::string text;
    if (node->tag == kTagNewNode) {
        const bpType& type = static_cast<NewNode*>(node)->type;
        text = TypeToString(type);
        // A class without constructors shows just its type text.
        if (HasConstructors(type.classDef))
            text = ConstructorLines(*type.classDef, "new " + Name(type.classDef->name) + "(");
        ShowTooltipText(text);
        return;
    }
    if (node->tag != kTagFunctionCallNode) return;
    auto* call = static_cast<FunctionCallNode*>(node);
    INode* callee = call->callee;
    if (callee == nullptr) return;
    const bpType* calleeType = callee->GetType();
    text = TypeText(calleeType);
    // A call on a class itself builds an object, so its constructors are listed in place of the
    // callee's type.
    if (callee->tag == kTagVarNode && calleeType != nullptr && calleeType->kind == kTypeClassValue &&
        HasConstructors(calleeType->classDef)) {
        text = ConstructorLines(*calleeType->classDef, "new " + TypeToString(*calleeType) + "(");
    } else if (callee->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(callee);
        const bpType* receiver = access->object != nullptr ? access->object->GetType() : nullptr;
        std::string receiverName;
        if (receiver != nullptr)
            receiverName = (receiver->kind == kTypeClass || receiver->kind == kTypeStruct ||
                            receiver->kind == kTypeClassValue)
                               ? Name(receiver->classDef != nullptr ? receiver->classDef->name : receiver->name)
                               : TypeToString(*receiver);
        std::string memberName;
        if (access->index != nullptr && access->index->tag == kTagStringVarNode)
            memberName = Name(static_cast<StringVarNode*>(access->index)->name);
        const std::string head = receiverName + "." + memberName + "(";
        // Called through an instance, the first parameter is the receiver and is hidden; called
        // through the class, the caller must pass it, so it is shown.
        const bool keepReceiver = receiver != nullptr && receiver->kind == kTypeClassValue;
        // This stays as the text when the member is neither a function nor an overload set, so the
        // tooltip then ends at the opening bracket.
        text = head;
        auto line = [&](const FunctionDef& function) {
            return TypeText(&function.returnType) + " " + head + ParameterList(function, !keepReceiver) + ")";
        };
        INode* member = access->member;
        if (access->index != nullptr && access->index->tag == kTagStringVarNode && member != nullptr) {
            if (member->tag == kTagFunctionDef) {
                text = line(*static_cast<FunctionDef*>(member));
            } else if (member->tag == kTagOverloadNode) {
                text.clear();
                // Each overload gets a line of its own, in the order of the set.
                for (FunctionDef* function : static_cast<OverloadNode*>(member)->functions)
                    text += (text.empty() ? "" : "\n") + line(*function);
            }
        }
    }
    ShowTooltipText(text);
}

void OrlinLangInterface::ShowTooltipText(const std::string& text) {
    BaseContainer* root = editor->GetBaseContainer();
    // An empty text takes down a tooltip left from an earlier call, which would otherwise describe
    // the wrong one.
    if (text.empty()) {
        HideTooltip();
        return;
    }
    if (root == nullptr) return;
    tooltip->SetText(text);
    tooltip->SetParent(root);
    float x = 0;
    float y = 0;
    BelowCaret(*editor, x, y);
    // The position is set with zero width and height; UpdateTooltipSize is called next, after text
    // and parent are in place, to fit the size.
    tooltip->SetRect({x, y, 0, 0});
    tooltip->UpdateTooltipSize();
    // Added only when it is not already on this container, so typing several commas in one call
    // changes the text without adding the overlay again.
    if (tooltipRoot != root) root->AddOverlay(tooltip);
    tooltipRoot = root;
}

void OrlinLangInterface::HideTooltip() {
    if (tooltipRoot != nullptr) tooltipRoot->RemoveOverlay(tooltip);
    tooltipRoot = nullptr;
}

// The tooltip stays while the caret is inside the call that opened it
// (its closing ')' included).
void OrlinLangInterface::CheckTooltip() {
    if (tooltipToken == -1) return;
    const INode* node = TokenNode(tooltipToken);
    // The tokens may have changed since the tooltip was opened, so the remembered index and the
    // node's range are both compared with the present count before spans is read.
    const auto count = int32_t(PositionedTokens());
    if (node != nullptr && tooltipToken < count && node->span.firstToken >= 0 && node->span.lastToken < count &&
        node->span.lastToken >= node->span.firstToken) {
        const auto caret = int64_t(editor->GetCaret());
        const int64_t start = spans[size_t(node->span.firstToken) * 2];
        // One is added so that the caret may stand directly behind the last token. With stored
        // offsets 10 and 17 the tooltip stays for carets 10 to 18 and goes at 19.
        const int64_t end = spans[size_t(node->span.lastToken) * 2 + 1] + 1;
        if (caret >= start && caret <= end) return;
    }
    tooltipToken = -1;
    HideTooltip();
}

// Indentation.

void OrlinLangInterface::Indent() {
    const int32_t line = editor->LogicalLineAt(editor->GetCaret());
    if (line <= 0) return;
    // The caret is already on the new line when Enter arrives here, so the line before it sets the
    // depth. The first line has none before it and is left alone.
    const size_t count = IndentAfter(editor->GetText(), editor->GetLines()[size_t(line - 1)]);
    const size_t caret = editor->GetCaret();
    editor->ReplaceRange(caret, caret, std::string(count, ' '));
    // The caret is moved by hand to stand behind the inserted spaces. Its position and both
    // selection ends move by the same count, so the selection keeps its length.
    TextCaret& first = editor->GetCarets().front();
    first.position += count;
    first.selectionStart += count;
    first.selectionEnd += count;
    editor->RebuildLines();
    Refresh();
}

void OrlinLangInterface::Unindent() {
    const size_t caret = editor->GetCaret();
    // The brace just typed is at caret - 1, and the two bytes before it are read below; the test
    // on the caret keeps those indexes from wrapping.
    if (editor->LogicalLineAt(caret) <= 0 || caret < 4) return;
    const std::string& text = editor->GetText();
    if (text[caret - 3] != ' ' || text[caret - 2] != ' ') return;
    // Removes the two spaces and keeps the brace. With four spaces at 10 to 13, the brace at 14
    // and the caret at 15, bytes 12 and 13 go and the caret moves to 13, still behind the brace.
    editor->ReplaceRange(caret - 3, caret - 1, "");
    TextCaret& first = editor->GetCarets().front();
    first.position -= 2;
    first.selectionStart -= 2;
    first.selectionEnd -= 2;
    // The lines are rebuilt after the text and caret are final and before the change is announced,
    // so whoever is notified finds all three in step.
    editor->RebuildLines();
    Refresh();
}

void OrlinLangInterface::Refresh() {
    NotifyTextChanged(*editor);
}
