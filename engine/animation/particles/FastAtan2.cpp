/*
 * Approximates the arctangent with an odd cubic, dividing the smaller coordinate by the larger so
 * the ratio stays within ±1.
 */
#include "animation/particles/FastAtan2.h"

#include <cmath>

namespace {

constexpr float kA = 0.9723941f;
constexpr float kB = -0.19194795f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

float Polynomial(float r) {
    return ((kB * r) * r + kA) * r;
}

} // namespace

float FastAtan2(float y, float x) {
    if (x == 0 && y == 0) return 0;
    if (std::fabs(x) >= std::fabs(y)) {
        const float a = Polynomial(y / x);
        if (x > 0) return a;
        return std::signbit(y) ? a - kPi : a + kPi;
    }
    const float a = Polynomial(x / y);
    const float turn = y > 0 ? kTwoPi : -kTwoPi;
    // For y = 1 and x = 0, a is 0 and this gives 2π + π/2.
    const float result = (turn - a) + kHalfPi;
    return y < 0 ? result - kPi : result;
}
