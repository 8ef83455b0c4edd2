/*
 * Emits the MIR instructions that copy, move, clear and release struct values where they lie, and
 * performs the release directly on bytes at run time. Copy and clean-up hand a class with native
 * routines of its own to those routines; other classes are walked variable by variable, and nested
 * structs recurse with their offset added to that of the struct around them. The two must agree on
 * the kinds of member they count, since what a copy takes a clean-up gives back. Both use a nested
 * struct's class without a check, so a layout has to pass IsSupportedStruct first.
 */
#include "orlin/codegen/StructCode.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/ObjectCode.h"
#include "orlin/codegen/ScriptStrings.h"

#include <cstring>

#include <string>
#include <vector>

namespace {

// Kinds whose bits are the whole value: copying them takes no count and leaves nothing to release.
bool IsScalar(uint8_t kind) {
    switch (kind) {
    case kTypeBool: case kTypeInt: case kTypeChar: case kTypeEnum: case kTypeByte: case kTypeLong: case kTypeFloat:
    case kTypeDouble: case kTypeIntPtr:
        return true;
    default: return false;
    }
}

// The instance variables of a struct, in order.
template <typename Visit>
void ForEachMember(const ClassDef* layout, const Visit& visit) {
    // Visitors use the type and the offset unchecked, so a variable without a type or with a
    // negative offset is dropped here along with the statics.
    for (const VariableDef* variable : layout->variables)
        if (variable && !variable->isStatic && variable->type && variable->offset >= 0) visit(*variable);
}

// Operands go in the order prototype, entry, result if there is one, argument: four with a result,
// three without. Slot 0 stays blank here because the prototype is passed to EmitCallN separately.
void CallEntry(EmitContext& c, const char* name, void* entry, MIR_type_t resultType, MIR_op_t result, MIR_op_t arg) {
    std::vector<MIR_op_t> ops(2);
    ops[1] = c.ImportOperand(name, entry);
    if (resultType != MIR_T_UNDEF) ops.push_back(result);
    ops.push_back(arg);
    c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), c.Prototype1(resultType, MIR_T_P, false));
}

// A native struct that releases what it holds (a path, a sprite, a text
// record) is copied and cleaned up by its own routines, each taking the
// value's address.
bool HasOwnRoutines(const ClassDef* layout) {
    // All three routines are required; a class with only some of them is handled member by member.
    return layout && layout->valueRelease && layout->valueClone && layout->valueAssign;
}

// The sum goes to a new register, so base keeps its value for the members that follow.
MIR_op_t AddressOf(EmitContext& c, MIR_reg_t base, int32_t offset) {
    const MIR_op_t address = c.Reg(c.NewRegister(MIR_T_I64, "a", false));
    c.Append(MIR_new_insn(c.ctx, MIR_ADD, address, c.Reg(base), MIR_new_int_op(c.ctx, offset)));
    return address;
}

// A negative name index means the class has no symbol, and the import is then called, for example,
// struct::Clone.
std::string RoutineName(const ClassDef* layout, const char* routine) {
    return std::string(layout->name >= 0 ? SymbolName(layout->name) : "struct") + "::" + routine;
}

} // namespace

bool IsSupportedStruct(const ClassDef* layout) {
    if (!layout || !layout->isStruct || layout->valueSize <= 0) return false;
    bool supported = true;
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        // A nested struct without a class is refused by the recursive call, which is what lets the
        // emitters use classDef unchecked.
        if (kind == kTypeStruct) supported = supported && IsSupportedStruct(variable.type->classDef);
        else if (!IsScalar(kind) && !IsReferenceKind(kind) && kind != kTypeString) supported = false;
    });
    return supported;
}

bool StructNeedsCleanUp(const ClassDef* layout) {
    // Asked before the members, since what a native struct holds need not show among its
    // variables.
    if (HasOwnRoutines(layout)) return true;
    bool needs = false;
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        if (kind == kTypeString || IsReferenceKind(kind)) needs = true;
        else if (kind == kTypeStruct && variable.type->classDef) needs = needs || StructNeedsCleanUp(variable.type->classDef);
    });
    return needs;
}

void EmitStructMove(EmitContext& c, int32_t size, MIR_reg_t target, int32_t targetOffset, MIR_reg_t source,
                    int32_t sourceOffset) {
    // One register carries every piece. A size of 15 is moved as 8, 4, 1, 1 and 1 bytes, and a
    // size of 0 emits nothing. Pieces go upwards, so a target that begins inside the source would
    // overwrite bytes not yet read.
    const MIR_op_t word = c.ScratchRegister();
    for (int32_t done = 0; done < size;) {
        const int32_t step = size - done >= 8 ? 8 : size - done >= 4 ? 4 : 1;
        const MIR_type_t type = step == 8 ? MIR_T_I64 : step == 4 ? MIR_T_U32 : MIR_T_U8;
        c.Append(MIR_new_insn(c.ctx, MIR_MOV, word, MIR_new_mem_op(c.ctx, type, sourceOffset + done, source, 0, 0)));
        c.Append(MIR_new_insn(c.ctx, MIR_MOV, MIR_new_mem_op(c.ctx, type, targetOffset + done, target, 0, 0), word));
        done += step;
    }
}

void EmitStructClear(EmitContext& c, int32_t size, MIR_reg_t base, int32_t offset) {
    // Stores zero in the same 8, 4 and 1 byte steps as the move. Nothing is released, so whatever
    // the bytes own must have been moved out or cleaned up before.
    const MIR_op_t zero = MIR_new_int_op(c.ctx, 0);
    for (int32_t done = 0; done < size;) {
        const int32_t step = size - done >= 8 ? 8 : size - done >= 4 ? 4 : 1;
        const MIR_type_t type = step == 8 ? MIR_T_I64 : step == 4 ? MIR_T_U32 : MIR_T_U8;
        c.Append(MIR_new_insn(c.ctx, MIR_MOV, MIR_new_mem_op(c.ctx, type, offset + done, base, 0, 0), zero));
        done += step;
    }
}

void EmitStructCopy(EmitContext& c, const ClassDef* layout, MIR_reg_t target, int32_t targetOffset, MIR_reg_t source,
                    int32_t sourceOffset) {
    // Plain structs, nested ones included, go as a block of valueSize bytes, which also carries
    // bytes that no variable describes.
    if (!StructNeedsCleanUp(layout)) {
        EmitStructMove(c, layout->valueSize, target, targetOffset, source, sourceOffset);
        return;
    }
    if (HasOwnRoutines(layout)) {
        // The routine takes the target first, then the source. The initialisers run left to right,
        // so both address additions are emitted ahead of the call.
        MIR_op_t ops[] = {c.Prototype2(MIR_T_UNDEF, MIR_T_P, MIR_T_P, false),
                          c.ImportOperand(RoutineName(layout, "Clone").c_str(), reinterpret_cast<void*>(layout->valueClone)),
                          AddressOf(c, target, targetOffset), AddressOf(c, source, sourceOffset)};
        c.EmitCallN(4, ops, ops[0]);
        return;
    }
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        // Offsets add up through the nesting: with a source offset of 8, a struct member at 16 is
        // read from 24, and its own member at 8 from 32.
        const int32_t from = sourceOffset + variable.offset, to = targetOffset + variable.offset;
        if (kind == kTypeStruct) {
            EmitStructCopy(c, variable.type->classDef, target, to, source, from);
            return;
        }
        const MIR_op_t value = c.Reg(c.NewRegister(RegisterTypeOfKind(kind), kind == kTypeFloat ? "f" : "d", false));
        // A string member is a pointer to its text, so it is loaded and stored as a class pointer.
        c.EmitLoad(kind == kTypeString ? kTypeClass : kind, source, from, value);
        if (kind == kTypeString) {
            // The result replaces the loaded pointer in the same register, so the store below
            // writes the new text and not the source's.
            CallEntry(c, "string::Copy", reinterpret_cast<void*>(&ScriptStringCopy), MIR_T_P, value, value);
        } else if (IsReferenceKind(kind)) {
            // Modifier 2 selects the weak count, as it does in the clean-up; the two have to match
            // or the counts drift apart.
            EmitAddRef(c, value, variable.modifier == 2);
        }
        c.EmitStore(kind == kTypeString ? kTypeClass : kind, target, to, value);
    });
}

void EmitStructCleanUp(EmitContext& c, const ClassDef* layout, MIR_reg_t base, int32_t offset) {
    if (HasOwnRoutines(layout)) {
        CallEntry(c, RoutineName(layout, "CleanUp").c_str(), reinterpret_cast<void*>(layout->valueRelease),
                  MIR_T_UNDEF, {}, AddressOf(c, base, offset));
        return;
    }
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        const int32_t at = offset + variable.offset;
        if (kind == kTypeStruct) {
            if (StructNeedsCleanUp(variable.type->classDef)) EmitStructCleanUp(c, variable.type->classDef, base, at);
            return;
        }
        // Kinds without a release routine, such as the scalars, keep their bytes as they are.
        if (ReleaseRoutine(kind, false) == nullptr) return;
        const MIR_op_t value = c.ScratchRegister();
        c.EmitLoad(kTypeClass, base, at, value);
        // The member is zeroed between load and release, so code set off by the release that comes
        // back to this struct finds nothing to release twice.
        c.EmitStore(kTypeClass, base, at, MIR_new_int_op(c.ctx, 0));
        EmitRelease(c, kind, value, variable.modifier == 2);
    });
}

void StructCleanUpAt(const ClassDef* layout, uint8_t* bytes) {
    if (HasOwnRoutines(layout)) {
        layout->valueRelease(bytes);
        return;
    }
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        uint8_t* at = bytes + variable.offset;
        if (kind == kTypeStruct) {
            if (StructNeedsCleanUp(variable.type->classDef)) StructCleanUpAt(variable.type->classDef, at);
            return;
        }
        if (kind != kTypeString && !IsReferenceKind(kind)) return;
        void* value = nullptr;
        // The pointer is read as raw bytes, which asks no alignment of the struct's address.
        std::memcpy(&value, at, sizeof value);
        std::memset(at, 0, sizeof value);
        if (kind == kTypeString) ScriptStringCleanUp(static_cast<std::string*>(value));
        else if (variable.modifier == 2) ScriptObjectReleaseWeak(value);
        else ScriptObjectRelease(value);
    });
}
