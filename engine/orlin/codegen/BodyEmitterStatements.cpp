// Statements and control flow in function bodies: declarations, assignments
// through indexers and properties, returns, branches, loops, switches,
// break and continue.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/StructCode.h"
#include "orlin/runtime/TextNatives.h"

#include <unordered_set>

namespace orlin_body {

// A statement releases the temporaries it made when it ends.
bool BodyEmitter::Statement(INode* node) {
    const size_t mark = m_temporaries.size();
    const bool done = StatementOnly(node);
    if (done) ReleaseTemporaries(mark, true);
    return done;
}

bool BodyEmitter::StatementOnly(INode* node) {
    if (!node) return true;
    SetLine(node);
    switch (node->tag) {
    case kTagBlockNode:
        for (INode* statement : static_cast<BlockNode*>(node)->statements)
            if (!Statement(statement)) return false;
        return true;
    case kTagVarDefNode: return Declaration(static_cast<VarDefNode*>(node));
    case kTagAssignNode: return EmitAssign(static_cast<AssignNode*>(node));
    case kTagReturnNode: return Return(static_cast<ReturnNode*>(node));
    case kTagBranchNode: return Branch(static_cast<BranchNode*>(node));
    case kTagWhileNode: return While(static_cast<WhileNode*>(node));
    case kTagForNode: return For(static_cast<ForNode*>(node));
    case kTagForeachNode: return EmitForeach(*this, static_cast<ForeachNode*>(node));
    case kTagSwitchNode: return Switch(static_cast<SwitchNode*>(node));
    case kTagBreakNode: return Jump(node, static_cast<BreakNode*>(node)->target, true);
    case kTagContinueNode: return Jump(node, static_cast<ContinueNode*>(node)->target, false);
    case kTagFunctionCallNode: return Call(static_cast<FunctionCallNode*>(node), nullptr);
    default: return Refuse(node, "this statement");
    }
}

// The debugger reads a declared variable by its name from its line on.
void BodyEmitter::BindDeclared(VarDefNode* node, MIR_reg_t reg) {
    m_locals[node] = reg;
    if (m_c.locals) m_c.locals->push_back({reg, node->name, node->type, m_c.function->u.func->line});
}

bool BodyEmitter::Declaration(VarDefNode* node) {
    const uint8_t kind = CodeKind(node->type);
    if (m_borrowing.count(node) || m_borrowingOfLocals.count(node)) return BorrowingDeclaration(node);
    if (IsReferenceKind(kind)) {
        Place place;
        place.kind = kind;
        place.weak = node->modifier == 2;
        place.type = node->type;
        place.reg = HeldLocal(node, place.weak, kTypeClass, nullptr);
        BindDeclared(node, place.reg);
        if (node->init) return AssignObject(place, node->init);
        ClearLoopLocal(node, {place.reg, place.weak, kTypeClass});
        return true;
    }
    if (IsTextKind(kind)) {
        Place place;
        place.kind = kind;
        place.reg = HeldLocal(node, false, kind, nullptr);
        BindDeclared(node, place.reg);
        if (node->init) return AssignString(place, node->init);
        ClearLoopLocal(node, {place.reg, false, kind});
        InitText(kind, m_c.Reg(place.reg));
        return true;
    }
    if (kind == kTypeStruct) return StructDeclaration(node);
    if (!IsScalarKind(kind)) return Refuse(node, "variables of this type");
    const MIR_reg_t reg = NewRegister(kind);
    MIR_op_t value = kind == kTypeFloat    ? MIR_new_float_op(m_c.ctx, 0)
                     : kind == kTypeDouble ? MIR_new_double_op(m_c.ctx, 0)
                                           : Int(0);
    if (node->init && !Value(node->init, value)) return false;
    if (node->init) value = Convert(value, KindOf(node->init), kind);
    Append(MoveOf(kind), {m_c.Reg(reg), value});
    BindDeclared(node, reg);
    return true;
}

// A local that borrows an array's element: a plain register, neither held
// nor released (BodyEmitterBorrows.cpp says why nothing can let go of it).
bool BodyEmitter::BorrowingDeclaration(VarDefNode* node) {
    MIR_op_t object;
    bool owned;
    if (!ObjectValue(node->init, object, owned)) return false;
    if (owned) return Refuse(node, "a borrowed element that is a new object");
    const MIR_reg_t reg = BorrowingRegister(node);
    Append(MIR_MOV, {m_c.Reg(reg), object});
    BindDeclared(node, reg);
    return true;
}

// An array local's element is borrowed in a register cleared at the start:
// the function's releases and an unwinding find it among the object locals.
MIR_reg_t BodyEmitter::BorrowingRegister(VarDefNode* node) {
    if (!m_borrowingOfLocals.count(node)) return m_c.NewRegister(MIR_T_I64, "b", false);
    const auto ahead = m_loopLocals.find(node);
    return ahead != m_loopLocals.end() ? ahead->second.reg : NewBorrowingLocal();
}

MIR_reg_t BodyEmitter::NewBorrowingLocal() {
    const MIR_reg_t reg = NewClearedRegister();
    m_objectLocals.push_back({reg, false, kTypeClass, nullptr, true});
    return reg;
}

// A local declared in a loop's body keeps the value of the turn before
// until its declaration runs again, so a return or a failure before that
// point must release it too: its place is made, cleared, where the loop
// starts, and every call and return from there on lists it. So are the
// variables of a foreach and of a cast's or test's name in the body. The
// locals of a function literal in the body are its own.
void BodyEmitter::DeclareLoopLocals(INode* body) {
    if (!body) return;
    std::unordered_set<const INode*> literal;
    body->Visit(nullptr, [&](INode*, INode* node) {
        if (literal.count(node)) return;
        if (node->tag == kTagFunctionNode)
            node->Visit(nullptr, [&](INode*, INode* inner) { literal.insert(inner); });
        else
            DeclareLoopLocalOf(node);
    });
}

void BodyEmitter::DeclareLoopLocalOf(INode* node) {
    switch (node->tag) {
    case kTagVarDefNode: {
        auto* local = static_cast<VarDefNode*>(node);
        // An element borrowed from an array local goes where a held one
        // would, so the loop makes its place too; an array parameter's
        // element is the caller's to let go of.
        if (m_borrowingOfLocals.count(local) && !m_loopLocals.count(local))
            m_loopLocals[local] = {NewBorrowingLocal(), false, kTypeClass, nullptr, true};
        else if (!m_borrowing.count(local) && !m_borrowingOfLocals.count(local))
            DeclareLoopLocal(local, local->type, local->modifier == 2);
        return;
    }
    case kTagIsNode:
    case kTagAsNode: {
        auto* named = static_cast<VarDefNode*>(node);
        if (named->name != 0 && IsReferenceKind(CodeKind(named->type)))
            DeclareLoopLocal(named, named->type, false);
        return;
    }
    case kTagForeachNode: {
        auto* loop = static_cast<ForeachNode*>(node);
        DeclareLoopLocal(loop, ForeachElementType(loop), false);
        return;
    }
    default:
        return;
    }
}

void BodyEmitter::DeclareLoopLocal(const INode* node, const bpType* type, bool weak) {
    if (!type || m_loopLocals.count(node)) return;
    const uint8_t code = CodeKind(type);
    const uint8_t kind = IsReferenceKind(code) ? kTypeClass : code;
    const ClassDef* layout = kind == kTypeStruct ? StructLayout(type) : nullptr;
    if (kind != kTypeClass && !IsTextKind(kind) && !(layout && StructNeedsCleanUp(layout))) return;
    m_loopLocals[node] = {NewHeldLocal(weak, kind, layout), weak, kind, layout};
}

MIR_reg_t BodyEmitter::NewHeldLocal(bool weak, uint8_t kind, const ClassDef* layout) {
    return kind == kTypeStruct ? StructLocal(layout) : NewObjectLocal(weak, kind);
}

// The variable's register: the one its loop made, else a new one.
MIR_reg_t BodyEmitter::HeldLocal(const INode* node, bool weak, uint8_t kind, const ClassDef* layout) {
    const auto ahead = m_loopLocals.find(node);
    if (ahead != m_loopLocals.end() && ahead->second.kind == kind && ahead->second.weak == weak)
        return ahead->second.reg;
    return NewHeldLocal(weak, kind, layout);
}

// Declared again without a value, a loop's local lets go of the last turn's
// and starts from its type's default like the first time.
void BodyEmitter::ClearLoopLocal(VarDefNode* node, const HeldValue& held) {
    if (m_loopLocals.count(node)) ReleaseAndReset(held);
}

// A struct variable's bytes live in a frame slot; one with texts or
// references is cleaned up at every return, and when its declaration
// runs again (in a loop) before the new value is made.
bool BodyEmitter::StructDeclaration(VarDefNode* node) {
    const ClassDef* layout = StructLayout(node->type);
    if (!layout) return Refuse(node, "variables of this type");
    const MIR_reg_t reg = HeldLocal(node, false, kTypeStruct, layout);
    BindDeclared(node, reg);
    if (StructNeedsCleanUp(layout)) EmitStructCleanUp(m_c, layout, reg, 0);
    return node->init ? StructInto(node->init, reg, 0) : ConstructDefault(layout, reg, 0);
}

MIR_reg_t BodyEmitter::StructLocal(const ClassDef* layout) {
    const MIR_reg_t reg = NewStructSlot(layout);
    if (StructNeedsCleanUp(layout)) m_objectLocals.push_back({reg, false, kTypeStruct, layout});
    return reg;
}

IndexNode* BodyEmitter::StructPropertyOf(INode* target) {
    IndexNode* member = InstanceField(target);
    if (!member || KindOf(member->object) != kTypeStruct) return nullptr;
    return PropertyAccess(member->object);
}

// object[index] = value through the class's Newindex (a class name's:
// static, no receiver).
IndexNode* BodyEmitter::IndexedWrite(INode* target) {
    if (!target || target->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(target);
    FunctionDef* setter = Chosen(access->member);
    if (access->isMember || IsArrayAccess(access) || !setter || setter->name != kSymNewindex) return nullptr;
    return access;
}

// object[index] written in place (ref x[i], x[i] op= v, x[i]++) through
// the indexer that gives a reference: the checked one, or the Refindex
// beside the class's Index when the operator's check read the element.
FunctionDef* BodyEmitter::ReferenceIndexer(IndexNode* access) {
    if (access->isMember || IsArrayAccess(access)) return nullptr;
    FunctionDef* getter = MemberFunction(access->member);
    if (!getter || getter->type.args.empty()) return nullptr;
    if (getter->type.args.back().isRef) return getter;
    if (getter->name != kSymIndex || !getter->owner) return nullptr;
    for (FunctionDef* method : getter->owner->methods) {
        if (!method || method->name != kSymRefindex || method->type.args.size() != getter->type.args.size() ||
            !method->type.args.back().isRef)
            continue;
        bool same = true;
        for (size_t i = 0; i + 1 < getter->type.args.size() && same; ++i)
            same = method->type.args[i].Equals(getter->type.args[i]);
        if (same) return method;
    }
    return nullptr;
}

bool BodyEmitter::PlaceThroughRefindex(IndexNode* access, FunctionDef* refindex, Place& place) {
    const bpType& held = refindex->returnType;
    const uint8_t kind = CodeKind(&held);
    if (!IsScalarKind(kind) && !IsReferenceKind(kind) && !IsTextKind(kind) && !StructLayout(&held))
        return Refuse(access, "references of this type");
    MIR_op_t address;
    if (!IndexerRead(access, &address, refindex)) return false;
    place.kind = kind;
    place.type = &held;
    place.base = address.u.reg;
    place.offset = 0;
    return true;
}

// text[i] and text[range]: the native reads the text as it is.
bool BodyEmitter::TextIndexerRead(IndexNode* access, FunctionDef* getter, MIR_op_t* out) {
    const std::vector<bpType>& signature = getter->type.args;
    if (signature.size() != 3) return Refuse(access, "this indexer");
    MIR_op_t self, index;
    bool owned;
    if (!StringValue(access->object, self, owned) || !NativeArgument(access->index, signature[1], index))
        return false;
    const bpType& returns = signature.back();
    const uint8_t kind = CodeKind(&returns);
    const MIR_op_t result = IsTextKind(kind) ? NewTemporary(kind) : m_c.Reg(NewRegister(kind));
    TextNatives::Script::TCharacterLayout layout;
    if (getter->nativeEntry == reinterpret_cast<void*>(&TextNatives::Script::Index) &&
        TextNatives::Script::CharacterLayout(layout))
        InlineCharacterRead(getter, self, index, result);
    else
        CallEntry(QualifiedFunctionName(getter).c_str(), getter->nativeEntry, ValueTypeOf(returns), {self, index},
                  result, {MIR_T_P, IsScalarKind(signature[1].kind) ? ValueTypeOf(signature[1]) : MIR_T_P});
    if (out) *out = result;
    return true;
}

// A byte of a narrow text read in place: its length tested, then the byte
// loaded (sign-extended, as the native gives it). A null text or a
// position outside takes the native, which fails there as before.
void BodyEmitter::InlineCharacterRead(FunctionDef* getter, MIR_op_t self, MIR_op_t index, MIR_op_t result) {
    TextNatives::Script::TCharacterLayout layout;
    TextNatives::Script::CharacterLayout(layout);
    const auto inRegister = [&](MIR_op_t value) {
        if (value.mode == MIR_OP_REG) return value;
        const MIR_op_t reg = m_c.ScratchRegister();
        AppendInsn(m_c, MIR_MOV, {reg, value});
        return reg;
    };
    const MIR_op_t text = inRegister(self);
    const MIR_op_t position = m_c.ScratchRegister();
    AppendInsn(m_c, MIR_EXT32, {position, index});
    const MIR_op_t length = m_c.ScratchRegister(), bytes = m_c.ScratchRegister();
    const MIR_label_t native = MIR_new_label(m_c.ctx), done = MIR_new_label(m_c.ctx);
    AppendInsn(m_c, MIR_BEQ, {LabelOp(m_c, native), text, IntOp(m_c, 0)});
    AppendInsn(m_c, MIR_MOV, {length, MIR_new_mem_op(m_c.ctx, MIR_T_I64, layout.size, text.u.reg, 0, 0)});
    AppendInsn(m_c, MIR_UBGE, {LabelOp(m_c, native), position, length});
    AppendInsn(m_c, MIR_MOV, {bytes, MIR_new_mem_op(m_c.ctx, MIR_T_I64, layout.data, text.u.reg, 0, 0)});
    AppendInsn(m_c, MIR_MOV, {result, MIR_new_mem_op(m_c.ctx, MIR_T_I8, 0, bytes.u.reg, position.u.reg, 1)});
    AppendInsn(m_c, MIR_JMP, {LabelOp(m_c, done)});
    m_c.Append(native);
    CallEntry(QualifiedFunctionName(getter).c_str(), getter->nativeEntry, MIR_T_I32, {text, index}, result,
              {MIR_T_P, MIR_T_I32});
    m_c.Append(done);
}

// text[i] = c and text[range] = part change the holder's own text: a
// text it shares is copied first, so no other holder sees the change.
bool BodyEmitter::TextIndexerAssignment(IndexNode* access, FunctionDef* setter, INode* value) {
    const std::vector<bpType>& signature = setter->type.args;
    if (signature.size() != 4) return Refuse(access, "this indexer");
    Place place;
    if (!PlaceOf(access->object, place) || !IsTextKind(place.kind)) return Refuse(access, "this string change");
    MIR_op_t index, stored;
    if (!NativeArgument(access->index, signature[1], index) || !NativeArgument(value, signature[2], stored))
        return false;
    const MIR_op_t self = place.base ? Load(place) : m_c.Reg(place.reg);
    UniqueText(place.kind, self);
    if (place.base) Store(place, self);
    const auto passed = [&](const bpType& type) { return IsScalarKind(type.kind) ? ValueTypeOf(type) : MIR_T_P; };
    CallEntry(QualifiedFunctionName(setter).c_str(), setter->nativeEntry, MIR_T_UNDEF, {self, index, stored},
              MIR_op_t{}, {MIR_T_P, passed(signature[1]), passed(signature[2])});
    return true;
}

// object[index] through an engine class's native Index (a link list's
// element by position or by name): the receiver, then the index, as the
// call l.Index(i) passes them; the result is the statement's to release.
bool BodyEmitter::NativeIndexerRead(IndexNode* access, FunctionDef* getter, MIR_op_t* out) {
    const std::vector<bpType>& signature = getter->type.args;
    const size_t listed = signature.size() == 3 ? 1 : 0;
    if (signature.size() != 2 + listed || !IsReferenceKind(signature.back().kind))
        return Refuse(access, "this indexer");
    const bpType& indexType = signature[listed];
    MIR_op_t receiver, index;
    if (!CallReceiver(access, access, receiver) || !NativeArgument(access->index, indexType, index))
        return false;
    const MIR_op_t result = NewTemporary();
    CallEntry(QualifiedFunctionName(getter).c_str(), getter->nativeEntry, MIR_T_P, {receiver, index}, result,
              {MIR_T_P, IsScalarKind(indexType.kind) && !indexType.isRef ? ValueTypeOf(indexType) : MIR_T_P});
    if (out) *out = result;
    return true;
}

// object[index] through the class's Index (a class name's: static).
bool BodyEmitter::IndexerRead(IndexNode* access, MIR_op_t* out, FunctionDef* chosen) {
    FunctionDef* getter = chosen ? chosen : MemberFunction(access->member);
    if (!getter) return Refuse(access, "this indexer");
    if (!chosen && IsTextIndexer(access, getter)) return TextIndexerRead(access, getter, out);
    if (!chosen && getter->isStatic == 0 && IsNativeAddress(getter->nativeEntry) &&
        KindOf(access->object) == kTypeClass)
        return NativeIndexerRead(access, getter, out);
    MIR_op_t receiver;
    const bool isStatic = getter->isStatic != 0;
    if (!isStatic && !CallReceiver(access, access, receiver)) return false;
    const int32_t slot = isStatic ? -1 : VirtualSlotOffset(getter);
    if (getter->nativeEntry || (slot < 0 && !TakesFunctionBody(getter))) return Refuse(access, "this indexer");
    const auto callee = [&] {
        return slot >= 0 ? EmitSlotCallee(m_c, receiver, slot)
                         : m_c.CalleeOperand(getter, QualifiedFunctionName(getter));
    };
    return EmitScriptCall(access, {access->index}, getter->type.args, isStatic ? 0 : 1,
                          isStatic ? nullptr : &receiver, callee, out);
}

bool BodyEmitter::IndexerAssignment(IndexNode* access, INode* value) {
    FunctionDef* setter = Chosen(access->member);
    if (IsTextIndexer(access, setter)) return TextIndexerAssignment(access, setter, value);
    MIR_op_t receiver;
    const bool isStatic = setter->isStatic != 0;
    if (!isStatic && !CallReceiver(access, access, receiver)) return false;
    const int32_t slot = isStatic ? -1 : VirtualSlotOffset(setter);
    if (setter->nativeEntry || (slot < 0 && !TakesFunctionBody(setter))) return Refuse(access, "this indexer");
    const auto callee = [&] {
        return slot >= 0 ? EmitSlotCallee(m_c, receiver, slot)
                         : m_c.CalleeOperand(setter, QualifiedFunctionName(setter));
    };
    return EmitScriptCall(access, {access->index, value}, setter->type.args, isStatic ? 0 : 1,
                          isStatic ? nullptr : &receiver, callee, nullptr);
}

bool BodyEmitter::EmitAssign(AssignNode* node) {
    if (IndexNode* access = PropertyAccess(node->target)) return PropertyCall(access, node->value, nullptr);
    if (IndexNode* access = IndexedWrite(node->target)) return IndexerAssignment(access, node->value);
    if (IndexNode* property = StructPropertyOf(node->target))
        return PropertyMemberAssignment(node, InstanceField(node->target), property);
    Place place;
    if (!PlaceOf(node->target, place)) return false;
    return AssignTo(place, node);
}

bool BodyEmitter::AssignTo(const Place& place, AssignNode* node) {
    if (place.kind == kTypeStruct) return AssignStruct(place, node->value);
    if (IsReferenceKind(place.kind) || IsTextKind(place.kind)) {
        if (!place.base && !IsObjectLocal(place.reg)) return Refuse(node, "this assignment");
        return IsTextKind(place.kind) ? AssignString(place, node->value) : AssignObject(place, node->value);
    }
    MIR_op_t value;
    if (!Value(node->value, value)) return false;
    Store(place, Convert(value, KindOf(node->value), place.kind));
    return true;
}

bool BodyEmitter::Return(ReturnNode* node) {
    if (node->isYield) return Refuse(node, "coroutines");
    // "return f();" of a function giving nothing, as the call of a
    // function literal of no result is: the call, then a plain return.
    const bool nothing = node->value && m_c.returnType.kind == kTypeVoid && KindOf(node->value) == kTypeVoid;
    if (nothing && !Statement(node->value)) return false;
    if (!node->value || nothing) {
        EmitReturnCleanup();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    }
    MIR_op_t value;
    if (m_c.returnType.isRef) return ReturnReference(node);
    if (m_c.returnType.kind == kTypeVoid) {
        // "return f();" of a void function (a closure's Call of a void
        // literal): the call, then nothing to return.
        if (!Value(node->value, value)) return false;
        EmitReturnCleanup();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    }
    if (IsReferenceKind(m_c.returnType.kind)) {
        // The caller owns the result: a local's gains a reference before
        // the locals are released.
        bool owned;
        if (!ObjectValue(node->value, value, owned)) return false;
        value = EmitInterfaceAdjust(value, node->value, &m_c.returnType, owned);
        Hold(value, owned, false);
    } else if (CodeKind(&m_c.returnType) == kTypeStruct && m_c.hiddenResultReg >= 0) {
        // The caller's bytes get the value; then the locals go.
        if (!StructInto(node->value, static_cast<MIR_reg_t>(m_c.hiddenResultReg), 0)) return false;
        EmitReturnCleanup();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    } else if (IsTextKind(CodeKind(&m_c.returnType))) {
        bool owned;
        if (!StringValue(node->value, value, owned)) return false;
        value = HoldString(value, owned, CodeKind(&m_c.returnType));
        m_c.EmitStore(kTypeClass, static_cast<MIR_reg_t>(m_c.hiddenResultReg), 0, value);
        EmitReturnCleanup();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    } else {
        if (!Value(node->value, value)) return false;
        value = Convert(value, KindOf(node->value), m_c.returnType.kind);
    }
    EmitReturnCleanup();
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &value));
    return true;
}

// A reference result is the address of a place that outlives the call
// (an element or a member); this frame's own places do not.
bool BodyEmitter::ReturnReference(ReturnNode* node) {
    Place place;
    if (!PlaceOf(node->value, place)) return false;
    if (!place.base) return Refuse(node, "a reference to a local");
    MIR_op_t address;
    if (place.kind == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        StructBase(place, base, offset);
        address = m_c.Reg(StructAddress(base, offset));
    } else {
        address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
        Append(MIR_ADD, {address, m_c.Reg(place.base), Int(place.offset)});
    }
    EmitReturnCleanup();
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &address));
    return true;
}

// A condition written as a bool literal: only its block is emitted.
bool BodyEmitter::KnownCondition(INode* condition, bool& outcome) {
    if (!condition || condition->tag != kTagBoolNode) return false;
    outcome = static_cast<BoolNode*>(condition)->value != 0;
    return true;
}

bool BodyEmitter::Branch(BranchNode* node) {
    bool outcome;
    if (KnownCondition(node->condition, outcome)) return Statement(outcome ? node->thenBody : node->elseBody);
    MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
    if (!Condition(node->condition, otherwise) || !Statement(node->thenBody)) return false;
    if (node->elseBody) Append(MIR_JMP, {Label(end)});
    m_c.Append(otherwise);
    if (!node->elseBody) return true;
    if (!Statement(node->elseBody)) return false;
    m_c.Append(end);
    return true;
}

bool BodyEmitter::While(WhileNode* node) {
    DeclareLoopLocals(node->body);
    MIR_label_t again = MIR_new_label(m_c.ctx), body = MIR_new_label(m_c.ctx);
    const size_t mark = m_temporaries.size();
    if (node->isDoWhile) {
        MIR_label_t exit = MIR_new_label(m_c.ctx);
        m_loops.push_back({node, again, exit, mark});
        m_c.Append(body);
        bool done = Statement(node->body);
        m_c.Append(again);
        MIR_op_t value;
        done = done && Value(node->condition, value);
        // The condition's temporaries go before the branch back.
        ReleaseTemporaries(mark, true);
        if (done) Append(MIR_BT, {Label(body), value});
        m_c.Append(exit);
        m_loops.pop_back();
        return done;
    }
    m_c.Append(again);
    MIR_label_t otherwise = MIR_new_label(m_c.ctx);
    if (!Condition(node->condition, otherwise)) return false;
    const std::vector<HeldValue> made = ConditionTemporaries(mark);
    MIR_label_t exit = made.empty() ? otherwise : MIR_new_label(m_c.ctx);
    m_loops.push_back({node, again, exit, mark});
    m_c.Append(body);
    const bool done = Statement(node->body);
    Append(MIR_JMP, {Label(again)});
    m_loops.pop_back();
    EndCondition(otherwise, exit, made);
    return done;
}

// The temporaries a loop's condition made, released where the body
// starts; EndCondition releases them on the way out.
std::vector<HeldValue> BodyEmitter::ConditionTemporaries(size_t mark) {
    std::vector<HeldValue> made(m_temporaries.begin() + static_cast<std::ptrdiff_t>(mark), m_temporaries.end());
    ReleaseTemporaries(mark, true);
    return made;
}

void BodyEmitter::EndCondition(MIR_label_t otherwise, MIR_label_t exit, const std::vector<HeldValue>& made) {
    m_c.Append(otherwise);
    if (made.empty()) return;
    for (const HeldValue& held : made)
        ReleaseAndReset(held);
    m_c.Append(exit);
}

bool BodyEmitter::For(ForNode* node) {
    for (INode* init : node->init)
        if (!Statement(init)) return false;
    DeclareLoopLocals(node->body);
    MIR_label_t top = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx), otherwise = MIR_new_label(m_c.ctx);
    m_c.Append(top);
    const size_t mark = m_temporaries.size();
    if (node->condition && !Condition(node->condition, otherwise)) return false;
    const std::vector<HeldValue> made = ConditionTemporaries(mark);
    MIR_label_t exit = made.empty() ? otherwise : MIR_new_label(m_c.ctx);
    m_loops.push_back({node, next, exit, mark});
    const bool done = Statement(node->body);
    m_loops.pop_back();
    if (!done) return false;
    m_c.Append(next);
    if (!Statement(node->step)) return false;
    Append(MIR_JMP, {Label(top)});
    EndCondition(otherwise, exit, made);
    return true;
}

// Each clause tests its labels in turn: equal to one before the last
// enters the body, unequal to the last goes to the next clause. Bodies
// do not run into each other.
bool BodyEmitter::Switch(SwitchNode* node) {
    const uint8_t kind = KindOf(node->value);
    if (kind == kTypeString) return StringSwitch(node);
    if (!IsIntegerKind(kind)) return Refuse(node, "switches of this type");
    MIR_op_t value;
    if (!Value(node->value, value)) return false;
    if (value.mode != MIR_OP_REG) {
        const MIR_op_t reg = m_c.Reg(NewRegister(kind));
        Append(MIR_MOV, {reg, value});
        value = reg;
    }
    const MIR_insn_code_t equal = kind == kTypeLong ? MIR_BEQ : MIR_BEQS;
    const MIR_insn_code_t unequal = kind == kTypeLong ? MIR_BNE : MIR_BNES;
    MIR_label_t end = MIR_new_label(m_c.ctx);
    m_loops.push_back({node, nullptr, end, m_temporaries.size()});
    bool done = true;
    for (size_t i = 0; done && i < node->caseBodies.size(); ++i) {
        const std::vector<INode*>& labels = node->caseLabels[i];
        MIR_label_t body = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx);
        for (size_t j = 0; done && j < labels.size(); ++j) {
            MIR_op_t label;
            done = Value(labels[j], label);
            if (done) Append(j + 1 < labels.size() ? equal : unequal, {Label(j + 1 < labels.size() ? body : next), value, label});
        }
        m_c.Append(body);
        done = done && Statement(node->caseBodies[i]);
        Append(MIR_JMP, {Label(end)});
        m_c.Append(next);
    }
    done = done && Statement(node->defaultBody);
    m_c.Append(end);
    m_loops.pop_back();
    return done;
}

// The same clauses over a string: each label's text compared with the
// value's.
bool BodyEmitter::StringSwitch(SwitchNode* node) {
    MIR_op_t value;
    bool owned;
    if (!StringValue(node->value, value, owned)) return false;
    MIR_label_t end = MIR_new_label(m_c.ctx);
    m_loops.push_back({node, nullptr, end, m_temporaries.size()});
    bool done = true;
    for (size_t i = 0; done && i < node->caseBodies.size(); ++i) {
        const std::vector<INode*>& labels = node->caseLabels[i];
        MIR_label_t body = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx);
        for (size_t j = 0; done && j < labels.size(); ++j) {
            StringNode* literal = PlainLiteral(labels[j]);
            if (!literal) {
                done = Refuse(labels[j], "labels of this kind");
                break;
            }
            const MIR_op_t same = m_c.Reg(NewRegister(kTypeInt));
            CallEntry("string::EqChar", &ScriptStringEqualsText, MIR_T_I32, {value, TextOperand(literal->text)}, same);
            if (j + 1 < labels.size()) Append(MIR_BT, {Label(body), same});
            else Append(MIR_BF, {Label(next), same});
        }
        m_c.Append(body);
        done = done && Statement(node->caseBodies[i]);
        Append(MIR_JMP, {Label(end)});
        m_c.Append(next);
    }
    done = done && Statement(node->defaultBody);
    m_c.Append(end);
    m_loops.pop_back();
    return done;
}

bool BodyEmitter::Jump(INode* node, INode* target, bool isBreak) {
    if (node->tag == kTagBreakNode && static_cast<BreakNode*>(node)->isYield) return Refuse(node, "coroutines");
    for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
        if (target && loop->node != target) continue;
        if (!isBreak && !loop->continueLabel) continue;
        ReleaseTemporaries(loop->temporaries, false);
        Append(MIR_JMP, {Label(isBreak ? loop->breakLabel : loop->continueLabel)});
        return true;
    }
    return Refuse(node, isBreak ? "this break" : "this continue");
}

} // namespace orlin_body
