/*
 * Computes gradient noise by hashing the lattice points around a position through kPerm, turning
 * each hash into a slope and combining the slopes' values at the position. The classic functions
 * split each coordinate with MakeAxis and blend the cell's corners with Lerp; the simplex ones add
 * up corner contributions that fade with distance. Nothing is changed after start-up, so calls do
 * not affect each other. The table, the constants, the order of hashing and the float roundings
 * all shape the result, so changing one changes the noise.
 */
#include "lua/Noise.h"

#include <array>
#include <cstdint>

namespace {

constexpr uint8_t kReferencePermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Written twice so that the sum of two reduced indices needs no wrap.
constexpr std::array<uint8_t, 512> kPerm = [] {
    std::array<uint8_t, 512> table{};
    // Entry 256 repeats entry 0, so a lattice index of 255 + 1 wraps round by itself.
    for (int i = 0; i < 512; ++i)
        table[i] = kReferencePermutation[i & 255];
    return table;
}();

// No range check: i must be 0 to 511. The largest index used is 255 + 1 + 255 = 511, in
// SimplexNoise2D.
int Perm(int i) { return kPerm[i]; }

// An exact non-positive integer floors to one below itself; the lattice
// values at such points stay 0 either way, since the corner weights vanish.
int FastFloor(float v) { return v > 0 ? static_cast<int>(v) : static_cast<int>(v) - 1; }

// Rises from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a visible seam. At 0.5 it gives 0.125 * 4 = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// The low three bits choose a slope of 1 to 8, the fourth its sign: hash 11 has low bits 3 and the
// sign bit set, so it gives -4 * x.
float Grad1(int hash, float x) {
    int h = hash & 15;
    float g = 1.0f + static_cast<float>(h & 7);
    if (h & 8) g = -g;
    return g * x;
}

// One coordinate counts once, the other twice. Hash 5 swaps the two and negates the first, giving
// 2x - y.
float Grad2(int hash, float x, float y) {
    int h = hash & 7;
    float u = h < 4 ? x : y;
    float v = h < 4 ? y : x;
    return ((h & 1) ? -u : u) + ((h & 2) ? -2.0f * v : 2.0f * v);
}

// Adds two of the three coordinates with signs, which makes 12 directions; hashes 12 to 15 repeat
// four of them to fill 16.
float Grad3(int hash, float x, float y, float z) {
    int h = hash & 15;
    float u = h < 8 ? x : y;
    float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// Leaves out one coordinate and signs the other three: 4 choices times 8 sign patterns make the 32
// hashes.
float Grad4(int hash, float x, float y, float z, float w) {
    int h = hash & 31;
    float u = h < 24 ? x : y;
    float v = h < 16 ? y : z;
    float t = h < 8 ? z : w;
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v) + ((h & 4) ? -t : t);
}

// One axis of a classic noise cell: the two reduced lattice indices, the two
// offsets and the fade factor.
struct Axis {
    int i0, i1;
    float f0, f1, s;
};

// For v = -0.25 the cell is -1, so i0 = 255, i1 = 0, f0 = 0.75 and f1 = -0.25. For v = -2 the cell
// is -3 with f0 = 1, f1 = 0 and s = 1: the blend takes only the upper corner, whose offset is 0. v
// has to fit an int.
Axis MakeAxis(float v) {
    int i = FastFloor(v);
    Axis a;
    a.f0 = v - static_cast<float>(i);
    a.f1 = a.f0 - 1.0f;
    // The mask makes the lattice repeat every 256 units, for negative cells too.
    a.i0 = i & 255;
    a.i1 = (i + 1) & 255;
    a.s = Fade(a.f0);
    return a;
}

} // namespace

// Slopes of 8 and -8 facing each other give 4 in the middle of a cell, 0.752 after scaling.
float PerlinNoise1D(float x) {
    Axis a = MakeAxis(x);
    return 0.188f * Lerp(a.s, Grad1(Perm(a.i0), a.f0), Grad1(Perm(a.i1), a.f1));
}

float PerlinNoise2D(float x, float y) {
    Axis a = MakeAxis(x), b = MakeAxis(y);
    // y is hashed first and x added to the result; swapping them would give another pattern.
    auto corner = [&](int ix, int iy, float fx, float fy) { return Grad2(Perm(ix + Perm(iy)), fx, fy); };
    float n0 = Lerp(b.s, corner(a.i0, b.i0, a.f0, b.f0), corner(a.i0, b.i1, a.f0, b.f1));
    float n1 = Lerp(b.s, corner(a.i1, b.i0, a.f1, b.f0), corner(a.i1, b.i1, a.f1, b.f1));
    return 0.507f * Lerp(a.s, n0, n1);
}

float PerlinNoise3D(float x, float y, float z) {
    Axis a = MakeAxis(x), b = MakeAxis(y), c = MakeAxis(z);
    auto corner = [&](int ix, int iy, int iz, float fx, float fy, float fz) {
        return Grad3(Perm(ix + Perm(iy + Perm(iz))), fx, fy, fz);
    };
    // The eight corners are blended along z, then y, then x, each helper fixing one more
    // coordinate.
    auto alongZ = [&](int ix, int iy, float fx, float fy) {
        return Lerp(c.s, corner(ix, iy, c.i0, fx, fy, c.f0), corner(ix, iy, c.i1, fx, fy, c.f1));
    };
    auto alongY = [&](int ix, float fx) {
        return Lerp(b.s, alongZ(ix, b.i0, fx, b.f0), alongZ(ix, b.i1, fx, b.f1));
    };
    return 0.936f * Lerp(a.s, alongY(a.i0, a.f0), alongY(a.i1, a.f1));
}

float PerlinNoise4D(float x, float y, float z, float w) {
    Axis a = MakeAxis(x), b = MakeAxis(y), c = MakeAxis(z), d = MakeAxis(w);
    // Each Perm result is at most 255 and each lattice index too, so every sum stays within the
    // doubled table.
    auto corner = [&](int ix, int iy, int iz, int iw, float fx, float fy, float fz, float fw) {
        return Grad4(Perm(ix + Perm(iy + Perm(iz + Perm(iw)))), fx, fy, fz, fw);
    };
    auto alongW = [&](int ix, int iy, int iz, float fx, float fy, float fz) {
        return Lerp(d.s, corner(ix, iy, iz, d.i0, fx, fy, fz, d.f0), corner(ix, iy, iz, d.i1, fx, fy, fz, d.f1));
    };
    auto alongZ = [&](int ix, int iy, float fx, float fy) {
        return Lerp(c.s, alongW(ix, iy, c.i0, fx, fy, c.f0), alongW(ix, iy, c.i1, fx, fy, c.f1));
    };
    auto alongY = [&](int ix, float fx) {
        return Lerp(b.s, alongZ(ix, b.i0, fx, b.f0), alongZ(ix, b.i1, fx, b.f1));
    };
    return 0.87f * Lerp(a.s, alongY(a.i0, a.f0), alongY(a.i1, a.f1));
}

float SimplexNoise1D(float x) {
    int i0 = FastFloor(x);
    int i1 = i0 + 1;
    float x0 = x - static_cast<float>(i0);
    float x1 = x0 - 1.0f;
    // The weight (1 - x²)^4 reaches 0 at distance 1, so only the two neighbouring points count and
    // no blending is needed.
    auto contribution = [](int i, float xk) {
        float t = 1.0f - xk * xk;
        t *= t;
        return t * t * Grad1(Perm(i & 255), xk);
    };
    return 0.395f * (contribution(i0, x0) + contribution(i1, x1));
}

float SimplexNoise2D(float x, float y) {
    // The two factors are (√3 - 1) / 2 and (3 - √3) / 6: the first skews the triangle grid into
    // squares to find the cell, the second turns the cell's origin back.
    constexpr double kSkew = 0.366025403;
    constexpr double kUnskew = 0.211324865;
    float s = static_cast<float>(static_cast<double>(x + y) * kSkew);
    int i = FastFloor(x + s);
    int j = FastFloor(y + s);
    float t = static_cast<float>(static_cast<double>(i + j) * kUnskew);
    float x0 = x - (static_cast<float>(i) - t);
    float y0 = y - (static_cast<float>(j) - t);
    // Chooses the triangle of the cell: the middle corner is (1, 0) for x0 > y0, otherwise, also
    // when equal, (0, 1).
    int i1 = x0 > y0 ? 1 : 0;
    int j1 = x0 > y0 ? 0 : 1;
    const float g2 = static_cast<float>(kUnskew);
    float x1 = x0 - static_cast<float>(i1) + g2;
    float y1 = y0 - static_cast<float>(j1) + g2;
    // 0.42264973 is twice kUnskew, as the last corner is one step away on both axes.
    float x2 = x0 - 1.0f + 0.42264973f;
    float y2 = y0 - 1.0f + 0.42264973f;
    int ii = i & 255;
    int jj = j & 255;
    auto contribution = [](int hash, float xk, float yk) {
        float tk = 0.5f - xk * xk - yk * yk;
        // Without this test the squaring below would turn a negative weight positive and distant
        // corners would count.
        if (tk < 0.0f) return 0.0f;
        tk *= tk;
        return tk * tk * Grad2(hash, xk, yk);
    };
    float n0 = contribution(Perm(ii + Perm(jj)), x0, y0);
    float n1 = contribution(Perm(ii + i1 + Perm(jj + j1)), x1, y1);
    float n2 = contribution(Perm(ii + 1 + Perm(jj + 1)), x2, y2);
    return 45.23f * (n0 + n1 + n2);
}
