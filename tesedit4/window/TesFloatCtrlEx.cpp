#include "window/TesFloatCtrlEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int32_t FloatDigitAtCell(int32_t x, int32_t cellWidth, int32_t integerDigits, int32_t decimals) {
    if (x < 0 || cellWidth <= 0) return -1;
    const int32_t n = integerDigits + decimals;
    const int32_t cell = x / cellWidth;
    if (cell < integerDigits) return n - cell;
    if (cell == integerDigits || cell > n) return -1;
    return n - cell + 1;
}

int32_t DigitPlaceValue(int32_t digit) {
    int32_t value = 1;
    for (int32_t k = 1; k < digit && value <= INT32_MAX / 10; ++k)
        value *= 10;
    return value;
}

int32_t ScaledFloatValue(double v, int32_t decimals) {
    const double scaled = v * std::pow(10.0, double(decimals));
    if (!std::isfinite(scaled)) return 0;
    const double rounded = scaled > 0 ? std::trunc(scaled + 0.5) : std::trunc(scaled - 0.5);
    return int32_t(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

int32_t FloatWheelSteps(int32_t& accumulator, int32_t amount) {
    const int32_t threshold = amount == 0 ? 1 : std::abs(amount);
    accumulator += amount;
    int32_t steps = 0;
    while (accumulator >= threshold) {
        accumulator -= threshold;
        ++steps;
    }
    while (accumulator <= -threshold) {
        accumulator += threshold;
        --steps;
    }
    return steps;
}
