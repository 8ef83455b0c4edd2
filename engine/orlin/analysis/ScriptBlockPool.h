#pragma once

// The memory script objects and texts live in: blocks of the C library's
// allocator, of which each thread keeps those it released for its next
// values. A program that makes and drops many small values at once (a tree
// of objects, the pieces of a split text) is served by the allocator and
// takes them back at several times the cost of the thread's own list.
//
// A taken block is an ordinary malloc block: whoever holds one may still
// give it to std::free, and any malloc block may be given back here. Kept
// blocks, but for the word that links them, are marked untouchable for the
// address sanitizer, so a use after release is still reported.

#include <cstddef>

// A block of at least `size` bytes, its contents undefined; null when
// memory runs out.
void* ScriptBlockTake(size_t size);

// As ScriptBlockTake, its first `size` bytes zero.
void* ScriptBlockTakeZeroed(size_t size);

// Hands a malloc block back (null does nothing): kept for the thread's
// next blocks of its size, or freed when the thread keeps enough of it.
void ScriptBlockGive(void* block);

// As ScriptBlockGive, for a block ScriptBlockTake gave for `size` bytes:
// its size need not be asked of the allocator.
void ScriptBlockGive(void* block, size_t size);
