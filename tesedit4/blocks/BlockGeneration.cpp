// The generation walk: one node per block, the exec chain along output 0,
// pin values from links or stored defaults. It reports nothing itself; the
// checker's messages name their block through the object id in each node's
// first source position.

#include "blocks/BlockGeneration.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/analysis/bpType.h"

#include <set>

namespace {

// A value or declaration block reached along an exec chain gives a node
// that no statement list takes.
void Discard(INode* unused) {
    delete unused;
}

class Walk {
public:
    explicit Walk(const BlocksEditor& owner) : editor(owner) {}

    INode* Generate(const BlockEditor& block, std::vector<INode*>* list, INode* context);
    std::set<int32_t> loops;

private:
    SourceSpan Span(const BlockEditor& block) const { return SourceSpan(block.ObjectId(), -1); }
    INode* PinValue(const BlockEditor& block, int32_t pin, const bpType* hint);
    INode* Default(const BlockEditor& block, int32_t pin, const bpType* hint) const;
    BlockEditor* OutputTarget(const BlockEditor& block, int32_t pin) const;
    BlockNode* Body(const BlockEditor& block, int32_t pin, bool* any = nullptr);
    void Chain(const BlockEditor& block, std::vector<INode*>* list);
    INode* Declaration(const BlockEditor& block);
    INode* Value(const BlockEditor& block);
    INode* Statement(const BlockEditor& block, std::vector<INode*>* list, INode* context);
    ClassDef* Class(const BlockEditor& block);
    FunctionDef* Function(const BlockEditor& block);
    IndexNode* Member(const BlockEditor& block, INode* object, const std::string& name) const;

    const BlocksEditor& editor;
    // The blocks being generated: a link back into one of them is a loop.
    std::set<int32_t> open;
};

INode* Walk::Generate(const BlockEditor& block, std::vector<INode*>* list, INode* context) {
    if (!open.insert(block.ObjectId()).second) {
        loops.insert(block.ObjectId());
        return nullptr;
    }
    INode* made = nullptr;
    switch (block.Kind()) {
    case BlockKindClass:
    case BlockKindFunction:
    case BlockKindInterfaceFunction:
    case BlockKindField:
    case BlockKindVariable:
    case BlockKindEnum: made = Declaration(block); break;
    case BlockKindGetVariable:
    case BlockKindGetMember:
    case BlockKindStaticMember:
    case BlockKindIs:
    case BlockKindCastTo:
    case BlockKindCoalesce:
    case BlockKindMakeArray:
    case BlockKindIndex:
    case BlockKindRange:
    case BlockKindMakeMap:
    case BlockKindTernary: made = Value(block); break;
    default:
        if (block.Kind() < BlockKindClass || block.Kind() > BlockKindEnum || block.Kind() == BlockKindComment ||
            block.Kind() == BlockKindState) {
            if (list != nullptr) Chain(block, list);
            break;
        }
        made = Statement(block, list, context);
        break;
    }
    open.erase(block.ObjectId());
    return made;
}

BlockEditor* Walk::OutputTarget(const BlockEditor& block, int32_t pin) const {
    for (const BlockConnection& connection : block.config.outConnections)
        if (connection.pin == pin) return editor.FindBlock(connection.target);
    return nullptr;
}

void Walk::Chain(const BlockEditor& block, std::vector<INode*>* list) {
    for (const BlockConnection& connection : block.config.outConnections)
        if (connection.pin == 0)
            if (BlockEditor* next = editor.FindBlock(connection.target)) Discard(Generate(*next, list, nullptr));
}

BlockNode* Walk::Body(const BlockEditor& block, int32_t pin, bool* any) {
    std::vector<INode*> statements;
    if (BlockEditor* first = OutputTarget(block, pin)) Discard(Generate(*first, &statements, nullptr));
    if (any != nullptr) *any = !statements.empty();
    auto* body = new BlockNode(Span(block));
    body->statements = std::move(statements);
    return body;
}

INode* Walk::PinValue(const BlockEditor& block, int32_t pin, const bpType* hint) {
    for (const BlockConnection& connection : block.config.inConnections) {
        if (connection.pin != pin) continue;
        BlockEditor* source = editor.FindBlock(connection.target);
        return source != nullptr ? Generate(*source, nullptr, nullptr) : nullptr;
    }
    return Default(block, pin, hint);
}

INode* Walk::Default(const BlockEditor& block, int32_t pin, const bpType* hint) const {
    for (const auto& stored : block.config.defaults) {
        if (stored == nullptr || stored->pin != pin) continue;
        switch (stored->kind) {
        case 4: {
            auto* node = new BoolNode();
            node->value = stored->boolValue ? 1 : 0;
            return node;
        }
        case 5: {
            if (hint != nullptr && hint->enumDef != nullptr)
                for (const EnumValueEntry& entry : hint->enumDef->entries) {
                    if (static_cast<int32_t>(entry.value) != stored->intValue) continue;
                    auto* name = new VarNode();
                    name->name = hint->name;
                    auto* key = new StringVarNode();
                    key->name = InternSymbol(entry.name);
                    auto* access = new IndexNode();
                    access->isMember = 1;
                    access->object = name;
                    access->index = key;
                    return access;
                }
            auto* node = new IntNode();
            node->value = stored->intValue;
            return node;
        }
        case 6: {
            auto* node = new CharNode();
            node->value = stored->intValue;
            return node;
        }
        case 7: {
            auto* node = new FloatNode();
            node->value = stored->floatValue;
            return node;
        }
        case 8: {
            auto* node = new DoubleNode();
            node->value = stored->doubleValue;
            return node;
        }
        case 11: return new StringNode(stored->text, SourceSpan());
        case 12: return new NullNode();
        default: break;
        }
    }
    return nullptr;
}

IndexNode* Walk::Member(const BlockEditor& block, INode* object, const std::string& name) const {
    auto* key = new StringVarNode(Span(block));
    key->name = InternSymbol(name);
    auto* access = new IndexNode(Span(block));
    access->isMember = 1;
    access->object = object;
    access->index = key;
    return access;
}

INode* Walk::Value(const BlockEditor& block) {
    const BlockModel& c = block.config;
    switch (block.Kind()) {
    case BlockKindGetVariable: {
        auto* node = new VarNode(Span(block));
        node->name = InternSymbol(c.funcName);
        return node;
    }
    case BlockKindGetMember: return Member(block, PinValue(block, 0, nullptr), c.funcName);
    case BlockKindStaticMember: {
        auto* owner = new VarNode(Span(block));
        owner->name = InternSymbol(c.className);
        return Member(block, owner, c.funcName);
    }
    case BlockKindCoalesce: {
        auto* node = new OptNode(Span(block));
        node->value = PinValue(block, 0, nullptr);
        node->fallback = PinValue(block, 1, nullptr);
        return node;
    }
    case BlockKindIs:
    case BlockKindCastTo: {
        VarDefNode* node = block.Kind() == BlockKindIs ? static_cast<VarDefNode*>(new IsNode(Span(block)))
                                                       : static_cast<VarDefNode*>(new AsNode(Span(block)));
        node->type = new bpType(ParseTypeChecked(c.className));
        node->init = PinValue(block, 0, nullptr);
        return node;
    }
    case BlockKindMakeArray: {
        auto* node = new ArrayConstructor(Span(block));
        for (size_t i = 0; i < c.InputCount(); ++i)
            node->elements.push_back(PinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
        return node;
    }
    case BlockKindIndex: {
        auto* node = new IndexNode(Span(block));
        if (c.InputCount() == 1) {
            auto* owner = new VarNode(Span(block));
            owner->name = InternSymbol(c.className);
            node->object = owner;
            node->index = PinValue(block, 0, nullptr);
        } else {
            node->object = PinValue(block, 0, nullptr);
            node->index = PinValue(block, 1, nullptr);
        }
        return node;
    }
    case BlockKindMakeMap: {
        auto* node = new MapConstructor(Span(block));
        const std::vector<bpType>& args = c.classType->args;
        const bpType* keyHint = !args.empty() ? &args[0] : nullptr;
        const bpType* valueHint = args.size() > 1 ? &args[1] : nullptr;
        for (size_t k = 0; k < c.InputCount(); k += 2) {
            node->keys.push_back(PinValue(block, static_cast<int32_t>(k), keyHint));
            node->values.push_back(k + 1 < c.InputCount() ? PinValue(block, static_cast<int32_t>(k + 1), valueHint)
                                                           : nullptr);
        }
        return node;
    }
    case BlockKindRange: {
        auto* node = new RangeNode(Span(block));
        node->from = PinValue(block, 0, nullptr);
        node->to = PinValue(block, 1, nullptr);
        return node;
    }
    default: {
        auto* node = new TernaryNode(Span(block));
        node->condition = PinValue(block, 0, nullptr);
        node->whenTrue = PinValue(block, 1, c.classType.get());
        node->whenFalse = PinValue(block, 2, c.classType.get());
        return node;
    }
    }
}

std::string CallNamePrefix(const std::string& text) {
    const size_t paren = text.find('(');
    if (paren == std::string::npos) return text;
    return text.substr(0, std::min(paren, text.find('<')));
}

INode* Walk::Statement(const BlockEditor& block, std::vector<INode*>* list, INode* context) {
    const BlockModel& c = block.config;
    const bpType* own = c.classType.get();
    INode* made = nullptr;
    switch (block.Kind()) {
    case BlockKindString: {
        auto* node = new StringNode(std::string(), Span(block));
        for (size_t i = 0; i < c.InputCount(); ++i) {
            node->parts.push_back(PinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
            node->formats.emplace_back();
        }
        made = node;
        break;
    }
    case BlockKindCall:
    case BlockKindExecCall: {
        const bool exec = block.Kind() == BlockKindExecCall;
        std::vector<INode*> args;
        for (size_t i = exec ? 1 : 0; i < c.InputCount(); ++i)
            args.push_back(PinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
        if (c.funcName.rfind(".ctor", 0) == 0) {
            if (exec && list != nullptr && list->empty() && context != nullptr &&
                context->tag == kTagFunctionDef && SymbolName(static_cast<FunctionDef*>(context)->name) ==
                                                       std::string(".ctor")) {
                SuperCall base;
                base.name = InternSymbol(c.className);
                base.args = std::move(args);
                static_cast<FunctionDef*>(context)->subconstructors.push_back(std::move(base));
                Chain(block, list);
                return nullptr;
            }
            auto* node = new NewNode(Span(block));
            node->type = ParseTypeChecked(c.className);
            node->args = std::move(args);
            made = node;
            break;
        }
        auto* owner = new VarNode(Span(block));
        owner->name = InternSymbol(c.className);
        auto* call = new FunctionCallNode(Span(block));
        call->callee = Member(block, owner, CallNamePrefix(c.funcName));
        call->args = std::move(args);
        made = call;
        break;
    }
    case BlockKindInvoke:
    case BlockKindExecInvoke: {
        const int32_t callee = block.Kind() == BlockKindInvoke ? 0 : 1;
        auto* call = new FunctionCallNode(Span(block));
        for (size_t i = static_cast<size_t>(callee) + 1; i < c.InputCount(); ++i)
            call->args.push_back(PinValue(block, static_cast<int32_t>(i), c.InputAt(i).type.get()));
        call->callee = PinValue(block, callee, own);
        made = call;
        break;
    }
    case BlockKindForeach: {
        auto* node = new ForeachNode(Span(block));
        node->body = Body(block, 1);
        node->varName = InternSymbol(c.funcName);
        node->collection = PinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindFor: {
        auto* node = new ForNode(Span(block));
        std::vector<INode*> steps;
        if (BlockEditor* first = OutputTarget(block, 1)) Discard(Generate(*first, &node->init, nullptr));
        if (BlockEditor* first = OutputTarget(block, 2)) Discard(Generate(*first, &steps, nullptr));
        node->body = Body(block, 3);
        const bpType condition(4);
        node->condition = PinValue(block, 1, &condition);
        // The loop has one step: further statements of its chain are dropped.
        if (!steps.empty()) node->step = steps.front();
        for (size_t i = 1; i < steps.size(); ++i) delete steps[i];
        made = node;
        break;
    }
    case BlockKindSwitch: {
        auto* node = new SwitchNode(Span(block));
        node->value = PinValue(block, 1, own);
        if (OutputTarget(block, 1) != nullptr) node->defaultBody = Body(block, 1);
        for (size_t i = 2; i < c.InputCount(); ++i) {
            node->caseLabels.push_back({PinValue(block, static_cast<int32_t>(i), own)});
            node->caseBodies.push_back(Body(block, static_cast<int32_t>(i)));
        }
        made = node;
        break;
    }
    case BlockKindLocalVariable: {
        auto* node = new VarDefNode(Span(block));
        node->type = new bpType(ParseTypeChecked(c.className));
        node->name = InternSymbol(c.funcName);
        node->init = PinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindBranch: {
        auto* node = new BranchNode(Span(block));
        node->thenBody = Body(block, 1);
        bool any = false;
        BlockNode* otherwise = Body(block, 2, &any);
        if (any) node->elseBody = otherwise;
        else delete otherwise;
        node->condition = PinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindWhile: {
        auto* node = new WhileNode(Span(block));
        node->body = Body(block, 1);
        node->condition = PinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindReturn: {
        auto* node = new ReturnNode(Span(block));
        node->value = PinValue(block, 1, own);
        made = node;
        break;
    }
    case BlockKindAssign: {
        auto* node = new AssignNode(Span(block));
        node->target = PinValue(block, 1, own);
        node->value = PinValue(block, 2, own);
        made = node;
        break;
    }
    case BlockKindBreak: made = new BreakNode(Span(block)); break;
    case BlockKindContinue: made = new ContinueNode(Span(block)); break;
    default: break;
    }
    if (list == nullptr) return made;
    if (made != nullptr) list->push_back(made);
    Chain(block, list);
    return nullptr;
}

void FillSignature(const std::string& text, const std::vector<std::string>& names, const SourceSpan& span,
                   std::vector<bpParam*>& params, bpType& returnType) {
    const bpType signature = ParseTypeChecked(text);
    returnType = bpType(0, 0);
    if (text.empty() || signature.args.empty()) return;
    returnType = signature.args.back();
    for (size_t i = 0; i + 1 < signature.args.size(); ++i) {
        auto* param = new bpParam(span);
        param->type = signature.args[i];
        param->name = i < names.size() ? InternSymbol(names[i]) : 0;
        params.push_back(param);
    }
}

FunctionDef* Walk::Function(const BlockEditor& block) {
    const BlockModel& c = block.config;
    auto* function = new FunctionDef(Span(block));
    function->name = InternSymbol(c.funcName);
    function->isStatic = (c.count & 1) != 0 ? 1 : 0;
    if ((c.count & 2) != 0) function->virtualKind = 2;
    if ((c.count & 4) != 0) function->virtualKind = 1;
    FillSignature(c.className, c.names, Span(block), function->params, function->returnType);
    std::vector<INode*> statements;
    if (BlockEditor* first = OutputTarget(block, 0)) Discard(Generate(*first, &statements, function));
    auto* body = new BlockNode(Span(block));
    body->statements = std::move(statements);
    function->body = body;
    return function;
}

void DropFirstParam(FunctionDef& function) {
    if (function.params.empty()) return;
    delete function.params.front();
    function.params.erase(function.params.begin());
}

ClassDef* Walk::Class(const BlockEditor& block) {
    const BlockModel& c = block.config;
    auto* made = new ClassDef(Span(block));
    made->name = InternSymbol(c.className);
    made->constructors = new OverloadNode();
    if (c.funcName == "interface") made->isInterface = 1;
    else made->bases = ParseTypes(c.funcName);
    for (size_t pin = 0; pin < c.OutputCount(); ++pin) {
        BlockEditor* target = OutputTarget(block, static_cast<int32_t>(pin));
        INode* member = target != nullptr ? Generate(*target, nullptr, made) : nullptr;
        if (member == nullptr) continue;
        switch (member->tag) {
        case kTagFunctionDef: {
            auto* function = static_cast<FunctionDef*>(member);
            function->owner = made;
            const std::string name = SymbolName(function->name);
            if (name == ".ctor") {
                function->name = 0;
                DropFirstParam(*function);
                function->functionKind = kFunctionConstructor;
                made->constructors->functions.push_back(function);
            } else if (name == ".dtor") {
                DropFirstParam(*function);
                function->functionKind = kFunctionDestructor;
                delete made->destructor;
                made->destructor = function;
            } else if (name == ".sctor") {
                function->functionKind = kFunctionStaticInitializer;
                delete made->staticInitializer;
                made->staticInitializer = function;
            } else {
                made->methods.push_back(function);
            }
            break;
        }
        case kTagVariableDef: made->variables.push_back(static_cast<VariableDef*>(member)); break;
        case kTagFieldDef: made->fields.push_back(static_cast<FieldDef*>(member)); break;
        case kTagIFunctionDef: made->interfaceMethods.push_back(static_cast<IFunctionDef*>(member)); break;
        default: delete member; break;
        }
    }
    return made;
}

INode* Walk::Declaration(const BlockEditor& block) {
    const BlockModel& c = block.config;
    switch (block.Kind()) {
    case BlockKindClass: return Class(block);
    case BlockKindFunction: return Function(block);
    case BlockKindInterfaceFunction: {
        auto* function = new IFunctionDef(Span(block));
        function->name = InternSymbol(c.funcName);
        FillSignature(c.className, c.names, Span(block), function->params, function->returnType);
        return function;
    }
    case BlockKindField: {
        auto* field = new FieldDef(Span(block));
        field->type = ParseTypeChecked(c.className);
        field->name = InternSymbol(c.funcName);
        field->isReadOnly = (c.count & 16) != 0 ? 1 : 0;
        field->isStatic = (c.count & 1) != 0 ? 1 : 0;
        field->isOverride = (c.count & 2) != 0 ? 1 : 0;
        field->isVirtual = (c.count & 4) != 0 ? 1 : 0;
        return field;
    }
    case BlockKindVariable: {
        auto* variable = new VariableDef(Span(block));
        variable->name = InternSymbol(c.funcName);
        variable->type = new bpType(ParseTypeChecked(c.className));
        variable->isStatic = (c.count & 1) != 0 ? 1 : 0;
        variable->isOutlet = (c.count & 8) != 0 ? 1 : 0;
        variable->init = PinValue(block, 1, variable->type);
        return variable;
    }
    default: {
        auto* made = new EnumDef();
        made->span = Span(block);
        made->name = InternSymbol(c.className);
        size_t start = 0;
        uint32_t value = 0;
        const std::string& text = c.funcName;
        while (!text.empty() && start <= text.size()) {
            const size_t comma = text.find(',', start);
            const size_t end = comma == std::string::npos ? text.size() : comma;
            if (comma == std::string::npos && start == text.size()) break;
            EnumValueEntry entry;
            entry.name = text.substr(start, end - start);
            entry.value = value++;
            made->entries.push_back(std::move(entry));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return made;
    }
    }
}

void File(int32_t objectId, std::string message) {
    BlockErrorMap()[objectId].push_back(std::move(message));
}

} // namespace

std::map<int32_t, std::vector<std::string>>& BlockErrorMap() {
    static std::map<int32_t, std::vector<std::string>> errors;
    return errors;
}

namespace {

FunctionDef* WithOneParameter(INode* member) {
    if (member == nullptr) return nullptr;
    if (member->tag == kTagFunctionDef) {
        auto* function = static_cast<FunctionDef*>(member);
        return function->params.size() == 1 ? function : nullptr;
    }
    if (member->tag != kTagOverloadNode) return nullptr;
    for (FunctionDef* function : static_cast<OverloadNode*>(member)->functions)
        if (function != nullptr && function->params.size() == 1) return function;
    return nullptr;
}

} // namespace

std::string MapTypeWith(const std::string& mapText, int32_t input, const BlockPin& value) {
    bpType map = mapText.empty() ? bpType::ClassNamed("Map") : ParseType(mapText);
    if (map.args.empty()) map.args = {bpType(kTypeAny), bpType(kTypeAny)};
    const size_t argument = (input % 2 == 1) ? 1 : 0;
    if (argument < map.args.size() && value.type != nullptr) map.args[argument] = *value.type;
    return TypeToString(map, false);
}

FunctionDef* FindConversion(const BlockPin& source, const BlockPin& target) {
    if (source.type == nullptr || target.type == nullptr) return nullptr;
    ClassDef* from = source.type->classDef;
    if (target.type->kind == kTypeString && from != nullptr) {
        if (INode* toString = from->FindMethod(kSymToString, nullptr))
            return target.type->isRef != 0 ? nullptr : WithOneParameter(toString);
    }
    ClassDef* to = target.type->classDef;
    if (target.type->isRef != 0 || to == nullptr || to->constructors == nullptr) return nullptr;
    for (FunctionDef* constructor : to->constructors->functions)
        if (constructor != nullptr && constructor->params.size() == 1 &&
            constructor->params[0]->type.Equals(*source.type))
            return constructor;
    return nullptr;
}

INode* GenerateDeclaration(const BlocksEditor& editor, const BlockEditor& block, std::set<int32_t>& loops) {
    if (block.Kind() != BlockKindClass && block.Kind() != BlockKindEnum) return nullptr;
    Walk walk(editor);
    INode* made = walk.Generate(block, nullptr, nullptr);
    loops.insert(walk.loops.begin(), walk.loops.end());
    return made;
}

BlockCodeResult GenerateContainerCode(const BlocksEditor& editor) {
    BlockErrorMap().clear();
    BlockCodeResult result;
    CompileResult unit;
    Walk walk(editor);
    int32_t firstDeclaration = -1;
    for (const BlockEditor* block : editor.blocks) {
        const int32_t kind = block->Kind();
        if (kind != BlockKindClass && kind != BlockKindEnum) continue;
        if (firstDeclaration < 0) firstDeclaration = block->ObjectId();
        INode* made = walk.Generate(*block, nullptr, nullptr);
        if (made == nullptr) continue;
        if (made->tag == kTagClassDef) unit.classes.push_back(static_cast<ClassDef*>(made));
        else unit.enums.push_back(static_cast<EnumDef*>(made));
    }
    for (int32_t id : walk.loops) File(id, "blocks form a loop");
    // The classes the check makes on the way go after the context.
    std::vector<std::unique_ptr<ClassDef>> made;
    CompileContext context;
    made = CheckUnitClasses(unit, context);
    for (const CompileErrorRecord& error : context.errors) {
        if (error.level != 1) continue;
        File(error.firstToken, error.message);
        ++result.errorCount;
    }
    std::string bytes, error;
    if (!WriteUnitBytes(unit, nullptr, bytes, error) || !EncodeStoredUnit(bytes, true, result.code)) {
        result.code.clear();
        result.refusal = error.empty() ? "the code could not be compressed" : error;
        File(firstDeclaration, result.refusal);
    }
    return result;
}
