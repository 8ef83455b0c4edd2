#pragma once

// A spinner bound to an int field, or to a float field shown as a scaled
// integer (with one decimal 0.5 shows as 5). The scaled value is rounded to
// the nearest integer: truncating the single-precision product would show
// 0.53 with two decimals as 52 and write 0.52 back on the next step.

#include <cstdint>

int32_t SpinValueOfField(double field, int32_t decimals);
float FieldValueOfSpin(int32_t value, int32_t decimals);
