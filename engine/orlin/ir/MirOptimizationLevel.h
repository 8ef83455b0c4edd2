#pragma once

// How much the optimising passes do before a function is handed to the
// machine-code generator: 0 hands over the code as the emitter wrote it
// (the differential tests compare both), 2 runs every pass. The
// TES_ORLIN_OPT variable sets it at start; tests set it directly.

int MirOptimizationLevel();
void MirSetOptimizationLevel(int level);
