#pragma once

// How much the optimising passes do before a function is handed to the
// machine-code generator: 0 hands over the code as the emitter wrote it
// (the differential tests compare both), 2 runs every pass. The
// TES_ORLIN_OPT variable sets it at start; tests set it directly.
//
// Tiers: at level 2, unless the variable fixed the level, script code is
// first generated without the passes, which is what a compile waits for,
// and each function is generated again with all of them once it has turned
// hot: MirHotHeat() calls and loop turns (TES_ORLIN_HOT sets it).

#include <cstdint>

int MirOptimizationLevel();
void MirSetOptimizationLevel(int level);

// Whether code linked now is generated in tiers.
bool MirTiered();
void MirSetTiered(bool on);

// The calls and loop turns after which a tiered function is generated
// again with every pass.
int32_t MirHotHeat();
