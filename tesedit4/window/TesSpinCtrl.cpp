#include "window/TesSpinCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

double DecimalScale(int32_t decimals) {
    return std::pow(10.0, double(std::max(decimals, 0)));
}

} // namespace

int32_t SpinValueOfField(double field, int32_t decimals) {
    const double scaled = std::round(field * DecimalScale(decimals));
    if (!std::isfinite(scaled)) return 0;
    return int32_t(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}

float FieldValueOfSpin(int32_t value, int32_t decimals) {
    return float(double(value) / DecimalScale(decimals));
}
