// State blocks: a machine wired to a class becomes a base class of its
// states, one class per state, a machine class that switches between them
// and a start-up call attaching the machine to its owner. A state block met
// in a state's code is a switch to that state, numbered in the order first
// met.

#include "blocks/BlockWalk.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

#include <algorithm>

namespace {

// A variable's modifier for a weak reference.
constexpr int32_t kWeakVariable = 2;

VarNode* Name(const char* text, const SourceSpan& span) {
    auto* node = new VarNode(span);
    node->name = InternSymbol(text);
    return node;
}

VarNode* This(const SourceSpan& span) {
    auto* node = new VarNode(span);
    node->name = kSymThis;
    return node;
}

IndexNode* MemberOf(INode* object, const std::string& name, const SourceSpan& span) {
    auto* key = new StringVarNode(span);
    key->name = InternSymbol(name);
    auto* access = new IndexNode(span);
    access->isMember = 1;
    access->object = object;
    access->index = key;
    return access;
}

// The call of a member function on states[state].
FunctionCallNode* CallOnCurrentState(const std::string& function, const SourceSpan& span) {
    auto* current = new IndexNode(span);
    current->object = Name("states", span);
    current->index = Name("state", span);
    auto* call = new FunctionCallNode(span);
    call->callee = MemberOf(current, function, span);
    return call;
}

bpParam* Param(int16_t name, const bpType& type, const SourceSpan& span) {
    auto* param = new bpParam(span);
    param->name = name;
    param->type = type;
    return param;
}

FunctionDef* Method(const std::string& name, uint8_t virtualKind, const std::string& selfClass,
                    const SourceSpan& span) {
    auto* function = new FunctionDef(span);
    function->name = InternSymbol(name);
    function->virtualKind = virtualKind;
    function->params.push_back(Param(kSymThis, bpType::ClassNamed(selfClass.c_str()), span));
    return function;
}

VariableDef* Variable(const std::string& name, const bpType& type, bool outlet) {
    auto* variable = new VariableDef(SourceSpan());
    variable->name = InternSymbol(name);
    variable->type = new bpType(type);
    variable->isOutlet = outlet ? 1 : 0;
    return variable;
}

ClassDef* NewClass(const std::string& name, const std::string& bases, const SourceSpan& span) {
    auto* made = new ClassDef(span);
    made->name = InternSymbol(name);
    made->bases = ParseTypes(bases);
    return made;
}

// The machine's function of a state function's name: the call of it on the
// current state, with the parameters other than "this"; it returns nothing.
// It overrides the owner base's hook of that name; a function the base does
// not declare has nothing to override.
FunctionDef* Forwarder(const FunctionDef& function, ClassDef& machine, bool hook, const SourceSpan& span) {
    auto* forwarder = new FunctionDef(span);
    forwarder->name = function.name;
    forwarder->virtualKind = hook ? 2 : 0;
    forwarder->owner = &machine;
    FunctionCallNode* call = CallOnCurrentState(SymbolName(function.name), span);
    for (const bpParam* param : function.params) {
        const bool self = param->name == kSymThis;
        forwarder->params.push_back(
            Param(param->name, self ? bpType::ClassNamed(SymbolName(machine.name)) : param->type, span));
        if (self) continue;
        auto* argument = new VarNode(span);
        argument->name = param->name;
        call->args.push_back(argument);
    }
    auto* body = new BlockNode(span);
    body->statements.push_back(call);
    forwarder->body = body;
    return forwarder;
}

// The switch: the current state's "OnExit", the new index, the new state's
// "OnEnter".
FunctionDef* UpdateState(ClassDef& machine, const SourceSpan& span) {
    FunctionDef* update = Method("UpdateState", 0, SymbolName(machine.name), span);
    update->params.push_back(Param(InternSymbol("i"), bpType(kTypeInt), span));
    update->owner = &machine;
    auto* body = new BlockNode(span);
    body->statements.push_back(CallOnCurrentState("OnExit", span));
    auto* assign = new AssignNode(span);
    assign->target = Name("state", span);
    assign->value = Name("i", span);
    body->statements.push_back(assign);
    body->statements.push_back(CallOnCurrentState("OnEnter", span));
    update->body = body;
    return update;
}

ClassDef* KnownClass(const std::string& name) {
    const int16_t symbol = InternSymbol(name);
    ClassDef** found = BuiltinClassTable().Find(symbol);
    if (found == nullptr) found = GameClassTable().Find(symbol);
    return found != nullptr ? *found : nullptr;
}

// The name of a class's first base: from the tables, or for a class they do
// not hold yet (declared by a block of the container) from its block.
std::string BaseName(const BlocksEditor& editor, const std::string& name) {
    if (const ClassDef* known = KnownClass(name)) {
        if (known->baseClass != nullptr) return SymbolName(known->baseClass->name);
        return known->bases.empty() ? std::string() : TypeToString(known->bases[0], false);
    }
    for (const BlockEditor* block : editor.blocks) {
        if (block->Kind() != BlockKindClass || block->config.className != name ||
            block->config.funcName == "interface")
            continue;
        const std::vector<bpType> bases = ParseTypes(block->config.funcName);
        return bases.empty() ? std::string() : TypeToString(bases[0], false);
    }
    return {};
}

// The classes the tables hold up the owner's chain of bases, the nearest
// first; a base declared by blocks alone is passed through.
std::vector<const ClassDef*> KnownChain(const BlocksEditor& editor, std::string name) {
    std::vector<const ClassDef*> chain;
    // A chain of bases is short; the bound only stops a malformed one.
    for (int depth = 0; !name.empty() && depth < 64; ++depth) {
        if (const ClassDef* known = KnownClass(name)) chain.push_back(known);
        name = BaseName(editor, name);
    }
    return chain;
}

// Whether a class up the owner's chain declares a virtual function of this
// name (a behaviour's hook): the states override it themselves.
bool IsHookOf(const std::vector<const ClassDef*>& chain, int16_t name) {
    for (const ClassDef* found : chain)
        for (const FunctionDef* method : found->methods)
            if (method != nullptr && method->name == name &&
                (method->virtualKind == 1 || method->virtualKind == 3))
                return true;
    return false;
}

bool HasMethod(const ClassDef& owner, int16_t name) {
    return std::any_of(owner.methods.begin(), owner.methods.end(), [name](const FunctionDef* method) {
        return method != nullptr && method->name == name;
    });
}

// The state base's empty virtual of a forwarded function, so that the
// machine's call on its current state reaches the state's own; a value
// it returns is the type's default.
FunctionDef* StateBaseVirtual(const FunctionDef& function, ClassDef& base, const SourceSpan& span) {
    auto* stub = new FunctionDef(span);
    stub->name = function.name;
    stub->virtualKind = 1;
    stub->returnType = function.returnType;
    stub->owner = &base;
    for (const bpParam* param : function.params)
        stub->params.push_back(
            Param(param->name,
                  param->name == kSymThis ? bpType::ClassNamed(SymbolName(base.name)) : param->type, span));
    auto* body = new BlockNode(span);
    if (function.returnType.kind != kTypeVoid) {
        auto* result = new VarDefNode(span);
        result->type = new bpType(function.returnType);
        result->name = InternSymbol("__result");
        body->statements.push_back(result);
        auto* back = new ReturnNode(span);
        back->value = Name("__result", span);
        body->statements.push_back(back);
    }
    stub->body = body;
    return stub;
}

// The owner's base class as the tables declare it (for a base declared by
// blocks alone, the nearest one up its chain): a base with exactly one
// variable takes the owner once more; any other shape takes the owner's
// "ID" as well.
bool HasOneVariable(const std::vector<const ClassDef*>& chain) {
    return !chain.empty() && chain.front()->variables.size() == 1;
}

// The class declaring the static "AttachBehaviour" that takes an owner of
// this base (a behaviour's table class), or "" when no class up the chain
// declares one.
std::string AttachingClass(const std::vector<const ClassDef*>& chain) {
    const int16_t attach = InternSymbol("AttachBehaviour");
    for (const ClassDef* found : chain)
        for (const FunctionDef* method : found->methods)
            if (method != nullptr && method->name == attach && method->isStatic != 0)
                return SymbolName(found->name);
    return {};
}

// A variable initialiser sees only the object being made: the machine's own
// members are reached through "this".
IndexNode* OwnMember(const char* name, const SourceSpan& span) {
    return MemberOf(This(span), name, span);
}

} // namespace

INode* BlockWalk::State(const BlockEditor& block, std::vector<INode*>* list, INode* context) {
    if (context != nullptr && context->tag == kTagClassDef)
        return Machine(block, *static_cast<ClassDef*>(context));
    if (states != nullptr) return Transition(block, list);
    // Outside a machine a state block makes nothing; the chain goes on.
    if (list != nullptr) Chain(block, list);
    return nullptr;
}

INode* BlockWalk::Transition(const BlockEditor& block, std::vector<INode*>* list) {
    auto known = std::find(states->begin(), states->end(), &block);
    if (known == states->end()) known = states->insert(states->end(), &block);
    const auto number = static_cast<int32_t>(known - states->begin());
    auto* index = new IntNode();
    index->value = number;
    auto* call = new FunctionCallNode(Span(block));
    call->callee = MemberOf(Name("__stm", Span(block)), "UpdateState", Span(block));
    call->args.push_back(index);
    // The state's entry code belongs to its class, not to this chain.
    if (list == nullptr) return call;
    list->push_back(call);
    return nullptr;
}

ClassDef* BlockWalk::MadeClass(const std::string& name) const {
    const int16_t symbol = InternSymbol(name);
    for (ClassDef* made : madeClasses)
        if (made->name == symbol) return made;
    return nullptr;
}

ClassDef* BlockWalk::StateBase(const BlockEditor& machine, const std::string& name,
                               const std::string& ownerBase) {
    if (ClassDef* known = MadeClass(name)) return known;
    ClassDef* base = NewClass(name, ownerBase, Span(machine));
    for (const char* function : {"OnEnter", "OnExit"}) {
        FunctionDef* made = Method(function, 1, name, Span(machine));
        made->body = new BlockNode(Span(machine));
        made->owner = base;
        base->methods.push_back(made);
    }
    madeClasses.push_back(base);
    return base;
}

// A forwarded function the owner base does not declare gets an empty
// virtual on the state base, once for the machines sharing it.
void BlockWalk::DeclareOnStateBase(ClassDef& base, const std::vector<FunctionDef*>& forwarded,
                                   const std::string& ownerBase, const SourceSpan& span) {
    const std::vector<const ClassDef*> chain = KnownChain(editor, ownerBase);
    for (const FunctionDef* function : forwarded) {
        if (function->isStatic != 0 || IsHookOf(chain, function->name) || HasMethod(base, function->name))
            continue;
        base.methods.push_back(StateBaseVirtual(*function, base, span));
    }
}

ClassDef* BlockWalk::StateClass(const BlockEditor& state, const std::string& stateBase,
                                const std::string& machineName, std::vector<FunctionDef*>& forwarded) {
    const BlockModel& c = state.config;
    const std::string name = "orState_" + c.className + "_" + c.funcName;
    ClassDef* made = NewClass(name, stateBase, Span(state));
    madeClasses.push_back(made);
    made->variables.push_back(Variable("__this", bpType::ClassNamed(c.className.c_str()), true));
    // The machine holds its states: a state's hold on the machine is weak,
    // or the two would keep each other alive.
    VariableDef* machine = Variable("__stm", bpType::ClassNamed(machineName.c_str()), true);
    machine->modifier = kWeakVariable;
    made->variables.push_back(machine);
    for (size_t pin = 0; pin < c.OutputCount(); ++pin) {
        BlockEditor* target = OutputTarget(state, static_cast<int32_t>(pin));
        if (target == nullptr) continue;
        if (pin < 2) {
            FunctionDef* handler = Method(pin == 0 ? "OnEnter" : "OnExit", 2, name, Span(state));
            std::vector<INode*> statements;
            delete GenerateBlock(*target, &statements, handler);
            auto* body = new BlockNode(Span(state));
            body->statements = std::move(statements);
            handler->body = body;
            handler->owner = made;
            made->methods.push_back(handler);
            continue;
        }
        INode* member = GenerateBlock(*target, nullptr, nullptr);
        if (member == nullptr || member->tag != kTagFunctionDef) {
            delete member;
            continue;
        }
        auto* function = static_cast<FunctionDef*>(member);
        function->owner = made;
        // Each state's function overrides the state base's (or the owner
        // base's hook) so that the machine's forward reaches it.
        if (function->isStatic == 0) function->virtualKind = 2;
        for (bpParam* param : function->params)
            if (param->name == kSymThis) param->type = bpType::ClassNamed(name.c_str());
        made->methods.push_back(function);
        const bool known = std::any_of(forwarded.begin(), forwarded.end(), [&](const FunctionDef* other) {
            return other->name == function->name;
        });
        if (!known) forwarded.push_back(function);
    }
    return made;
}

ClassDef* BlockWalk::MachineClass(const BlockEditor& last, const std::string& name,
                                  const std::string& ownerBase, const std::string& stateBase,
                                  const std::vector<std::string>& stateNames,
                                  const std::vector<FunctionDef*>& forwarded, bool oneBaseVariable) {
    const SourceSpan span = Span(last);
    ClassDef* machine = NewClass(name, ownerBase, span);
    madeClasses.push_back(machine);
    const std::string& ownerClass = (*states)[0]->config.className;
    machine->variables.push_back(Variable("__this", bpType::ClassNamed(ownerClass.c_str()), true));
    VariableDef* all = Variable("states", bpType(kTypeArray, bpType::ClassNamed(stateBase.c_str())), false);
    auto* list = new ArrayConstructor(span);
    for (const std::string& stateName : stateNames) {
        auto* state = new NewNode(span);
        state->type = bpType::ClassNamed(stateName.c_str());
        // The base class's part first: the owner, and its "ID" unless the
        // base has one variable.
        state->args.push_back(OwnMember("__this", span));
        if (!oneBaseVariable) state->args.push_back(OwnMember("ID", span));
        state->args.push_back(OwnMember("__this", span));
        state->args.push_back(This(span));
        list->elements.push_back(state);
    }
    all->init = list;
    machine->variables.push_back(all);
    machine->variables.push_back(Variable("state", bpType(kTypeInt), false));
    const std::vector<const ClassDef*> chain = KnownChain(editor, ownerBase);
    for (const FunctionDef* function : forwarded)
        machine->methods.push_back(Forwarder(*function, *machine, IsHookOf(chain, function->name), span));
    machine->methods.push_back(UpdateState(*machine, span));
    return machine;
}

INode* BlockWalk::Machine(const BlockEditor& block, const ClassDef& owner) {
    const BlockModel& c = block.config;
    if (c.className.empty() || c.funcName.empty()) return nullptr;
    std::vector<const BlockEditor*> machineStates{&block};
    std::vector<const BlockEditor*>* outer = states;
    states = &machineStates;
    const std::string ownerBase = owner.bases.empty() ? "object" : TypeToString(owner.bases[0], false);
    const std::string stateBase = "orState_" + ownerBase;
    const std::string machineName = "orObjectStateMachine_" + c.className + "_" + c.funcName;
    ClassDef* base = StateBase(block, stateBase, ownerBase);
    std::vector<std::string> stateNames;
    std::vector<FunctionDef*> forwarded;
    // The list grows while the states' code meets further states.
    for (size_t k = 0; k < machineStates.size(); ++k)
        stateNames.push_back(
            SymbolName(StateClass(*machineStates[k], stateBase, machineName, forwarded)->name));
    DeclareOnStateBase(*base, forwarded, ownerBase, Span(block));
    const bool oneBaseVariable = HasOneVariable(KnownChain(editor, ownerBase));
    const BlockEditor& last = *machineStates.back();
    MachineClass(last, machineName, ownerBase, stateBase, stateNames, forwarded, oneBaseVariable);
    states = outer;
    const SourceSpan span = Span(last);
    auto* machine = new NewNode(span);
    machine->type = bpType::ClassNamed(machineName.c_str());
    machine->args.push_back(This(span));
    if (!oneBaseVariable) machine->args.push_back(Name("ID", span));
    machine->args.push_back(This(span));
    return Attach(machine, ownerBase, span);
}

// The engine attaches a behaviour through a static of the owner's table
// class, which takes the owner as well; without one the plain call stays,
// and the check names it under the machine's block.
INode* BlockWalk::Attach(NewNode* machine, const std::string& ownerBase, const SourceSpan& span) {
    auto* attach = new FunctionCallNode(span);
    const std::string table = AttachingClass(KnownChain(editor, ownerBase));
    if (table.empty()) {
        attach->callee = Name("AttachBehaviour", span);
    } else {
        attach->callee = MemberOf(Name(table.c_str(), span), "AttachBehaviour", span);
        attach->args.push_back(This(span));
    }
    attach->args.push_back(machine);
    return attach;
}
