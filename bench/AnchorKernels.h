#pragma once

// The script benchmark's kernels written in C and compiled with
// -O2 whatever the build (AnchorKernels.c): the physical anchor the
// compiled scripts are measured against. Each does the script's work,
// allocation included, and returns the script's result.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int64_t AnchorFib(int32_t n);
// 100 passes over 100,000 ints holding i % 10 at i.
int64_t AnchorIntArraySum(void);
// Two objects with different tables, bumped in turn the given number of
// times through the function pointer read from each object's table (one
// adds 1, the other 2); which object gets which table is chosen at run time,
// so the compiler cannot call the functions directly.
int64_t AnchorVirtualBump(int32_t times, int32_t tableChoice);
// The length of a text of 10,000 appends of "x" and of the decimal form of
// the count, grown by doubling.
int64_t AnchorStringBuilding(void);
// n-body over five heap objects of seven doubles, 200,000 steps; the
// energy after them as the script gives it.
int64_t AnchorNBodyObjects(void);
// A 200 x 200 double matrix multiply ten times, as the script does it.
int64_t AnchorMatrixMultiply(void);

#ifdef __cplusplus
}
#endif
