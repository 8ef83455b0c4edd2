#pragma once

// A curve of 100 float samples in a float-list field with an int-list field
// marking its key samples. Setting a sample blends the samples between it
// and the keys on either side with the smoothstep.

#include <cstdint>
#include <vector>

constexpr int32_t kCurveSampleCount = 100;

// After sample i changed: samples from the key before i to i and from i to
// the key after i follow h(t) = 3t² - 2t³ between their end values. Keys
// outside the vectors count as the first and last sample.
void BlendCurveAround(std::vector<float>& samples, const std::vector<int32_t>& keys, int32_t i);
// The sample under x in a control of width w; -1 when the control is too
// narrow to hold any (below 9 pixels the formula would divide by zero).
int32_t CurveSampleAt(int32_t x, int32_t w, int32_t count);
// The value for a pointer height y in a control of height h.
float CurveValueAt(int32_t y, int32_t h, float minimum, float maximum);
