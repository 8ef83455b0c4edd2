#pragma once

// The small helpers beside the matrices: a float rectangle and its
// intersection with a pixel rectangle, the colour mix, and the renderer's
// pseudo-random generator (one global seed, main thread only).

#include <cstdint>

class TRect;

struct TRectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// out = the overlap of a and b with inclusive edges (width and height 0 when
// there is none, x and y kept); answers whether a and b truncated to whole
// pixels intersect.
bool IntersectRectF(TRectF& out, const TRect& a, const TRectF& b);

// Colours are 0x00BBGGRR; t = 1 gives c1, t = 0 gives c2. Alpha bits are 0.
uint32_t MixColors(uint32_t c1, uint32_t c2, float t);

// Seeds with the current time in seconds.
void SeedRandom();
void SetRandomSeed(uint32_t seed);
// 0 to 65535: bits 10 to 25 of the next state of seed · 214013 + 2531011.
int32_t Random16();
// 0 to n − 1 for n ≥ 1.
int32_t RandomBelow(int32_t n);
