/*
 * Implements the script's colour values and integer ranges. Colours are four floats in which 1.0
 * stands for 255, packed with r in the lowest byte and a in the highest; the HSV functions work on
 * the same floats. For ranges, ValueCount decides how many numbers there are, RangeToArray writes
 * that many, and RangeShuffled reorders the array RangeToArray made. Bounds are mostly widened to
 * 64 bits or wrapped as unsigned, so extreme values do not overflow an int.
 */
#include "orlin/runtime/ColorRangeNatives.h"

#include "orlin/analysis/bpType.h"
#include "orlin/runtime/ScriptArray.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

float Channel(int32_t packed, int shift) {
    return static_cast<float>((static_cast<uint32_t>(packed) >> shift) & 0xFFu) / 255.0f;
}

// Times 255 toward zero, cut to the low 8 bits; a channel beyond int range
// or no number counts as 0.
uint32_t Byte(float channel) {
    const float scaled = channel * 255.0f;
    // Written as a negated test so that a NaN fails it too; converting such values to int would be
    // undefined. Channels wrap and are not clamped: 0.5 gives 127, but 2.0 gives 510, whose low
    // byte is 254.
    if (!(scaled > -2147483648.0f && scaled < 2147483647.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

// floor as the colour conversion computes it: truncation corrected down,
// and only below 2^23, where a float still has a fraction.
float Floor(float x) {
    // A NaN also leaves here unchanged. Below the limit the int conversion fits: -0.25 truncates
    // to 0, which is greater, so the result is -1.
    if (!(std::fabs(x) < 8388608.0f)) return x;
    const float truncated = static_cast<float>(static_cast<int32_t>(x));
    return truncated > x ? truncated - 1.0f : truncated;
}

// A full turn of hue is 1, and only the fraction of h + offset counts. For h = 0 the offset 1
// gives fraction 0 and p = 2, so the channel is v; the offset 0.6666667 gives p of about 0, so it
// is (1 - s) * v.
float HsvChannel(float h, float s, float v, float offset) {
    const float x = h + offset;
    const float fraction = x - Floor(x);
    const float p = std::fabs(fraction * 6.0f - 3.0f) - 1.0f;
    const float q = p > 0.0f ? p : 0.0f;
    const float c = q > 1.0f ? s : q * s;
    return ((1.0f - s) + c) * v;
}

int64_t ValueCount(const RangeValue& r) {
    // A missing bound, a stride below 1 or an end before the start counts as empty, which also
    // keeps the division from meeting 0. From 1 to 10 by 3 gives 9 / 3 + 1 = 4 values: 1, 4, 7 and
    // 10.
    if (r.start == kRangeAbsent || r.end == kRangeAbsent || r.flag <= 0 || r.end < r.start) return 0;
    return (static_cast<int64_t>(r.end) - r.start) / r.flag + 1;
}

ClassDef* IntArrayClass() {
    // Looked up once and kept for later calls.
    static ClassDef* const made = ArrayClassOfElement(bpType(kTypeInt));
    return made;
}

} // namespace

namespace ColorRangeNatives {

void ColorInit(ScriptColor* out) { *out = {0, 0, 0, 0}; }
void ColorFromInt(ScriptColor* out, int32_t packed) {
    *out = {Channel(packed, 0), Channel(packed, 8), Channel(packed, 16), Channel(packed, 24)};
}
void ColorInitChannels(ScriptColor* out, float r, float g, float b, float a) { *out = {r, g, b, a}; }
void ColorAssign(ScriptColor* to, const ScriptColor* from) { *to = *from; }
void ColorClone(ScriptColor* out, const ScriptColor* from) { *out = *from; }
void ColorInterpolate(ScriptColor* out, const ScriptColor* a, const ScriptColor* b, float f) {
    // Outside 0 to 1 the nearer colour is copied exactly. In between, all four channels are
    // computed before out is written, so out may be a or b.
    if (f < 0) {
        *out = *a;
        return;
    }
    if (f > 1) {
        *out = *b;
        return;
    }
    const auto mix = [f](float x, float y) { return x * (1 - f) + y * f; };
    *out = {mix(a->r, b->r), mix(a->g, b->g), mix(a->b, b->b), mix(a->a, b->a)};
}
void ColorFromHSV(ScriptColor* out, float h, float s, float v, float a) {
    *out = {HsvChannel(h, s, v, 1.0f), HsvChannel(h, s, v, 0.6666667f), HsvChannel(h, s, v, 0.33333334f), a};
}
void ColorToHSV(ScriptColor* out, const ScriptColor* c) {
    struct Four {
        float x, y, z, w;
    };
    // Two comparisons sort the channels so that q.x is the largest, and z carries the hue offset
    // of that case. Pure green gives q = (1, 0, -1/3, 0) and d = 1, so the hue is |0 / 6 - 1/3| =
    // 1/3.
    const Four p = c->b > c->g ? Four{c->b, c->g, -1.0f, 2.0f / 3.0f} : Four{c->g, c->b, 0.0f, -1.0f / 3.0f};
    const Four q = p.x > c->r ? Four{p.x, p.y, p.w, c->r} : Four{c->r, p.y, p.z, p.x};
    const float d = q.x - std::fmin(q.y, q.w);
    // Keeps both divisions off zero: grey has d = 0 and black also has q.x = 0, and each comes out
    // with hue and saturation 0.
    const float epsilon = 1e-10f;
    const double denominator = 6.0 * static_cast<double>(d) + static_cast<double>(epsilon);
    const auto hue = static_cast<float>(std::fabs(static_cast<double>(q.w - q.y) / denominator + q.z));
    *out = {hue, d / (epsilon + q.x), q.x, c->a};
}
void ColorWhite(ScriptColor* out) { *out = {1, 1, 1, 1}; }
void ColorBlack(ScriptColor* out) { *out = {0, 0, 0, 1}; }
int32_t ColorInt(const ScriptColor* c) {
    // The bytes are unsigned, so shifting a into the top bits cannot overflow. White packs to -1.
    return static_cast<int32_t>(Byte(c->r) | Byte(c->g) << 8 | Byte(c->b) << 16 | Byte(c->a) << 24);
}

void RangeInit(RangeValue* out) { *out = RangeValue{0, 0, 1, 0}; }
void RangeInitBounds(RangeValue* out, int32_t start, int32_t end) { *out = RangeValue{start, end, 1, 0}; }
void RangeClone(RangeValue* out, const RangeValue* from) { *out = *from; }
int32_t RangeStart(const RangeValue* r) {
    return r->start;
}
int32_t RangeEnd(const RangeValue* r) {
    return r->end;
}
int32_t RangeStride(const RangeValue* r) {
    return r->flag;
}
int32_t RangeUpper(const RangeValue* r) {
    // Mode 0 includes end, other modes stop one before it: end 10 gives 10 or 9. The unsigned step
    // wraps at the smallest int.
    return r->mode == 0 ? r->end : static_cast<int32_t>(static_cast<uint32_t>(r->end) - 1u);
}
uint8_t RangeContains(const RangeValue* r, int32_t i) {
    // 64 bits wide, so an end of 2147483647 still has room for the added 1.
    const int64_t bound = r->mode == 0 && r->end >= 0 ? int64_t{r->end} + 1 : r->end;
    return r->start <= i && i < bound;
}
float RangeMap(const RangeValue* r, float f) {
    const auto span = static_cast<int32_t>(static_cast<uint32_t>(r->end) - static_cast<uint32_t>(r->start));
    // The result is not limited to 0 to 1: in a range from 10 to 20, 15 gives 0.5 and 25 gives
    // 1.5.
    return (f - static_cast<float>(r->start)) / static_cast<float>(span);
}
int32_t RangeRandom(const RangeValue* r) {
    const int64_t span = int64_t{r->end} - r->start;
    // A remainder by 0 would be undefined.
    if (span == 0) return r->start;
    return static_cast<int32_t>(r->start + std::rand() % span);
}
int64_t RangeValueCount(const RangeValue* r) { return ValueCount(*r); }
void* RangeToArray(const RangeValue* r) {
    const int64_t count = ValueCount(*r);
    void* array = ArrayNew(IntArrayClass(), count);
    auto* values = reinterpret_cast<int32_t*>(ArrayElements(array));
    // k is 64 bits wide, so the product is too, and the sum is narrowed only when stored. An empty
    // range skips the loop.
    for (int64_t k = 0; k < count; ++k) values[k] = static_cast<int32_t>(r->start + k * r->flag);
    return array;
}
void* RangeShuffled(const RangeValue* r) {
    void* array = RangeToArray(r);
    auto* values = reinterpret_cast<int32_t*>(ArrayElements(array));
    // Walks down from the last element, swapping each with one at or before it, itself included.
    // The length becomes signed before 1 is taken off, so an empty array starts at -1 and the loop
    // never runs.
    for (int64_t i = static_cast<int64_t>(ArrayLength(array)) - 1; i >= 1; --i)
        std::swap(values[i], values[std::rand() % (i + 1)]);
    return array;
}

} // namespace ColorRangeNatives
