#pragma once

// The debug console's trace mask, set by its command
// "SET TRACE [ANIMATION|ACTION] [ON|OFF]". Code that writes trace lines tests
// its bit (and the log level) before formatting anything. Main thread only.

#include <cstdint>

inline constexpr uint32_t kTraceAnimation = 1;
inline constexpr uint32_t kTraceAction = 2;
inline constexpr uint32_t kTracePicture = 4;

inline uint32_t& TraceFlags() {
    static uint32_t flags = 0;
    return flags;
}
