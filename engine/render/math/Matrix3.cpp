/*
 * Builds and combines 3 × 3 matrices held as nine floats. The builders, the product and the
 * inverse compute into a local array and copy it out last through SetMatrix3, which is what lets
 * an output alias an input. The InPlace functions depend on that and simply pass the same array
 * twice.
 */
#include "render/math/Matrix3.h"

#include "render/math/ElementWise.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

void SetMatrix3(float out[9], const float values[9]) {
    std::memcpy(out, values, 9 * sizeof(float));
}

} // namespace

void Matrix3Identity(float out[9]) {
    const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    SetMatrix3(out, m);
}

// The translation sits in the third column, so it is scaled by the point's z: z = 1 moves a point,
// z = 0 leaves a direction unchanged.
void Matrix3Translation(float out[9], float tx, float ty) {
    const float m[9] = {1, 0, 0, 0, 1, 0, tx, ty, 1};
    SetMatrix3(out, m);
}

void Matrix3Scale(float out[9], float sx, float sy) {
    const float m[9] = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
    SetMatrix3(out, m);
}

// The columns are the images of the axes: a quarter turn has c = 0 and s = 1 and takes (1, 0) to
// (0, 1).
void Matrix3Rotation(float out[9], float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float m[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    SetMatrix3(out, m);
}

void Matrix3RotationX(float out[9], float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float m[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    SetMatrix3(out, m);
}

void Matrix3RotationY(float out[9], float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float m[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    SetMatrix3(out, m);
}

void Matrix3Multiply(float out[9], const float a[9], const float b[9]) {
    // Writing straight to out would destroy elements of a or b that later sums still read. As an
    // order example, a translation by (1, 0) times a scale by 2 gives r[6] = 1 · 2 = 2: moved
    // first, then scaled.
    float r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    SetMatrix3(out, r);
}

void Matrix3MultiplyInPlace(float a[9], const float b[9]) {
    Matrix3Multiply(a, a, b);
}

Vec3 Matrix3TransformPoint(const float m[9], const Vec3& p) {
    return Matrix3TransformVec3(p, m);
}

void Matrix3Inverse(float m[9]) {
    // Adjugate over determinant, written out: cheaper than elimination and
    // exact for the common affine cases.
    const float a = m[0], b = m[3], c = m[6];
    const float d = m[1], e = m[4], f = m[7];
    const float g = m[2], h = m[5], i = m[8];
    // The letters a to i name the matrix row by row. A, B and C are the cofactors of its first row
    // and serve both the determinant and the first column of the inverse. For a scale by (2, 4), A
    // = 4 and the determinant is 2 · 4 = 8, so r[0] = 4 / 8 = 0.5.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float invDet = 1.0f / (a * A + b * B + c * C);
    const float r[9] = {A * invDet,
                        B * invDet,
                        C * invDet,
                        -(b * i - c * h) * invDet,
                        (a * i - c * g) * invDet,
                        -(a * h - b * g) * invDet,
                        (b * f - c * e) * invDet,
                        -(a * f - c * d) * invDet,
                        (a * e - b * d) * invDet};
    SetMatrix3(m, r);
}

// Swaps the three pairs mirrored across the diagonal. For a pure rotation this is also the
// inverse.
void Matrix3Transpose(float m[9]) {
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

void Matrix3Add(float out[9], const float a[9], const float b[9]) {
    // Aliasing works without a local here, since each element depends only on the same index of
    // the inputs.
    ElementWiseAdd<9>(out, a, b);
}

void Matrix3Sub(float out[9], const float a[9], const float b[9]) {
    ElementWiseSub<9>(out, a, b);
}

void Matrix3AddInPlace(float a[9], const float b[9]) {
    Matrix3Add(a, a, b);
}

void Matrix3SubInPlace(float a[9], const float b[9]) {
    Matrix3Sub(a, a, b);
}

void Matrix3Scaled(float out[9], const float m[9], float s) {
    ElementWiseScale<9>(out, m, s);
}

void Matrix3ScaleInPlace(float m[9], float s) {
    Matrix3Scaled(m, m, s);
}

bool Matrix3Equal(const float a[9], const float b[9]) {
    return ElementWiseEqual<9>(a, b);
}

void Matrix3ToMatrix4(float out[16], const float m[9]) {
    // The third row and column move to the fourth, and z gets a 1 on the diagonal. A translation
    // (5, 7) in m[6] and m[7] lands in r[12] and r[13].
    const float r[16] = {m[0], m[1], 0, m[2], m[3], m[4], 0, m[5], 0, 0, 1, 0, m[6], m[7], 0, m[8]};
    std::memcpy(out, r, sizeof(r));
}
