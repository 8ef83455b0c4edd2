/*
 * Implements the number, maths and hash functions that compiled scripts call, each a stateless
 * conversion of its arguments. Signed sums, differences and negations go through unsigned types,
 * where wrapping is defined, and Low32 brings the result back to 32 bits. Text arguments pass
 * through NumberText, so a null string parses and hashes like an empty one.
 */
#include "orlin/runtime/NumberNatives.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const char* NumberText(const std::string* text) { return text != nullptr ? text->c_str() : ""; }

// Two's complement conversions the language defines and C++ leaves to the
// implementation before C++20; written out so they read as intended.
int32_t Low32(uint64_t bits) { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }

} // namespace

namespace NumberNatives {

int32_t IntMaxValue() { return std::numeric_limits<int32_t>::max(); }
int32_t IntMinValue() { return std::numeric_limits<int32_t>::min(); }
int64_t LongMaxValue() { return std::numeric_limits<int64_t>::max(); }
int64_t LongMinValue() { return std::numeric_limits<int64_t>::min(); }

int32_t IntParse(const std::string* text) {
    // Where long has 64 bits, "4294967295" keeps its low 32 bits and gives -1.
    return Low32(static_cast<uint64_t>(std::strtol(NumberText(text), nullptr, 0)));
}
int64_t LongParse(const std::string* text) { return std::strtoll(NumberText(text), nullptr, 0); }
float FloatParse(const std::string* text) { return static_cast<float>(std::strtod(NumberText(text), nullptr)); }
int32_t FloatBits(float value) { return std::bit_cast<int32_t>(value); }

int32_t CharInit() { return 0; }
int32_t CharFromInt(int32_t value) { return value; }
int32_t CharAdd(int32_t a, int32_t b) { return Low32(static_cast<uint64_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b))); }
int32_t CharSub(int32_t a, int32_t b) { return Low32(static_cast<uint64_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b))); }
uint8_t CharEq(int32_t a, int32_t b) { return a == b ? 1 : 0; }
uint8_t CharNeq(int32_t a, int32_t b) { return a != b ? 1 : 0; }

float Pi() { return 3.1415927f; }

// Negating as unsigned avoids signed overflow: for -2147483648 the subtraction gives 0x80000000
// again, the same value.
int32_t AbsInt(int32_t value) { return value < 0 ? Low32(0u - static_cast<uint32_t>(value)) : value; }
int64_t AbsLong(int64_t value) {
    return value < 0 ? static_cast<int64_t>(0u - static_cast<uint64_t>(value)) : value;
}
// Clearing the top bit alone turns -0.0 into 0.0 and leaves the other bits of a NaN as they were.
float AbsFloat(float value) { return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & 0x7FFFFFFFu); }
double AbsDouble(double value) { return std::fabs(value); }

int32_t MaxInt(int32_t f, int32_t f2) { return f < f2 ? f2 : f; }
int64_t MaxLong(int64_t f, int64_t f2) { return f < f2 ? f2 : f; }
// A NaN on either side makes the comparison false and gives f2; MinFloat gives f in that case.
// Swapping the operands would change this.
float MaxFloat(float f, float f2) { return f > f2 ? f : f2; }
double MaxDouble(double f, double f2) { return f > f2 ? f : f2; }
int32_t MinInt(int32_t f, int32_t f2) { return f2 < f ? f2 : f; }
int64_t MinLong(int64_t f, int64_t f2) { return f2 < f ? f2 : f; }
float MinFloat(float f, float f2) { return f2 < f ? f2 : f; }
double MinDouble(double f, double f2) { return f2 < f ? f2 : f; }

uint8_t SignFloat(float value) { return std::signbit(value) ? 0 : 1; }
uint8_t SignDouble(double value) { return std::signbit(value) ? 0 : 1; }

float LerpFloat(float a, float b, float f) {
    // The first product is taken in double but b * f in float before widening, so moving the cast
    // can change the last bits of the result.
    const double kept = static_cast<double>(a) * (1.0 - static_cast<double>(f));
    return static_cast<float>(kept + static_cast<double>(b * f));
}
double LerpDouble(double a, double b, double f) { return a * (1 - f) + b * f; }

float MapRangeUnclamped(float f, float start, float end, float toStart, float toEnd) {
    // With 5 in 0 to 10 mapped onto 100 to 200, the ratio is 0.5 and the result 150.
    return (f - start) / (end - start) * (toEnd - toStart) + toStart;
}
float MapRangeClamped(float f, float start, float end, float toStart, float toEnd) {
    // fminf must come first: it drops a NaN ratio in favour of 1, which fmaxf then keeps. A ratio
    // of 1.5 also becomes 1.
    const float t = std::fmaxf(std::fminf((f - start) / (end - start), 1.0f), 0.0f);
    return t * (toEnd - toStart) + toStart;
}
float NormalizeToRange(float f, float start, float end) { return (f - start) / (end - start); }

int32_t ClampInt(int32_t value, int32_t upper, int32_t lower) {
    if (value < lower) return lower;
    return upper < value ? upper : value;
}
float ClampFloat(float value, float upper, float lower) {
    if (value < lower) return lower;
    return upper < value ? upper : value;
}
double ClampDouble(double value, double upper, double lower) {
    if (value < lower) return lower;
    return upper < value ? upper : value;
}

int32_t HashString(const std::string* text) {
    uint64_t h = 0;
    // For "a", h starts at 97, is 98928 after the loop and ends as 0xCA2E9442, returned as a
    // negative int. The state stays 64 bits wide, so the right shifts bring down bits from above
    // the low 32; a 32-bit h would change the hashes of longer texts. An empty text gives 0.
    for (const char* c = NumberText(text); *c != '\0'; ++c) {
        // Bytes count as signed: 0x80 and above lower the sum.
        h += static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    return Low32(h + (h << 15));
}
int32_t HashInt(int32_t value) { return value; }
int32_t HashFloat(float value) { return std::bit_cast<int32_t>(value); }
// Doubling pushes the sign bit out, so 0.0 and -0.0 agree. What remains is the low 31 bits of the
// pattern above a zero bit, so 1.0 and 2.0 both give 0.
int32_t HashDouble(double value) { return Low32(std::bit_cast<uint64_t>(value) * 2); }
int32_t HashWide(int64_t value) { return Low32(static_cast<uint64_t>(value)); }

} // namespace NumberNatives
