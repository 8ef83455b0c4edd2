/*
 * Wraps a signed 64-bit count; the explicit constructor stops plain integers converting silently.
 */
#pragma once

#include <cstdint>

// A duration in milliseconds.
class TTimeSpan {
public:
    TTimeSpan() = default;
    explicit TTimeSpan(int64_t ms) : ms_(ms) {}

    int64_t GetValue() const { return ms_; }

private:
    int64_t ms_ = 0;
};
