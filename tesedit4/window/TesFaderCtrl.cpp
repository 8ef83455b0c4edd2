#include "window/TesFaderCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

// A level that lands on a whole decibel by the law must not fall to the
// next lower one through the rounding of the product.
constexpr double kWholeLevelSlack = 1e-9;

double DecibelLawLevel(double u) {
    if (u < 0.3) return -40.0 * u;
    if (u < 0.6) return -80.0 * u + 12.0;
    return -150.0 * u + 54.0;
}

} // namespace

double ClampFaderLevel(double level) {
    if (level < 0) return std::max(level, kFaderMinLevel);
    return 0.0;
}

double FaderLevelAt(double p, bool dbScale) {
    const double place = std::clamp(std::isnan(p) ? 0.0 : p, 0.0, 1.0);
    const double level = dbScale ? DecibelLawLevel(1.0 - place) : 20.0 * std::log10(place);
    return ClampFaderLevel(std::floor(level + kWholeLevelSlack));
}

double FaderPositionOf(double level, bool dbScale) {
    if (!dbScale) return std::pow(10.0, level / 20.0);
    double u = 0;
    if (level < -36.0)
        u = -level / 150.0 + 0.36;
    else if (level < -12.0)
        u = -level / 80.0 + 0.15;
    else
        u = -level / 40.0;
    return 1.0 - u;
}

int32_t FaderPercentOf(double level) {
    return int32_t(std::lround(std::pow(10.0, level / 20.0) * 100.0));
}
