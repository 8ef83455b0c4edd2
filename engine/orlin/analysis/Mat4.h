#pragma once

// 4x4 float matrices stored column after column (elements 0 to 3 are the
// first column), as the scripts' matrix type and the model renderer keep
// them.

// result = a * b. result must not be a or b: a caller that multiplies in
// place computes into a temporary and copies it back.
void Mat4Multiply(float* result, const float* a, const float* b);
