#pragma once

// Small functions copied into the functions of a module that call them
// directly. Such a function makes its calls (a failure entry's, a list's
// growth) only before it has changed anything: where the copy comes to
// one, it makes the call it stands for, to the function itself, which
// does the rest of the work there or fails as the call would have, with
// its own frame in the stack trace and its own line. A function that
// calls nothing at all (a leaf) cannot fail and never shows in a trace.

#include "orlin/ir/Mir.h"

// The most instructions of a function copied in (labels and calls not
// counted).
constexpr size_t kMirInlineLimit = 24;

// Whether the function may be copied into its callers.
bool MirIsInlinable(const MIR_func* func);
// Copies the functions that the module's functions call directly (through
// a forward or an import of a function's machine code) in place of the
// calls; to run after the link and before generation. Returns the number
// of calls replaced.
size_t MirInlineCalls(MIR_context_t ctx, MIR_module_t module);
// The same for one function's calls.
size_t MirInlineCallsOf(MIR_context_t ctx, MIR_func* caller);
// The same for interpreted code, whose forms are made at the link, with
// the passes of the level asked for (MirOptimize) run over every function
// after: each gets its form made again. The interpreter then takes a
// repeated test, a field a loop keeps and a list's element as machine code
// does. Returns the number of calls replaced.
size_t MirOptimizeInterpreted(MIR_context_t ctx, MIR_module_t module);
