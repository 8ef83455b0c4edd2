#include "window/TesFloatCurveCtrl.h"

#include <algorithm>

namespace {

float Smoothstep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

bool IsKeyAt(const std::vector<int32_t>& keys, int32_t index, int32_t last) {
    if (index <= 0 || index >= last) return true;
    return size_t(index) < keys.size() && keys[size_t(index)] != 0;
}

void Blend(std::vector<float>& samples, int32_t from, int32_t to) {
    if (to <= from) return;
    const float a = samples[size_t(from)], b = samples[size_t(to)];
    for (int32_t j = from + 1; j < to; ++j)
        samples[size_t(j)] = a + (b - a) * Smoothstep(float(j - from) / float(to - from));
}

} // namespace

void BlendCurveAround(std::vector<float>& samples, const std::vector<int32_t>& keys, int32_t i) {
    const int32_t last = int32_t(samples.size()) - 1;
    if (i < 0 || i > last) return;
    int32_t p = i - 1;
    while (p > 0 && !IsKeyAt(keys, p, last))
        --p;
    int32_t q = i + 1;
    while (q < last && !IsKeyAt(keys, q, last))
        ++q;
    if (i > 0) Blend(samples, p, i);
    if (i < last) Blend(samples, i, q);
}

int32_t CurveSampleAt(int32_t x, int32_t w, int32_t count) {
    const int32_t span = w - 8;
    if (span <= 0 || count <= 0) return -1;
    return std::clamp(count * (x - 3) / span, 0, count - 1);
}

float CurveValueAt(int32_t y, int32_t h, float minimum, float maximum) {
    const int32_t hh = h - 5;
    if (hh <= 0) return minimum;
    int32_t e = 0;
    if (y <= 1)
        e = hh;
    else if (y - 2 > hh)
        e = 0;
    else
        e = std::max(hh - y, 0);
    return minimum + (maximum - minimum) * float(e) / float(hh);
}
