// The passes work on the instruction list as the emitter made it: loops are
// the code between a label and the last branch back to it, blocks end at
// labels and branches, and liveness is solved over those blocks. They are
// written for the shapes the emitter produces and leave anything else as
// it is.

#include "orlin/ir/MirOptimize.h"

#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/ir/MirPassSupport.h"

void MirOptimize(MIR_context_t ctx, MIR_func* func) {
    MirOptimizeAt(ctx, func, MirOptimizationLevel());
}

void MirOptimizeAt(MIR_context_t ctx, MIR_func* func, int level) {
    if (level <= 0) return;
    if (level >= 2) {
        MirInlineSelfCallReturns(ctx, func);
        MirSumSelfCalls(ctx, func);
        // The loop passes look for the registers the loop never writes: a
        // copied leaf's arguments read their sources first.
        MirPropagateCopies(ctx, func);
        mir_pass::LoopPasses(ctx, func);
    }
    // The words a copied function reads again (a list's array, its size)
    // come from the registers of the first reads; the words read through
    // those copies then name the first registers as their bases.
    if (MirRemoveRedundantLoads(ctx, func) > 0 && MirPropagateCopies(ctx, func) > 0) MirRemoveRedundantLoads(ctx, func);
    MirRemoveRedundantExtensions(ctx, func);
    // Tests of one register made through copies (a copied function's
    // arguments, a field the loop keeps in a register) name it alike only
    // now.
    MirPropagateCopies(ctx, func);
    MirRemoveRedundantNullChecks(ctx, func);
    MirRemoveRedundantFrameStores(ctx, func);
    MirCancelReferencePairs(ctx, func);
    MirRemoveRedundantRangeChecks(ctx, func);
    MirRemoveJumpsOverDeadCode(ctx, func);
    mir_pass::RewriteBackward(func, true, true, true);
}
