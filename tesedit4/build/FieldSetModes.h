#pragma once

// The setter modes the build writes its copy's fields with.

#include <cstdint>

namespace buildmode {
constexpr int32_t kNotify = 1; // set when different, with change notification
constexpr int32_t kQuiet = 2;  // set when different, without notification
} // namespace buildmode
