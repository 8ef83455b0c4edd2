/*
 * Turns shape colours from floats into packed vertex bytes and back, blends them, and converts
 * between RGB and HSV and between sRGB and linear light. The functions keep no state and can be
 * called in any order. A whole colour is packed channel by channel through PackChannel. The two
 * in-place transfer conversions each apply one curve per channel, worked in double and narrowed to
 * float at the end.
 */
#include "render/shapes/ShapeColors.h"

#include <algorithm>
#include <cmath>

uint32_t PackColor(int32_t r, int32_t g, int32_t b, int32_t a) {
    return (uint32_t(r) & 255u) | (uint32_t(g) & 255u) << 8 | (uint32_t(b) & 255u) << 16 |
           (uint32_t(a) & 255u) << 24;
}

uint32_t PackChannel(float channel) {
    const double scaled = double(channel) * 255.0;
    // Converting a value outside the integer range is undefined, and a
    // colour computed from bad input may be anything.
    if (!(std::fabs(scaled) < 2147483648.0)) return 0;
    // The step through int32_t keeps negative channels defined. They wrap rather than clamp: -0.5
    // scales to -127.5, truncates to -127 and leaves 129 in the low byte.
    return uint32_t(int32_t(scaled)) & 255u;
}

uint32_t PackShapeColor(const ShapeColor& color) {
    return PackChannel(color.r) | PackChannel(color.g) << 8 | PackChannel(color.b) << 16 |
           PackChannel(color.a) << 24;
}

ShapeColor UnpackShapeColor(uint32_t packed) {
    return {float(packed & 255u) / 255.0f, float((packed >> 8) & 255u) / 255.0f,
            float((packed >> 16) & 255u) / 255.0f, float(packed >> 24) / 255.0f};
}

bool ColorInRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

ShapeColor ColorBetween(const ShapeColor& a, const ShapeColor& b, float t) {
    if (t < 0.0f) return a;
    if (t > 1.0f) return b;
    const float u = 1.0f - t;
    return {a.r * u + b.r * t, a.g * u + b.g * t, a.b * u + b.b * t, a.a * u + b.a * t};
}

float Max3(float a, float b, float c) {
    return std::max(a, std::max(b, c));
}

float Min3(float a, float b, float c) {
    return std::min(a, std::min(b, c));
}

void RgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
    const float max = Max3(r, g, b);
    const float delta = max - Min3(r, g, b);
    v = max;
    // A grey has no hue: the formula would divide by a zero delta.
    if (max == 0.0f || delta == 0.0f) {
        s = max == 0.0f ? 0.0f : delta / max;
        h = -1.0f;
        return;
    }
    s = delta / max;
    // The largest channel picks a third of the colour circle, and the other two move the hue up to
    // 60 degrees either way. For (1, 0, 0.5) this gives -0.5, then -30 degrees, which the last
    // step wraps to 330.
    if (r == max)
        h = (g - b) / delta;
    else if (g != max)
        h = 4.0f + (r - g) / delta;
    else
        h = 2.0f + (b - r) / delta;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
}

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
    // Returns before the hue is read, so the -1 that RgbToHsv gives for a grey does no harm here.
    if (s == 0.0f) {
        r = g = b = v;
        return;
    }
    // The sector stays a float: a hue that is not a number or far out of
    // range must not be converted to an integer.
    const float sector = std::floor(h / 60.0f);
    const float f = h / 60.0f - sector;
    // Across a sector p is the lowest channel, q falls and t rises. Hue 90 with s and v at 1 gives
    // sector 1 and f 0.5, so q is 0.5 and the result is (0.5, 1, 0).
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    if (sector == 0.0f) {
        r = v, g = t, b = p;
    } else if (sector == 1.0f) {
        r = q, g = v, b = p;
    } else if (sector == 2.0f) {
        r = p, g = v, b = t;
    } else if (sector == 3.0f) {
        r = p, g = q, b = v;
    } else if (sector == 4.0f) {
        r = t, g = p, b = v;
    } else {
        r = v, g = p, b = q;
    }
}

namespace {

double ToLinear(double c, bool exact) {
    if (!exact) return std::pow(c, 2.2);
    // Near black the exact curve is a straight line. The thresholds of the two directions belong
    // together: 0.04045 / 12.92 is about 0.0031308, the limit in ToSrgb.
    return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
}

double ToSrgb(double c, bool exact) {
    if (!exact) return std::pow(c, 1.0 / 2.2);
    return c > 0.0031308 ? 1.055 * std::pow(c, 1.0 / 2.4) - 0.055 : 12.92 * c;
}

} // namespace

void SrgbToLinear(ShapeColor& color, bool exact) {
    color.r = float(ToLinear(color.r, exact));
    color.g = float(ToLinear(color.g, exact));
    color.b = float(ToLinear(color.b, exact));
}

void LinearToSrgb(ShapeColor& color, bool exact) {
    color.r = float(ToSrgb(color.r, exact));
    color.g = float(ToSrgb(color.g, exact));
    color.b = float(ToSrgb(color.b, exact));
}
