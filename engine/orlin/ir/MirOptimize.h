#pragma once

// Passes over one function's code before the machine-code generator lowers
// it, or before the interpreter decodes it where no debugger's line hook
// watches (MirOptimizeInterpreted): under the hook the interpreter runs
// the code as the emitter wrote it. Code made at level 0 is the oracle the
// differential tests compare the passes against. Every pass keeps the
// results, the failures, the lines and the order of stores and calls
// exactly: a null test moved out of a loop still fails where the first
// turn's would have, before anything else it does.

#include "orlin/ir/Mir.h"

#include <cstdint>
#include <vector>

// Runs the passes that MirOptimizationLevel() asks for: none at level 0,
// those within blocks and over liveness at 1, the loop passes too at 2.
void MirOptimize(MIR_context_t ctx, MIR_func* func);
// The same at the level given.
void MirOptimizeAt(MIR_context_t ctx, MIR_func* func, int level);

// The passes one by one, in the order MirOptimize runs them. Each returns
// how many places it changed.
//
// A function that calls nothing but itself and cannot fail, whose return
// adds its own call's result to a value ("return f(a) + f(b)"), loops with
// a running total instead of making that last call.
int MirSumSelfCalls(MIR_context_t ctx, MIR_func* func);
// In such a function that begins with a test of its parameters (and
// constants) jumping to a return of a parameter or a constant, each call of
// itself that the summing leaves makes that test on the call's arguments
// first and takes the value without the call when it holds. It runs before
// the summing, which then still finds its tail.
int MirInlineSelfCallReturns(MIR_context_t ctx, MIR_func* func);
// A loop whose head leaves it for a return that stands inside it ("H: Bc
// R; JMP B; R: straight code; RET; B: ...; JMP H") has that return moved
// past its end and its test turned, so that the rotation below takes it.
int MirMoveReturnsOutOfLoops(MIR_context_t ctx, MIR_func* func);
// A loop that tests at its head whether to go on ("H: steps; Bc body;
// JMP exit; body: ...; JMP H", the steps writing registers only) tests
// once before it and then at its end: one branch a turn, and the body
// becomes the loop's head.
int MirRotateLoops(MIR_context_t ctx, MIR_func* func);
// A null test of a register the loop never writes, standing first in the
// loop's head, runs once before the loop instead: the first turn would run
// it before anything else anyway. The test after it then stands first.
int MirHoistLoopNullChecks(MIR_context_t ctx, MIR_func* func);
// A field (a base the loop never writes, a displacement, a type) that a
// loop touches only by whole loads and stores, its base tested for null
// before the loop, lives in a register through the loop: loaded before
// it, stored back where the loop leaves, and stored and loaded again
// around each call and each other access of memory it may be. A word of a
// global item that the loop only reads (the override words of copied
// calls) is loaded before the loop and again after each call.
int MirPromoteLoopFields(MIR_context_t ctx, MIR_func* func);
// A loop whose head tests registers (against registers or constants, after
// at most a few moves and sums into registers that would make the same
// values again) that one arm of the test and the straight way from that
// arm's end back to the head never write ("H: Bc X; A; JMP J; X: ...; J:
// steps; Bb H") gets a copy of that way at the arm's end going back to the
// arm itself ("A; steps; Bb A; JMP exit"): the head would choose the same
// arm again. The arm jumped to qualifies only when the test alone enters it.
int MirThreadLoopHeadTests(MIR_context_t ctx, MIR_func* func);
// A loop without calls (other than to the failure entries, which never
// return) works on registers of its own, copied in before its head and out
// after its end: the generator's allocator then sees short ranges free of
// calls instead of values that live across the calls around the loop, and
// keeps them in registers instead of stack slots. Registers whose values no
// call crosses are left as they are.
int MirSplitLoopRanges(MIR_context_t ctx, MIR_func* func);
// A null test of a register that every way to it has tested (or copied
// from a tested one) since it was last written jumps straight on; its
// failure code is then never reached.
int MirRemoveRedundantNullChecks(MIR_context_t ctx, MIR_func* func);
// A range test of an index against a length that every way to it has
// tested already, the index and the length unchanged, jumps straight on. A
// length read from an array's length word counts as the same while the
// base is unchanged and nothing may have written that word in between: a
// call that comes back, or a store of a 64-bit word at displacement 16 or
// through an index (the emitter writes the word only so, as it makes the
// array; other stores write fields and elements of their own types).
int MirRemoveRedundantRangeChecks(MIR_context_t ctx, MIR_func* func);
// A store into the function's frame record (or a held register's copy
// after it) of the value the word holds on every way there already goes:
// only the function itself writes those words, and the failures that read
// them see the same.
int MirRemoveRedundantFrameStores(MIR_context_t ctx, MIR_func* func);
// A load of a field or element word (a base, a displacement) that every
// way to it has loaded or stored already, from or into a register that
// still holds it, the base unchanged and no store that may reach the word
// nor call in between, copies that register. A float store never reaches
// an integer word: the emitter reads and writes floats only as the float
// fields and elements they are.
int MirRemoveRedundantLoads(MIR_context_t ctx, MIR_func* func);
// An added reference that a release of the same register takes away again,
// with nothing but stores into the frame record between (a returned local:
// the result's reference, then the local's release), goes with the
// release: the local held a reference all the while, so the count never
// reached its end.
int MirCancelReferencePairs(MIR_context_t ctx, MIR_func* func);
// A 32-bit sign extension of a value that is sign-extended already becomes
// a move.
int MirRemoveRedundantExtensions(MIR_context_t ctx, MIR_func* func);
// Within a block, reads of a register copied from another read the source.
int MirPropagateCopies(MIR_context_t ctx, MIR_func* func);
// A jump to the first label after it, over code that never runs (a
// failure's code whose test went), goes with that code and the label when
// nothing else names the label: the code on both sides becomes one block.
int MirRemoveJumpsOverDeadCode(MIR_context_t ctx, MIR_func* func);
// An element address made by a multiply and two adds before its one use in
// the same block (nothing in between reading the address or changing its
// index or base) becomes that use's scaled address.
int MirFoldElementAddresses(MIR_context_t ctx, MIR_func* func);
// A result moved into a register at once, and dead afterwards, is made in
// that register.
int MirCoalesceMoves(MIR_context_t ctx, MIR_func* func);
// Instructions without effects whose results nobody reads go.
int MirRemoveDeadCode(MIR_context_t ctx, MIR_func* func);

// Per register (index = register number), whether every value it ever
// holds is a 64-bit sign extension of its low 32 bits, as the generator
// leaves the results of 32-bit forms, 32-bit loads and 32-bit arguments.
std::vector<uint8_t> MirSignExtendedRegisters(const MIR_func* func);
// The same over another form of the function's code: those instructions
// and the function's first regCount registers.
std::vector<uint8_t> MirSignExtendedRegisters(const MIR_func* func, const std::vector<MIR_insn_t>& insns,
                                              size_t regCount);
