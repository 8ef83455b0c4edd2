#pragma once

// Counting the allocations of the program (every form of new): a benchmark
// that wants none in a steady state reads the count around that work.
// Counted only while asked: a locked increment on every allocation would
// slow every other benchmark of the program, and those that allocate the
// most (the project loads) more than their baselines.

#include <cstdint>

void StartCountingAllocations();
// The allocations since the start.
int64_t StopCountingAllocations();
