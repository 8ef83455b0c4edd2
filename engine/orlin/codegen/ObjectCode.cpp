/*
 * Emits the MIR code that creates, reference-counts, null-checks and dispatches on script objects,
 * and holds the small runtime entries that code calls back into. An object starts as a zeroed
 * block from the allocating entry, which then calls the constructor on it; the header words give
 * it its dispatch tables and a first count of one. From then on generated code changes counts
 * through imported routines, picked by the kind of the value and by whether the reference is weak.
 * In the operand arrays built here index 0 stays unset, because the prototype goes to EmitCallN
 * separately.
 */
#include "orlin/codegen/ObjectCode.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptBlockPool.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/FunctionHeader.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/codegen/StructCode.h"

#include <cstring>
#include <vector>

void* ScriptAllocateObject(int64_t size) {
    // Zeroed memory matters: a member slot the constructor has not yet assigned reads as null, not
    // as a stray pointer that an assignment would release.
    void* object = ScriptBlockTakeZeroed(static_cast<size_t>(size));
    if (object == nullptr) ScriptFail("out of memory");
    return object;
}

// Yields the same pointer it was given while strong references remain, else null. It takes no
// reference itself, so the caller must add one to keep the object.
void* ScriptWeakTarget(void* object) {
    if (object == nullptr) return nullptr;
    // The pointer may not be the start of the object, so the header is found first; the count
    // lives there.
    const auto* header = static_cast<ScriptObjectHeader*>(ScriptObjectStart(object));
    return (header->count.load(std::memory_order_acquire) & kScriptStrongMask) != 0 ? object : nullptr;
}

namespace {

// Member slots need not be 8-byte aligned: the layout packs a reference
// after a 4-byte member.
void ObjectAssign(void* slot, void* object) {
    // The slot is read and written with memcpy because a direct pointer access could be
    // misaligned.
    void* old;
    std::memcpy(&old, slot, sizeof old);
    std::memcpy(slot, &object, sizeof object);
    // The new object is counted before the old one is released. If both are the same object with a
    // count of 1, it goes 1, 2, 1; the other order would reach 0 and destroy it. The slot already
    // holds the new value when the release runs.
    ScriptObjectAddRef(object);
    ScriptObjectRelease(old);
}

void ObjectAssignWeak(void* slot, void* object) {
    void* old;
    std::memcpy(&old, slot, sizeof old);
    std::memcpy(slot, &object, sizeof object);
    ScriptObjectAddWeakRef(object);
    ScriptObjectReleaseWeak(old);
}

void CallWithObject(EmitContext& c, const char* name, void* entry, MIR_op_t argument) {
    MIR_op_t ops[3];
    ops[1] = c.ImportOperand(name, entry);
    ops[2] = argument;
    c.EmitCallN(3, ops, c.Prototype1(MIR_T_UNDEF, MIR_T_P, false));
}

// The value becomes an immediate in the generated code, so a table address stored this way must
// stay valid as long as that code can run.
void StoreHeaderWord(EmitContext& c, MIR_reg_t base, int32_t offset, int64_t value) {
    c.Append(MIR_new_insn(c.ctx, MIR_MOV, MIR_new_mem_op(c.ctx, MIR_T_I64, offset, base, 0, 1),
                          MIR_new_int_op(c.ctx, value)));
}

// The allocating entry holds its new object while the constructor runs, so
// a constructor that fails lets go of it instead of losing it.
class NewObjectHold : public TCallHoldSource {
public:
    explicit NewObjectHold(MIR_reg_t self) : m_self(self) {}
    void HoldsAtCall(std::vector<TCallHold>& holds) override {
        holds.push_back({m_self, -1, TFrameHoldKind::NewObject, nullptr});
    }

private:
    MIR_reg_t m_self;
};

} // namespace

void EmitAddRef(EmitContext& c, MIR_op_t value, bool weak) {
    // A literal null needs no call. A register may still hold null at run time, so its call is
    // emitted.
    if (value.mode == MIR_OP_INT && value.u.i == 0) return;
    if (weak) CallWithObject(c, "ScriptObjectAddWeakRef", reinterpret_cast<void*>(&ScriptObjectAddWeakRef), value);
    else CallWithObject(c, "ScriptObjectAddRef", reinterpret_cast<void*>(&ScriptObjectAddRef), value);
}

// Null means that values of this kind need no release, which callers use as a test. The weak flag
// matters for reference kinds only; text has one routine either way.
const TReleaseRoutine* ReleaseRoutine(uint8_t kind, bool weak) {
    static const TReleaseRoutine text{"string::CleanUp", reinterpret_cast<void*>(&ScriptStringCleanUp)};
    static const TReleaseRoutine wideText{"wstring::CleanUp", reinterpret_cast<void*>(&ScriptWideCleanUp)};
    static const TReleaseRoutine strong{"StructDeref", reinterpret_cast<void*>(&ScriptObjectRelease)};
    static const TReleaseRoutine weakOne{"StructWeakDeref", reinterpret_cast<void*>(&ScriptObjectReleaseWeak)};
    if (kind == kTypeString) return &text;
    if (kind == kTypeWideText) return &wideText;
    if (IsReferenceKind(kind)) return weak ? &weakOne : &strong;
    return nullptr;
}

void EmitRelease(EmitContext& c, uint8_t kind, MIR_op_t value, bool weak) {
    const TReleaseRoutine* routine = ReleaseRoutine(kind, weak);
    if (routine == nullptr || (value.mode == MIR_OP_INT && value.u.i == 0)) return;
    CallWithObject(c, routine->importName, routine->entry, value);
}

void EmitRelease(EmitContext& c, MIR_op_t value, bool weak) { EmitRelease(c, kTypeClass, value, weak); }

// Overwrites the register in place: it is both result and argument of the call, so afterwards it
// holds the object or null. Operands that are not registers are left alone.
void EmitWeakCheck(EmitContext& c, MIR_op_t reg) {
    if (reg.mode != MIR_OP_REG) return;
    MIR_op_t ops[4];
    ops[1] = c.ImportOperand("ScriptWeakTarget", reinterpret_cast<void*>(&ScriptWeakTarget));
    ops[2] = reg;
    ops[3] = reg;
    c.EmitCallN(4, ops, c.Prototype1(MIR_T_P, MIR_T_P, false));
}

void EmitObjectAssign(EmitContext& c, MIR_op_t address, MIR_op_t value, bool weak) {
    MIR_op_t ops[4];
    ops[1] = weak ? c.ImportOperand("ObjectAssignWeak", reinterpret_cast<void*>(&ObjectAssignWeak))
                  : c.ImportOperand("ObjectAssign", reinterpret_cast<void*>(&ObjectAssign));
    ops[2] = address;
    ops[3] = value;
    c.EmitCallN(4, ops, c.Prototype2(MIR_T_UNDEF, MIR_T_P, MIR_T_P, false));
}

void EmitNullCheck(EmitContext& c, MIR_op_t value) {
    // The first parameter register of a function with a receiver is the receiver itself, so it
    // gets no check.
    if (c.hasReceiver && !c.paramRegs.empty() && value.mode == MIR_OP_REG && value.u.reg == c.paramRegs[0]) return;
    const MIR_label_t ok = MIR_new_label(c.ctx);
    const MIR_op_t zero = MIR_new_int_op(c.ctx, 0);
    c.Append(MIR_new_insn(c.ctx, MIR_BNE, MIR_new_label_op(c.ctx, ok), value, zero));
    MIR_op_t ops[2];
    ops[1] = c.ImportOperand("NullCheckFail", reinterpret_cast<void*>(&NullCheckFail));
    c.EmitCallN(2, ops, c.VoidPrototype());
    c.Append(ok);
}

void EmitHeaderWords(EmitContext& c, ClassDef* owner, MIR_reg_t self) {
    // Offset 0 takes the primary dispatch table, which EmitSlotCallee reads back, and offset 8 the
    // count, starting at one reference.
    StoreHeaderWord(c, self, 0, reinterpret_cast<intptr_t>(PrimaryDispatchTable(owner)));
    StoreHeaderWord(c, self, 8, 1);
    for (size_t i = 0; i < owner->interfaceOffsets.size(); ++i)
        StoreHeaderWord(c, self, owner->interfaceOffsets[i], reinterpret_cast<intptr_t>(InterfaceDispatchTable(owner, i)));
}

void EmitMemberReleases(EmitContext& c, ClassDef* owner, MIR_reg_t self) {
    for (VariableDef* variable : owner->variables) {
        // Static members have no place in the instance, and a negative offset gives no slot to
        // load from.
        if (!variable || variable->isStatic || !variable->type || variable->offset < 0) continue;
        const uint8_t kind = variable->type->kind;
        if (kind == kTypeStruct && IsSupportedStruct(variable->type->classDef)) {
            // A struct member lies inside the object, so it is cleaned up at its offset instead of
            // being loaded as a pointer.
            EmitStructCleanUp(c, variable->type->classDef, self, variable->offset);
            continue;
        }
        if (ReleaseRoutine(kind, false) == nullptr) continue;
        const MIR_op_t value = c.Reg(c.NewRegister(MIR_T_I64, "stackvar", false));
        // Text members are loaded as kTypeClass too, since only the pointer is needed; the real
        // kind then picks the routine. Modifier 2 marks a weak reference.
        c.EmitLoad(kTypeClass, self, variable->offset, value);
        EmitRelease(c, kind, value, variable->modifier == 2);
    }
}

void EmitAllocatingEntry(CompileUnit& unit, FunctionDef* constructor) {
    EmitContext c;
    BeginMirFunction(unit, constructor, constructor->type.args, c, true);
    const MIR_op_t self = c.Reg(c.NewRegister(MIR_T_I64, "this", false));
    MIR_op_t ops[4];
    ops[1] = c.ImportOperand("ScriptAllocateObject", reinterpret_cast<void*>(&ScriptAllocateObject));
    ops[2] = self;
    ops[3] = MIR_new_int_op(c.ctx, constructor->owner->InstanceSize(true));
    c.EmitCallN(4, ops, c.Prototype1(MIR_T_P, MIR_T_I64, false));
    // Only the constructor's call holds it: a failing allocation made nothing.
    NewObjectHold hold(self.u.reg);
    // Set after the allocation call and cleared before this function ends, because it points to a
    // local.
    c.holdSource = &hold;
    std::vector<MIR_op_t> call(2);
    call[1] = c.CalleeOperand(constructor, QualifiedFunctionName(constructor));
    // Pushed twice: first as the result register, then as the receiver argument. The entry
    // therefore returns what the constructor returned.
    call.push_back(self);
    call.push_back(self);
    std::vector<MIR_type_t> types{MIR_T_P};
    for (MIR_reg_t reg : c.paramRegs) call.push_back(c.Reg(reg));
    // The receiver's type is already in the list and the last entry of args is left out: with four
    // entries, only those at 1 and 2 are added.
    for (size_t i = 1; i + 1 < constructor->type.args.size(); ++i) types.push_back(ValueTypeOf(constructor->type.args[i]));
    c.EmitCallN(static_cast<int32_t>(call.size()), call.data(),
                c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
    c.Append(MIR_new_ret_insn(c.ctx, 1, &self));
    c.holdSource = nullptr;
    c.FinishFrameRecord();
    MIR_finish_func(c.ctx);
}

// Loads the table from the object's first word, then the entry at slotOffset, a byte offset: 16
// reads the third 8-byte entry. No null check is emitted here, so the object must be known to be
// non-null.
MIR_op_t EmitSlotCallee(EmitContext& c, MIR_op_t object, int32_t slotOffset) {
    const MIR_reg_t table = c.NewRegister(MIR_T_I64, "vt", false);
    const MIR_reg_t objectReg = object.mode == MIR_OP_REG ? object.u.reg : 0;
    c.Append(MIR_new_insn(c.ctx, MIR_MOV, c.Reg(table), MIR_new_mem_op(c.ctx, MIR_T_P, 0, objectReg, 0, 1)));
    c.Append(MIR_new_insn(c.ctx, MIR_MOV, c.Reg(table), MIR_new_mem_op(c.ctx, MIR_T_P, slotOffset, table, 0, 1)));
    return c.Reg(table);
}
