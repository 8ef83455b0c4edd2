/*
 * Vector arithmetic on three floats, plus axis rotations and products with a 3 × 3 matrix. The
 * InPlace functions compute through their value-returning twins and assign the result, so both
 * forms agree.
 */
#include "render/math/Vec3.h"

#include <cmath>

Vec3 Vec3Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 Vec3Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3& Vec3AddInPlace(Vec3& a, const Vec3& b) {
    a = Vec3Add(a, b);
    return a;
}

Vec3& Vec3SubInPlace(Vec3& a, const Vec3& b) {
    a = Vec3Sub(a, b);
    return a;
}

Vec3 Vec3Scale(const Vec3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

Vec3& Vec3ScaleInPlace(Vec3& v, float s) {
    v = Vec3Scale(v, s);
    return v;
}

Vec3 Vec3Div(const Vec3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

Vec3& Vec3DivInPlace(Vec3& v, float s) {
    v = Vec3Div(v, s);
    return v;
}

float Vec3Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Order matters: x cross y gives z, and swapping the arguments flips the sign.
Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Length(const Vec3& v) {
    return std::sqrt(Vec3Dot(v, v));
}

// (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
Vec3& Vec3Normalize(Vec3& v) {
    return Vec3DivInPlace(v, Vec3Length(v));
}

Vec3 Vec3Project(const Vec3& a, const Vec3& b) {
    const float length = Vec3Length(a);
    // Dividing by the squared length makes the length of a irrelevant: a = (2, 0, 0) and b = (3,
    // 4, 0) give 6 / 4 = 1.5 times a, (3, 0, 0). A zero a gives non-finite values.
    return Vec3Scale(a, Vec3Dot(a, b) / (length * length));
}

bool Vec3Equal(const Vec3& a, const Vec3& b) {
    // Exact comparison: 0 equals -0, and a NaN component makes even a vector unequal to itself.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

Vec3& Vec3RotateX(Vec3& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Held in a local because the next line still needs the old v.y. A quarter turn takes (0, 1,
    // 0) to (0, 0, -1).
    const float y = v.y * c + v.z * s;
    v.z = v.z * c - v.y * s;
    v.y = y;
    return v;
}

Vec3& Vec3RotateY(Vec3& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Kept aside until v.z has used the old v.x. A quarter turn takes (1, 0, 0) to (0, 0, 1).
    const float x = v.x * c - v.z * s;
    v.z = v.x * s + v.z * c;
    v.x = x;
    return v;
}

Vec3& Vec3RotateZ(Vec3& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Same ordering again: v.y needs the old v.x. A quarter turn takes (1, 0, 0) to (0, 1, 0).
    const float x = v.x * c - v.y * s;
    v.y = v.x * s + v.y * c;
    v.x = x;
    return v;
}

Vec3 Matrix3TransformVec3(const Vec3& v, const float m[9]) {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

// For a pure rotation the transpose is the inverse, so this undoes Matrix3TransformVec3 with the
// same matrix.
Vec3& Vec3TransformTransposed(Vec3& v, const float m[9]) {
    // All three sums are evaluated before the assignment, so v can be read and replaced in one
    // statement.
    v = {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
         m[6] * v.x + m[7] * v.y + m[8] * v.z};
    return v;
}
