// Values of the function-body emitter: scalars and objects, literals of
// arrays and maps, variables and the places assignments write.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/runtime/ScriptArray.h"

namespace orlin_body {

namespace {

bool IsRangeNode(INode* node) {
    const bpType* type = node ? node->GetType() : nullptr;
    return type && type->kind == kTypeRange;
}

FunctionNode* MethodValue(INode* node) {
    if (node && node->tag == kTagVarNode) node = static_cast<VarNode*>(node)->rewrite;
    return node && node->tag == kTagIndexNode ? static_cast<IndexNode*>(node)->function : nullptr;
}

} // namespace

// An object value: owned when it is a temporary of the statement (a new
// object, a call's result), else borrowed from its holder.
bool BodyEmitter::ObjectValue(INode* node, MIR_op_t& out, bool& owned) {
    owned = false;
    if (node && node->tag == kTagDefaultNode) node = static_cast<DefaultNode*>(node)->defaultValue;
    // A method used as a Func value (box.Twice, or Twice in its class): the
    // closure its check made.
    if (FunctionNode* closure = MethodValue(node)) node = closure;
    if (!node || node->tag == kTagNullNode) {
        out = Int(0);
        return true;
    }
    if (node->tag == kTagNewNode) {
        owned = true;
        auto* creation = static_cast<NewNode*>(node);
        if (creation->type.kind == kTypeArray) return EmitNewArray(*this, creation, out);
        return EmitNew(creation, out);
    }
    if (node->tag == kTagAsNode) return EmitObjectCast(*this, static_cast<AsNode*>(node), out, owned);
    if (node->tag == kTagIndexNode && IsArrayAccess(static_cast<IndexNode*>(node)) &&
        IsRangeNode(static_cast<IndexNode*>(node)->index))
        return EmitArrayValue(*this, static_cast<IndexNode*>(node), out, owned);
    if (node->tag == kTagIndexNode && !static_cast<IndexNode*>(node)->isMember &&
        MemberFunction(static_cast<IndexNode*>(node)->member)) {
        owned = true;
        return IndexerRead(static_cast<IndexNode*>(node), &out);
    }
    // The stand-in for a new object in its named initial values.
    if (node->tag == kTagLocalNode && m_locals.count(node)) {
        out = m_c.Reg(m_locals[node]);
        return true;
    }
    if (node->tag == kTagFunctionCallNode) {
        owned = true;
        return Call(static_cast<FunctionCallNode*>(node), &out);
    }
    if (node->tag == kTagTernaryNode) {
        owned = true;
        return HeldTernary(static_cast<TernaryNode*>(node), out, kTypeClass);
    }
    if (node->tag == kTagOptNode) {
        owned = true;
        return Coalesce(static_cast<OptNode*>(node), out);
    }
    if (node->tag == kTagArrayConstructor) {
        owned = true;
        return ArrayLiteral(static_cast<ArrayConstructor*>(node), out);
    }
    if (node->tag == kTagMapConstructor) {
        owned = true;
        return MapLiteral(static_cast<MapConstructor*>(node), out);
    }
    if (node->tag == kTagFunctionNode) {
        // A closure: an object of its class holding the captured values.
        auto* literal = static_cast<FunctionNode*>(node);
        if (!literal->closureNew) return Refuse(node, "function pointers of literals");
        owned = true;
        return EmitNew(literal->closureNew, out);
    }
    if (IsThis(node) && Receiver()) {
        out = m_c.Reg(Receiver());
        return true;
    }
    if (IndexNode* access = PropertyAccess(node)) {
        owned = true;
        return PropertyCall(access, nullptr, &out);
    }
    Place place;
    if (!PlaceOf(node, place)) return false;
    if (!IsReferenceKind(place.kind)) return Refuse(node, "this object value");
    if (!place.base && !place.weak) {
        out = m_c.Reg(place.reg);
        return true;
    }
    out = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
    if (place.base) m_c.EmitLoad(kTypeClass, place.base, place.offset, out);
    else Append(MIR_MOV, {out, m_c.Reg(place.reg)});
    if (place.weak) EmitWeakCheck(m_c, out);
    return true;
}

// [a, b, ...]: the header, the count, then each element as its place
// holds it (an object with its own reference, a string with its own
// text).
bool BodyEmitter::ArrayLiteral(ArrayConstructor* node, MIR_op_t& out) {
    ClassDef* arrayClass = node->type.classDef;
    const bpType& element = node->elementType;
    if (!arrayClass || !arrayClass->isArray ||
        (!IsScalarKind(element.kind) && !IsReferenceKind(element.kind) && !IsTextKind(CodeKind(&element)) &&
         !StructLayout(&element)))
        return Refuse(node, "arrays of this type");
    const int64_t count = static_cast<int64_t>(node->elements.size());
    // An array class made before its struct was laid out has its element
    // size still to learn.
    const int64_t size = ArrayElementSize(arrayClass);
    out = NewTemporary();
    CallEntry("operator new", &ScriptAllocate, MIR_T_P, {Int(kArrayElementsOffset + count * size)}, out, {MIR_T_I64});
    const MIR_reg_t base = out.u.reg;
    m_c.Append(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, MIR_T_I64, 0, base, 0, 0),
                            Int(reinterpret_cast<intptr_t>(ArrayClassTable(arrayClass)))));
    m_c.Append(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, MIR_T_I64, 8, base, 0, 0), Int(1)));
    m_c.Append(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, MIR_T_I64, kArrayLengthOffset, base, 0, 0),
                            Int(count)));
    for (int64_t i = 0; i < count; ++i) {
        Place place;
        place.kind = CodeKind(&element);
        place.type = &element;
        place.base = base;
        place.offset = static_cast<int32_t>(kArrayElementsOffset + i * size);
        if (!StoreInitialValue(place, node->elements[static_cast<size_t>(i)])) return false;
    }
    return true;
}

// [k: v, ...]: an empty map of the literal's class, then each pair in
// order through the class's Newindex, key then value.
bool BodyEmitter::MapLiteral(MapConstructor* node, MIR_op_t& out) {
    ClassDef* map = node->type.classDef;
    FunctionDef* setter = map ? Chosen(map->FindMethod(kSymNewindex, nullptr)) : nullptr;
    if (!setter || setter->isStatic || node->keys.size() != node->values.size())
        return Refuse(node, "maps of this class");
    NewNode empty;
    empty.type = node->type;
    if (!EmitNew(&empty, out)) return false;
    const int32_t slot = VirtualSlotOffset(setter);
    if (setter->nativeEntry || (slot < 0 && !TakesFunctionBody(setter))) return Refuse(node, "maps of this class");
    for (size_t i = 0; i < node->keys.size(); ++i) {
        const size_t mark = m_temporaries.size();
        const auto callee = [&] {
            return slot >= 0 ? EmitSlotCallee(m_c, out, slot)
                             : m_c.CalleeOperand(setter, QualifiedFunctionName(setter));
        };
        if (!EmitScriptCall(node, {node->keys[i], node->values[i]}, setter->type.args, 1, &out, callee, nullptr))
            return false;
        ReleaseTemporaries(mark, true);
    }
    return true;
}

// a ?? b: b is evaluated only when a is null; the result holds its own
// reference.
bool BodyEmitter::Coalesce(OptNode* node, MIR_op_t& out) {
    out = NewTemporary();
    const MIR_label_t end = MIR_new_label(m_c.ctx);
    for (INode* side : {node->value, node->fallback}) {
        MIR_op_t value;
        bool owned;
        const size_t mark = m_temporaries.size();
        if (!ObjectValue(side, value, owned)) return false;
        value = EmitInterfaceAdjust(value, side, node->GetType(), owned);
        Hold(value, owned, false);
        Append(MIR_MOV, {out, value});
        ReleaseTemporaries(mark, true);
        if (side == node->value) Append(MIR_BNE, {Label(end), out, Int(0)});
    }
    m_c.Append(end);
    return true;
}

// Both arms give the result its own reference (a string its own text).
bool BodyEmitter::HeldTernary(TernaryNode* node, MIR_op_t& out, uint8_t kind) {
    out = NewTemporary(kind);
    MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
    if (!Condition(node->condition, otherwise)) return false;
    for (INode* arm : {node->whenTrue, node->whenFalse}) {
        MIR_op_t value;
        bool owned;
        const size_t mark = m_temporaries.size();
        if (IsTextKind(kind)) {
            if (!StringValue(arm, value, owned)) return false;
            value = HoldString(value, owned, kind);
        } else {
            if (!ObjectValue(arm, value, owned)) return false;
            Hold(value, owned, false);
        }
        Append(MIR_MOV, {out, value});
        ReleaseTemporaries(mark, true);
        if (arm == node->whenTrue) {
            Append(MIR_JMP, {Label(end)});
            m_c.Append(otherwise);
        }
    }
    m_c.Append(end);
    return true;
}

// Stores an object into a place: an owned temporary passes its reference
// on, any other value gains one; the old value is released after the
// new one holds.
bool BodyEmitter::AssignObject(const Place& place, INode* value) {
    MIR_op_t object;
    bool owned;
    if (!ObjectValue(value, object, owned)) return false;
    object = EmitInterfaceAdjust(object, value, place.type, owned);
    if (place.base && !owned) {
        const MIR_op_t address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
        Append(MIR_ADD, {address, m_c.Reg(place.base), Int(place.offset)});
        EmitObjectAssign(m_c, address, object, place.weak);
        return true;
    }
    Hold(object, owned, place.weak);
    const MIR_op_t old = Load(place);
    const MIR_op_t kept = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
    Append(MIR_MOV, {kept, old});
    Store(place, object);
    EmitRelease(m_c, kept, place.weak);
    return true;
}

// The instance variable a member access denotes; through another
// object than the receiver after a null test.
bool BodyEmitter::PlaceOfField(IndexNode* access, Place& place) {
    auto* variable = static_cast<VariableDef*>(access->member);
    const uint8_t kind = CodeKind(variable->type);
    if ((!IsScalarKind(kind) && !IsReferenceKind(kind) && !IsTextKind(kind) && !StructLayout(variable->type)) ||
        variable->offset < 0)
        return Refuse(access, "members of this type");
    // A member of a struct lies inside the struct's bytes: no null test.
    if (KindOf(access->object) == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        bool owned;
        if (!StructValue(access->object, base, offset, owned)) return false;
        place.kind = kind;
        place.type = variable->type;
        place.base = base;
        place.offset = offset + variable->offset;
        place.weak = variable->modifier == 2;
        return true;
    }
    MIR_op_t object;
    bool owned;
    if (!IsReferenceKind(KindOf(access->object)) || !ObjectValue(access->object, object, owned))
        return Refuse(access, "members of this object");
    if (object.mode != MIR_OP_REG) {
        const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        Append(MIR_MOV, {reg, object});
        object = reg;
    }
    NullCheck(object);
    place.kind = CodeKind(variable->type);
    place.type = variable->type;
    place.base = object.u.reg;
    place.offset = variable->offset;
    place.weak = variable->modifier == 2;
    return true;
}

// The value converted from one kind to another where the checker let an
// int stand for a float or double, or a float for a double.
MIR_op_t BodyEmitter::Convert(MIR_op_t value, uint8_t from, uint8_t to) {
    if (from == to) return value;
    const bool fromInteger = IsIntegerKind(from), toInteger = IsIntegerKind(to);
    if (fromInteger && toInteger) return value;
    MIR_insn_code_t code;
    if (fromInteger && to == kTypeFloat) code = MIR_I2F;
    else if (fromInteger && to == kTypeDouble) code = MIR_I2D;
    else if (from == kTypeFloat && to == kTypeDouble) code = MIR_F2D;
    else if (from == kTypeDouble && to == kTypeFloat) code = MIR_D2F;
    else if (from == kTypeFloat && toInteger) code = MIR_F2I;
    else if (from == kTypeDouble && toInteger) code = MIR_D2I;
    else return value;
    if (value.mode == MIR_OP_INT && to == kTypeFloat) return MIR_new_float_op(m_c.ctx, static_cast<float>(value.u.i));
    if (value.mode == MIR_OP_INT && to == kTypeDouble)
        return MIR_new_double_op(m_c.ctx, static_cast<double>(value.u.i));
    const MIR_op_t result = m_c.Reg(NewRegister(to));
    Append(code, {result, value});
    return result;
}

bool BodyEmitter::Value(INode* node, MIR_op_t& out) {
    if (!node) return Refuse(node, "a missing value");
    bool owned;
    if (IsReferenceKind(KindOf(node)) || node->tag == kTagNullNode) return ObjectValue(node, out, owned);
    if (IsTextKind(KindOf(node))) return StringValue(node, out, owned);
    if (KindOf(node) == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        if (!StructValue(node, base, offset, owned)) return false;
        out = m_c.Reg(StructAddress(base, offset));
        return true;
    }
    switch (node->tag) {
    case kTagIntNode: {
        auto* literal = static_cast<IntNode*>(node);
        out = literal->asFloat ? MIR_new_float_op(m_c.ctx, static_cast<float>(literal->value)) : Int(literal->value);
        return true;
    }
    case kTagInt64Node: out = Int(static_cast<Int64Node*>(node)->value); return true;
    case kTagBoolNode: out = Int(static_cast<BoolNode*>(node)->value); return true;
    case kTagCharNode: out = Int(static_cast<CharNode*>(node)->value); return true;
    case kTagFloatNode: out = MIR_new_float_op(m_c.ctx, static_cast<FloatNode*>(node)->value); return true;
    case kTagDoubleNode: out = MIR_new_double_op(m_c.ctx, static_cast<DoubleNode*>(node)->value); return true;
    case kTagVarNode: return Variable(static_cast<VarNode*>(node), out);
    case kTagAsNode: return EmitValueCast(*this, static_cast<AsNode*>(node), out);
    case kTagIsNode: return EmitTypeTest(*this, static_cast<IsNode*>(node), out);
    case kTagIndexNode: {
        if (PropertyAccess(node)) return PropertyCall(PropertyAccess(node), nullptr, &out);
        Place place;
        auto* access = static_cast<IndexNode*>(node);
        // An enumeration's value (Ease.LinearIn): its entry's literal.
        if (access->isMember && access->member && access->member->tag == kTagIntNode) {
            out = Int(static_cast<IntNode*>(access->member)->value);
            return true;
        }
        if (IsArrayAccess(access) && access->isMember) return EmitArrayValue(*this, access, out, owned);
        if (!access->isMember && MemberFunction(access->member)) return IndexerRead(access, &out);
        // An enum's value by name (Ease.SineInOut): the entry's literal.
        if (access->member && access->member->tag == kTagIntNode) return Value(access->member, out);
        if (!IsArrayAccess(access) && !StaticVariable(node) && !InstanceField(node)) return Refuse(node, "members");
        if (!PlaceOf(node, place)) return false;
        out = Load(place);
        return true;
    }
    case kTagFunctionCallNode: {
        auto* call = static_cast<FunctionCallNode*>(node);
        if (call->ctorCall && IsScalarKind(KindOf(call->ctorCall))) return NumberCast(call->ctorCall, out);
        return Call(call, &out);
    }
    case kTagTernaryNode: return Ternary(static_cast<TernaryNode*>(node), out);
    case kTagDefaultNode: return Value(static_cast<DefaultNode*>(node)->defaultValue, out);
    case kTagFunctionNode: return FunctionPointer(static_cast<FunctionNode*>(node), out);
    default: return Refuse(node, "this expression");
    }
}

// int(x), long(x), float(x), double(x): a fraction is cut towards zero,
// an int keeps the low 32 bits of what it is given.
bool BodyEmitter::NumberCast(INode* node, MIR_op_t& out) {
    auto* cast = static_cast<NewNode*>(node);
    const uint8_t to = cast->type.kind;
    if (cast->args.size() != 1) return Refuse(node, "this conversion");
    MIR_op_t value;
    if (!Value(cast->args.front(), value)) return false;
    const uint8_t from = KindOf(cast->args.front());
    out = Convert(value, from, to);
    if (IsIntegerKind(to) && (to == kTypeInt || from == kTypeInt) && from != to) {
        const MIR_op_t narrowed = m_c.Reg(NewRegister(to));
        Append(MIR_EXT32, {narrowed, out});
        out = narrowed;
    }
    return true;
}

// The register of a local variable or parameter the name denotes.
// A parameter is a slot of no owner, by its index.
bool BodyEmitter::LocalRegister(VarNode* name, MIR_reg_t& reg) {
    if (!name->decl && !name->slotOwner && !name->classValue && !name->enumValue && !name->globalAddress) {
        if (name->slotIndex < 0 || static_cast<size_t>(name->slotIndex) >= m_c.paramRegs.size()) return false;
        reg = m_c.paramRegs[name->slotIndex];
        return true;
    }
    // A foreach variable is a slot its loop owns.
    const INode* declaration = name->decl ? name->decl : static_cast<const INode*>(name->slotOwner);
    const auto found = m_locals.find(declaration);
    if (found == m_locals.end()) return false;
    reg = found->second;
    return true;
}

bool BodyEmitter::Variable(VarNode* name, MIR_op_t& out) {
    if (IndexNode* access = PropertyAccess(name)) return PropertyCall(access, nullptr, &out);
    Place place;
    if (!PlaceOf(name, place)) return false;
    out = Load(place);
    return true;
}

// The static variable a member access or a rewritten name denotes.
VariableDef* BodyEmitter::StaticVariable(INode* node) {
    if (node && node->tag == kTagVarNode) node = static_cast<VarNode*>(node)->rewrite;
    if (!node || node->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(node);
    if (!access->isMember || !access->member || access->member->tag != kTagVariableDef) return nullptr;
    auto* variable = static_cast<VariableDef*>(access->member);
    if (!variable->isStatic || !variable->owner || variable->offset < 0 || !variable->type) return nullptr;
    return variable;
}

IndexNode* BodyEmitter::InstanceField(INode* node) {
    if (!node || node->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(node);
    if (!access->isMember || !access->member || access->member->tag != kTagVariableDef) return nullptr;
    return static_cast<VariableDef*>(access->member)->isStatic ? nullptr : access;
}

bool BodyEmitter::PlaceOf(INode* target, Place& place) {
    if (target && target->tag == kTagIndexNode && IsArrayAccess(static_cast<IndexNode*>(target)))
        return ArrayElementPlace(*this, static_cast<IndexNode*>(target), place);
    if (target && target->tag == kTagIndexNode)
        if (FunctionDef* refindex = ReferenceIndexer(static_cast<IndexNode*>(target)))
            return PlaceThroughRefindex(static_cast<IndexNode*>(target), refindex, place);
    if (VariableDef* variable = StaticVariable(target)) return PlaceOfStatic(variable, target, place);
    if (IndexNode* access = InstanceField(target)) return PlaceOfField(access, place);
    if (!target || target->tag != kTagVarNode) return Refuse(target, "this place");
    auto* name = static_cast<VarNode*>(target);
    if (name->rewrite) return PlaceOf(name->rewrite, place);
    if (!LocalRegister(name, place.reg)) return Refuse(target, "this name");
    place.kind = KindOf(target);
    place.type = target->GetType();
    place.weak = IsWeakLocal(place.reg);
    if (IsReferenceParameter(place.reg)) {
        // The register holds the address of the caller's place.
        place.base = place.reg;
        place.offset = 0;
    }
    return true;
}

bool BodyEmitter::PlaceOfStatic(VariableDef* variable, INode* where, Place& place) {
    place.kind = CodeKind(variable->type);
    place.type = variable->type;
    place.weak = variable->modifier == 2;
    if ((!IsScalarKind(place.kind) && !IsReferenceKind(place.kind) && !IsTextKind(place.kind) &&
         !StructLayout(place.type)))
        return Refuse(where, "variables of this type");
    // The class's static block, by the import "Class::__s".
    ClassDef* owner = variable->owner;
    const std::string block = std::string(SymbolName(owner->name)) + "::__s";
    place.base = m_c.NewRegister(MIR_T_I64, "r", false);
    Append(MIR_MOV, {m_c.Reg(place.base), m_c.ImportOperand(block.c_str(), owner->staticData.get())});
    place.offset = variable->offset;
    return true;
}

MIR_op_t BodyEmitter::Load(const Place& place) {
    if (!place.base) return m_c.Reg(place.reg);
    const MIR_op_t value = m_c.Reg(NewRegister(place.kind));
    m_c.EmitLoad(MemoryKind(place.kind), place.base, place.offset, value);
    return value;
}

void BodyEmitter::Store(const Place& place, MIR_op_t value) {
    if (place.base) m_c.EmitStore(MemoryKind(place.kind), place.base, place.offset, value);
    else Append(MoveOf(place.kind), {m_c.Reg(place.reg), value});
}

} // namespace orlin_body
