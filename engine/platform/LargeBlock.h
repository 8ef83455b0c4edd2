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
