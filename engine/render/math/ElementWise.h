#pragma once

// Element-by-element operations shared by the 3 × 3 and 4 × 4 matrices.

#include <cstddef>

template <size_t N> void ElementWiseAdd(float* out, const float* a, const float* b) {
    for (size_t k = 0; k < N; ++k)
        out[k] = a[k] + b[k];
}

template <size_t N> void ElementWiseSub(float* out, const float* a, const float* b) {
    for (size_t k = 0; k < N; ++k)
        out[k] = a[k] - b[k];
}

template <size_t N> void ElementWiseScale(float* out, const float* m, float s) {
    for (size_t k = 0; k < N; ++k)
        out[k] = m[k] * s;
}

// Exact: a NaN element makes matrices unequal.
template <size_t N> bool ElementWiseEqual(const float* a, const float* b) {
    for (size_t k = 0; k < N; ++k)
        if (!(a[k] == b[k])) return false;
    return true;
}
