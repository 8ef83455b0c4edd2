// Constructors (with their member initialisers and base parts), destructors,
// struct values in place and new objects of the function-body emitter.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/StructCode.h"
#include "orlin/runtime/TextNatives.h"

namespace orlin_body {

namespace {

// The layout ranges are held by: start, end, stride, the exclusive flag.
const ClassDef* RangeLayout() {
    static const ClassDef* const layout = [] {
        auto* made = new ClassDef();
        made->isStruct = 1;
        made->valueSize = static_cast<int32_t>(sizeof(RangeValue));
        return made;
    }();
    return layout;
}

} // namespace

bool BodyEmitter::IsThis(INode* node) {
    return node && node->tag == kTagVarNode && static_cast<VarNode*>(node)->name == kSymThis &&
           !static_cast<VarNode*>(node)->rewrite;
}

bool BodyEmitter::RunConstructor() {
    ClassDef* owner = m_function->owner;
    if (!owner || owner->isStruct) return Refuse(m_where, "constructors of structs");
    const MIR_reg_t self = Receiver();
    bool delegating = false, constructed = false;
    for (SuperCall& entry : m_function->subconstructors) {
        const bool toThis = entry.name == kSymThis;
        const bool toBase = owner->baseClass && entry.name == owner->baseClass->name;
        if (!toThis && !toBase) continue;
        if (!ConstructorCall(toThis ? owner : owner->baseClass, entry.args, self)) return false;
        delegating = delegating || toThis;
        constructed = true;
    }
    if (!constructed && owner->baseClass && owner->baseClass->name != kSymObject &&
        !ConstructorCall(owner->baseClass, {}, self))
        return false;
    if (!delegating) {
        EmitHeaderWords(m_c, owner, self);
        if (!MemberInitializers(owner, self)) return false;
    }
    if (!Statement(m_body)) return false;
    EmitReturnCleanup();
    const MIR_op_t result = m_c.Reg(self);
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &result));
    return true;
}

// A struct's constructor runs on bytes that hold nothing (zero or
// cleaned up): every member starts zero, then the initial values and
// the entries naming members, then the body.
bool BodyEmitter::RunStructConstructor() {
    ClassDef* owner = m_function->owner;
    const MIR_reg_t self = Receiver();
    if (!self || !IsSupportedStruct(owner)) return Refuse(m_where, "constructors of this struct");
    EmitStructClear(m_c, owner->valueSize, self, 0);
    if (!MemberInitializers(owner, self)) return false;
    if (!Statement(m_body)) return false;
    EmitReturnCleanup();
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
    return true;
}

// The copy routine: the source's members copied into the target's bytes,
// which hold nothing yet.
bool BodyEmitter::RunStructCopy() {
    ClassDef* owner = m_function->owner;
    if (!owner || !IsSupportedStruct(owner) || m_c.paramRegs.size() != 2) return Refuse(m_where, "copies of this struct");
    EmitStructCopy(m_c, owner, m_c.paramRegs[0], 0, m_c.paramRegs[1], 0);
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
    return true;
}

// Runs a constructor of the class on the object being made.
bool BodyEmitter::ConstructorCall(ClassDef* owner, const std::vector<INode*>& args, MIR_reg_t self) {
    FunctionDef* constructor = owner->constructors ? owner->constructors->FindConstructor(args) : nullptr;
    if (constructor && IsNativeAddress(constructor->nativeEntry)) return NativeBaseConstructor(constructor, args, self);
    if (!constructor || constructor->nativeEntry || owner->isNative)
        return Refuse(m_where, "constructors of this base class");
    std::vector<MIR_op_t> ops(2);
    ops.push_back(m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false)));
    ops.push_back(m_c.Reg(self));
    std::vector<MIR_type_t> types{MIR_T_P};
    if (!Arguments(constructor, args, 1, ops, types)) return false;
    ops[1] = m_c.CalleeOperand(constructor, QualifiedFunctionName(constructor));
    m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                  m_c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
    ReleaseTemporaries(0, true);
    return true;
}

// An engine class's constructor fills its base part in place: it takes
// the object, then the arguments (its signature has no receiver).
bool BodyEmitter::NativeBaseConstructor(FunctionDef* constructor, const std::vector<INode*>& args, MIR_reg_t self) {
    std::vector<MIR_op_t> ops(2);
    ops.push_back(m_c.Reg(self));
    std::vector<MIR_type_t> types{MIR_T_P};
    if (!Arguments(constructor, args, 0, ops, types)) return false;
    ops[1] = m_c.ImportOperand(QualifiedFunctionName(constructor).c_str(), constructor->nativeEntry);
    m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                  m_c.Prototype(MIR_T_UNDEF, static_cast<int32_t>(types.size()), types.data(), false));
    ReleaseTemporaries(0, true);
    return true;
}

// Each instance variable with an initial value, then the initialiser
// entries named like it, in member order.
bool BodyEmitter::MemberInitializers(ClassDef* owner, MIR_reg_t self) {
    for (VariableDef* variable : owner->variables) {
        if (!variable || variable->isStatic || !variable->type || variable->offset < 0) continue;
        Place place;
        place.kind = CodeKind(variable->type);
        place.base = self;
        place.offset = variable->offset;
        place.weak = variable->modifier == 2;
        place.type = variable->type;
        if (!IsScalarKind(place.kind) && !IsReferenceKind(place.kind) && !IsTextKind(place.kind) &&
            !StructLayout(place.type))
            return Refuse(variable, "members of this type");
        if (variable->init && !StoreInitialValue(place, variable->init)) return false;
        if (!variable->init && place.kind == kTypeStruct &&
            !ConstructDefault(StructLayout(place.type), self, variable->offset))
            return false;
        for (SuperCall& entry : m_function->subconstructors) {
            if (entry.name != variable->name) continue;
            // The check made the entry an assignment to the member.
            if (entry.args.size() == 1 && entry.args[0] && entry.args[0]->tag == kTagAssignNode) {
                if (!Statement(entry.args[0])) return false;
                continue;
            }
            if (entry.args.size() != 1 || !StoreInitialValue(place, entry.args[0])) return false;
        }
    }
    return true;
}

// The first value of a place that holds zero.
bool BodyEmitter::StoreInitialValue(Place& place, INode* value) {
    const size_t mark = m_temporaries.size();
    if (place.kind == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        StructBase(place, base, offset);
        if (!StructInto(value, base, offset)) return false;
    } else if (IsTextKind(place.kind)) {
        MIR_op_t text;
        bool owned;
        if (!StringValue(value, text, owned)) return false;
        Store(place, HoldString(text, owned, place.kind));
    } else if (IsReferenceKind(place.kind)) {
        MIR_op_t object;
        bool owned;
        if (!ObjectValue(value, object, owned)) return false;
        object = EmitInterfaceAdjust(object, value, place.type, owned);
        Hold(object, owned, place.weak);
        Store(place, object);
    } else {
        MIR_op_t scalar;
        if (!Value(value, scalar)) return false;
        Store(place, Convert(scalar, KindOf(value), place.kind));
    }
    ReleaseTemporaries(mark, true);
    return true;
}

bool BodyEmitter::RunDestructor() {
    ClassDef* owner = m_function->owner;
    if (!owner || owner->isStruct) return Refuse(m_where, "destructors of structs");
    if (!Statement(m_body)) return false;
    const MIR_reg_t self = Receiver();
    EmitMemberReleases(m_c, owner, self);
    ClassDef* base = owner->baseClass;
    if (base && base->destructor && IsNativeAddress(base->destructor->nativeEntry)) {
        MIR_op_t ops[3];
        ops[1] = m_c.ImportOperand((std::string(SymbolName(base->name)) + "::~native").c_str(),
                                   base->destructor->nativeEntry);
        ops[2] = m_c.Reg(self);
        MIR_type_t argument = MIR_T_P;
        m_c.EmitCallN(3, ops, m_c.Prototype(MIR_T_UNDEF, 1, &argument, false));
    } else if (base && base->name != kSymObject && base->destructor && !base->isNative) {
        MIR_op_t ops[4];
        ops[1] = m_c.CalleeOperand(base->destructor, QualifiedFunctionName(base->destructor));
        ops[2] = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        ops[3] = m_c.Reg(self);
        m_c.EmitCallN(4, ops, m_c.Prototype1(MIR_T_P, MIR_T_P, false));
    }
    EmitReturnCleanup();
    const MIR_op_t zero = Int(0);
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &zero));
    return true;
}

const ClassDef* BodyEmitter::StructLayout(const bpType* type) {
    if (type && type->kind == kTypeRange) return RangeLayout();
    // A wstring is held as a text, not by its bytes.
    if (IsWideType(type)) return nullptr;
    return type && type->kind == kTypeStruct && IsSupportedStruct(type->classDef) ? type->classDef : nullptr;
}

// Where a struct place's bytes start: a local's register holds their
// address.
void BodyEmitter::StructBase(const Place& place, MIR_reg_t& base, int32_t& offset) {
    if (place.base) {
        base = place.base;
        offset = place.offset;
    } else {
        base = place.reg;
        offset = 0;
    }
}

MIR_reg_t BodyEmitter::StructAddress(MIR_reg_t base, int32_t offset) {
    if (!offset) return base;
    const MIR_reg_t address = m_c.NewRegister(MIR_T_I64, "r", false);
    Append(MIR_ADD, {m_c.Reg(address), m_c.Reg(base), Int(offset)});
    return address;
}

// A struct value's bytes: owned when the statement made them (a
// construction, a call's result, a getter's copy), else a place's.
bool BodyEmitter::StructValue(INode* node, MIR_reg_t& base, int32_t& offset, bool& owned) {
    owned = false;
    offset = 0;
    const ClassDef* layout = StructLayout(node ? node->GetType() : nullptr);
    if (!layout) return Refuse(node, "values of this struct");
    if (node->tag == kTagFunctionCallNode && static_cast<FunctionCallNode*>(node)->ctorCall)
        node = static_cast<FunctionCallNode*>(node)->ctorCall;
    if (node->tag == kTagDefaultNode && static_cast<DefaultNode*>(node)->defaultValue)
        node = static_cast<DefaultNode*>(node)->defaultValue;
    if (node->tag == kTagNewNode) {
        owned = true;
        base = NewStructTemporary(layout);
        return Construct(static_cast<NewNode*>(node), layout, base, 0);
    }
    if (node->tag == kTagFunctionCallNode || PropertyAccess(node)) {
        owned = true;
        MIR_op_t out;
        if (node->tag == kTagFunctionCallNode ? !Call(static_cast<FunctionCallNode*>(node), &out)
                                              : !PropertyCall(PropertyAccess(node), nullptr, &out))
            return false;
        base = out.u.reg;
        return true;
    }
    if (node->tag == kTagTernaryNode) {
        owned = true;
        base = NewStructTemporary(layout);
        return StructTernary(static_cast<TernaryNode*>(node), base);
    }
    if (node->tag == kTagRangeNode) {
        owned = true;
        base = NewStructTemporary(layout);
        return RangeInto(static_cast<RangeNode*>(node), base);
    }
    if (IsThis(node) && Receiver()) {
        base = Receiver();
        return true;
    }
    if (node->tag == kTagLocalNode && m_locals.count(node)) {
        base = m_locals[node];
        return true;
    }
    Place place;
    if (!PlaceOf(node, place)) return false;
    if (place.kind != kTypeStruct) return Refuse(node, "this struct value");
    StructBase(place, base, offset);
    return true;
}

// a...b, a..<b, a..>b: the bounds (an open one kRangeAbsent), stride 1
// and the form, non-zero for the exclusive ones.
bool BodyEmitter::RangeInto(RangeNode* node, MIR_reg_t target) {
    INode* bounds[2] = {node->from, node->to};
    for (int32_t i = 0; i < 2; ++i) {
        MIR_op_t bound = Int(kRangeAbsent);
        if (bounds[i] && !Value(bounds[i], bound)) return false;
        if (bounds[i]) bound = Convert(bound, KindOf(bounds[i]), kTypeInt);
        m_c.EmitStore(kTypeInt, target, 4 * i, bound);
    }
    m_c.EmitStore(kTypeInt, target, 8, Int(1));
    m_c.EmitStore(kTypeInt, target, 12, Int(node->mode));
    return true;
}

bool BodyEmitter::StructTernary(TernaryNode* node, MIR_reg_t target) {
    MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
    if (!Condition(node->condition, otherwise)) return false;
    for (INode* arm : {node->whenTrue, node->whenFalse}) {
        const size_t mark = m_temporaries.size();
        if (!StructInto(arm, target, 0)) return false;
        ReleaseTemporaries(mark, true);
        if (arm == node->whenTrue) {
            Append(MIR_JMP, {Label(end)});
            m_c.Append(otherwise);
        }
    }
    m_c.Append(end);
    return true;
}

// The value made in bytes that hold nothing: a temporary's bytes move
// there (it is no longer cleaned up), any other value is copied.
bool BodyEmitter::StructInto(INode* value, MIR_reg_t base, int32_t offset) {
    const ClassDef* layout = StructLayout(value ? value->GetType() : nullptr);
    MIR_reg_t from;
    int32_t at;
    bool owned;
    if (!StructValue(value, from, at, owned)) return false;
    if (owned) {
        EmitStructMove(m_c, layout->valueSize, base, offset, from, at);
        TakeOwnedValue(m_c.Reg(from));
    } else {
        EmitStructCopy(m_c, layout, base, offset, from, at);
    }
    return true;
}

// a = b of structs: the new value is complete before the old one's
// texts and references go (b may live inside a).
bool BodyEmitter::AssignStruct(const Place& place, INode* value) {
    const ClassDef* layout = StructLayout(place.type);
    if (!layout) return Refuse(value, "this struct assignment");
    MIR_reg_t base, from;
    int32_t offset, at;
    bool owned;
    StructBase(place, base, offset);
    if (!StructValue(value, from, at, owned)) return false;
    if (!StructNeedsCleanUp(layout)) {
        EmitStructMove(m_c, layout->valueSize, base, offset, from, at);
        return true;
    }
    if (owned) {
        TakeOwnedValue(m_c.Reg(from));
    } else {
        const MIR_reg_t copy = NewStructSlot(layout);
        EmitStructCopy(m_c, layout, copy, 0, from, at);
        from = copy;
        at = 0;
    }
    EmitStructCleanUp(m_c, layout, base, offset);
    EmitStructMove(m_c, layout->valueSize, base, offset, from, at);
    return true;
}

// A construction in bytes that hold nothing: the script constructor
// chosen for the arguments; a struct whose default is zero bytes is
// cleared.
bool BodyEmitter::Construct(NewNode* node, const ClassDef* layout, MIR_reg_t base, int32_t offset) {
    FunctionDef* constructor = layout->constructors ? layout->constructors->FindConstructor(node->args) : nullptr;
    if (node->args.empty() && IsZeroDefault(layout, constructor)) {
        EmitStructClear(m_c, layout->valueSize, base, offset);
        return true;
    }
    // A native constructor fills the bytes it is given first, as a
    // script one does; its signature leaves them out.
    const bool native = constructor && reinterpret_cast<uintptr_t>(constructor->nativeEntry) >= 2000;
    if (!constructor || (!native && (constructor->nativeEntry || !TakesFunctionBody(constructor))))
        return Refuse(node, "constructions of this struct");
    std::vector<MIR_op_t> ops(2);
    ops.push_back(m_c.Reg(StructAddress(base, offset)));
    std::vector<MIR_type_t> types{MIR_T_P};
    if (!Arguments(constructor, node->args, native ? 0 : 1, ops, types)) return false;
    ops[1] = native ? m_c.ImportOperand(ScriptLiteralText(QualifiedFunctionName(constructor)), constructor->nativeEntry)
                    : m_c.CalleeOperand(constructor, QualifiedFunctionName(constructor));
    m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                  m_c.Prototype(MIR_T_UNDEF, static_cast<int32_t>(types.size()), types.data(), false));
    return true;
}

bool BodyEmitter::ConstructDefault(const ClassDef* layout, MIR_reg_t base, int32_t offset) {
    NewNode none;
    none.type = bpType(kTypeStruct);
    none.type.classDef = const_cast<ClassDef*>(layout);
    return Construct(&none, layout, base, offset);
}

// No constructor of the source and no member with an initial value, at
// any depth: the default value is zero bytes.
bool BodyEmitter::IsZeroDefault(const ClassDef* layout, const FunctionDef* constructor) {
    if (constructor && (constructor->body || !constructor->subconstructors.empty())) return false;
    // A native struct is filled by its native constructor: a text
    // record's language starts at -1, a physics definition holds the
    // library's defaults.
    if (constructor && IsNativeAddress(constructor->nativeEntry)) return false;
    for (const VariableDef* variable : layout->variables) {
        if (!variable || variable->isStatic || !variable->type) continue;
        if (variable->init) return false;
        const ClassDef* inner = variable->type->kind == kTypeStruct ? variable->type->classDef : nullptr;
        if (inner && inner != layout && !IsZeroDefault(inner, inner->constructors ? inner->constructors->FindConstructor({}) : nullptr))
            return false;
    }
    return true;
}

// A struct passed by value: the callee gets bytes of its own for the
// call (a temporary's own, or a copy the statement cleans up).
bool BodyEmitter::StructArgument(INode* arg, MIR_op_t& address) {
    const ClassDef* layout = StructLayout(arg ? arg->GetType() : nullptr);
    MIR_reg_t from;
    int32_t at;
    bool owned;
    if (!StructValue(arg, from, at, owned)) return false;
    if (owned) {
        address = m_c.Reg(StructAddress(from, at));
        return true;
    }
    const MIR_reg_t copy = NewStructTemporary(layout);
    EmitStructCopy(m_c, layout, copy, 0, from, at);
    address = m_c.Reg(copy);
    return true;
}

// A new object, owned by the statement (count 1), made by the allocating
// entry of its constructor.
bool BodyEmitter::EmitNew(NewNode* node, MIR_op_t& out) {
    ClassDef* owner = node->type.classDef;
    FunctionDef* made = owner && !owner->isStruct && owner->constructors
                            ? owner->constructors->FindConstructor(node->args) : nullptr;
    if (made && reinterpret_cast<uintptr_t>(made->nativeEntry) >= 2000) return NativeNewObject(node, made, out);
    if (!owner || owner->isStruct || owner->isNative || !owner->typeParams.empty())
        return Refuse(node, "objects of this class");
    FunctionDef* constructor = owner->constructors ? owner->constructors->FindConstructor(node->args) : nullptr;
    if (!constructor || !TakesFunctionBody(constructor)) return Refuse(node, "objects of this class");
    std::vector<MIR_op_t> ops(2);
    out = NewTemporary();
    ops.push_back(out);
    std::vector<MIR_type_t> types;
    if (!Arguments(constructor, node->args, 1, ops, types)) return false;
    const std::string name = QualifiedFunctionName(constructor) + "ccp";
    ops[1] = m_c.CalleeOperand(constructor, name, true);
    m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                  m_c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
    // Each named initial value, in order, is an assignment to a member of
    // a stand-in for the new object.
    for (const NewInitializer& initializer : node->initializers) {
        auto* assign = initializer.value && initializer.value->tag == kTagAssignNode
                           ? static_cast<AssignNode*>(initializer.value) : nullptr;
        auto* target = assign && assign->target && assign->target->tag == kTagIndexNode
                           ? static_cast<IndexNode*>(assign->target) : nullptr;
        if (!target || !target->object || target->object->tag != kTagLocalNode)
            return Refuse(initializer.value, "this initial value");
        m_locals[target->object] = out.u.reg;
        if (!EmitAssign(assign)) return false;
    }
    return true;
}

// A native class's object (new Regex(pattern, options)): its native
// constructor makes it (count 1) or answers null.
bool BodyEmitter::NativeNewObject(NewNode* node, FunctionDef* constructor, MIR_op_t& out) {
    if (!node->initializers.empty()) return Refuse(node, "objects of this class");
    std::vector<MIR_op_t> ops(2);
    out = NewTemporary();
    ops.push_back(out);
    std::vector<MIR_type_t> types;
    if (!Arguments(constructor, node->args, 0, ops, types)) return false;
    ops[1] = m_c.ImportOperand(ScriptLiteralText(QualifiedFunctionName(constructor)), constructor->nativeEntry);
    m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                  m_c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
    return true;
}

} // namespace orlin_body
