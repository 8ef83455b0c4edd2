#pragma once

// Colour helpers of the vector shapes: packing into the four bytes a mesh
// vertex carries, clamped interpolation, RGB and HSV, and the sRGB transfer
// function.

#include "render/shapes/ShapeTypes.h"

#include <cstdint>

// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; only the low 8 bits
// of each value count.
uint32_t PackColor(int32_t r, int32_t g, int32_t b, int32_t a);
// One float channel as a vertex byte: trunc(channel × 255), low 8 bits (so
// 2.0 packs to 254). A value too large for an integer, or not a number,
// packs to 0.
uint32_t PackChannel(float channel);
// The four channels packed so.
uint32_t PackShapeColor(const ShapeColor& color);
// Each byte divided by 255.
ShapeColor UnpackShapeColor(uint32_t packed);

bool ColorInRange(float value);
// A below t = 0, B above t = 1, else each channel A(1 - t) + Bt.
ShapeColor ColorBetween(const ShapeColor& a, const ShapeColor& b, float t);
float Max3(float a, float b, float c);
float Min3(float a, float b, float c);

// Hue in degrees (0 to 360, -1 when undefined: black and every grey),
// saturation and value 0..1.
void RgbToHsv(float r, float g, float b, float& h, float& s, float& v);
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b);

// In place on red, green and blue; alpha untouched. Exact is the IEC
// 61966-2-1 curve, otherwise a plain 2.2 power.
void SrgbToLinear(ShapeColor& color, bool exact);
void LinearToSrgb(ShapeColor& color, bool exact);
