#include "brevo/support/Axis.h"
#include "brevo/support/Matrix.h"
#include "brevo/support/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void ExpectVector(const Vector& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(Geometry, DotSumsInDoubleBeforeRoundingOnce) {
    // In single steps 1 + 2^-24 rounds back to 1 twice; in double the two halves survive.
    const float tiny = std::ldexp(1.0f, -24);
    EXPECT_EQ(Dot(Vector{1, 1, 1}, Vector{tiny, 1, tiny}), 1.0f + std::ldexp(1.0f, -23));
}

TEST(Geometry, DotAddsTheZProductLast) {
    const float huge = std::ldexp(1.0f, 60);
    // (y + x) + z = (2^60 + 1) - 2^60 = 0 in double; adding z before x would give 1.
    EXPECT_EQ(Dot(Vector{1, huge, -huge}, Vector{1, 1, 1}), 0.0f);
}

TEST(Geometry, DifferenceAndCross) {
    ExpectVector(Vector{5, 7, 9} - Vector{1, 2, 3}, 4, 5, 6);
    ExpectVector(Cross(Vector{1, 0, 0}, Vector{0, 1, 0}), 0, 0, 1);
    ExpectVector(Cross(Vector{1, 2, 3}, Vector{4, 5, 6}), -3, 6, -3);

    Vector a{1, 2, 3};
    a = Cross(a, Vector{4, 5, 6});
    ExpectVector(a, -3, 6, -3);
}

TEST(Geometry, UnitAndNormalizeOfOrdinaryVector) {
    EXPECT_FLOAT_EQ(Length(Vector{3, 4, 12}), 13.0f);
    ExpectVector(Unit(Vector{0, 3, 4}), 0, 0.6f, 0.8f);
    Vector v{0, 3, 4};
    Normalize(v);
    ExpectVector(v, 0, 0.6f, 0.8f);
}

TEST(Geometry, ZeroLengthVectorsStayAsTheyAre) {
    const float negativeZero = -0.0f;
    // Squares of 1e-23 underflow as singles: the length is exactly zero.
    for (const Vector& zeroLength : {Vector{0, 0, 0}, Vector{negativeZero, 0, 0}, Vector{1e-23f, -1e-23f, 0}}) {
        const Vector unit = Unit(zeroLength);
        EXPECT_EQ(unit.x, 0.0f);
        EXPECT_FALSE(std::signbit(unit.x));
        EXPECT_EQ(unit.y, 0.0f);
        EXPECT_EQ(unit.z, 0.0f);

        Vector v = zeroLength;
        Normalize(v);
        EXPECT_EQ(std::signbit(v.x), std::signbit(zeroLength.x));
        EXPECT_EQ(v.x, zeroLength.x);
        EXPECT_EQ(v.y, zeroLength.y);
    }
}

TEST(Geometry, OverflowingLengthIsInfiniteWithoutReport) {
    const Vector big{2e19f, 1.0f, 0.0f};
    EXPECT_TRUE(std::isinf(Length(big)));
    ExpectVector(Unit(big), 0, 0, 0);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(Unit(Vector{infinity, 0, 0}).x));
}

TEST(Geometry, PlaneNormal) {
    const Vector origin{0, 0, 0};
    const Vector xAxis{1, 0, 0};
    const Vector yAxis{0, 1, 0};
    ExpectVector(PlaneNormal(origin, xAxis, yAxis), 0, 0, 1);
    ExpectVector(PlaneNormal(origin, yAxis, xAxis), 0, 0, -1);
    ExpectVector(PlaneNormal(xAxis, xAxis, xAxis), 0, 0, 0);
    ExpectVector(PlaneNormal(origin, xAxis, Vector{2, 0, 0}), 0, 0, 0);
}

TEST(Geometry, Matrices) {
    const Matrix zero(0);
    ExpectVector(zero.x, 0, 0, 0);
    ExpectVector(zero.z, 0, 0, 0);
    const Matrix minus(-1);
    ExpectVector(minus.x, -1, 0, 0);
    ExpectVector(minus.y, 0, -1, 0);
    ExpectVector(minus.z, 0, 0, -1);
    const Matrix rows(Vector{1, 2, 3}, Vector{4, 5, 6}, Vector{7, 8, 9});
    const Matrix copy = rows;
    ExpectVector(copy.x, 1, 2, 3);
    ExpectVector(copy.y, 4, 5, 6);
    ExpectVector(copy.z, 7, 8, 9);
}

TEST(Geometry, DefaultAxisIsUnchangedByOrthonormalize) {
    Axis axis;
    Orthonormalize(axis);
    ExpectVector(axis.org, 0, 0, 0);
    ExpectVector(axis.dir.x, 1, 0, 0);
    ExpectVector(axis.dir.y, 0, 1, 0);
    ExpectVector(axis.dir.z, 0, 0, 1);
    ExpectVector(axis.size, 1, 1, 1);
}

TEST(Geometry, OrthonormalizeRebuildsYAndXFromZ) {
    Axis axis;
    axis.org = Vector{5, 6, 7};
    axis.dir.x = Vector{3, 0, 0};
    axis.dir.y = Vector{9, 9, 9};
    axis.dir.z = Vector{0, 0, 2};
    Orthonormalize(axis);
    ExpectVector(axis.dir.x, 1, 0, 0);
    ExpectVector(axis.dir.y, 0, 1, 0);
    ExpectVector(axis.dir.z, 0, 0, 1);
    ExpectVector(axis.org, 5, 6, 7);

    // A skewed x is squared up against z.
    axis.dir.x = Vector{1, 0, 1};
    axis.dir.z = Vector{0, 0, 3};
    Orthonormalize(axis);
    ExpectVector(axis.dir.x, 1, 0, 0);
    ExpectVector(axis.dir.y, 0, 1, 0);
}

TEST(Geometry, OrthonormalizeWithZParallelToX) {
    Axis axis;
    axis.dir.x = Vector{0, 0, 1};
    axis.dir.z = Vector{0, 0, 4};
    Orthonormalize(axis);
    ExpectVector(axis.dir.x, 0, 0, 0);
    ExpectVector(axis.dir.y, 0, 0, 0);
    ExpectVector(axis.dir.z, 0, 0, 1);
}

}  // namespace
