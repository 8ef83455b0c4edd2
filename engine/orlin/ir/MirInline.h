#pragma once

// Small leaf functions copied into the functions of a module that call
// them directly, for machine code: a leaf makes no call, so nothing in it
// can fail or show in a stack trace, and the copy behaves as the call did.

#include "orlin/ir/Mir.h"

// The most instructions (labels not counted) of a function copied in.
constexpr size_t kMirInlineLimit = 12;

// Whether the function may be copied into its callers.
bool MirIsInlinableLeaf(const MIR_func* func);
// Copies the leaves that the module's functions call directly (through a
// forward or an import of a function's machine code) in place of the
// calls; to run after the link and before generation. Returns the number
// of calls replaced.
size_t MirInlineLeafCalls(MIR_context_t ctx, MIR_module_t module);
// The same for one function's calls.
size_t MirInlineLeafCallsOf(MIR_context_t ctx, MIR_func* caller);
// The same for interpreted code, whose forms are made at the link: a
// function whose calls were replaced gets its form made again.
size_t MirInlineLeafCallsInterpreted(MIR_context_t ctx, MIR_module_t module);
