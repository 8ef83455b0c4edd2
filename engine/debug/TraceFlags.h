#pragma once

// The debug console's trace switches ("SET TRACE ANIMATION ON"): bit 0 traces
// the running animations, bit 1 the running actions. The console's commands
// set them; the traced code only reads them.

#include <cstdint>

enum : uint32_t { kTraceAnimation = 1u << 0, kTraceAction = 1u << 1 };

inline uint32_t& TraceFlags() {
    static uint32_t flags = 0;
    return flags;
}
