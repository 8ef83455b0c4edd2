// Each family is its In curve; Out and InOut are derived by one rule and are
// computed literally in that form (1 - In(1 - t) and the two halves), so the
// results match stored animations to the last bit rather than a simplified
// algebraic equivalent. None is the only family that ignores the rule.

#include "tween/Easing.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

template <double (*In)(double)> double Out(double t) {
    return 1.0 - In(1.0 - t);
}

// t = 0.5 exactly belongs to the second half.
template <double (*In)(double)> double InOut(double t) {
    if (t < 0.5) return 0.5 * In(2.0 * t);
    return 0.5 * Out<In>(2.0 * t - 1.0) + 0.5;
}

// Overshoot 1.70158; the InOut variant keeps it unscaled.
double BackIn(double t) {
    return t * t * (2.70158 * t - 1.70158);
}

// The classic bounce-out curve; the bounds are 1/2.75, 2/2.75 and 2.5/2.75.
double BounceCurve(double u) {
    if (u < 0.36363636363636365) return 7.5625 * u * u;
    if (u < 0.7272727272727273) {
        double v = u - 0.5454545454545454;
        return 7.5625 * v * v + 0.75;
    }
    if (u < 0.9090909090909091) {
        double v = u - 0.8181818181818182;
        return 7.5625 * v * v + 0.9375;
    }
    double v = u - 0.9545454545454546;
    return 7.5625 * v * v + 0.984375;
}

double BounceIn(double t) {
    return 1.0 - BounceCurve(1.0 - t);
}

// Not a number beyond |t| > 1, as stored animations expect.
double CircIn(double t) {
    return 1.0 - std::sqrt(1.0 - t * t);
}
double CubicIn(double t) {
    return t * t * t;
}

// Period 0.3, shift 0.3 / 4; no special case at the ends (In(0) is -2^-11).
double ElasticIn(double t) {
    return -(std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - 0.075) * (2.0 * kPi) / 0.3));
}

double LinearIn(double t) {
    return t;
}
double QuadIn(double t) {
    return t * t;
}
double QuartIn(double t) {
    return t * t * t * t;
}
double QuintIn(double t) {
    return t * t * t * t * t;
}
double SineIn(double t) {
    return 1.0 - std::cos(t * kPi / 2.0);
}

// Holds the start until the very end; NaN counts as "not the end".
double NoneCurve(double t) {
    return t == 1.0 ? 1.0 : 0.0;
}

} // namespace

// Every family but None: In is the curve, Out and InOut follow by the rule.
#define TES_EASING_FAMILY(Family)                                                                            \
    double Ease##Family##In(double t) {                                                                      \
        return Family##In(t);                                                                                \
    }                                                                                                        \
    double Ease##Family##Out(double t) {                                                                     \
        return Out<Family##In>(t);                                                                           \
    }                                                                                                        \
    double Ease##Family##InOut(double t) {                                                                   \
        return InOut<Family##In>(t);                                                                         \
    }

TES_EASING_FAMILY(Back)
TES_EASING_FAMILY(Bounce)
TES_EASING_FAMILY(Circ)
TES_EASING_FAMILY(Cubic)
TES_EASING_FAMILY(Elastic)
TES_EASING_FAMILY(Linear)
TES_EASING_FAMILY(Quad)
TES_EASING_FAMILY(Quart)
TES_EASING_FAMILY(Quint)
TES_EASING_FAMILY(Sine)

#undef TES_EASING_FAMILY

// None ignores the rule: all three hold until exactly 1.
double EaseNoneIn(double t) {
    return NoneCurve(t);
}
double EaseNoneOut(double t) {
    return NoneCurve(t);
}
double EaseNoneInOut(double t) {
    return NoneCurve(t);
}

namespace {

constexpr EasingFunction EasingFunctions[kEasingCount] = {
    EaseBackIn,    EaseBackOut,    EaseBackInOut,    EaseBounceIn, EaseBounceOut, EaseBounceInOut,
    EaseCircIn,    EaseCircOut,    EaseCircInOut,    EaseCubicIn,  EaseCubicOut,  EaseCubicInOut,
    EaseElasticIn, EaseElasticOut, EaseElasticInOut, EaseLinearIn, EaseLinearOut, EaseLinearInOut,
    EaseNoneIn,    EaseNoneOut,    EaseNoneInOut,    EaseQuadIn,   EaseQuadOut,   EaseQuadInOut,
    EaseQuartIn,   EaseQuartOut,   EaseQuartInOut,   EaseQuintIn,  EaseQuintOut,  EaseQuintInOut,
    EaseSineIn,    EaseSineOut,    EaseSineInOut,
};

} // namespace

EasingFunction EaseByIndex(int index) {
    if (index < 0 || index >= kEasingCount) return EasingFunctions[kEaseLinearInOutIndex];
    return EasingFunctions[index];
}

int EasingIndexOf(EasingFunction ease) {
    for (int index = 0; index < kEasingCount; ++index)
        if (EasingFunctions[index] == ease) return index;
    return 0;
}
