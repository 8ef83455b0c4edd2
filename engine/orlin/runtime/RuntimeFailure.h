#pragma once

// How a native of this library ends the script call it runs in: through
// the failures the script world registers (they return to the innermost
// guard and never come back). With nothing registered the failure is logged
// and the process ends, since the native cannot go on.

using RuntimeFailureHandler = void (*)();

struct TRuntimeFailures {
    RuntimeFailureHandler rangeCheck = nullptr; // "rangecheck fail"
    RuntimeFailureHandler nullCheck = nullptr;  // "nullcheck fail"
    RuntimeFailureHandler outOfMemory = nullptr;
};

void SetRuntimeFailures(const TRuntimeFailures& failures);

[[noreturn]] void RuntimeRangeFail();
[[noreturn]] void RuntimeNullFail();
[[noreturn]] void RuntimeOutOfMemory();
