// Vectors, points and matrices as compiled code calls them, and indexes
// outside a value ending the call with the range failure.

#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/VectorNatives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using namespace VectorNatives;

// Empty on purpose: its type alone lets EXPECT_THROW tell the range failure from any other
// exception.
struct IndexFailure {};

class Vectors : public ::testing::Test {
protected:
    // Only the range handler is installed. It throws instead of returning, so control leaves the
    // native at the failed check and the test can go on to the next index.
    void SetUp() override {
        TRuntimeFailures failures;
        failures.rangeCheck = [] { throw IndexFailure{}; };
        SetRuntimeFailures(failures);
    }
    // A default set replaces the throwing handler, so it does not stay installed after the test.
    void TearDown() override { SetRuntimeFailures({}); }
};

TEST_F(Vectors, IndexesOutsideTheValueFail) {
    ScriptVec2 v2{{1, 2}};
    ScriptVec3 v3{{1, 2, 3}};
    EXPECT_EQ(Vec<3>::Index(&v3, 2), 3.0f) << "z";
    // 2 is the first index past two components. The negative values catch a check that tests the
    // upper bound alone.
    for (int32_t bad : {2, -1, INT_MIN}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Vec<2>::Index(&v2, bad), IndexFailure);
        EXPECT_THROW(Vec<2>::Newindex(&v2, bad, 0), IndexFailure);
    }
    ScriptMat4 m;
    Mat4Init(&m);
    ScriptVec4 column;
    for (int32_t bad : {4, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Mat4Index(&column, &m, bad), IndexFailure);
        EXPECT_THROW(Mat4Newindex(&m, bad, &column), IndexFailure);
    }
    // Mat4Init gives the identity, so column 3 is (0, 0, 0, 1) and its last component is 1.
    Mat4Index(&column, &m, 3);
    EXPECT_EQ(column.e[3], 1.0f);
    const ScriptVec4 replaced{{5, 6, 7, 8}};
    Mat4Newindex(&m, 1, &replaced);
    // A column takes four floats in a row, so column 1 starts at 1 * 4 = 4 and ends at 7.
    EXPECT_EQ(m.e[4], 5.0f);
    EXPECT_EQ(m.e[7], 8.0f);
}

TEST_F(Vectors, LenIsTheComponentCount) {
    ScriptVec3 zero{};
    EXPECT_EQ(Vec<3>::Len(&zero), 3.0f);
    ScriptVec2 two{};
    EXPECT_EQ(Vec<2>::Len(&two), 2.0f);
    ScriptVec3 normalised;
    Vec<3>::Normalized(&normalised, &zero);
    // The length is 0 and 0 / 0 is not a number, so a caller has to expect a result that is not
    // finite.
    EXPECT_FALSE(std::isfinite(normalised.e[0])) << "the zero vector is not guarded";
}

TEST_F(Vectors, ArithmeticAndGeometry) {
    const ScriptVec3 a{{1, 2, 3}}, b{{4, 5, 6}};
    ScriptVec3 out;
    Vec<3>::AddScalar(&out, &a, 1);
    EXPECT_EQ(out.e[2], 4.0f) << "a float is added to every component";
    Vec<3>::Mul(&out, &a, &b);
    EXPECT_EQ(out.e[1], 10.0f);
    Vec3Cross(&out, &a, &b);
    // 2 * 6 - 3 * 5 = -3 for x, and 3 * 4 - 1 * 6 = 6 for y.
    EXPECT_EQ(out.e[0], -3.0f);
    EXPECT_EQ(out.e[1], 6.0f);
    EXPECT_EQ(Vec<3>::Dot(&a, &b), 32.0f);
    ScriptVec2 p{{0, 0}}, q{{3, 4}};
    EXPECT_EQ(Vec<2>::Distance(&p, &q), 5.0f);
    ScriptVec2 inPlace{{3, 4}};
    Vec<2>::Normalize(&inPlace);
    // 3 / 5 has no exact float, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(inPlace.e[0], 0.6f);
    const ScriptVec2 down{{1, -1}}, normal{{0, 1}};
    ScriptVec2 reflected;
    Vec<2>::Reflect(&reflected, &down, &normal);
    // The dot product with the normal is -1, so y becomes -1 - 2 * (-1) * 1 = 1.
    EXPECT_EQ(reflected.e[1], 1.0f);
    ScriptVec4 lerped;
    const ScriptVec4 from{{0, 0, 0, 0}}, to{{2, 4, 6, 8}};
    Vec<4>::Lerp(&lerped, &from, &to, 0.5f);
    EXPECT_EQ(lerped.e[3], 4.0f);
    ScriptVec2 angle;
    Vec2FromAngle(&angle, 0, 2);
    EXPECT_EQ(angle.e[0], 2.0f);
}

TEST_F(Vectors, PointsScaleAsFloatsAndTruncate) {
    const ScriptPoint p{3, 5};
    ScriptPoint out;
    PointMulInt(&out, &p, 2);
    EXPECT_EQ(out.x, 6);
    EXPECT_EQ(out.y, 10);
    PointMulFloat(&out, &p, 0.5f);
    // 1.5 and 2.5 drop their fractions; rounding to nearest would give 2 for x.
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 2);
    PointDivInt(&out, &p, 0);
    EXPECT_EQ(out.x, INT32_MAX) << "a division by zero stops at the bound";
    const ScriptVec2 v{{1.9f, -1.9f}};
    Vec2Point(&out, &v);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, -1);
    const ScriptVec2 far{{NAN, -1e20f}};
    Vec2Point(&out, &far);
    // Not-a-number becomes 0, while a value below the int32 range stops at its lower bound.
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, INT32_MIN);
    const ScriptPoint big{INT32_MAX, 0}, one{1, 1};
    PointAdd(&out, &big, &one);
    EXPECT_EQ(out.x, INT32_MIN) << "sums wrap";
    EXPECT_TRUE(PointEq(&p, &p));
    EXPECT_TRUE(PointNeq(&p, &one));
}

TEST_F(Vectors, MatrixBuilders) {
    ScriptMat3 zero;
    Mat3Init(&zero);
    for (float e : zero.e) EXPECT_EQ(e, 0.0f);
    ScriptMat4 identity;
    Mat4Init(&identity);
    // In a flat 4 by 4 array the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(identity.e[k], k % 5 == 0 ? 1.0f : 0.0f);
    ScriptMat4 moved;
    Mat4Translate(&moved, 7, 9, 0);
    ScriptMat3 flat;
    Mat4Mat3(&flat, &moved);
    // The move sits at 12 and 13 in the 4 by 4 matrix and must arrive at 6 and 7. Copying just the
    // upper left 3 by 3 part would lose it.
    EXPECT_EQ(flat.e[6], 7.0f);
    EXPECT_EQ(flat.e[7], 9.0f);
    EXPECT_EQ(flat.e[8], 1.0f);
    const ScriptVec4 origin{{0, 0, 0, 1}};
    ScriptVec4 image;
    Mat4MulVec(&image, &moved, &origin);
    EXPECT_EQ(image.e[0], 7.0f);
    EXPECT_EQ(image.e[1], 9.0f);
    ScriptMat4 product, quotient;
    Mat4Mul(&product, &moved, &moved);
    EXPECT_EQ(product.e[12], 14.0f);
    Mat4Div(&quotient, &product, &moved);
    // Taking one move of 7 out of the combined 14 leaves 7; the tolerance allows for rounding in
    // the division.
    EXPECT_NEAR(quotient.e[12], 7.0f, 1e-5f);
    ScriptMat4 singular{};
    Mat4Div(&quotient, &moved, &singular);
    EXPECT_FALSE(std::isfinite(quotient.e[0]));
    ScriptMat3 turn;
    Mat3Rotate(&turn, 0);
    const ScriptVec3 x{{1, 2, 3}};
    ScriptVec3 turned;
    Mat3Mul(&turned, &turn, &x);
    EXPECT_EQ(turned.e[2], 3.0f);
    ScriptMat4 ortho;
    Mat4Ortho(&ortho, 0, 0, 2, 2);
    // A span of 0 to 2 maps to -1 to 1: the scale is 2 / 2 = 1 and the offset is -1.
    EXPECT_EQ(ortho.e[0], 1.0f);
    EXPECT_EQ(ortho.e[12], -1.0f);
}

} // namespace
