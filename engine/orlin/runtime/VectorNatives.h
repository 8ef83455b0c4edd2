#pragma once

// The natives of the geometric value classes vec2, vec3, vec4, point, rect,
// mat3 and mat4 at compiled code's convention: a value comes by address, a
// value result goes through the hidden first argument. Matrices keep
// column k in elements 4k to 4k+3 (mat3: 3k to 3k+2). An element or
// component index outside the value ends the script call with the range
// failure, for matrices too.

#include <cstdint>

template <int N> struct ScriptVec {
    float e[N];
};
using ScriptVec2 = ScriptVec<2>;
using ScriptVec3 = ScriptVec<3>;
using ScriptVec4 = ScriptVec<4>;
struct ScriptPoint {
    int32_t x, y;
};
struct ScriptRect {
    int32_t x, y, w, h;
};
struct ScriptMat3 {
    float e[9];
};
struct ScriptMat4 {
    float e[16];
};
static_assert(sizeof(ScriptVec2) == 8 && sizeof(ScriptVec3) == 12 && sizeof(ScriptVec4) == 16);
static_assert(sizeof(ScriptPoint) == 8 && sizeof(ScriptRect) == 16);
static_assert(sizeof(ScriptMat3) == 36 && sizeof(ScriptMat4) == 64);

namespace VectorNatives {

// The members every vector width has; N is 2, 3 or 4.
template <int N> struct Vec {
    using V = ScriptVec<N>;
    static void Init(V* out);
    static void Clone(V* out, const V* a);
    static void Assign(V* to, const V* from);
    static float Index(const V* v, int32_t i);
    static void Newindex(V* v, int32_t i, float value);
    // The component count, not the length.
    static float Len(const V* v);
    static void Normalized(V* out, const V* v);
    static void Normalize(V* v);
    static float Dot(const V* a, const V* b);
    static void Reflect(V* out, const V* a, const V* normal);
    static float Distance(const V* a, const V* b);
    static void Add(V* out, const V* a, const V* b);
    static void Sub(V* out, const V* a, const V* b);
    static void Mul(V* out, const V* a, const V* b);
    static void Div(V* out, const V* a, const V* b);
    static void AddScalar(V* out, const V* a, float b);
    static void SubScalar(V* out, const V* a, float b);
    static void MulScalar(V* out, const V* a, float b);
    static void DivScalar(V* out, const V* a, float b);
    static void AddAssign(V* a, const V* b);
    static void SubAssign(V* a, const V* b);
    static void MulAssign(V* a, const V* b);
    static void DivAssign(V* a, const V* b);
    static void AddAssignScalar(V* a, float b);
    static void SubAssignScalar(V* a, float b);
    static void MulAssignScalar(V* a, float b);
    static void DivAssignScalar(V* a, float b);
    static void Lerp(V* out, const V* a, const V* b, float f);
};
extern template struct Vec<2>;
extern template struct Vec<3>;
extern template struct Vec<4>;

void Vec2Init(ScriptVec2* out, float x, float y);
void Vec3Init(ScriptVec3* out, float x, float y, float z);
void Vec4Init(ScriptVec4* out, float x, float y, float z, float w);
void Vec3Cross(ScriptVec3* out, const ScriptVec3* a, const ScriptVec3* b);
void Vec2FromAngle(ScriptVec2* out, float angle, float magnitude);
// Each component truncated toward zero.
void Vec2Point(ScriptPoint* out, const ScriptVec2* v);

void PointInit(ScriptPoint* out);
void PointInitXY(ScriptPoint* out, int32_t x, int32_t y);
void PointClone(ScriptPoint* out, const ScriptPoint* p);
void PointAssign(ScriptPoint* to, const ScriptPoint* from);
uint8_t PointEq(const ScriptPoint* a, const ScriptPoint* b);
uint8_t PointNeq(const ScriptPoint* a, const ScriptPoint* b);
void PointAdd(ScriptPoint* out, const ScriptPoint* a, const ScriptPoint* b);
void PointSub(ScriptPoint* out, const ScriptPoint* a, const ScriptPoint* b);
void PointAddAssign(ScriptPoint* a, const ScriptPoint* b);
void PointSubAssign(ScriptPoint* a, const ScriptPoint* b);
// Scaled as floats and truncated back: (3, 5) by 0.5 is (1, 2).
void PointMulInt(ScriptPoint* out, const ScriptPoint* a, int32_t b);
void PointDivInt(ScriptPoint* out, const ScriptPoint* a, int32_t b);
void PointMulAssignInt(ScriptPoint* a, int32_t b);
void PointDivAssignInt(ScriptPoint* a, int32_t b);
void PointMulFloat(ScriptPoint* out, const ScriptPoint* a, float b);
void PointDivFloat(ScriptPoint* out, const ScriptPoint* a, float b);
void PointMulAssignFloat(ScriptPoint* a, float b);
void PointDivAssignFloat(ScriptPoint* a, float b);
void PointVec2(ScriptVec2* out, const ScriptPoint* p);

void RectInit(ScriptRect* r);
void RectInitXYWH(ScriptRect* r, int32_t x, int32_t y, int32_t w, int32_t h);
void RectAssign(ScriptRect* to, const ScriptRect* from);
void RectClone(ScriptRect* to, const ScriptRect* from);

// The zero matrix.
void Mat3Init(ScriptMat3* out);
void Mat3InitElements(ScriptMat3* out, float a0, float a1, float a2, float b0, float b1, float b2, float c0, float c1,
                      float c2);
void Mat3Scale(ScriptMat3* out, float x, float y);
void Mat3Translate(ScriptMat3* out, float x, float y);
void Mat3Rotate(ScriptMat3* out, float rz);
void Mat3Mul(ScriptVec3* out, const ScriptMat3* m, const ScriptVec3* v);

// The identity.
void Mat4Init(ScriptMat4* out);
void Mat4InitElements(ScriptMat4* out, float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3,
                      float c0, float c1, float c2, float c3, float d0, float d1, float d2, float d3);
void Mat4Scale(ScriptMat4* out, float x, float y, float z);
void Mat4Translate(ScriptMat4* out, float x, float y, float z);
void Mat4Rotate(ScriptMat4* out, float angle, float x, float y, float z);
void Mat4Perspective(ScriptMat4* out, float fovy, float aspect, float znear, float zfar);
void Mat4LookAt(ScriptMat4* out, const ScriptVec3* eye, const ScriptVec3* center, const ScriptVec3* up);
// Left x, bottom y, right w, top h.
void Mat4Ortho(ScriptMat4* out, float x, float y, float w, float h);
// Column i; an i outside 0 to 3 fails the range check.
void Mat4Index(ScriptVec4* out, const ScriptMat4* m, int32_t i);
void Mat4Newindex(ScriptMat4* m, int32_t i, const ScriptVec4* column);
void Mat4MulVec(ScriptVec4* out, const ScriptMat4* m, const ScriptVec4* v);
void Mat4Mul(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b);
void Mat4Add(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b);
void Mat4Sub(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b);
// a times the inverse of b; a singular b gives elements that are no number.
void Mat4Div(ScriptMat4* out, const ScriptMat4* a, const ScriptMat4* b);
void Mat4MulAssign(ScriptMat4* a, const ScriptMat4* b);
void Mat4AddAssign(ScriptMat4* a, const ScriptMat4* b);
void Mat4SubAssign(ScriptMat4* a, const ScriptMat4* b);
void Mat4DivAssign(ScriptMat4* a, const ScriptMat4* b);
// Without the third row and column: e0, e1, e3, e4, e5, e7, e12, e13, e15.
void Mat4Mat3(ScriptMat3* out, const ScriptMat4* m);

} // namespace VectorNatives
