// Arrays in function bodies: creation, elements behind the null and range
// checks, Len, IntPtr and slices, and stores of references into elements.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StringNatives.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/StructCode.h"
#include "orlin/runtime/ScriptArray.h"

#include <cstring>

namespace {

void RangeFailCall(EmitContext& c) {
    MIR_op_t ops[2];
    ops[1] = c.ImportOperand("rangecheck_fail", reinterpret_cast<void*>(&RangeCheckFail));
    c.EmitCallN(2, ops, c.VoidPrototype());
}

// Ends the call unless the 64-bit index is below the array's length.
void EmitRangeCheck(EmitContext& c, MIR_op_t index, MIR_op_t array) {
    MIR_label_t inside = MIR_new_label(c.ctx);
    const MIR_op_t length = c.ScratchRegister();
    c.EmitLoad(kTypeLong, array.u.reg, kArrayLengthOffset, length);
    AppendInsn(c, MIR_UBLT, {LabelOp(c, inside), index, length});
    RangeFailCall(c);
    c.Append(inside);
}

// The operand in a register of its own when it is a constant.
MIR_op_t InRegister(EmitContext& c, MIR_op_t value) {
    if (value.mode == MIR_OP_REG) return value;
    const MIR_op_t reg = c.ScratchRegister();
    AppendInsn(c, MIR_MOV, {reg, value});
    return reg;
}

ClassDef* ArrayClassOfType(const bpType* type) {
    return type && type->kind == kTypeArray && type->classDef && type->classDef->isArray ? type->classDef : nullptr;
}

// Element kinds this stage stores (a struct's texts and references are
// released by the array's run-time).
bool SupportedElement(const bpType& element) {
    if (IsScalarKindOf(element.kind) || IsReferenceKind(element.kind) || element.kind == kTypeRange ||
        element.kind == kTypeString)
        return true;
    return element.kind == kTypeStruct && IsSupportedStruct(element.classDef);
}

// A struct whose members have initial values (at any depth) is built
// element by element; any other default is zero bytes.
bool HasInitialValues(const ClassDef* layout) {
    for (const VariableDef* variable : layout->variables) {
        if (!variable || variable->isStatic || !variable->type) continue;
        if (variable->init) return true;
        const ClassDef* inner = variable->type->kind == kTypeStruct ? variable->type->classDef : nullptr;
        if (inner && inner != layout && HasInitialValues(inner)) return true;
    }
    return false;
}

// Each element of the cleared block constructed in place: I from 0 while
// below the count, A the element's address.
bool ConstructElements(TBodyHost& host, ClassDef* arrayClass, MIR_op_t array, MIR_op_t count) {
    EmitContext& c = host.Context();
    const MIR_op_t index = c.ScratchRegister(), address = c.ScratchRegister();
    MIR_label_t top = MIR_new_label(c.ctx), end = MIR_new_label(c.ctx);
    AppendInsn(c, MIR_ADD, {address, array, IntOp(c, kArrayElementsOffset)});
    AppendInsn(c, MIR_MOV, {index, IntOp(c, 0)});
    c.Append(top);
    AppendInsn(c, MIR_BGE, {LabelOp(c, end), index, count});
    if (!host.ConstructStruct(arrayClass->elementType.classDef, address.u.reg, 0)) return false;
    AppendInsn(c, MIR_ADD, {index, index, IntOp(c, 1)});
    AppendInsn(c, MIR_ADD, {address, address, IntOp(c, ArrayElementSize(arrayClass))});
    AppendInsn(c, MIR_JMP, {LabelOp(c, top)});
    c.Append(end);
    return true;
}

// The array operand of an access, in a register.
bool ArrayOperand(TBodyHost& host, IndexNode* access, MIR_op_t& array) {
    // A new array lives as a temporary until its statement ends.
    bool owned;
    if (!host.ObjectValue(access->object, array, owned)) return false;
    array = InRegister(host.Context(), array);
    host.NullCheck(array);
    return true;
}

} // namespace

bool IsScalarKindOf(uint8_t kind) {
    switch (kind) {
    case kTypeBool: case kTypeInt: case kTypeChar: case kTypeEnum: case kTypeByte: case kTypeLong: case kTypeFloat:
    case kTypeDouble:
        return true;
    default: return false;
    }
}

bool IsReferenceKind(uint8_t kind) { return kind == kTypeClass || kind == kTypeArray || kind == kTypeFunc; }

bool IsArrayAccess(const IndexNode* access) {
    if (!access || !access->member || access->member->tag != kTagClassDef) return false;
    const auto* owner = static_cast<const ClassDef*>(access->member);
    return owner->isArray != 0;
}

bool EmitNewArray(TBodyHost& host, NewNode* node, MIR_op_t& out) {
    EmitContext& c = host.Context();
    ClassDef* arrayClass = ArrayClassOfType(&node->type);
    if (!arrayClass || node->args.size() != 1 || !SupportedElement(arrayClass->elementType))
        return host.Refuse(node, "arrays of this type");
    MIR_op_t count;
    if (!host.Value(node->args[0], count)) return false;
    // Strings start as empty texts of their own: the run-time makes them,
    // after the same count test.
    if (arrayClass->elementType.kind == kTypeString) {
        out = host.ObjectTemporary();
        MIR_op_t ops[5];
        ops[1] = c.ImportOperand("ArrayNew", reinterpret_cast<void*>(&ArrayNew));
        ops[2] = out;
        ops[3] = IntOp(c, reinterpret_cast<intptr_t>(arrayClass));
        ops[4] = c.ScratchRegister();
        AppendInsn(c, MIR_EXT32, {ops[4], InRegister(c, count)});
        c.EmitCall3(ops, c.Prototype2(MIR_T_P, MIR_T_P, MIR_T_I64, false));
        return true;
    }
    // The count as a 64-bit number; below 0 it ends the call before any
    // allocation (count times size cannot wrap in 64 bits). A constant count
    // gives a constant size.
    MIR_op_t wide, size;
    if (count.mode == MIR_OP_INT && count.u.i >= 0) {
        wide = count;
        size = IntOp(c, kArrayElementsOffset + count.u.i * ArrayElementSize(arrayClass));
    } else {
        wide = c.ScratchRegister();
        AppendInsn(c, MIR_EXT32, {wide, InRegister(c, count)});
        MIR_label_t valid = MIR_new_label(c.ctx);
        AppendInsn(c, MIR_BGE, {LabelOp(c, valid), wide, IntOp(c, 0)});
        RangeFailCall(c);
        c.Append(valid);
        size = c.ScratchRegister();
        AppendInsn(c, MIR_MUL, {size, wide, IntOp(c, ArrayElementSize(arrayClass))});
        AppendInsn(c, MIR_ADD, {size, size, IntOp(c, kArrayElementsOffset)});
    }
    out = host.ObjectTemporary();
    MIR_op_t ops[4];
    ops[1] = c.ImportOperand("operator new", reinterpret_cast<void*>(&ScriptAllocate));
    ops[2] = out;
    ops[3] = size;
    c.EmitCall2(ops, c.Prototype1(MIR_T_P, MIR_T_I64, false));
    MIR_op_t clear[5];
    clear[1] = c.ImportOperand("memset", reinterpret_cast<void*>(&std::memset));
    clear[2] = out;
    clear[3] = IntOp(c, 0);
    clear[4] = size;
    const MIR_type_t memsetArgs[] = {MIR_T_P, MIR_T_I32, MIR_T_I64};
    c.EmitCallN(5, clear, c.Prototype(MIR_T_UNDEF, 3, memsetArgs, false));
    const MIR_reg_t base = out.u.reg;
    const auto table = reinterpret_cast<intptr_t>(ArrayClassTable(arrayClass));
    AppendInsn(c, MIR_MOV, {MIR_new_mem_op(c.ctx, MIR_T_I64, 0, base, 0, 0), IntOp(c, table)});
    AppendInsn(c, MIR_MOV, {MIR_new_mem_op(c.ctx, MIR_T_I64, 8, base, 0, 0), IntOp(c, 1)});
    AppendInsn(c, MIR_MOV, {MIR_new_mem_op(c.ctx, MIR_T_I64, kArrayLengthOffset, base, 0, 0), wide});
    const bpType& element = arrayClass->elementType;
    if (element.kind == kTypeStruct && HasInitialValues(element.classDef))
        return ConstructElements(host, arrayClass, out, InRegister(c, wide));
    return true;
}

bool ArrayElementPlace(TBodyHost& host, IndexNode* access, Place& place) {
    EmitContext& c = host.Context();
    auto* arrayClass = static_cast<ClassDef*>(access->member);
    if (access->isMember || !SupportedElement(arrayClass->elementType)) return host.Refuse(access, "elements of this type");
    MIR_op_t array, index;
    if (!ArrayOperand(host, access, array) || !host.Value(access->index, index)) return false;
    // The range test compares unsigned, so a negative index fails too.
    const MIR_op_t wide = c.ScratchRegister();
    AppendInsn(c, MIR_EXT32, {wide, InRegister(c, index)});
    EmitRangeCheck(c, wide, array);
    const MIR_op_t address = c.ScratchRegister();
    AppendInsn(c, MIR_MUL, {address, wide, IntOp(c, ArrayElementSize(arrayClass))});
    AppendInsn(c, MIR_ADD, {address, address, IntOp(c, kArrayElementsOffset)});
    AppendInsn(c, MIR_ADD, {address, address, array});
    place.kind = CodeKind(&arrayClass->elementType);
    place.type = &arrayClass->elementType;
    place.base = address.u.reg;
    place.offset = 0;
    return true;
}

bool EmitArrayValue(TBodyHost& host, IndexNode* access, MIR_op_t& out, bool& owned) {
    EmitContext& c = host.Context();
    owned = false;
    MIR_op_t array;
    if (access->isMember) {
        if (!ArrayOperand(host, access, array)) return false;
        out = c.Reg(host.ValueRegister(kTypeLong));
        if (access->resultType.kind == kTypeIntPtr) AppendInsn(c, MIR_ADD, {out, array, IntOp(c, kArrayElementsOffset)});
        else c.EmitLoad(kTypeLong, array.u.reg, kArrayLengthOffset, out);
        return true;
    }
    auto* range = access->index && access->index->tag == kTagRangeNode ? static_cast<RangeNode*>(access->index) : nullptr;
    if (!range) return host.Refuse(access, "slices by this range");
    if (!ArrayOperand(host, access, array)) return false;
    // The range value in a frame slot: start, end, a flag, the mode.
    const int32_t slot = c.AllocFrameSlot(sizeof(RangeValue), true, MIR_op_t{});
    MIR_op_t bound[2] = {IntOp(c, kRangeAbsent), IntOp(c, kRangeAbsent)};
    INode* bounds[2] = {range->from, range->to};
    for (int i = 0; i < 2; ++i)
        if (bounds[i] && !host.Value(bounds[i], bound[i])) return false;
    c.EmitStore(kTypeInt, c.framePointer, slot, bound[0]);
    c.EmitStore(kTypeInt, c.framePointer, slot + 4, bound[1]);
    c.EmitStore(kTypeInt, c.framePointer, slot + 8, IntOp(c, 1));
    c.EmitStore(kTypeInt, c.framePointer, slot + 12, IntOp(c, range->mode));
    const MIR_op_t address = c.ScratchRegister();
    AppendInsn(c, MIR_ADD, {address, c.Reg(c.framePointer), IntOp(c, slot)});
    out = host.ObjectTemporary();
    MIR_op_t ops[5];
    ops[1] = c.ImportOperand("ArrayRange", reinterpret_cast<void*>(&ArraySlice));
    ops[2] = out;
    ops[3] = array;
    ops[4] = address;
    c.EmitCall3(ops, c.Prototype2(MIR_T_P, MIR_T_P, MIR_T_P, false));
    owned = true;
    return true;
}

MIR_op_t LoadPlace(TBodyHost& host, const Place& place) {
    EmitContext& c = host.Context();
    if (!place.base) return c.Reg(place.reg);
    const MIR_op_t value = c.Reg(host.ValueRegister(place.kind));
    c.EmitLoad(place.kind, place.base, place.offset, value);
    return value;
}

void StoreReference(TBodyHost& host, const Place& place, MIR_op_t value, bool owned) {
    EmitContext& c = host.Context();
    host.Hold(value, owned);
    const MIR_op_t old = c.ScratchRegister();
    if (place.base) {
        c.EmitLoad(place.kind, place.base, place.offset, old);
        c.EmitStore(place.kind, place.base, place.offset, value);
    } else {
        AppendInsn(c, MIR_MOV, {old, c.Reg(place.reg)});
        AppendInsn(c, MIR_MOV, {c.Reg(place.reg), value});
    }
    host.Release(old);
}
