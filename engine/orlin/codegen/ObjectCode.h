#pragma once

// The object side of generated code: the count updates and checks around
// references, the header words a constructor writes, the releases of a
// destructor, the allocating entry of a constructor, and the call through a
// dispatch-table slot. Counts are updated by the run-time routines, which
// keep the 32/32 count word atomic.

#include "orlin/ir/Mir.h"

#include <cstdint>

class ClassDef;
class CompileUnit;
class EmitContext;
class FunctionDef;

// Nothing for the constant 0; a register holding null is skipped at run time.
void EmitAddRef(EmitContext& context, MIR_op_t value, bool weak);
// The run-time routine that releases a value when its holder lets go of it,
// by the kind the emitter holds it as: a text's clean-up, a counted
// reference's "StructDeref" (its "StructWeakDeref" for a weak holder). Null
// for a kind that holds nothing to release; a struct's members are released
// one by one instead.
struct TReleaseRoutine {
    const char* importName;
    void* entry;
};
const TReleaseRoutine* ReleaseRoutine(uint8_t kind, bool weak);
// The call of the kind's release routine on the value; nothing for a kind
// that holds nothing to release, or for the constant 0. Every routine
// accepts null.
void EmitRelease(EmitContext& context, uint8_t kind, MIR_op_t value, bool weak);
// The release of a counted reference.
void EmitRelease(EmitContext& context, MIR_op_t value, bool weak);
// The register, loaded from a weak place, becomes null when its object has
// no strong reference left.
void EmitWeakCheck(EmitContext& context, MIR_op_t reg);
// "ObjectAssign" / "ObjectAssignWeak" of the slot at address: the new value
// gains its reference before the old one is released.
void EmitObjectAssign(EmitContext& context, MIR_op_t address, MIR_op_t value, bool weak);
// Fails "nullcheck fail" on null; nothing for the function's own receiver.
void EmitNullCheck(EmitContext& context, MIR_op_t value);

// The class's table at 0, the count 1 at 8, each interface table at its
// offset.
void EmitHeaderWords(EmitContext& context, ClassDef* owner, MIR_reg_t self);
// The counted members of the object, released strong or weak as declared,
// and the texts of its strings.
void EmitMemberReleases(EmitContext& context, ClassDef* owner, MIR_reg_t self);
// The constructor's second entry: zeroed memory of the instance size, the
// constructor run on it with the entry's parameters; returns the object.
// A constructor that fails lets go of the object (FrameRecords.h).
void EmitAllocatingEntry(CompileUnit& unit, FunctionDef* constructor);

// The code address at the slot's byte offset in the object's table (the
// object may be an interface reference: its interface's table is read).
MIR_op_t EmitSlotCallee(EmitContext& context, MIR_op_t object, int32_t slotOffset);

// Run-time entries the code above calls.
void* ScriptAllocateObject(int64_t size);
void* ScriptWeakTarget(void* object);
