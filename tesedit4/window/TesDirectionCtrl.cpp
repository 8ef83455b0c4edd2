#include "window/TesDirectionCtrl.h"

#include <cmath>
#include <numbers>

double PointerAngle(int32_t dx, int32_t dy) {
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d == 0) return 0;
    double a = std::acos(double(dx) / d) * 180.0 / std::numbers::pi;
    if (std::asin(double(dy) / d) > 0) a = 360.0 - a;
    return a;
}

int32_t SnapDirection(double angle, bool outerRing, int32_t step) {
    double a = angle;
    if (outerRing) {
        double g = a + 11.25;
        if (g >= 360.0) g -= 360.0;
        a = std::floor(g / 22.5) * 22.5;
    }
    const auto t = int32_t(a);
    if (step < 1 || step > 180) return t;
    const int32_t lo = step * (t / step);
    const int32_t hi = lo + step;
    const int32_t r = t % step;
    return (hi - t <= r ? hi : lo) % 360;
}

std::optional<int32_t> DirectionAt(int32_t dx, int32_t dy, int32_t step) {
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (d >= kDirectionOuterRadius) return std::nullopt;
    if (d < kDirectionClearRadius) return -1;
    return SnapDirection(PointerAngle(dx, dy), d > kDirectionInnerRadius, step);
}
