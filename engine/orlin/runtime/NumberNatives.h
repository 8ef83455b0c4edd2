#pragma once

// The natives of the number classes, of the static class Math and the
// hashes of Array.GetHashCode, at the calling convention compiled code
// uses: scalars by value, a script string as the address of its text (null
// reads as the empty one). Integer arithmetic wraps: no input makes them
// overflow a signed type.

#include <cstdint>
#include <string>

namespace NumberNatives {

int32_t IntMaxValue();
int32_t IntMinValue();
int64_t LongMaxValue();
int64_t LongMinValue();

// The C library's reading with base 0 (0x10 is 16, 017 is 15); text that is
// no number gives 0. An int keeps the low 32 bits of what it reads.
int32_t IntParse(const std::string* text);
int64_t LongParse(const std::string* text);
float FloatParse(const std::string* text);
// The IEEE bit pattern.
int32_t FloatBits(float value);

int32_t CharInit();
int32_t CharFromInt(int32_t value);
int32_t CharAdd(int32_t a, int32_t b);
int32_t CharSub(int32_t a, int32_t b);
uint8_t CharEq(int32_t a, int32_t b);
uint8_t CharNeq(int32_t a, int32_t b);

float Pi();
// The most negative value stays as it is.
int32_t AbsInt(int32_t value);
int64_t AbsLong(int64_t value);
float AbsFloat(float value);
double AbsDouble(double value);
int32_t MaxInt(int32_t f, int32_t f2);
int64_t MaxLong(int64_t f, int64_t f2);
float MaxFloat(float f, float f2);
double MaxDouble(double f, double f2);
int32_t MinInt(int32_t f, int32_t f2);
int64_t MinLong(int64_t f, int64_t f2);
float MinFloat(float f, float f2);
double MinDouble(double f, double f2);
// True when the sign bit is clear (so -0.0 gives false).
uint8_t SignFloat(float value);
uint8_t SignDouble(double value);
float LerpFloat(float a, float b, float f);
double LerpDouble(double a, double b, double f);
float MapRangeUnclamped(float f, float start, float end, float toStart, float toEnd);
// An empty source range gives toEnd: the ratio is no number and the upper
// limit wins.
float MapRangeClamped(float f, float start, float end, float toStart, float toEnd);
float NormalizeToRange(float f, float start, float end);
// The lower bound is tested first: swapped bounds give the lower one.
int32_t ClampInt(int32_t value, int32_t upper, int32_t lower);
float ClampFloat(float value, float upper, float lower);
double ClampDouble(double value, double upper, double lower);

// Array.GetHashCode.
int32_t HashString(const std::string* text);
int32_t HashInt(int32_t value);
int32_t HashFloat(float value);
int32_t HashDouble(double value);
// long, IntPtr and objects (by address): the low 32 bits.
int32_t HashWide(int64_t value);

} // namespace NumberNatives
