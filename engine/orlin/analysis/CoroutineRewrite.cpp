// Coroutines without stack switching: the body is cut into states at every
// waiting call and yield, its locals and parameters move into fields of a
// generated state-machine class, and loops, branches and switches that
// contain a suspension point become jumps between states through the
// stepping method's dispatch loop. The function itself only creates the
// state-machine object.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StateMachine.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace coroutine_cut {

constexpr int16_t kSymResume = 40;
constexpr int16_t kSymReset = 41;
constexpr int16_t kSymLowerCurrent = 42;

// The three return types whose generated class derives from the declared type and whose stepping
// method returns a bool. Other functions are resumed without handing an object to the caller.
bool IsCoroutineTyped(const bpType& type) {
    return type.name == kSymCoroutineVoid || type.name == kSymCoroutine || type.name == kSymEnumerable;
}

// Names the field that holds a parameter: x becomes __x. Cut, RenameNode and BuildEnumerableClass
// each derive the name this way, so they have to keep using the same function.
int16_t Prefixed(int16_t name) {
    return InternSymbol(std::string("__") + SymbolName(name));
}

VarNode* Name(int16_t name, const SourceSpan& span = SourceSpan()) {
    auto* node = new VarNode(span);
    node->name = name;
    return node;
}

IntNode* Int(int32_t value, const SourceSpan& span = SourceSpan()) {
    auto* node = new IntNode(span);
    node->value = value;
    return node;
}

AssignNode* Assign(INode* target, INode* value, const SourceSpan& span) {
    auto* assign = new AssignNode(span);
    assign->target = target;
    assign->value = value;
    return assign;
}

// Builds object.name as an index node marked as member access, with the name in a string node as
// the index.
IndexNode* Member(INode* object, int16_t name, const SourceSpan& span) {
    auto* access = new IndexNode(span);
    access->isMember = 1;
    access->object = object;
    auto* text = new StringVarNode(span);
    text->name = name;
    access->index = text;
    return access;
}

// The call starts without arguments; callers append them.
FunctionCallNode* CallOf(INode* callee, const SourceSpan& span) {
    auto* call = new FunctionCallNode(span);
    call->callee = callee;
    call->isExecutable = 1;
    return call;
}

ReturnNode* Return(INode* value, const SourceSpan& span = SourceSpan()) {
    auto* result = new ReturnNode(span);
    result->value = value;
    return result;
}

BoolNode* Bool(bool value) {
    auto* node = new BoolNode();
    node->value = value ? 1 : 0;
    return node;
}

void AppendSet(BlockNode& block, int32_t state, const SourceSpan& span) {
    block.statements.push_back(Assign(Name(kSymState, span), Int(state, span), span));
}

// Sets the state and continues the dispatch loop, which then enters the new state. It only works
// inside that loop, so whoever cuts a construct with jumps sets needsDispatchLoop.
void AppendGoto(BlockNode& block, int32_t state, const SourceSpan& span) {
    AppendSet(block, state, span);
    block.statements.push_back(new ContinueNode(span));
}

BlockNode* GotoBlock(int32_t state, const SourceSpan& span) {
    auto* block = new BlockNode(span);
    AppendGoto(*block, state, span);
    return block;
}

// Negation is written as a call of the condition's Not method.
INode* Not(INode* condition, const SourceSpan& span) {
    return CallOf(Member(condition, InternSymbol("Not"), span), span);
}

// Appends without looking for an equal name; FreshFieldName does that search for locals. The type
// is copied, so the field does not depend on the node it came from.
VariableDef* Field(ClassDef& owner, int16_t name, const bpType& type) {
    auto* variable = new VariableDef();
    variable->name = name;
    variable->type = new bpType(type);
    variable->owner = &owner;
    owner.variables.push_back(variable);
    return variable;
}

// The receiver's type carries only the class name, so the class must be in the context's table
// under that name when the method is checked.
bpParam* ThisParam(const ClassDef& owner) {
    auto* param = new bpParam();
    param->name = kSymThis;
    param->type = bpType(kTypeClass);
    param->type.name = owner.name;
    return param;
}

// The virtual kind is the one BuildVtable reads: 1 opens a new slot, 2 overrides one. The body
// starts as an empty block and the receiver is the first parameter.
FunctionDef* GeneratedMethod(ClassDef& owner, int16_t name, uint8_t virtualKind, const bpType& returnType) {
    auto* method = new FunctionDef(SourceSpan());
    method->name = name;
    method->owner = &owner;
    method->virtualKind = virtualKind;
    method->type.kind = kTypeMemFuncPtr;
    method->body = new BlockNode();
    method->returnType = returnType;
    method->params.push_back(ThisParam(owner));
    owner.methods.push_back(method);
    return method;
}

ClassDef* GeneratedClass(int16_t name) {
    auto* made = new ClassDef();
    made->isNative = 0;
    made->name = name;
    auto* constructor = new FunctionDef(made, kFunctionConstructor);
    constructor->body = new BlockNode();
    made->constructors = new OverloadNode(constructor);
    made->constructors->name = name;
    made->destructor = new FunctionDef(made, kFunctionDestructor);
    return made;
}

// Only a direct call of a named function counts, and the mark sits on the name node, not on the
// call.
bool IsWaitingCall(const INode* node) {
    if (node == nullptr || node->tag != kTagFunctionCallNode) return false;
    const INode* callee = static_cast<const FunctionCallNode*>(node)->callee;
    return callee != nullptr && callee->tag == kTagVarNode && static_cast<const VarNode*>(callee)->suspendsCaller != 0;
}

// Both forms of yield are ordinary return and break nodes with a flag, so this test has to come
// before they are treated as plain jumps.
bool IsYield(const INode* node) {
    if (node == nullptr) return false;
    if (node->tag == kTagReturnNode) return static_cast<const ReturnNode*>(node)->isYield != 0;
    if (node->tag == kTagBreakNode) return static_cast<const BreakNode*>(node)->isYield != 0;
    return false;
}

// Cuts one block; the state blocks, the classes and the function's body
// change on the way.
class StateCutter {
public:
    StateCutter(FunctionDef& function, CompileContext& context, StateMachine& machine)
        : function(function), context(context), machine(machine) {}

    void Cut(BlockNode& block, int32_t continueState, int32_t breakState, bool redirectJumps, int32_t nextState);

private:
    // Moves the statements from position at on into the states.
    void CutStatements(BlockNode& block, size_t at, int32_t continueState, int32_t breakState, bool redirectJumps,
                       int32_t nextState);

    FunctionDef& function;
    CompileContext& context;
    StateMachine& machine;
    // Set by Rename when the statement in hand contains a wait or yield, and read by Handle to
    // decide between cutting it and keeping it whole. Valid for that one statement only.
    bool hasStatePoint = false;
    // Set when the statement in hand contains a continue; CutLoop then adds a separate state for
    // it.
    bool hasContinue = false;

    // Looks the block up on every call, because the current state changes during cutting and
    // CutInto swaps blocks in the list.
    BlockNode& Current() { return *machine.states[static_cast<size_t>(machine.current)]; }
    void Append(INode* statement) { Current().statements.push_back(statement); }
    // Adds an empty state and returns its number without making it current; callers choose when to
    // move on.
    int32_t NewState() {
        machine.states.push_back(new BlockNode());
        return static_cast<int32_t>(machine.states.size()) - 1;
    }
    // Cuts body with a block of its own standing in for the current state,
    // so that its first statements land in that block.
    // Cuts a construct's body (and deletes the emptied block).
    void CutBody(INode* body, int32_t continueState, int32_t breakState, bool redirect, int32_t nextState);
    void CutInto(BlockNode& standIn, INode* body, int32_t continueState, int32_t breakState, bool redirect,
                 int32_t nextState);
    void Rename(INode* statement, INode* parent);
    void RenameNode(INode* node);
    void RenameLiteral(FunctionNode& literal);
    void Hoist(VarDefNode* declaration, const SourceSpan& span);
    int16_t FreshFieldName(int16_t name);
    void Redirect(INode* statement, INode* parent, int32_t continueState, int32_t breakState);
    void Handle(INode* statement, BlockNode& block, size_t at, int32_t continueState, int32_t breakState,
                bool redirectJumps, int32_t nextState);
    void CutWaitingCall(FunctionCallNode& call, int32_t nextState);
    void CutYieldReturn(ReturnNode& yield);
    void CutYieldBreak(int32_t nextState);
    void CutBranch(BranchNode& branch, int32_t continueState, int32_t breakState, bool redirectJumps);
    void CutLoop(INode* condition, INode* body, INode* step, bool testAfter, const SourceSpan& span);
    void CutSwitch(SwitchNode& original, int32_t continueState, const SourceSpan& span);
    bool CutForeach(ForeachNode& loop, BlockNode& block, size_t at);
    void CutArrayForeach(ForeachNode& loop, BlockNode& block, size_t at);
    void CutRangeForeach(ForeachNode& loop, RangeNode& range, BlockNode& block, size_t at);
    int16_t HoistLoopVariable(ForeachNode& loop);
};

// Deletes body, so a caller must clear its own pointer before deleting the construct. The next
// state must not be -1 here, since that value makes Cut start a whole new machine.
void StateCutter::CutBody(INode* body, int32_t continueState, int32_t breakState, bool redirect, int32_t nextState) {
    if (body == nullptr) return;
    // A single statement gets a block around it, as cutting works on a list of statements.
    if (body->tag != kTagBlockNode) {
        auto* wrapper = new BlockNode(body->span);
        wrapper->statements.push_back(body);
        body = wrapper;
    }
    static_cast<BlockNode*>(body)->CreateStateMachine(&function, context, &machine, continueState, breakState,
                                                      redirect, nextState);
    delete body; // emptied: its statements moved into the states
}

// When the body contains a suspension, the current state has moved on by the time this returns.
// Callers compare it with their own state to learn where the end of the body landed.
void StateCutter::CutInto(BlockNode& standIn, INode* body, int32_t continueState, int32_t breakState, bool redirect,
                          int32_t nextState) {
    // Kept as an index, since cutting the body can add states and move the list's storage.
    const int32_t own = machine.current;
    BlockNode* saved = machine.states[static_cast<size_t>(own)];
    machine.states[static_cast<size_t>(own)] = &standIn;
    CutBody(body, continueState, breakState, redirect, nextState);
    machine.states[static_cast<size_t>(own)] = saved;
}

// Tries __i, then __i_1, __i_2 and so on until no field has that name. Two loops that each declare
// i thus get separate fields.
int16_t StateCutter::FreshFieldName(int16_t name) {
    const std::string base = std::string("__") + SymbolName(name);
    std::string text = base;
    ClassDef& owner = *machine.smClass;
    auto taken = [&](int16_t candidate) {
        return std::any_of(owner.variables.begin(), owner.variables.end(),
                           [&](const VariableDef* variable) { return variable->name == candidate; });
    };
    // A name the full symbol table refuses is -1 for every text tried: the
    // search ends there, and the check with the table's message.
    for (int suffix = 1;; ++suffix) {
        const int16_t candidate = InternSymbol(text);
        if (candidate < 0 || !taken(candidate)) return candidate;
        text = base + "_" + std::to_string(suffix);
    }
}

// Turns a local into a field and its initializer into an assignment in the current state. The
// declaration node is not deleted: uses of the local still point to it, and RenameNode finds the
// field through it.
void StateCutter::Hoist(VarDefNode* declaration, const SourceSpan& span) {
    const int16_t field = FreshFieldName(declaration->name);
    Field(*machine.smClass, field, declaration->type != nullptr ? *declaration->type : bpType());
    machine.hoistedDecls.push_back(declaration);
    machine.fieldNames[declaration] = field;
    if (declaration->init == nullptr) return;
    Append(Assign(Name(field, span), declaration->init, span));
    // The initializer now belongs to the assignment, so the declaration must let go of it.
    declaration->init = nullptr;
}

void StateCutter::RenameLiteral(FunctionNode& literal) {
    if (literal.innerLiteral != nullptr && literal.isMethodValue == 0 && literal.isInnerLiteral == 0) {
        // The literal is checked again in its new place, which builds its
        // closure there.
        literal.body = literal.innerLiteral->body;
        // The body goes back to the outer literal, and the inner one must no longer point to it.
        literal.innerLiteral->body = nullptr;
        literal.innerLiteral = nullptr;
        if (literal.closureClass != nullptr) {
            // Taken out of the class table before it is deleted, or the table would keep a pointer
            // to freed memory.
            context.classes.Remove(literal.closureClass->name);
            delete literal.closureClass;
            literal.closureClass = nullptr;
        }
        delete literal.closureNew;
        literal.closureNew = nullptr;
        literal.type = bpType();
        literal.returnType = bpType();
        // With the types reset, the first return met in the new check decides the return type
        // again.
        literal.returnTypeKnown = 0;
    }
    // Hoisted locals and parameters (the receiver too) are fields of the
    // state-machine object now: one capture of it reaches them all.
    bool capturedMachine = false;
    // The first hoisted capture becomes a capture of the machine object and the later ones are
    // deleted. With a and b hoisted and c not, the list a, b, c ends as this, c. The index stays
    // put after an erase, since the next entry has moved into its place.
    for (size_t i = 0; i < literal.captures.size();) {
        bpCapture* capture = literal.captures[i];
        const bool hoisted =
            std::any_of(machine.hoistedDecls.begin(), machine.hoistedDecls.end(),
                        [&](INode* decl) { return static_cast<VarDefNode*>(decl)->name == capture->name; }) ||
            std::any_of(machine.stateParams.begin(), machine.stateParams.end(),
                        [&](const bpParam* param) { return param->name == capture->name; });
        if (hoisted && capturedMachine) {
            delete capture;
            literal.captures.erase(literal.captures.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (hoisted) {
            capture->name = kSymThis;
            capturedMachine = true;
        }
        ++i;
    }
}

// Does two jobs in one walk: points names to their new fields, and notes whether the statement
// suspends or continues.
void StateCutter::RenameNode(INode* node) {
    switch (node->tag) {
    case kTagVarNode: {
        auto* name = static_cast<VarNode*>(node);
        for (INode* decl : machine.hoistedDecls) {
            // A resolved name is matched by its declaration, which keeps two locals of the same
            // name apart. Only an unresolved one is matched by name.
            const bool same = name->decl != nullptr ? name->decl == decl : static_cast<VarDefNode*>(decl)->name == name->name;
            if (!same) continue;
            name->name = machine.fieldNames[decl];
            // The name now stands for a field of the machine, so member lookup has to be allowed
            // again.
            name->noMemberLookup = 0;
            return;
        }
        // Locals were tried first, so a hoisted local wins over a parameter of the same name.
        for (const bpParam* param : machine.stateParams) {
            if (param->name != name->name) continue;
            name->name = Prefixed(name->name);
            name->noMemberLookup = 0;
            return;
        }
        return;
    }
    case kTagFunctionCallNode:
        if (IsWaitingCall(node)) hasStatePoint = true;
        return;
    case kTagReturnNode:
    case kTagBreakNode:
        if (IsYield(node)) hasStatePoint = true;
        return;
    case kTagContinueNode:
        hasContinue = true;
        return;
    case kTagFunctionNode:
        RenameLiteral(*static_cast<FunctionNode*>(node));
        return;
    default:
        return;
    }
}

// Visits the whole statement, nested parts included, before Handle takes it apart.
void StateCutter::Rename(INode* statement, INode* parent) {
    statement->Visit(parent, [this](INode*, INode* node) {
        if (node != nullptr) RenameNode(node);
    });
}

// Turns the breaks and continues of a statement that stays whole into state jumps. The loop around
// them no longer exists as a loop, so a break left as it was would only leave the dispatch switch.
void StateCutter::Redirect(INode* statement, INode* parent, int32_t continueState, int32_t breakState) {
    // The jumps are collected first, because changing a block's list while Visit walks it would
    // upset the walk.
    std::vector<std::pair<BlockNode*, INode*>> jumps;
    statement->Visit(parent, [&](INode* above, INode* node) {
        if (node == nullptr || above == nullptr || above->tag != kTagBlockNode) return;
        if (node->tag == kTagBreakNode || node->tag == kTagContinueNode)
            jumps.emplace_back(static_cast<BlockNode*>(above), node);
    });
    for (auto& [block, jump] : jumps) {
        auto at = std::find(block->statements.begin(), block->statements.end(), jump);
        if (at == block->statements.end()) continue;
        const int32_t state = jump->tag == kTagBreakNode ? breakState : continueState;
        const SourceSpan span = jump->span;
        delete jump;
        at = block->statements.erase(at);
        at = block->statements.insert(at, new ContinueNode(span));
        // Inserted in front of the continue just placed, which gives the order needed: set the
        // state, then continue.
        block->statements.insert(at, Assign(Name(kSymState, span), Int(state, span), span));
    }
}

// Ends the current state at the call and opens the one that runs after it. The state is stored
// before the call, so that the object already points past the wait whenever it is resumed.
void StateCutter::CutWaitingCall(FunctionCallNode& call, int32_t nextState) {
    // This is the number NewState will hand out below, so no state may be added in between. With
    // states 0 to 2 present, 3 is stored and state 3 becomes current.
    AppendSet(Current(), static_cast<int32_t>(machine.states.size()), call.span);
    call.suspends = 1;
    // The engine keeps the state-machine object in its list of waiting
    // objects; it never receives the placeholder.
    if (call.args.empty()) {
        call.args.push_back(Name(kSymThis, call.span));
    } else {
        // The first argument is a placeholder from the earlier check and is replaced by the
        // machine object.
        delete call.args.front();
        call.args.front() = Name(kSymThis, call.span);
    }
    Append(&call);
    // Inside a construct more code can follow in the same state, such as the jump that ends an if,
    // and the return keeps it from running. At the top level the call is the last statement of its
    // state, so none is needed.
    if (nextState != -1) Append(Return(nullptr, call.span));
    machine.current = NewState();
}

// Stores the value, returns true for "there is a value" and lets the next step go on in a new
// state.
void StateCutter::CutYieldReturn(ReturnNode& yield) {
    const SourceSpan span = yield.span;
    AppendSet(Current(), static_cast<int32_t>(machine.states.size()), span);
    if (yield.value != nullptr) {
        // An enumerator's Current is a property reading a field of its own, so the value goes to
        // that field.
        const int16_t target = function.returnType.name == kSymEnumerable ? kSymLowerCurrent : kSymCurrent;
        Append(Assign(Name(target, span), yield.value, span));
        // Cleared so that deleting the yield node does not delete the value with it.
        yield.value = nullptr;
    }
    delete &yield;
    Append(Return(Bool(true), span));
    machine.current = NewState();
}

void StateCutter::CutYieldBreak(int32_t nextState) {
    AppendSet(Current(), static_cast<int32_t>(machine.states.size()), SourceSpan());
    // At the top level the state simply ends and the stepping method's closing return gives false.
    // Inside a construct the return has to be written out, or the jump behind it would run.
    if (nextState != -1) Append(Return(Bool(false)));
    machine.current = NewState();
}

// Keeps the if in the current state and lets both sides lead to one state behind it. With states 0
// and 1 and current 1, the state behind is 2; a wait in the then part opens 3, which jumps to 2,
// and a missing else jumps from 1 to 2.
void StateCutter::CutBranch(BranchNode& original, int32_t continueState, int32_t breakState, bool redirectJumps) {
    machine.needsDispatchLoop = true;
    const SourceSpan span = original.span;
    auto* thenBlock = new BlockNode(span);
    BlockNode* elseBlock = original.elseBody != nullptr ? new BlockNode(span) : nullptr;
    auto* branch = new BranchNode(span);
    branch->condition = original.condition;
    branch->thenBody = thenBlock;
    branch->elseBody = elseBlock;
    original.condition = nullptr;
    // The new if is placed before its bodies are cut, as its blocks are filled through the
    // pointers afterwards.
    Append(branch);
    const int32_t after = NewState();
    const int32_t own = machine.current;
    CutInto(*thenBlock, original.thenBody, continueState, breakState, redirectJumps, after);
    original.thenBody = nullptr;
    // Without a suspension the body ended inside the then block and the jump belongs there.
    // Otherwise it ended in a later state, and the jump goes to that one.
    AppendGoto(machine.current == own ? *thenBlock : Current(), after, span);
    // The else part starts from the state that holds the if, not from where the then part ended.
    machine.current = own;
    if (elseBlock != nullptr) {
        CutInto(*elseBlock, original.elseBody, continueState, breakState, redirectJumps, after);
        original.elseBody = nullptr;
        AppendGoto(machine.current == own ? *elseBlock : Current(), after, span);
        machine.current = own;
    } else {
        AppendGoto(Current(), after, span);
    }
    machine.current = after;
    // Its condition and bodies were taken over above, so this removes only the empty node.
    delete &original;
}

// A while or for loop; testAfter: a do-while, whose first pass runs without
// the test.
void StateCutter::CutLoop(INode* condition, INode* body, INode* step, bool testAfter, const SourceSpan& span) {
    machine.needsDispatchLoop = true;
    const int32_t head = static_cast<int32_t>(machine.states.size());
    // Has to be written before the head becomes current, since it ends the state in front of the
    // loop.
    AppendGoto(Current(), head, span);
    machine.current = NewState();
    const int32_t after = NewState();
    if (condition != nullptr && !testAfter) {
        auto* test = new BranchNode(span);
        // The test is reversed: it leaves the loop when the condition fails and otherwise runs on
        // into the body.
        test->condition = Not(condition, span);
        test->thenBody = GotoBlock(after, span);
        Append(test);
    }
    // A continue must still run the step of a for loop and the test of a do-while, so it gets a
    // state in front of them. Without a continue no such state is needed.
    const int32_t continuePoint = hasContinue ? NewState() : -1;
    CutBody(body, continuePoint != -1 ? continuePoint : head, after, true, after);
    if (continuePoint != -1) {
        // The end of the body joins the continue point, so the step is written once for both ways.
        AppendGoto(Current(), continuePoint, span);
        machine.current = continuePoint;
    }
    if (step != nullptr) Append(step);
    if (condition != nullptr && testAfter) {
        auto* test = new BranchNode(span);
        test->condition = Not(condition, span);
        test->thenBody = GotoBlock(after, span);
        Append(test);
    }
    AppendGoto(Current(), head, span);
    machine.current = after;
}

// Keeps the switch in the current state with each case cut into a block of its own. A break in a
// case goes to the state behind the switch.
void StateCutter::CutSwitch(SwitchNode& original, int32_t continueState, const SourceSpan& span) {
    machine.needsDispatchLoop = true;
    const int32_t after = NewState();
    auto* cut = new SwitchNode(span);
    cut->value = original.value;
    original.value = nullptr;
    Append(cut);
    const int32_t own = machine.current;
    auto cutCase = [&](INode* body) {
        auto* block = new BlockNode(span);
        // A continue in a case restarts the enclosing loop, as it does in
        // the uncut switch.
        CutInto(*block, body, continueState, after, true, after);
        AppendGoto(machine.current == own ? *block : Current(), after, span);
        // Every case starts from the state that holds the switch, wherever the one before it
        // ended.
        machine.current = own;
        return block;
    };
    for (size_t k = 0; k < original.caseBodies.size(); ++k) {
        // Labels move one by one with their bodies, and the old entries are emptied so that the
        // original can be deleted.
        cut->caseLabels.push_back(std::move(original.caseLabels[k]));
        original.caseLabels[k].clear();
        cut->caseBodies.push_back(cutCase(original.caseBodies[k]));
        original.caseBodies[k] = nullptr;
    }
    if (original.defaultBody != nullptr) {
        cut->defaultBody = cutCase(original.defaultBody);
        original.defaultBody = nullptr;
    }
    // Taken when no label matches, or after a default that is missing.
    AppendGoto(Current(), after, span);
    machine.current = after;
    delete &original;
}

// The loop's body with the loop variable's field set first.
BlockNode* LoopBody(ForeachNode& loop, INode* element, int16_t field, const SourceSpan& span) {
    auto* body = loop.body != nullptr && loop.body->tag == kTagBlockNode ? static_cast<BlockNode*>(loop.body)
                                                                          : new BlockNode(span);
    if (body != loop.body && loop.body != nullptr) body->statements.push_back(loop.body);
    // The body now belongs to the new loop and must not be deleted with the foreach.
    loop.body = nullptr;
    body->statements.insert(body->statements.begin(), Assign(Name(field, span), element, span));
    return body;
}

// A foreach has no declaration node for its variable, so one is made here to let RenameNode map
// the name to the field. hoistedDecls owns it.
int16_t StateCutter::HoistLoopVariable(ForeachNode& loop) {
    auto* variable = new VarDefNode();
    variable->name = loop.varName;
    variable->type = new bpType(loop.varType);
    const int16_t field = FreshFieldName(loop.varName);
    Field(*machine.smClass, field, loop.varType);
    machine.hoistedDecls.push_back(variable);
    machine.fieldNames[variable] = field;
    return field;
}

// An array walked by index: the array and the next index are fields, the
// index steps before the body, so a continue goes straight to the test.
void StateCutter::CutArrayForeach(ForeachNode& loop, BlockNode& block, size_t at) {
    const SourceSpan span = loop.span;
    const std::string stem = std::string("__") + SymbolName(loop.varName);
    const int16_t array = InternSymbol(stem + "_array");
    const int16_t index = InternSymbol(stem + "_at");
    Field(*machine.smClass, array, *loop.collection->GetType());
    Field(*machine.smClass, index, IntType);
    const int16_t field = HoistLoopVariable(loop);
    // The collection is evaluated once, in the state before the loop, and only the field is read
    // afterwards.
    Append(Assign(Name(array, span), loop.collection, span));
    Append(Assign(Name(index, span), Int(0, span), span));
    loop.collection = nullptr;
    auto* element = new IndexNode(span);
    element->object = Name(array, span);
    element->index = Name(index, span);
    BlockNode* body = LoopBody(loop, element, field, span);
    FunctionCallNode* step = CallOf(Member(Name(index, span), InternSymbol("Add"), span), span);
    step->args.push_back(Int(1, span));
    // Goes in behind the assignment of the loop variable, so the element is read with the old
    // index before the index moves on.
    body->statements.insert(body->statements.begin() + 1, Assign(Name(index, span), step, span));
    auto* rewritten = new WhileNode(span);
    rewritten->condition = CallOf(Member(Name(index, span), InternSymbol("Le"), span), span);
    static_cast<FunctionCallNode*>(rewritten->condition)->args.push_back(Member(Name(array, span), kSymLen, span));
    rewritten->body = body;
    // The while goes to the place the foreach was taken from, so CutStatements picks it up next
    // and cuts it like a written loop.
    block.statements.insert(block.statements.begin() + static_cast<std::ptrdiff_t>(at), rewritten);
    // Lets go of the array once the loop is over; the field would otherwise hold it as long as the
    // machine object lives. A break also leads here, since it jumps behind the loop.
    block.statements.insert(block.statements.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                            Assign(Name(array, span), new NullNode(span), span));
    delete &loop;
}

// A range written in the loop: its bounds are read once into fields, "..<"
// and "..>" leave the end out, as the loop without states does.
void StateCutter::CutRangeForeach(ForeachNode& loop, RangeNode& range, BlockNode& block, size_t at) {
    const SourceSpan span = loop.span;
    const std::string stem = std::string("__") + SymbolName(loop.varName);
    const int16_t index = InternSymbol(stem + "_at");
    const int16_t end = InternSymbol(stem + "_end");
    Field(*machine.smClass, index, IntType);
    Field(*machine.smClass, end, IntType);
    const int16_t field = HoistLoopVariable(loop);
    Append(Assign(Name(index, span), range.from, span));
    Append(Assign(Name(end, span), range.to, span));
    range.from = nullptr;
    range.to = nullptr;
    // The loop test includes the end, so the open forms lower it by one: 0..<3 stores 2 and the
    // loop variable takes 0, 1 and 2.
    if (range.mode != 0) {
        FunctionCallNode* less = CallOf(Member(Name(end, span), InternSymbol("Sub"), span), span);
        less->args.push_back(Int(1, span));
        Append(Assign(Name(end, span), less, span));
    }
    BlockNode* body = LoopBody(loop, Name(index, span), field, span);
    FunctionCallNode* step = CallOf(Member(Name(index, span), InternSymbol("Add"), span), span);
    step->args.push_back(Int(1, span));
    body->statements.insert(body->statements.begin() + 1, Assign(Name(index, span), step, span));
    auto* rewritten = new WhileNode(span);
    rewritten->condition = CallOf(Member(Name(index, span), InternSymbol("Leq"), span), span);
    static_cast<FunctionCallNode*>(rewritten->condition)->args.push_back(Name(end, span));
    rewritten->body = body;
    // As with arrays, CutStatements meets this while next. The range fields are plain ints, so
    // nothing has to be released after it.
    block.statements.insert(block.statements.begin() + static_cast<std::ptrdiff_t>(at), rewritten);
    delete &loop;
}

// Rewrites the foreach as a while that is then cut in the usual way: a written range first, then
// an array without an enumerator member, then anything with one. When none fits, it reports an
// error and returns false, and the statement is kept as it was.
bool StateCutter::CutForeach(ForeachNode& loop, BlockNode& block, size_t at) {
    const bpType* collectionType = loop.collection != nullptr ? loop.collection->GetType() : nullptr;
    if (loop.collection != nullptr && loop.collection->tag == kTagRangeNode) {
        auto* range = static_cast<RangeNode*>(loop.collection);
        if (range->from != nullptr && range->to != nullptr) {
            machine.needsDispatchLoop = true;
            loop.varType = IntType;
            CutRangeForeach(loop, *range, block, at);
            return true;
        }
    }
    if (loop.getEnumeratorMember == nullptr && collectionType != nullptr && collectionType->kind == kTypeArray &&
        collectionType->classDef != nullptr) {
        machine.needsDispatchLoop = true;
        loop.varType = collectionType->classDef->elementType;
        CutArrayForeach(loop, block, at);
        return true;
    }
    if (loop.getEnumeratorMember == nullptr) {
        context.AddError(&loop, "foreach cannot be used with states inside");
        return false;
    }
    machine.needsDispatchLoop = true;
    const SourceSpan span = loop.span;
    const int16_t enumerator = InternSymbol(std::string("__") + SymbolName(loop.varName) + "_enum");
    const bpType* enumeratorType = loop.getEnumeratorMember->GetType();
    // The last argument of the member's function type is taken as its result, which is the type of
    // the enumerator field.
    bpType enumeratorResult = enumeratorType != nullptr && !enumeratorType->args.empty() ? enumeratorType->args.back()
                                                                                            : bpType();
    Field(*machine.smClass, enumerator, enumeratorResult);
    const int16_t field = HoistLoopVariable(loop);
    // The collection moves into this call, so the enumerator is fetched once before the loop.
    Append(Assign(Name(enumerator, span), CallOf(Member(loop.collection, kSymGetEnumerator, span), span), span));
    loop.collection = nullptr;
    BlockNode* body = LoopBody(loop, Member(Name(enumerator, span), kSymCurrent, span), field, span);
    auto* rewritten = new WhileNode(span);
    rewritten->condition = CallOf(Member(Name(enumerator, span), kSymMoveNext, span), span);
    rewritten->body = body;
    block.statements.insert(block.statements.begin() + static_cast<std::ptrdiff_t>(at), rewritten);
    // Drops the enumerator behind the loop, as the array form does with its array.
    block.statements.insert(block.statements.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                            Assign(Name(enumerator, span), new NullNode(span), span));
    delete &loop;
    return true;
}

// Decides what becomes of one statement that was already taken out of its block: it is turned into
// states and jumps, or added whole to the current state at the end.
void StateCutter::Handle(INode* statement, BlockNode& block, size_t at, int32_t continueState, int32_t breakState,
                         bool redirectJumps, int32_t nextState) {
    switch (statement->tag) {
    case kTagVarDefNode:
        // Done for every local at this level, suspended or not, because a later state may use it
        // and the states share only the object's fields.
        Hoist(static_cast<VarDefNode*>(statement), block.span);
        return;
    case kTagFunctionCallNode:
        if (IsWaitingCall(statement)) {
            CutWaitingCall(*static_cast<FunctionCallNode*>(statement), nextState);
            return;
        }
        break;
    case kTagReturnNode:
        if (IsYield(statement)) {
            CutYieldReturn(*static_cast<ReturnNode*>(statement));
            return;
        }
        break;
    case kTagBreakNode:
        // A yield break ends the coroutine while a plain break leaves a loop, so the two must be
        // told apart first.
        if (IsYield(statement)) {
            delete statement;
            CutYieldBreak(nextState);
            return;
        }
        delete statement;
        // The loop this break belonged to has become states, so leaving it means jumping to the
        // state behind it.
        AppendGoto(Current(), breakState, block.span);
        return;
    case kTagContinueNode:
        delete statement;
        AppendGoto(Current(), continueState, block.span);
        return;
    case kTagBranchNode:
        if (hasStatePoint) {
            CutBranch(*static_cast<BranchNode*>(statement), continueState, breakState, redirectJumps);
            return;
        }
        // Without a suspension the if stays whole, but its jumps may still belong to a loop that
        // was cut.
        if (redirectJumps) Redirect(statement, &block, continueState, breakState);
        break;
    case kTagSwitchNode:
        if (hasStatePoint) {
            CutSwitch(*static_cast<SwitchNode*>(statement), continueState, block.span);
            return;
        }
        if (redirectJumps) Redirect(statement, &block, continueState, breakState);
        break;
    case kTagWhileNode:
        if (hasStatePoint) {
            auto* loop = static_cast<WhileNode*>(statement);
            CutLoop(loop->condition, loop->body, nullptr, loop->isDoWhile != 0, block.span);
            loop->condition = nullptr;
            loop->body = nullptr;
            delete loop;
            return;
        }
        // A loop without a suspension stays a real loop, so its own breaks and continues keep
        // working unchanged.
        break;
    case kTagForNode:
        if (hasStatePoint) {
            auto* loop = static_cast<ForNode*>(statement);
            // The initial part runs once in the state before the loop, and its variables become
            // fields like other locals.
            for (INode* entry : loop->init) {
                if (entry != nullptr && entry->tag == kTagVarDefNode) Hoist(static_cast<VarDefNode*>(entry), block.span);
                else if (entry != nullptr) Append(entry);
            }
            loop->init.clear();
            const bool continues = hasContinue;
            // The first renaming ran before the loop's variables were hoisted, so the condition,
            // step and body are renamed again now that the fields exist.
            Rename(loop, &block);
            hasContinue = continues;
            CutLoop(loop->condition, loop->body, loop->step, false, block.span);
            loop->condition = nullptr;
            loop->body = nullptr;
            loop->step = nullptr;
            delete loop;
            return;
        }
        break;
    case kTagForeachNode:
        // After a failure the error has been reported, and the foreach is added whole.
        if (hasStatePoint && CutForeach(*static_cast<ForeachNode*>(statement), block, at)) return;
        break;
    case kTagBlockNode:
        if (hasStatePoint) {
            // A plain nested block is cut like a body: its waits suspend.
            auto* nested = static_cast<BlockNode*>(statement);
            // Goes on with this cutter instead of CutBody: at the top level the next state is -1,
            // which would make Cut create the machine object a second time.
            CutStatements(*nested, 0, continueState, breakState, redirectJumps, nextState);
            delete nested;
            return;
        }
        break;
    default:
        break;
    }
    Append(statement);
}

// A next state of -1 marks the outermost block. Only there is the creation of the object written
// and state 0 opened; the bodies of nested constructs go straight to their statements.
void StateCutter::Cut(BlockNode& block, int32_t continueState, int32_t breakState, bool redirectJumps,
                      int32_t nextState) {
    size_t at = 0;
    if (nextState == -1) {
        auto* made = new NewNode(block.span);
        made->type = bpType(kTypeClass);
        // With an enumerable class the function returns that object, and its GetEnumerator creates
        // the machine later.
        made->type.name = (machine.enumerableClass != nullptr ? machine.enumerableClass : machine.smClass)->name;
        for (bpParam* param : function.params) {
            if (param == nullptr) continue;
            const int16_t field = Prefixed(param->name);
            Field(*machine.smClass, field, param->type);
            // The object's field is filled from the function's parameter when it is created, so
            // the value is still there after the function has returned.
            made->initializers.push_back({field, Name(param->name, block.span)});
            // Has to be recorded before the statements are cut, as RenameNode uses this list to
            // redirect parameter names.
            machine.stateParams.push_back(param);
        }
        INode* creation = nullptr;
        // A typed coroutine hands its object to the caller. Otherwise nobody would start it, so it
        // is resumed at once and runs to its first wait.
        if (IsCoroutineTyped(function.returnType)) creation = Return(made, block.span);
        else creation = CallOf(Member(made, kSymResume, block.span), block.span);
        block.statements.insert(block.statements.begin(), creation);
        machine.current = NewState();
        // Skips the creation just inserted: it stays in the function, and its parameter names must
        // not be turned into fields.
        at = 1;
    }
    CutStatements(block, at, continueState, breakState, redirectJumps, nextState);
}

void StateCutter::CutStatements(BlockNode& block, size_t at, int32_t continueState, int32_t breakState,
                                bool redirectJumps, int32_t nextState) {
    // The position does not advance, since each statement is erased before it is handled. Whatever
    // Handle inserts at the same place, such as a rewritten foreach, is taken next.
    while (at < block.statements.size()) {
        INode* statement = block.statements[at];
        block.statements.erase(block.statements.begin() + static_cast<std::ptrdiff_t>(at));
        if (statement == nullptr) continue;
        hasStatePoint = false;
        hasContinue = false;
        // Works with the locals hoisted so far, so statements have to be handled in their written
        // order.
        Rename(statement, &block);
        Handle(statement, block, at, continueState, breakState, redirectJumps, nextState);
    }
}

} // namespace coroutine_cut

// The declarations were taken out of the tree by Hoist, so nothing else deletes them. The state
// blocks belong to the dispatch switch.
StateMachine::~StateMachine() {
    DeleteAll(hoistedDecls);
}

// Both kinds of class share one counter, printed in hexadecimal: a first enumerable function gets
// orStateMachine1 and orStateMachineI2, and number 26 ends in 1a. The result is negative when the
// symbol table is full.
int16_t NextStateMachineClassName(CompileContext& context, bool enumerable) {
    const uint32_t number = ++context.generatedClassNumber;
    char text[48];
    std::snprintf(text, sizeof text, enumerable ? "orStateMachineI%x" : "orStateMachine%x", number);
    return InternSymbol(text);
}

void BlockNode::CreateStateMachine(FunctionDef* def, CompileContext& vars, StateMachine* sm, int32_t continueState,
                                   int32_t breakState, bool redirectJumps, int32_t nextState) {
    if (def == nullptr || sm == nullptr) return;
    coroutine_cut::StateCutter(*def, vars, *sm).Cut(*this, continueState, breakState, redirectJumps, nextState);
}

// Creates the classes, cuts the body into states, puts these into the stepping method and checks
// the classes. The function keeps only the statement that creates the object. Returns false when
// the symbol table ran out of names.
bool FunctionDef::BuildStateMachine(CompileContext& context) {
    const bool typed = coroutine_cut::IsCoroutineTyped(returnType);
    const bool enumerable = returnType.name == kSymEnumerable;
    const bool withEnumerable = enumerable && !returnType.args.empty();
    // Both names before anything is built: a class without a name would
    // share the table entry -1 with every other one and be lost there.
    const int16_t machineName = NextStateMachineClassName(context, false);
    const int16_t enumerableName = withEnumerable ? NextStateMachineClassName(context, true) : int16_t{0};
    if (machineName < 0 || enumerableName < 0) {
        context.AddNamesExhausted(this);
        return false;
    }
    ClassDef* machineClass = coroutine_cut::GeneratedClass(machineName);
    // Enumerables are stepped through MoveNext, other coroutines through the resume method. It
    // overrides the base's method when there is a base type, and opens a new virtual slot
    // otherwise.
    FunctionDef* step = coroutine_cut::GeneratedMethod(*machineClass, enumerable ? kSymMoveNext : coroutine_cut::kSymResume,
                                        enumerable || typed ? 2 : 1, typed ? BoolType : VoidType);
    if (enumerable) coroutine_cut::GeneratedMethod(*machineClass, coroutine_cut::kSymReset, 2, VoidType);
    coroutine_cut::Field(*machineClass, kSymState, IntType);
    if (typed) machineClass->bases.push_back(returnType);
    // Registered before the cut, since the creation written into the function refers to the class
    // by name.
    context.classes.FindOrInsert(machineClass->name) = machineClass;
    delete originalBody;
    // Cloned before the cut, which takes the statements out of the body. A stored clone also tells
    // ExpectReturn that the body now returns the object.
    originalBody = body != nullptr ? body->Clone({}, {}) : nullptr;
    stateMachine = new StateMachine();
    stateMachine->coroutine = this;
    hasStateMachine = 1;
    step->stateMachine = stateMachine;
    stateMachine->smClass = machineClass;
    // Has to come before the cut, which looks at enumerableClass to choose the object the function
    // creates.
    if (withEnumerable) BuildEnumerableClass(context, enumerableName);
    if (body == nullptr || body->tag != kTagBlockNode) return true;
    // There is no loop to continue or break at this level, and the last -1 marks it as the
    // outermost.
    static_cast<BlockNode*>(body)->CreateStateMachine(this, context, stateMachine, -1, -1, false, -1);

    auto* dispatch = new SwitchNode();
    dispatch->value = coroutine_cut::Name(kSymState);
    for (size_t i = 0; i < stateMachine->states.size(); ++i) {
        // Case i runs state i, so the numbers written by the jumps and the order of the states
        // must agree.
        dispatch->caseLabels.push_back({coroutine_cut::Int(static_cast<int32_t>(i))});
        dispatch->caseBodies.push_back(stateMachine->states[i]);
    }
    auto* stepBody = static_cast<BlockNode*>(step->body);
    // The loop runs the switch and then breaks. A state that sets the number and continues goes
    // round again into the next state, while one that simply ends leaves the method until it is
    // resumed. Without jumps the plain switch is enough.
    if (stateMachine->needsDispatchLoop) {
        auto* loop = new ForNode();
        loop->body = new BlockNode();
        loop->body->statements.push_back(dispatch);
        loop->body->statements.push_back(new BreakNode());
        stepBody->statements.push_back(loop);
    } else {
        stepBody->statements.push_back(dispatch);
    }
    // Reached when a state ends without a return of its own, and tells the caller that there is
    // nothing more.
    if (typed) stepBody->statements.push_back(coroutine_cut::Return(coroutine_cut::Bool(false)));
    // A field the full table could not name: the classes are left unchecked,
    // the states belong to the switch all the same.
    if (context.NamesRanOut()) {
        context.AddNamesExhausted(this);
        return false;
    }
    machineClass->baseClass = nullptr;
    // The declaration pass comes before the body pass, for the enumerable class below as well.
    machineClass->CheckDeclaration(context);
    machineClass->Check(context);
    if (ClassDef* enumerableClass = stateMachine->enumerableClass) {
        enumerableClass->baseClass = nullptr;
        enumerableClass->CheckDeclaration(context);
        enumerableClass->Check(context);
    }
    return true;
}

// Splits an enumerable function into two classes. The enumerable one keeps the parameters, and
// each GetEnumerator call creates a new machine from them, so every enumeration starts from the
// beginning.
void FunctionDef::BuildEnumerableClass(CompileContext& context, int16_t name) {
    ClassDef& machineClass = *stateMachine->smClass;
    const bpType& element = returnType.args.front();
    // The field that yields write to; the Current property below only reads it.
    coroutine_cut::Field(machineClass, coroutine_cut::kSymLowerCurrent, element);
    auto* current = new FieldDef();
    current->name = kSymCurrent;
    current->type = element;
    current->isOverride = 1;
    current->owner = &machineClass;
    auto* getter = new FunctionDef(SourceSpan());
    getter->params.push_back(coroutine_cut::ThisParam(machineClass));
    getter->returnType = element;
    getter->body = coroutine_cut::Return(coroutine_cut::Name(coroutine_cut::kSymLowerCurrent));
    current->getter = getter;
    machineClass.fields.push_back(current);
    // BuildStateMachine gave the machine the function's return type as its base. It is the
    // enumerator, so the name changes while the type arguments stay.
    if (!machineClass.bases.empty()) machineClass.bases.front().name = kSymEnumerator;

    ClassDef* enumerableClass = coroutine_cut::GeneratedClass(name);
    stateMachine->enumerableClass = enumerableClass;
    bpType enumeratorType = returnType;
    enumeratorType.name = kSymEnumerator;
    FunctionDef* getEnumerator = coroutine_cut::GeneratedMethod(*enumerableClass, kSymGetEnumerator, 2, enumeratorType);
    enumerableClass->bases.push_back(returnType);
    auto* made = new NewNode();
    made->type = bpType(kTypeClass);
    made->type.name = machineClass.name;
    for (const bpParam* param : params) {
        if (param == nullptr) continue;
        const int16_t field = coroutine_cut::Prefixed(param->name);
        coroutine_cut::Field(*enumerableClass, field, param->type);
        // The same name stands on both sides: the machine's field is filled from the enumerable's
        // field. Cut adds the machine's own fields later under the same names.
        made->initializers.push_back({field, coroutine_cut::Name(field)});
    }
    auto* getBody = static_cast<BlockNode*>(getEnumerator->body);
    getBody->statements.insert(getBody->statements.begin(), coroutine_cut::Return(made));
    // Registered so that the creation Cut writes into the function can find the class by its name.
    context.classes.FindOrInsert(enumerableClass->name) = enumerableClass;
}
