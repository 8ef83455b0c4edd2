#pragma once

// Three-component float vectors. Operations named InPlace change their first
// argument and return it; the others return a new vector. No checks: a
// division by zero or the normal of a zero vector gives non-finite values.

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vec3 Vec3Add(const Vec3& a, const Vec3& b);
Vec3 Vec3Sub(const Vec3& a, const Vec3& b);
Vec3& Vec3AddInPlace(Vec3& a, const Vec3& b);
Vec3& Vec3SubInPlace(Vec3& a, const Vec3& b);
Vec3 Vec3Scale(const Vec3& v, float s);
Vec3& Vec3ScaleInPlace(Vec3& v, float s);
Vec3 Vec3Div(const Vec3& v, float s);
Vec3& Vec3DivInPlace(Vec3& v, float s);
float Vec3Dot(const Vec3& a, const Vec3& b);
Vec3 Vec3Cross(const Vec3& a, const Vec3& b);
float Vec3Length(const Vec3& v);
Vec3& Vec3Normalize(Vec3& v);
// The projection of b on a.
Vec3 Vec3Project(const Vec3& a, const Vec3& b);
bool Vec3Equal(const Vec3& a, const Vec3& b);

// Turn the other way round than Matrix3RotationX / Matrix3RotationY for the
// same angle; Vec3RotateZ agrees with Matrix3Rotation.
Vec3& Vec3RotateX(Vec3& v, float angle);
Vec3& Vec3RotateY(Vec3& v, float angle);
Vec3& Vec3RotateZ(Vec3& v, float angle);

// M·v and Mᵀ·v for a column-major 3 × 3 matrix.
Vec3 Matrix3TransformVec3(const Vec3& v, const float m[9]);
Vec3& Vec3TransformTransposed(Vec3& v, const float m[9]);
