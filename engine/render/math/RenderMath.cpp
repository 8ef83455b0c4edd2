/*
 * Holds the rectangle overlap, the colour mix and a linear congruential generator. Random16
 * advances the one shared seed and RandomBelow scales its result, so every draw shifts the
 * sequence for all callers.
 */
#include "render/math/RenderMath.h"

#include "platform/Geometry.h"

#include <algorithm>
#include <ctime>

namespace {

uint32_t RandomSeed = 0;

} // namespace

bool IntersectRectF(TRectF& out, const TRect& a, const TRectF& b) {
    out = {float(a.x), float(a.y), float(a.width), float(a.height)};
    // The last covered coordinate is x + width - 1, and the width adds the 1 back: spans 0 to 9
    // and 5 to 14 overlap in 9 - 5 + 1 = 5.
    const float aRight = float(a.x) + float(a.width) - 1, aBottom = float(a.y) + float(a.height) - 1;
    const float bRight = b.x + b.width - 1, bBottom = b.y + b.height - 1;
    if (b.x > out.x) out.x = b.x;
    if (b.y > out.y) out.y = b.y;
    out.width = std::min(bRight, aRight) - out.x + 1;
    if (out.width > 0) out.height = std::min(bBottom, aBottom) - out.y + 1;
    if (out.width <= 0 || out.height <= 0) out.width = out.height = 0;
    const TRect whole(int32_t(b.x), int32_t(b.y), int32_t(b.width), int32_t(b.height));
    return a.Intersects(whole);
}

uint32_t MixColors(uint32_t c1, uint32_t c2, float t) {
    auto channel = [&](int shift) {
        const float mixed = float((c1 >> shift) & 0xFF) * t + float((c2 >> shift) & 0xFF) * (1 - t);
        // Only a t outside 0 to 1 leaves the byte range; keep the cast defined.
        return uint32_t(std::clamp(mixed, 0.0f, 255.0f)) << shift;
    };
    // The channels occupy separate bytes, so adding cannot carry. Fractions are cut: 255 and 0 at
    // t = 0.5 give 127.
    return channel(16) + channel(8) + channel(0);
}

void SeedRandom() {
    RandomSeed = uint32_t(std::time(nullptr));
}

void SetRandomSeed(uint32_t seed) {
    RandomSeed = seed;
}

int32_t Random16() {
    // Unsigned arithmetic wraps modulo 2^32 by definition. From seed 0 the state becomes 2531011
    // and the result 2471.
    RandomSeed = RandomSeed * 214013u + 2531011u;
    return int32_t((RandomSeed >> 10) & 0xFFFF);
}

int32_t RandomBelow(int32_t n) {
    // 64 bits because r · n can pass the 32-bit range once n exceeds 32768. With n = 6, r = 65535
    // gives 393210 / 65536, cut to 5.
    const int64_t r = Random16();
    return int32_t(r * n / 65536);
}
