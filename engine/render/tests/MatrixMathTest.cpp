#include "platform/Geometry.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/math/RenderMath.h"
#include "render/math/Vec3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTolerance = 1e-5f;

using M3 = std::array<float, 9>;
using M4 = std::array<float, 16>;

void ExpectMatrixNear(const float* actual, const float* expected, size_t count, const char* what) {
    for (size_t i = 0; i < count; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << ", element " << i;
}

M3 Translation3(float x, float y) {
    M3 m;
    Matrix3Translation(m.data(), x, y);
    return m;
}

M3 Rotation3(float angle) {
    M3 m;
    Matrix3Rotation(m.data(), angle);
    return m;
}

M3 Scale3(float x, float y) {
    M3 m;
    Matrix3Scale(m.data(), x, y);
    return m;
}

M3 Product3(const M3& a, const M3& b) {
    M3 m;
    Matrix3Multiply(m.data(), a.data(), b.data());
    return m;
}

M3 Inverse3(M3 m) {
    Matrix3Inverse(m.data());
    return m;
}

M4 Product4(const M4& a, const M4& b) {
    M4 m;
    Matrix4Multiply(m.data(), a.data(), b.data());
    return m;
}

// An arbitrary matrix with distinct elements, to catch index mix-ups.
M4 Counting4() {
    M4 m;
    for (int i = 0; i < 16; ++i)
        m[size_t(i)] = float(i + 1);
    return m;
}

M4 Identity4() {
    M4 m;
    Matrix4Identity(m.data());
    return m;
}

TEST(MatrixMathTest, Matrix3ResultsMatchTheirDefinitions) {
    struct Case {
        const char* what;
        std::function<M3()> actual;
        M3 expected;
    };
    const M3 affine = {2, 0.5f, 0, -1, 3, 0, 7, -4, 1};
    const std::vector<Case> cases = {
        {"translation", [] { return Translation3(10, 20); }, {1, 0, 0, 0, 1, 0, 10, 20, 1}},
        {"rotation by a right angle", [] { return Rotation3(kPi / 2); }, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {"rotation about x",
         [] {
             M3 m;
             Matrix3RotationX(m.data(), kPi / 2);
             return m;
         },
         {1, 0, 0, 0, 0, 1, 0, -1, 0}},
        {"rotation about y",
         [] {
             M3 m;
             Matrix3RotationY(m.data(), kPi / 2);
             return m;
         },
         {0, 0, -1, 0, 1, 0, 1, 0, 0}},
        {"inverse of a scale", [] { return Inverse3(Scale3(2, 4)); }, {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1}},
        {"inverse of a translation",
         [] { return Inverse3(Translation3(3, -5)); },
         {1, 0, 0, 0, 1, 0, -3, 5, 1}},
        {"a matrix times its inverse",
         [=] { return Product3(affine, Inverse3(affine)); },
         {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Translate by (10, 0) first, then turn: the origin ends at (0, 10).
        {"translation then rotation",
         [] { return Product3(Translation3(10, 0), Rotation3(kPi / 2)); },
         {0, 1, 0, -1, 0, 0, 0, 10, 1}},
        {"transpose",
         [] {
             M3 m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
             Matrix3Transpose(m.data());
             return m;
         },
         {1, 4, 7, 2, 5, 8, 3, 6, 9}},
        {"scaled",
         [] {
             M3 m;
             const M3 a = Scale3(1, 2);
             Matrix3Scaled(m.data(), a.data(), 3);
             return m;
         },
         {3, 0, 0, 0, 6, 0, 0, 0, 3}},
        {"sum",
         [] {
             M3 m = Scale3(1, 2);
             const M3 b = Translation3(1, 1);
             Matrix3AddInPlace(m.data(), b.data());
             return m;
         },
         {2, 0, 0, 0, 3, 0, 1, 1, 2}},
    };
    for (const Case& c : cases)
        ExpectMatrixNear(c.actual().data(), c.expected.data(), 9, c.what);
}

TEST(MatrixMathTest, Matrix3TransformsPointsInProductOrder) {
    struct Case {
        const char* what;
        M3 matrix;
        Vec3 point;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {"translation", Translation3(10, 20), {1, 2, 1}, {11, 22, 1}},
        {"right angle", Rotation3(kPi / 2), {1, 0, 1}, {0, 1, 1}},
        {"translate then rotate", Product3(Translation3(10, 0), Rotation3(kPi / 2)), {0, 0, 1}, {0, 10, 1}},
        {"rotate then translate", Product3(Rotation3(kPi / 2), Translation3(10, 0)), {1, 0, 1}, {10, 1, 1}},
    };
    for (const Case& c : cases) {
        const Vec3 p = Matrix3TransformPoint(c.matrix.data(), c.point);
        EXPECT_NEAR(p.x, c.expected.x, kTolerance) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, kTolerance) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, kTolerance) << c.what;
    }
}

TEST(MatrixMathTest, Matrix3ToMatrix4ActsOnXYAndWAndPassesZ) {
    const M3 m = Product3(Rotation3(0.3f), Translation3(5, -2));
    M4 big;
    Matrix3ToMatrix4(big.data(), m.data());
    const Vec3 flat = Matrix3TransformPoint(m.data(), {4, 9, 1});
    const Vec4 lifted = Matrix4TransformVec4(big.data(), {4, 9, 0.25f, 1});
    EXPECT_NEAR(lifted.x, flat.x, kTolerance);
    EXPECT_NEAR(lifted.y, flat.y, kTolerance);
    EXPECT_NEAR(lifted.z, 0.25f, kTolerance);
    EXPECT_NEAR(lifted.w, 1, kTolerance);
}

TEST(MatrixMathTest, Matrix4ResultsMatchTheirDefinitions) {
    struct Case {
        const char* what;
        std::function<M4()> actual;
        M4 expected;
    };
    const float n = 1, f = 101, e = 2;
    const std::vector<Case> cases = {
        {"identity times m", [] { return Product4(Identity4(), Counting4()); }, Counting4()},
        {"m times identity", [] { return Product4(Counting4(), Identity4()); }, Counting4()},
        {"translation",
         [] {
             M4 m;
             Matrix4Translation(m.data(), 1, 2, 3);
             return m;
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"scale",
         [] {
             M4 m;
             Matrix4Scale(m.data(), 2, 3, 4);
             return m;
         },
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
        {"rotation about z",
         [] {
             M4 m;
             Matrix4RotationZ(m.data(), kPi / 2);
             return m;
         },
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"rotation about x",
         [] {
             M4 m;
             Matrix4RotationX(m.data(), kPi / 2);
             return m;
         },
         {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
        {"rotation about y",
         [] {
             M4 m;
             Matrix4RotationY(m.data(), kPi / 2);
             return m;
         },
         {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        // Scale first, then move: the product applies its first argument first.
        {"scale then translation",
         [] {
             M4 s, t;
             Matrix4Scale(s.data(), 2, 2, 2);
             Matrix4Translation(t.data(), 5, 0, 0);
             return Product4(s, t);
         },
         {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1}},
        {"transpose",
         [] {
             M4 m = Counting4();
             Matrix4Transpose(m.data());
             return m;
         },
         {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}},
        {"perspective",
         [=] {
             M4 m;
             Matrix4Perspective(m.data(), n, f, e);
             return m;
         },
         {n / e, 0, 0, 0, 0, n / e, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0}},
        {"perspective by size",
         [=] {
             M4 m;
             Matrix4PerspectiveSize(m.data(), n, f, 4, 8);
             return m;
         },
         {2 * n / 4, 0, 0, 0, 0, 2 * n / 8, 0, 0, 0, 0, f / (f - n), 1, 0, 0, -n * f / (f - n), 0}},
        // Forward along z with y up: the identity rotation.
        {"look along z",
         [] {
             M4 m;
             Matrix4LookAt(m.data(), {9, 9, 9}, {0, 0, 1}, {0, 1, 0});
             return m;
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"look by angles along z",
         [] {
             M4 m;
             Matrix4LookAtAngles(m.data(), {0, 1, 0}, 0, 0);
             return m;
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // An up vector leaning forward is straightened against forward.
        {"look with a leaning up",
         [] {
             M4 m;
             Matrix4LookAt(m.data(), {}, {0, 0, 1}, {0, 2, 2});
             return m;
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"look along x",
         [] {
             M4 m;
             Matrix4LookAt(m.data(), {}, {1, 0, 0}, {0, 0, 1});
             return m;
         },
         {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        ExpectMatrixNear(c.actual().data(), c.expected.data(), 16, c.what);
}

TEST(MatrixMathTest, PerspectivePutsTheNearPlaneAtDepth0AndTheFarAt1) {
    M4 m;
    Matrix4Perspective(m.data(), 2, 50, 1);
    for (const auto& [z, depth] : {std::pair{2.0f, 0.0f}, std::pair{50.0f, 1.0f}}) {
        const Vec4 clip = Matrix4TransformVec4(m.data(), {0, 0, z, 1});
        EXPECT_NEAR(clip.z / clip.w, depth, kTolerance) << "z " << z;
    }
}

TEST(MatrixMathTest, EqualityIsExactAndNaNIsUnequal) {
    M3 a = Translation3(1, 2), b = a;
    EXPECT_TRUE(Matrix3Equal(a.data(), b.data()));
    b[4] = std::nextafter(1.0f, 2.0f);
    EXPECT_FALSE(Matrix3Equal(a.data(), b.data()));
    M4 c = Identity4(), d = c;
    d[0] = NAN;
    EXPECT_FALSE(Matrix4Equal(d.data(), d.data()));
    EXPECT_TRUE(Matrix4Equal(c.data(), c.data()));
}

TEST(MatrixMathTest, VectorsRotateAsDocumented) {
    // Z agrees with the matrix; X and Y turn the other way round.
    const float angle = 0.7f;
    struct Case {
        const char* what;
        std::function<Vec3&(Vec3&, float)> rotate;
        std::function<void(float*, float)> matrix;
        float sign;
    };
    const std::vector<Case> cases = {
        {"z", Vec3RotateZ, Matrix3Rotation, 1},
        {"x", Vec3RotateX, Matrix3RotationX, -1},
        {"y", Vec3RotateY, Matrix3RotationY, -1},
    };
    for (const Case& c : cases) {
        Vec3 v = {0.3f, -1.2f, 2.5f};
        c.rotate(v, angle);
        M3 m;
        c.matrix(m.data(), c.sign * angle);
        const Vec3 expected = Matrix3TransformVec3({0.3f, -1.2f, 2.5f}, m.data());
        EXPECT_NEAR(v.x, expected.x, kTolerance) << c.what;
        EXPECT_NEAR(v.y, expected.y, kTolerance) << c.what;
        EXPECT_NEAR(v.z, expected.z, kTolerance) << c.what;
    }
}

TEST(MatrixMathTest, VectorArithmetic) {
    const Vec3 a = {1, 2, 3}, b = {4, -5, 6};
    EXPECT_TRUE(Vec3Equal(Vec3Cross(a, b), Vec3{27, 6, -13}));
    EXPECT_FLOAT_EQ(Vec3Dot(a, b), 12);
    EXPECT_FLOAT_EQ(Vec3Length({3, 4, 0}), 5);
    EXPECT_TRUE(Vec3Equal(Vec3Project({2, 0, 0}, {3, 7, -1}), Vec3{3, 0, 0}));
    Vec3 n = {0, 0, 5};
    EXPECT_TRUE(Vec3Equal(Vec3Normalize(n), Vec3{0, 0, 1}));
    Vec3 t = {1, 2, 3};
    const M3 m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(Vec3Equal(Vec3TransformTransposed(t, m.data()), Vec3{14, 32, 50}));
    EXPECT_TRUE(Vec3Equal(Matrix3TransformVec3({1, 2, 3}, m.data()), Vec3{30, 36, 42}));
    EXPECT_FALSE(Vec3Equal({NAN, 0, 0}, {NAN, 0, 0}));
}

TEST(MatrixMathTest, IntersectRectFClipsWithInclusiveEdges) {
    struct Case {
        const char* what;
        TRect a;
        TRectF b;
        TRectF expected;
        bool intersects;
    };
    const std::vector<Case> cases = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
        {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}, false},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        TRectF out;
        EXPECT_EQ(IntersectRectF(out, c.a, c.b), c.intersects) << c.what;
        EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(out.width, c.expected.width) << c.what;
        EXPECT_FLOAT_EQ(out.height, c.expected.height) << c.what;
    }
}

TEST(MatrixMathTest, MixColorsWeighsTheFirstColourByT) {
    EXPECT_EQ(MixColors(0x0000FF, 0xFF0000, 0.5f), 0x7F007Fu);
    EXPECT_EQ(MixColors(0x123456, 0xABCDEF, 1.0f), 0x123456u);
    EXPECT_EQ(MixColors(0x123456, 0xABCDEF, 0.0f), 0xABCDEFu);
    EXPECT_EQ(MixColors(0xFF123456, 0xFFABCDEF, 1.0f), 0x123456u) << "alpha bits are dropped";
}

TEST(MatrixMathTest, RandomFollowsTheLinearCongruentialSequence) {
    SetRandomSeed(0);
    EXPECT_EQ(Random16(), 2471);
    // The state is now 2531011; the next draw follows from it.
    const uint32_t next = 2531011u * 214013u + 2531011u;
    EXPECT_EQ(Random16(), int32_t((next >> 10) & 0xFFFF));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(RandomBelow(1), 0);
    SetRandomSeed(12345);
    for (int i = 0; i < 1000; ++i) {
        const int32_t r = RandomBelow(100000);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 100000);
    }
}

} // namespace
