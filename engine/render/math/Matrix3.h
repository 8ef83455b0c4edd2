#pragma once

// 3 × 3 float matrices, column-major (row r, column c at 3c + r). A 2D affine
// transform keeps its translation in elements 6 and 7 and (0, 0, 1) as its
// last row. Angles are radians, turning counter-clockwise in a y-up frame.
//
// Products follow out[3i + j] = Σk a[3i + k] · b[3k + j]: with column-major
// storage that is b × a, so a point is transformed by a first, then by b.
// Outputs may alias inputs.

#include "render/math/Vec3.h"

void Matrix3Identity(float out[9]);
void Matrix3Translation(float out[9], float tx, float ty);
void Matrix3Scale(float out[9], float sx, float sy);
void Matrix3Rotation(float out[9], float angle);
void Matrix3RotationX(float out[9], float angle);
void Matrix3RotationY(float out[9], float angle);

void Matrix3Multiply(float out[9], const float a[9], const float b[9]);
void Matrix3MultiplyInPlace(float a[9], const float b[9]);
// M·p; callers pass z = 1 for a 2D point and use x and y without dividing.
Vec3 Matrix3TransformPoint(const float m[9], const Vec3& p);
// In place; a singular matrix becomes non-finite.
void Matrix3Inverse(float m[9]);
void Matrix3Transpose(float m[9]);

void Matrix3Add(float out[9], const float a[9], const float b[9]);
void Matrix3Sub(float out[9], const float a[9], const float b[9]);
void Matrix3AddInPlace(float a[9], const float b[9]);
void Matrix3SubInPlace(float a[9], const float b[9]);
void Matrix3Scaled(float out[9], const float m[9], float s);
void Matrix3ScaleInPlace(float m[9], float s);
bool Matrix3Equal(const float a[9], const float b[9]);

// The 2D transform as a 4 × 4 matrix acting on x, y and w, with z passed through.
void Matrix3ToMatrix4(float out[16], const float m[9]);
