#pragma once

// The natives of Color (four float channels, 0 to 1) and of the integer
// range (start, end, stride, exclusive flag), at compiled code's
// convention: values by address, value results through the hidden first
// argument. The packed colour form is 0xAABBGGRR.

#include "orlin/analysis/StringNatives.h"

#include <cstdint>

struct ScriptColor {
    float r, g, b, a;
};
static_assert(sizeof(ScriptColor) == 16);

namespace ColorRangeNatives {

void ColorInit(ScriptColor* out);
void ColorFromInt(ScriptColor* out, int32_t packed);
void ColorInitChannels(ScriptColor* out, float r, float g, float b, float a);
void ColorAssign(ScriptColor* to, const ScriptColor* from);
void ColorClone(ScriptColor* out, const ScriptColor* from);
// f below 0 gives a, above 1 gives b, exactly.
void ColorInterpolate(ScriptColor* out, const ScriptColor* a, const ScriptColor* b, float f);
// The hue in turns (0 to 1).
void ColorFromHSV(ScriptColor* out, float h, float s, float v, float a);
// Hue, saturation and value in R, G and B; the alpha kept.
void ColorToHSV(ScriptColor* out, const ScriptColor* c);
void ColorWhite(ScriptColor* out);
void ColorBlack(ScriptColor* out);
// Each channel times 255, truncated and cut to 8 bits.
int32_t ColorInt(const ScriptColor* c);

void RangeInit(RangeValue* out);
void RangeInitBounds(RangeValue* out, int32_t start, int32_t end);
void RangeClone(RangeValue* out, const RangeValue* from);
// The range's three words as scripts read them: its first value, its end as
// written (inclusive or not) and its step.
int32_t RangeStart(const RangeValue* r);
int32_t RangeEnd(const RangeValue* r);
int32_t RangeStride(const RangeValue* r);
// The last value: end, or end - 1 for an exclusive range.
int32_t RangeUpper(const RangeValue* r);
uint8_t RangeContains(const RangeValue* r, int32_t i);
float RangeMap(const RangeValue* r, float f);
// start + rand() mod (end - start); end itself never comes. An empty range
// (end = start) gives start.
int32_t RangeRandom(const RangeValue* r);
// The values start, start + stride, ... up to and with end, as a new int
// array (count 1); an open bound, end before start, or a stride of 0 or
// below give an empty one.
void* RangeToArray(const RangeValue* r);
// The same values, shuffled with rand().
void* RangeShuffled(const RangeValue* r);
// How many values RangeToArray gives.
int64_t RangeValueCount(const RangeValue* r);

} // namespace ColorRangeNatives
