// Casts, type tests and boxes in function bodies. A value cast to object is
// boxed (BoxClass's table, count 1, the box record, the value from byte
// 24); a box cast back is read after the record check. Between classes the
// run-time cast over the type records gives the object's view or null.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/runtime/BoxNatives.h"
#include "orlin/runtime/ScriptArray.h"

namespace {



uint8_t OperandKind(INode* node) {
    const bpType* type = node ? node->GetType() : nullptr;
    return type ? type->kind : kTypeVoid;
}

ClassDef* OperandClass(INode* node) {
    const bpType* type = node ? node->GetType() : nullptr;
    return type ? type->classDef : nullptr;
}

// The native that reads a box of the kind, and its result type.
bool UnboxEntry(uint8_t kind, void*& entry, MIR_type_t& result) {
    switch (kind) {
    case kTypeBool: case kTypeByte:
        entry = reinterpret_cast<void*>(&UnboxValue8);
        result = MIR_T_U8;
        return true;
    case kTypeInt: case kTypeChar: case kTypeEnum:
        entry = reinterpret_cast<void*>(&UnboxValue32);
        result = MIR_T_I32;
        return true;
    case kTypeLong:
        entry = reinterpret_cast<void*>(&UnboxValue64);
        result = MIR_T_I64;
        return true;
    case kTypeFloat:
        entry = reinterpret_cast<void*>(&UnboxFloat);
        result = MIR_T_F;
        return true;
    case kTypeDouble:
        entry = reinterpret_cast<void*>(&UnboxDouble);
        result = MIR_T_D;
        return true;
    default: return false;
    }
}

// The object operand of a cast or test; a new one lives as a temporary
// until its statement ends, so its view is borrowed from it.
bool BorrowedOperand(TBodyHost& host, INode* operand, MIR_op_t& object) {
    bool owned;
    return host.ObjectValue(operand, object, owned);
}

void CallNative(EmitContext& c, const char* name, void* entry, MIR_op_t result, MIR_type_t resultType,
                MIR_op_t value, const BoxRecord* record) {
    MIR_op_t ops[5];
    ops[1] = c.ImportOperand(name, entry);
    ops[2] = result;
    ops[3] = value;
    ops[4] = IntOp(c, reinterpret_cast<intptr_t>(record));
    c.EmitCall3(ops, c.Prototype2(resultType, MIR_T_P, MIR_T_P, false));
}

bool Unbox(TBodyHost& host, INode* node, uint8_t kind, const bpType& type, MIR_op_t value, MIR_op_t result) {
    EmitContext& c = host.Context();
    void* entry;
    MIR_type_t resultType;
    if (!UnboxEntry(kind, entry, resultType)) return host.Refuse(node, "unboxing to this type");
    const char* name = resultType == MIR_T_F ? "UnboxFloat" : resultType == MIR_T_D ? "UnboxDouble" : "UnboxValue";
    const std::string import = std::string(name) + std::to_string(static_cast<int>(resultType));
    CallNative(c, import.c_str(), entry, result, resultType, value, BoxRecord::ForType(type));
    return true;
}

// The view of the object as the target class, or null.
void DynamicCast(TBodyHost& host, MIR_op_t object, const ClassDef* source, const ClassDef* target, MIR_op_t result) {
    EmitContext& c = host.Context();
    MIR_op_t ops[7];
    ops[1] = c.ImportOperand("RTDynamicCast", reinterpret_cast<void*>(&ScriptDynamicCast));
    ops[2] = result;
    ops[3] = object;
    ops[4] = IntOp(c, 0);
    ops[5] = IntOp(c, reinterpret_cast<intptr_t>(source ? source->typeDescriptor : nullptr));
    ops[6] = IntOp(c, reinterpret_cast<intptr_t>(target ? target->typeDescriptor : nullptr));
    const MIR_type_t args[] = {MIR_T_P, MIR_T_I64, MIR_T_P, MIR_T_P};
    c.EmitCallN(7, ops, c.Prototype(MIR_T_P, 4, args, false));
}

// The value in a new box, owned.
bool Box(TBodyHost& host, AsNode* node, MIR_op_t& out) {
    EmitContext& c = host.Context();
    const uint8_t kind = OperandKind(node->init);
    if (!IsScalarKindOf(kind)) return host.Refuse(node, "boxes of this type");
    const BoxRecord* record = BoxRecord::ForType(*node->init->GetType());
    MIR_op_t value;
    if (!host.Value(node->init, value)) return false;
    out = host.ObjectTemporary();
    MIR_op_t ops[4];
    ops[1] = c.ImportOperand("operator new", reinterpret_cast<void*>(&ScriptAllocate));
    ops[2] = out;
    ops[3] = IntOp(c, kBoxValueOffset + record->size);
    c.EmitCall2(ops, c.Prototype1(MIR_T_P, MIR_T_I64, false));
    const MIR_reg_t box = out.u.reg;
    AppendInsn(c, MIR_MOV, {MIR_new_mem_op(c.ctx, MIR_T_I64, 0, box, 0, 0), IntOp(c, reinterpret_cast<intptr_t>(BoxClassTable()))});
    AppendInsn(c, MIR_MOV, {MIR_new_mem_op(c.ctx, MIR_T_I64, 8, box, 0, 0), IntOp(c, 1)});
    AppendInsn(c, MIR_MOV, {MIR_new_mem_op(c.ctx, MIR_T_I64, 16, box, 0, 0), IntOp(c, reinterpret_cast<intptr_t>(record))});
    c.EmitStore(kind, box, kBoxValueOffset, value);
    return true;
}

// A declared variable of a cast or test holds its own reference to the view.
void BindView(TBodyHost& host, VarDefNode* node, MIR_op_t view) {
    Place place;
    place.kind = kTypeClass;
    place.reg = host.VariableLocal(node, kTypeClass, nullptr);
    host.BindLocal(node, place.reg);
    StoreReference(host, place, view, false);
}

} // namespace

MIR_op_t InterfaceView(TBodyHost& host, MIR_op_t object, const bpType* from, const bpType* to) {
    const ClassDef* source = from ? from->classDef : nullptr;
    const ClassDef* target = to ? to->classDef : nullptr;
    if (!source || !target || source == target || !target->isInterface || source->isInterface) return object;
    const int32_t offset = InterfaceObjectOffset(source, target);
    if (offset <= 0 || object.mode != MIR_OP_REG) return object;
    EmitContext& c = host.Context();
    const MIR_op_t view = c.ScratchRegister();
    MIR_label_t none = MIR_new_label(c.ctx);
    AppendInsn(c, MIR_MOV, {view, IntOp(c, 0)});
    AppendInsn(c, MIR_BEQ, {LabelOp(c, none), object, IntOp(c, 0)});
    AppendInsn(c, MIR_ADD, {view, object, IntOp(c, offset)});
    c.Append(none);
    return view;
}

bool EmitObjectCast(TBodyHost& host, AsNode* node, MIR_op_t& out, bool& owned) {
    owned = false;
    if (node->boxes) {
        owned = true;
        return Box(host, node, out);
    }
    ClassDef* target = node->type ? node->type->classDef : nullptr;
    ClassDef* source = OperandClass(node->init);
    if (node->init && node->init->tag == kTagNullNode) return host.ObjectValue(node->init, out, owned);
    if (target && source && ClassDef::Inherits(target, source) && node->name == 0) {
        if (!host.ObjectValue(node->init, out, owned)) return false;
        out = InterfaceView(host, out, node->init->GetType(), node->type);
        return true;
    }
    MIR_op_t object;
    if (!BorrowedOperand(host, node->init, object)) return false;
    out = host.Context().ScratchRegister();
    DynamicCast(host, object, source, target, out);
    if (node->name != 0) BindView(host, node, out);
    return true;
}

bool EmitValueCast(TBodyHost& host, AsNode* node, MIR_op_t& out) {
    const uint8_t kind = node->type ? node->type->kind : kTypeVoid;
    if (!node->unboxes) {
        MIR_op_t value;
        if (!host.Value(node->init, value)) return false;
        const uint8_t from = OperandKind(node->init);
        out = host.Convert(value, from, kind);
        // As int(x) does: a 32-bit result or source keeps its low 32 bits.
        if ((kind == kTypeInt || (kind == kTypeLong && from == kTypeInt)) && from != kind) {
            const MIR_op_t narrowed = host.Context().Reg(host.ValueRegister(kind));
            AppendInsn(host.Context(), MIR_EXT32, {narrowed, out});
            out = narrowed;
        }
        return true;
    }
    MIR_op_t object;
    if (!BorrowedOperand(host, node->init, object)) return false;
    out = host.Context().Reg(host.ValueRegister(kind));
    if (!Unbox(host, node, kind, *node->type, object, out)) return false;
    if (node->name != 0) host.BindLocal(node, out.u.reg);
    return true;
}

bool EmitTypeTest(TBodyHost& host, IsNode* node, MIR_op_t& out) {
    EmitContext& c = host.Context();
    bool outcome;
    // Known from the static types: the operand is evaluated only for a
    // variable, which holds it as a run-time test's would (null when the
    // test fails).
    if (node->StaticResult(outcome)) {
        out = IntOp(c, outcome ? 1 : 0);
        if (node->name == 0) return true;
        MIR_op_t view = IntOp(c, 0);
        if (outcome) {
            MIR_op_t object;
            if (!BorrowedOperand(host, node->init, object)) return false;
            view = InterfaceView(host, object, node->init->GetType(), node->type);
        }
        BindView(host, node, view);
        return true;
    }
    MIR_op_t object;
    if (!BorrowedOperand(host, node->init, object)) return false;
    if (node->isBoxTest) {
        const uint8_t kind = node->type ? node->type->kind : kTypeVoid;
        const BoxRecord* record = BoxRecord::ForType(*node->type);
        out = c.Reg(host.ValueRegister(kTypeBool));
        // The variable holds its default before the test, so it is valid
        // on the failing path too.
        MIR_op_t variable{};
        if (node->name != 0) {
            variable = c.Reg(host.ValueRegister(kind));
            host.BindLocal(node, variable.u.reg);
            const MIR_op_t zero = kind == kTypeFloat    ? MIR_new_float_op(c.ctx, 0)
                                  : kind == kTypeDouble ? MIR_new_double_op(c.ctx, 0)
                                                        : IntOp(c, 0);
            AppendInsn(c, kind == kTypeFloat ? MIR_FMOV : kind == kTypeDouble ? MIR_DMOV : MIR_MOV, {variable, zero});
        }
        CallNative(c, "UnboxCastCheck", reinterpret_cast<void*>(&ScriptUnboxCheck), out, MIR_T_U8, object,
                   record);
        if (node->name == 0) return true;
        MIR_label_t skip = MIR_new_label(c.ctx);
        AppendInsn(c, MIR_BF, {MIR_new_label_op(c.ctx, skip), out});
        if (!Unbox(host, node, kind, *node->type, object, variable)) return false;
        c.Append(skip);
        return true;
    }
    ClassDef* target = node->type ? node->type->classDef : nullptr;
    const MIR_op_t view = c.ScratchRegister();
    DynamicCast(host, object, OperandClass(node->init), target, view);
    if (node->name != 0) BindView(host, node, view);
    out = c.Reg(host.ValueRegister(kTypeBool));
    AppendInsn(c, MIR_NE, {out, view, IntOp(c, 0)});
    return true;
}
