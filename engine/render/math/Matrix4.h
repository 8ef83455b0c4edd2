#pragma once

// 4 × 4 float matrices, column-major (row r, column c at 4c + r), translation
// in elements 12 to 14: the layout shader uniforms take untransposed. The
// product rule is the one of Matrix3.h: Matrix4Multiply(out, a, b) applies a
// first, then b. Outputs may alias inputs.

#include "render/math/Vec3.h"

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

void Matrix4Identity(float out[16]);
void Matrix4Translation(float out[16], float x, float y, float z);
void Matrix4Scale(float out[16], float x, float y, float z);
void Matrix4RotationX(float out[16], float angle);
void Matrix4RotationY(float out[16], float angle);
void Matrix4RotationZ(float out[16], float angle);

void Matrix4Multiply(float out[16], const float a[16], const float b[16]);
void Matrix4MultiplyInPlace(float a[16], const float b[16]);
Vec4 Matrix4TransformVec4(const float m[16], const Vec4& v);
void Matrix4Transpose(float m[16]);

void Matrix4Add(float out[16], const float a[16], const float b[16]);
void Matrix4Sub(float out[16], const float a[16], const float b[16]);
void Matrix4AddInPlace(float a[16], const float b[16]);
void Matrix4SubInPlace(float a[16], const float b[16]);
void Matrix4Scaled(float out[16], const float m[16], float s);
void Matrix4ScaleInPlace(float m[16], float s);
bool Matrix4Equal(const float a[16], const float b[16]);

// Depth 0 at the near plane and 1 at the far one, w = z.
void Matrix4Perspective(float out[16], float nearPlane, float farPlane, float extent);
void Matrix4PerspectiveSize(float out[16], float nearPlane, float farPlane, float width, float height);
// A rotation whose rows are side, up and forward; forward is used as given
// (not normalised) and the eye is not used (no translation).
void Matrix4LookAt(float out[16], const Vec3& eye, const Vec3& forward, const Vec3& up);
void Matrix4LookAtAngles(float out[16], const Vec3& up, float azimuth, float polar);
