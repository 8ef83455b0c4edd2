/*
 * Builds and combines 4 × 4 matrices held as sixteen floats, including projections and view
 * rotations. Most builders start from Matrix4Identity or ZeroMatrix4 and then overwrite the few
 * elements that differ, so that first call must stay first. The product and the view rotation go
 * through a local array before reaching out.
 */
#include "render/math/Matrix4.h"

#include "render/math/ElementWise.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

void SetMatrix4(float out[16], const float values[16]) {
    std::memcpy(out, values, 16 * sizeof(float));
}

void ZeroMatrix4(float out[16]) {
    std::memset(out, 0, 16 * sizeof(float));
}

} // namespace

void Matrix4Identity(float out[16]) {
    // A scale by 1 on all three axes is the identity, since Matrix4Scale also clears the rest and
    // sets element 15.
    Matrix4Scale(out, 1, 1, 1);
}

void Matrix4Translation(float out[16], float x, float y, float z) {
    Matrix4Identity(out);
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

void Matrix4Scale(float out[16], float x, float y, float z) {
    ZeroMatrix4(out);
    out[0] = x;
    out[5] = y;
    out[10] = z;
    out[15] = 1;
}

// Column 1 becomes (0, c, s), so a positive angle turns y towards z.
void Matrix4RotationX(float out[16], float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4Identity(out);
    out[5] = c;
    out[6] = s;
    out[9] = -s;
    out[10] = c;
}

// The signs are mirrored against the other two axes: a positive angle turns z towards x, so -s
// sits in element 2.
void Matrix4RotationY(float out[16], float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4Identity(out);
    out[0] = c;
    out[2] = -s;
    out[8] = s;
    out[10] = c;
}

// A positive angle turns x towards y, as Matrix3Rotation does.
void Matrix4RotationZ(float out[16], float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4Identity(out);
    out[0] = c;
    out[1] = s;
    out[4] = -s;
    out[5] = c;
}

void Matrix4Multiply(float out[16], const float a[16], const float b[16]) {
    // Row i of the result is row i of a times b: four floats at a time, which
    // the compiler turns into vector operations.
    float r[16];
    // A row here is four consecutive floats, which in column-major terms is a column. Each is a's
    // four factors applied to the four groups of b, and r keeps a and b intact until the end, even
    // when out is one of them.
    for (int i = 0; i < 4; ++i) {
        float row[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                row[j] += a[i * 4 + k] * b[k * 4 + j];
        std::memcpy(r + i * 4, row, sizeof(row));
    }
    SetMatrix4(out, r);
}

void Matrix4MultiplyInPlace(float a[16], const float b[16]) {
    Matrix4Multiply(a, a, b);
}

// With w = 1 the translation in elements 12 to 14 is added in full; with w = 0 it drops out. No
// division by w follows.
Vec4 Matrix4TransformVec4(const float m[16], const Vec4& v) {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

void Matrix4Transpose(float m[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(m[c * 4 + r], m[r * 4 + c]);
}

void Matrix4Add(float out[16], const float a[16], const float b[16]) {
    ElementWiseAdd<16>(out, a, b);
}

void Matrix4Sub(float out[16], const float a[16], const float b[16]) {
    ElementWiseSub<16>(out, a, b);
}

void Matrix4AddInPlace(float a[16], const float b[16]) {
    Matrix4Add(a, a, b);
}

void Matrix4SubInPlace(float a[16], const float b[16]) {
    Matrix4Sub(a, a, b);
}

void Matrix4Scaled(float out[16], const float m[16], float s) {
    ElementWiseScale<16>(out, m, s);
}

void Matrix4ScaleInPlace(float m[16], float s) {
    Matrix4Scaled(m, m, s);
}

bool Matrix4Equal(const float a[16], const float b[16]) {
    return ElementWiseEqual<16>(a, b);
}

// extent is half the side of a square view at the near plane: near 1 and extent 0.5 give a scale
// of 2.
void Matrix4Perspective(float out[16], float nearPlane, float farPlane, float extent) {
    // 2n / 2e is n / e exactly: doubling is exact in binary floating point.
    Matrix4PerspectiveSize(out, nearPlane, farPlane, 2 * extent, 2 * extent);
}

// Looks along +z, and element 11 copies z into w for the later division. With near 1 and far 11,
// element 10 is 1.1 and element 14 is -1.1: z = 1 gives 0 / 1 = 0 and z = 11 gives 11 / 11 = 1.
// The planes must differ and width and height must not be 0, or elements become non-finite.
void Matrix4PerspectiveSize(float out[16], float nearPlane, float farPlane, float width, float height) {
    ZeroMatrix4(out);
    out[0] = 2 * nearPlane / width;
    out[5] = 2 * nearPlane / height;
    out[10] = farPlane / (farPlane - nearPlane);
    out[11] = 1;
    out[14] = -nearPlane * farPlane / (farPlane - nearPlane);
}

void Matrix4LookAt(float out[16], const Vec3& /*eye*/, const Vec3& forward, const Vec3& up) {
    // Removes the part of up that lies along forward, which is exact only for a unit forward. An
    // up parallel to forward leaves a zero vector, and normalising that gives non-finite elements.
    Vec3 u = Vec3Sub(up, Vec3Scale(forward, Vec3Dot(forward, up)));
    Vec3Normalize(u);
    // This operand order makes forward +z with up +y yield side +x, which is the identity.
    const Vec3 s = Vec3Cross(u, forward);
    const float r[16] = {s.x, u.x, forward.x, 0, s.y, u.y, forward.y, 0, s.z, u.z, forward.z, 0, 0, 0, 0, 1};
    SetMatrix4(out, r);
}

void Matrix4LookAtAngles(float out[16], const Vec3& up, float azimuth, float polar) {
    // polar is measured from +z and azimuth from +x in the xy plane, so the result has unit length
    // as Matrix4LookAt needs. A polar of 0 gives (0, 0, 1), where up must not be the z axis.
    const Vec3 forward = {std::cos(azimuth) * std::sin(polar), std::sin(azimuth) * std::sin(polar),
                          std::cos(polar)};
    Matrix4LookAt(out, Vec3(), forward, up);
}
