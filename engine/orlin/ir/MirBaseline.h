#pragma once

// The first code of a tiered function, written straight through asmjit's
// assembler: every register lives in a stack slot and each instruction
// loads its operands into fixed registers, works and stores its result.
// asmjit's compiler and its register allocator, most of a first
// compile's time, are left to the hot code; a function turns hot before its
// speed matters. The results follow the interpreter exactly, as the
// compiler's lowering without the passes does.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

// Whether the assembler alone can write the function's first code: false
// for what only asmjit's compiler lowers (calls whose arguments spill onto
// the stack or go through libffi, more than one result, stack blocks of no
// constant size), which keep the compiler.
bool BaselineCan(const MIR_func* func);

// Where the first code goes when its heat runs out at a loop head:
// `reached` is called with the context, the function and the head's
// position and gives the entry of the code that takes the call on there,
// or null (MirLoopEntry); `resume` returns from the first code's frame
// with the result that code gave.
struct LoopExits {
    void* reached;
    void* resume;
};

// Writes the function's code at the assembler's position, `start` bound at
// its first instruction.
void EmitBaseline(x86::Assembler& a, MIR_context_t ctx, MIR_func* func, const Batch& batch,
                  const Label& start, const LoopExits& exits);

} // namespace mir_lowering
