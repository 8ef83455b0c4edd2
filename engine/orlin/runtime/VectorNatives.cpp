/*
 * Carries out the arithmetic of the script value classes on plain structs reached through
 * pointers. The small helpers at the top take references and return fresh values, and the natives
 * below store such a value through their first argument. Because a result is complete before it is
 * stored, an operand may also be the destination, and the assigning forms rest on that by passing
 * their left operand twice. Component loops, matrix products and the float-to-int conversion each
 * exist once and are shared. No state is kept between calls, so the natives can be called in any
 * order.
 */
#include "orlin/runtime/VectorNatives.h"

#include "orlin/runtime/RuntimeFailure.h"

#include <cmath>
#include <cstdint>

namespace {

// Compared unsigned, so a negative index fails too.
void CheckIndex(int32_t i, int count) {
    // As unsigned, -1 becomes 4294967295 and one comparison covers both ends. Callers touch the
    // element straight after this line, so they depend on the failure ending the call instead of
    // returning.
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(count)) RuntimeRangeFail();
}

// Applies op to matching components. The result is a separate local, so the caller may store it
// over a or b.
template <int N, class Op> ScriptVec<N> Each(const ScriptVec<N>& a, const ScriptVec<N>& b, Op op) {
    ScriptVec<N> out;
    for (int k = 0; k < N; ++k) out.e[k] = op(a.e[k], b.e[k]);
    return out;
}

// The component is the left operand and the scalar the right, which matters for kSub and kDiv: (6,
// 8) with 2 under kDiv gives (3, 4).
template <int N, class Op> ScriptVec<N> EachScalar(const ScriptVec<N>& a, float b, Op op) {
    ScriptVec<N> out;
    for (int k = 0; k < N; ++k) out.e[k] = op(a.e[k], b);
    return out;
}

// Toward zero; no number gives 0 and a value beyond int stops at its bound
// (a plain conversion would be undefined there).
int32_t TruncatedInt(float value) {
    // This test comes first because both comparisons below are false for NaN, which would then
    // reach the cast.
    if (std::isnan(value)) return 0;
    // The literal rounds to 2147483648 as a float. The largest float below it is 2147483520, so
    // whatever passes this test fits an int.
    if (value >= 2147483647.0f) return INT32_MAX;
    // The lower bound is exactly representable as a float, so a value equal to it loses nothing by
    // returning here.
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The operations handed to the helpers as op. Float division by zero does not trap: it gives an
// infinity, or NaN for 0 / 0, and the result carries it on.
constexpr auto kAdd = [](float x, float y) { return x + y; };
constexpr auto kSub = [](float x, float y) { return x - y; };
constexpr auto kMul = [](float x, float y) { return x * y; };
constexpr auto kDiv = [](float x, float y) { return x / y; };

// Column-major product a × b: applied to a vector, b acts first and then a. With a moving x by 5
// and b scaling by 2, element 0 is 2 and element 12 is 5, so x = 1 goes to 7.
ScriptMat4 Product(const ScriptMat4& a, const ScriptMat4& b) {
    ScriptMat4 out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Steps of 4 walk along a row of a, while steps of 1 walk down a column of b.
            for (int k = 0; k < 4; ++k) sum += a.e[4 * k + row] * b.e[4 * column + k];
            out.e[4 * column + row] = sum;
        }
    return out;
}

// The adjugate over the determinant, with no test for a zero determinant.
ScriptMat4 Inverse(const ScriptMat4& matrix) {
    // The cofactors are read from the argument and written to a separate matrix, so no input
    // element is overwritten while later lines still need it.
    const float* m = matrix.e;
    ScriptMat4 inv;
    float* o = inv.e;
    // Each element is a signed 3 × 3 minor of the input, already placed transposed: o[0], o[4],
    // o[8] and o[12] are the cofactors of m[0] to m[3]. An index or sign changed in one line
    // spoils that element, and in these four lines the determinant as well.
    o[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    o[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    o[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    o[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    o[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    o[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    o[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    o[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    o[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    o[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    o[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    o[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    o[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    o[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    o[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    o[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first column, reusing four cofactors. It has to come before the loop,
    // which divides those same elements. For a scale by (2, 4, 5), o[0] is 20 and the determinant
    // 40, so the first element ends as 0.5.
    const float determinant = m[0] * o[0] + m[1] * o[4] + m[2] * o[8] + m[3] * o[12];
    for (float& element : inv.e) element /= determinant;
    return inv;
}

// Serves addition and subtraction only; matrix multiplication and division go through Product.
template <class Op> ScriptMat4 Elementwise(const ScriptMat4& a, const ScriptMat4& b, Op op) {
    ScriptMat4 out;
    for (int k = 0; k < 16; ++k) out.e[k] = op(a.e[k], b.e[k]);
    return out;
}

float Dot3(const ScriptVec3& a, const ScriptVec3& b) { return a.e[0] * b.e[0] + a.e[1] * b.e[1] + a.e[2] * b.e[2]; }

// The order of operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them
// gives (0, 0, -1).
ScriptVec3 Cross3(const ScriptVec3& a, const ScriptVec3& b) {
    return {{a.e[1] * b.e[2] - a.e[2] * b.e[1], a.e[2] * b.e[0] - a.e[0] * b.e[2], a.e[0] * b.e[1] - a.e[1] * b.e[0]}};
}

// (3, 0, 4) has scale 0.2 and becomes (0.6, 0, 0.8). A zero vector makes the scale infinite, and 0
// times infinity leaves NaN in each component.
ScriptVec3 Normalized3(const ScriptVec3& v) {
    const float scale = 1.0f / std::sqrt(Dot3(v, v));
    return {{v.e[0] * scale, v.e[1] * scale, v.e[2] * scale}};
}

// Both the int and float forms come through here, so they share float precision: a coordinate
// beyond 2^24 may be rounded first, as 16777217 becomes 16777216.
ScriptPoint Scaled(const ScriptPoint& p, float factor, bool divide) {
    const auto apply = [&](int32_t c) {
        const float scaled = divide ? static_cast<float>(c) / factor : static_cast<float>(c) * factor;
        // Ends out-of-range results at the int bounds and turns NaN into 0. Dividing (5, -5) by 0
        // gives (INT32_MAX, INT32_MIN), and dividing (0, 0) by 0 gives (0, 0).
        return TruncatedInt(scaled);
    };
    return {apply(p.x), apply(p.y)};
}

} // namespace

namespace VectorNatives {

// Value initialization sets each component to 0.
template <int N> void Vec<N>::Init(V* out) { *out = V{}; }
template <int N> void Vec<N>::Clone(V* out, const V* a) { *out = *a; }
template <int N> void Vec<N>::Assign(V* to, const V* from) { *to = *from; }
template <int N> float Vec<N>::Index(const V* v, int32_t i) {
    // Must precede the access, since the array itself has no bounds check.
    CheckIndex(i, N);
    return v->e[i];
}
template <int N> void Vec<N>::Newindex(V* v, int32_t i, float value) {
    CheckIndex(i, N);
    v->e[i] = value;
}
// The pointer goes unread because the answer depends on the type alone: 3 for a vec3 whatever it
// holds.
template <int N> float Vec<N>::Len(const V*) { return static_cast<float>(N); }
// Multiplies by the reciprocal length, so a zero vector comes out as NaN in each component.
template <int N> void Vec<N>::Normalized(V* out, const V* v) {
    *out = EachScalar(*v, 1.0f / std::sqrt(Dot(v, v)), kMul);
}
// Works in place because the dot product and the scaled copy are both finished before the store.
template <int N> void Vec<N>::Normalize(V* v) { Normalized(v, v); }
template <int N> float Vec<N>::Dot(const V* a, const V* b) {
    float sum = 0;
    for (int k = 0; k < N; ++k) sum += a->e[k] * b->e[k];
    return sum;
}
// Computes a - 2(a·normal)normal, a mirror image only if normal has length 1. For (1, -1) and
// normal (0, 1) the dot product is -1, the subtracted part (0, -2) and the result (1, 1).
template <int N> void Vec<N>::Reflect(V* out, const V* a, const V* normal) {
    *out = Each(*a, EachScalar(*normal, 2 * Dot(a, normal), kMul), kSub);
}
template <int N> float Vec<N>::Distance(const V* a, const V* b) {
    const V d = Each(*a, *b, kSub);
    return std::sqrt(Dot(&d, &d));
}
template <int N> void Vec<N>::Add(V* out, const V* a, const V* b) { *out = Each(*a, *b, kAdd); }
template <int N> void Vec<N>::Sub(V* out, const V* a, const V* b) { *out = Each(*a, *b, kSub); }
template <int N> void Vec<N>::Mul(V* out, const V* a, const V* b) { *out = Each(*a, *b, kMul); }
template <int N> void Vec<N>::Div(V* out, const V* a, const V* b) { *out = Each(*a, *b, kDiv); }
template <int N> void Vec<N>::AddScalar(V* out, const V* a, float b) { *out = EachScalar(*a, b, kAdd); }
template <int N> void Vec<N>::SubScalar(V* out, const V* a, float b) { *out = EachScalar(*a, b, kSub); }
template <int N> void Vec<N>::MulScalar(V* out, const V* a, float b) { *out = EachScalar(*a, b, kMul); }
template <int N> void Vec<N>::DivScalar(V* out, const V* a, float b) { *out = EachScalar(*a, b, kDiv); }
// In each assigning form a is both operand and destination, which works because Each and
// EachScalar return a finished copy.
template <int N> void Vec<N>::AddAssign(V* a, const V* b) { Add(a, a, b); }
template <int N> void Vec<N>::SubAssign(V* a, const V* b) { Sub(a, a, b); }
template <int N> void Vec<N>::MulAssign(V* a, const V* b) { Mul(a, a, b); }
template <int N> void Vec<N>::DivAssign(V* a, const V* b) { Div(a, a, b); }
template <int N> void Vec<N>::AddAssignScalar(V* a, float b) { AddScalar(a, a, b); }
template <int N> void Vec<N>::SubAssignScalar(V* a, float b) { SubScalar(a, a, b); }
template <int N> void Vec<N>::MulAssignScalar(V* a, float b) { MulScalar(a, a, b); }
template <int N> void Vec<N>::DivAssignScalar(V* a, float b) { DivScalar(a, a, b); }
// f is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20 with f = 1.5 gives -5 + 30
// = 25.
template <int N> void Vec<N>::Lerp(V* out, const V* a, const V* b, float f) {
    *out = Each(EachScalar(*a, 1 - f, kMul), EachScalar(*b, f, kMul), kAdd);
}

// The member bodies live in this source file and the header declares these instances extern, so
// another width needs a line both here and there to link.
template struct Vec<2>;
template struct Vec<3>;
template struct Vec<4>;

void Vec2Init(ScriptVec2* out, float x, float y) { *out = {{x, y}}; }
void Vec3Init(ScriptVec3* out, float x, float y, float z) { *out = {{x, y, z}}; }
void Vec4Init(ScriptVec4* out, float x, float y, float z, float w) { *out = {{x, y, z, w}}; }
void Vec3Cross(ScriptVec3* out, const ScriptVec3* a, const ScriptVec3* b) { *out = Cross3(*a, *b); }
// The angle is in radians from the x axis towards y: angle 0 gives (magnitude, 0). A negative
// magnitude points the opposite way.
void Vec2FromAngle(ScriptVec2* out, float angle, float magnitude) {
    *out = {{std::cos(angle) * magnitude, std::sin(angle) * magnitude}};
}
// Shares the limits of TruncatedInt: (-2.7, NaN) becomes (-2, 0).
void Vec2Point(ScriptPoint* out, const ScriptVec2* v) {
    *out = {TruncatedInt(v->e[0]), TruncatedInt(v->e[1])};
}

void PointInit(ScriptPoint* out) { *out = {0, 0}; }
void PointInitXY(ScriptPoint* out, int32_t x, int32_t y) { *out = {x, y}; }
void PointClone(ScriptPoint* out, const ScriptPoint* p) { *out = *p; }
void PointAssign(ScriptPoint* to, const ScriptPoint* from) { *to = *from; }
uint8_t PointEq(const ScriptPoint* a, const ScriptPoint* b) { return a->x == b->x && a->y == b->y; }
uint8_t PointNeq(const ScriptPoint* a, const ScriptPoint* b) { return !PointEq(a, b); }
// Integer sums wrap as the machine's do.
void PointAdd(ScriptPoint* out, const ScriptPoint* a, const ScriptPoint* b) {
    *out = {static_cast<int32_t>(static_cast<uint32_t>(a->x) + static_cast<uint32_t>(b->x)),
            static_cast<int32_t>(static_cast<uint32_t>(a->y) + static_cast<uint32_t>(b->y))};
}
// Subtracts as unsigned because signed overflow is undefined in C++; INT32_MIN minus 1 becomes
// INT32_MAX.
void PointSub(ScriptPoint* out, const ScriptPoint* a, const ScriptPoint* b) {
    *out = {static_cast<int32_t>(static_cast<uint32_t>(a->x) - static_cast<uint32_t>(b->x)),
            static_cast<int32_t>(static_cast<uint32_t>(a->y) - static_cast<uint32_t>(b->y))};
}
void PointAddAssign(ScriptPoint* a, const ScriptPoint* b) { PointAdd(a, a, b); }
void PointSubAssign(ScriptPoint* a, const ScriptPoint* b) { PointSub(a, a, b); }
// Unlike PointAdd this stops at the int bounds instead of wrapping: 2000000000 times 2 gives
// INT32_MAX.
void PointMulInt(ScriptPoint* out, const ScriptPoint* a, int32_t b) { *out = Scaled(*a, static_cast<float>(b), false); }
// Dividing as floats means a zero divisor cannot trap as an integer division could. Truncation
// makes 7 by 2 give 3 and -7 by 2 give -3.
void PointDivInt(ScriptPoint* out, const ScriptPoint* a, int32_t b) { *out = Scaled(*a, static_cast<float>(b), true); }
void PointMulAssignInt(ScriptPoint* a, int32_t b) { PointMulInt(a, a, b); }
void PointDivAssignInt(ScriptPoint* a, int32_t b) { PointDivInt(a, a, b); }
void PointMulFloat(ScriptPoint* out, const ScriptPoint* a, float b) { *out = Scaled(*a, b, false); }
void PointDivFloat(ScriptPoint* out, const ScriptPoint* a, float b) { *out = Scaled(*a, b, true); }
void PointMulAssignFloat(ScriptPoint* a, float b) { PointMulFloat(a, a, b); }
void PointDivAssignFloat(ScriptPoint* a, float b) { PointDivFloat(a, a, b); }
// Coordinates beyond 2^24 in magnitude may be rounded, so converting back through Vec2Point need
// not restore them.
void PointVec2(ScriptVec2* out, const ScriptPoint* p) { *out = {{static_cast<float>(p->x), static_cast<float>(p->y)}}; }

void RectInit(ScriptRect* r) { *r = {0, 0, 0, 0}; }
void RectInitXYWH(ScriptRect* r, int32_t x, int32_t y, int32_t w, int32_t h) { *r = {x, y, w, h}; }
void RectAssign(ScriptRect* to, const ScriptRect* from) { *to = *from; }
void RectClone(ScriptRect* to, const ScriptRect* from) { *to = *from; }

void Mat3Init(ScriptMat3* out) { *out = ScriptMat3{}; }
void Mat3InitElements(ScriptMat3* out, float a0, float a1, float a2, float b0, float b1, float b2, float c0, float c1,
                      float c2) {
    *out = {{a0, a1, a2, b0, b1, b2, c0, c1, c2}};
}
void Mat3Scale(ScriptMat3* out, float x, float y) { *out = {{x, 0, 0, 0, y, 0, 0, 0, 1}}; }
void Mat3Translate(ScriptMat3* out, float x, float y) { *out = {{1, 0, x, 0, 1, y, 0, 0, 1}}; }
void Mat3Rotate(ScriptMat3* out, float rz) {
    const float c = std::cos(rz), s = std::sin(rz);
    *out = {{c, -s, 0, s, c, 0, 0, 0, 1}};
}
// Element 3k + row multiplies component k, which is the column layout. The copy of v is taken
// before the store, so out may be the same vector.
void Mat3Mul(ScriptVec3* out, const ScriptMat3* m, const ScriptVec3* v) {
    const float* e = m->e;
    const ScriptVec3 in = *v;
    *out = {{e[0] * in.e[0] + e[3] * in.e[1] + e[6] * in.e[2], e[1] * in.e[0] + e[4] * in.e[1] + e[7] * in.e[2],
             e[2] * in.e[0] + e[5] * in.e[1] + e[8] * in.e[2]}};
}

void Mat4Init(ScriptMat4* out) { *out = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
void Mat4InitElements(ScriptMat4* out, float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3,
                      float c0, float c1, float c2, float c3, float d0, float d1, float d2, float d3) {
    *out = {{a0, a1, a2, a3, b0, b1, b2, b3, c0, c1, c2, c3, d0, d1, d2, d3}};
}
void Mat4Scale(ScriptMat4* out, float x, float y, float z) { *out = {{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}}; }
// Starts from the identity and fills the top of the last column, elements 12 to 14. Mat4MulVec
// multiplies these by w, so a vector with w = 0 is not moved.
void Mat4Translate(ScriptMat4* out, float x, float y, float z) {
    Mat4Init(out);
    out->e[12] = x;
    out->e[13] = y;
    out->e[14] = z;
}
void Mat4Rotate(ScriptMat4* out, float angle, float x, float y, float z) {
    // The axis may have any length except zero, which would turn the divisions into 0 / 0 and fill
    // the rotation part with NaN.
    const float length = std::sqrt(x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
    // The angle is in radians. About the axis (0, 0, 1) a quarter turn makes the first column (0,
    // 1, 0, 0), taking x to y.
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    *out = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0, t * x * y - s * z, t * y * y + c,
             t * y * z + s * x, 0, t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0, 0, 0, 0, 1}};
}
void Mat4Perspective(ScriptMat4* out, float fovy, float aspect, float znear, float zfar) {
    // Tangent of half the vertical angle, in radians. At a quarter turn it is 1, so y keeps its
    // scale and x is divided by aspect.
    const float f = std::tan(fovy / 2);
    *out = ScriptMat4{};
    out->e[0] = 1 / (aspect * f);
    out->e[5] = 1 / f;
    // Together with elements 11 and 14 this maps depth after the division by w: w becomes -z, so z
    // = -znear lands on -1 and z = -zfar on 1. Equal planes would divide by zero.
    out->e[10] = -(zfar + znear) / (zfar - znear);
    out->e[11] = -1;
    out->e[14] = -(2 * zfar * znear) / (zfar - znear);
}
void Mat4LookAt(ScriptMat4* out, const ScriptVec3* eye, const ScriptVec3* center, const ScriptVec3* up) {
    // The viewing direction. If eye and center coincide there is none, and NaN spreads through the
    // rotation and translation.
    const ScriptVec3 fw = Normalized3({{center->e[0] - eye->e[0], center->e[1] - eye->e[1], center->e[2] - eye->e[2]}});
    // An up of zero, or one whose cross product with the view direction is zero, also ends in NaN
    // here.
    const ScriptVec3 s = Normalized3(Cross3(fw, *up));
    // Needs no normalizing: s and fw are perpendicular unit vectors. The three axes become the
    // rows of the rotation part, with fw negated so the target lies on negative z, and the dot
    // products move eye to the origin.
    const ScriptVec3 u = Cross3(s, fw);
    *out = {{s.e[0], u.e[0], -fw.e[0], 0, s.e[1], u.e[1], -fw.e[1], 0, s.e[2], u.e[2], -fw.e[2], 0, -Dot3(s, *eye),
             -Dot3(u, *eye), Dot3(fw, *eye), 1}};
}
void Mat4Ortho(ScriptMat4* out, float x, float y, float w, float h) {
    *out = ScriptMat4{};
    // Scale and offset send x to -1 and w to 1: for 0 and 800 the scale is 0.0025 and the offset
    // -1. With y = 600 and h = 0 the vertical axis flips, so 0 maps to 1 and 600 to -1. Equal
    // bounds divide by zero.
    out->e[0] = 2 / (w - x);
    out->e[5] = 2 / (h - y);
    // Depth passes through unscaled, as no near or far plane is given.
    out->e[10] = 1;
    out->e[12] = -(w + x) / (w - x);
    out->e[13] = -(h + y) / (h - y);
    out->e[15] = 1;
}
void Mat4Index(ScriptVec4* out, const ScriptMat4* m, int32_t i) {
    // The index counts columns, so the bound is 4 and not 16; column 3 covers elements 12 to 15.
    CheckIndex(i, 4);
    *out = {{m->e[4 * i], m->e[4 * i + 1], m->e[4 * i + 2], m->e[4 * i + 3]}};
}
// Replaces one whole column and leaves the other twelve elements as they are.
void Mat4Newindex(ScriptMat4* m, int32_t i, const ScriptVec4* column) {
    CheckIndex(i, 4);
    for (int k = 0; k < 4; ++k) m->e[4 * i + k] = column->e[k];
}
// Accumulates column by column from a copy of v into a local, so out and v may be the same vector.
void Mat4MulVec(ScriptVec4* out, const ScriptMat4* m, const ScriptVec4* v) {
    const ScriptVec4 in = *v;
    ScriptVec4 sum{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) sum.e[row] += m->e[4 * column + row] * in.e[column];
    *out = sum;
}
// Product returns a separate matrix, so Mat4MulAssign can pass a as operand and destination at
// once.
void Mat4Mul(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b) { *out = Product(*a, *b); }
void Mat4Add(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b) { *out = Elementwise(*a, *b, kAdd); }
void Mat4Sub(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b) { *out = Elementwise(*a, *b, kSub); }
// Not elementwise, unlike Mat4Add and Mat4Sub. The inverse stands on the right, so dividing a × b
// by b gives back a, up to rounding.
void Mat4Div(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b) { *out = Product(*a, Inverse(*b)); }
void Mat4MulAssign(ScriptMat4* a, const ScriptMat4* b) { Mat4Mul(a, a, b); }
void Mat4AddAssign(ScriptMat4* a, const ScriptMat4* b) { Mat4Add(a, a, b); }
void Mat4SubAssign(ScriptMat4* a, const ScriptMat4* b) { Mat4Sub(a, a, b); }
void Mat4DivAssign(ScriptMat4* a, const ScriptMat4* b) { Mat4Div(a, a, b); }
// Drops z while keeping the translation: elements 12 and 13 become 6 and 7 of the result, which
// Mat3Mul adds to a vector whose third component is 1.
void Mat4Mat3(ScriptMat3* out, const ScriptMat4* m) {
    const float* e = m->e;
    *out = {{e[0], e[1], e[3], e[4], e[5], e[7], e[12], e[13], e[15]}};
}

} // namespace VectorNatives
