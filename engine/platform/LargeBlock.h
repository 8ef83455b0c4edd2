#pragma once

// Storage of many megabytes mapped from the kernel on its own, aligned to and
// advised for huge pages: filling it takes one fault per 2 MiB instead of one
// per 4 KiB page, and it goes back to the system when freed. The C library
// maps such sizes afresh too, with small pages, whenever its heap has no free
// room for them, as a worker thread's never has.

#include <cstdint>

// True when the kernel takes huge-page advice for mapped memory (not when
// transparent huge pages are off); then large buffers are worth mapping here.
bool LargeBlocksHugePaged();

// A block of at least size bytes, zero-filled, or null when the system gives
// no room. Freed with FreeLargeBlock and the same size.
uint8_t* AllocateLargeBlock(uint64_t size);
void FreeLargeBlock(uint8_t* block, uint64_t size);

// Grows the C library's heap by size bytes at once and advises the new
// stretch for huge pages, for a program that builds megabytes of small
// tables at every start: they are then faulted in per 2 MiB instead of per
// 4 KiB page, which otherwise is a fifth of a short run. The stretch below
// the first huge page's boundary stays out of use for good (address space
// only, one page of it touched). Later growth takes steps of the same size,
// without the advice. Called before the tables are built; false when nothing
// was advised (huge pages off, or the blocks are not the C library's).
bool GrowHeapHugePaged(uint64_t size);
