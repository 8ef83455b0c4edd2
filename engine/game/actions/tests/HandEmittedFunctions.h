#pragma once

// Functions written by hand in the script code layer, as compiled function
// definitions the script world runs. Kept apart from the action tests'
// headers: the object store's field kinds and the script types' kinds share
// their names.

#include <cstdint>

class FunctionDef;

enum class THandEmitted { ReturnsOne, ReturnsZero, FailsRangeCheck };

// Emitted, finished and linked; lives as long as the process.
FunctionDef* EmitHandWrittenFunction(THandEmitted kind);
