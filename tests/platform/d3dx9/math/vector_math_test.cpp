// Vector and matrix math: rotation senses and rows, composition order, look-at and
// perspective layouts, the vector functions with in-place use, and null inputs.
#include "platform/d3dx9.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Checks the D3DX vector and matrix functions against results worked out by hand. Small wrappers
// build a matrix or carry one vector through it, so a case can be written as a rotation, an input
// and the expected output. Vectors are rows multiplied from the left, which puts translation in
// the fourth row and makes the left factor of a product act first. Results that involve rounding
// are compared with a tolerance, while exact equality is kept for values that must come out exact
// or unchanged.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
// Tight enough that a sign flip, a transposed matrix or degrees taken as radians fails.
constexpr float kTolerance = 1e-5f;

// Compares one component at a time with an absolute bound, so large coordinates get no extra room.
void ExpectVectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // A mismatch is named after the matrix member: row 3, column 2 prints as _43.
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], kTolerance)
                << "entry _" << row + 1 << column + 1;
        }
    }
}

// v is a copy and serves as both input and output, so each use of this helper also exercises the
// in-place path. The fourth matrix row plays no part for a direction.
D3DXVECTOR3 TurnDirection(const D3DXMATRIX& m, D3DXVECTOR3 v)
{
    D3DXVec3TransformNormal(&v, &v, &m);
    return v;
}

// Treats v as having w = 1 and divides the result by its new w, which is what lets the projection
// tests read depth straight from z.
D3DXVECTOR3 MovePoint(const D3DXMATRIX& m, D3DXVECTOR3 v)
{
    D3DXVec3TransformCoord(&v, &v, &m);
    return v;
}

D3DXMATRIX AxisRotation(D3DXVECTOR3 axis, float angle)
{
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, angle);
    return m;
}

D3DXMATRIX XRotation(float angle)
{
    D3DXMATRIX m;
    D3DXMatrixRotationX(&m, angle);
    return m;
}

D3DXMATRIX YRotation(float angle)
{
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, angle);
    return m;
}

D3DXMATRIX YawPitchRoll(float yaw, float pitch, float roll)
{
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

D3DXMATRIX Translation(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// A rotation with an input and where it must land. One test feeds these to TurnDirection and
// another to MovePoint; for a pure rotation both give the same result.
struct TurnCase {
    const char* name;
    D3DXMATRIX rotation;
    D3DXVECTOR3 input;
    D3DXVECTOR3 expected;
};

TEST(D3DXMathTest, RotationsTurnInTheLeftHandedSense)
{
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const float third = 1.0f / std::sqrt(3.0f);
    // With row vectors the image of a base axis is the matching matrix row. RotationY at 90
    // degrees has (sin, 0, cos) = (1, 0, 0) as its third row, so +z goes to +x. A 120 degree turn
    // about the diagonal is a third of a circle and moves x to y, y to z and z to x.
    const TurnCase cases[] = {
        {"about y, +z toward +x", YRotation(90 * kDegree), z, x},
        {"about y, +x toward -z", YRotation(90 * kDegree), x, -z},
        {"about x, +z toward -y", XRotation(90 * kDegree), z, -y},
        {"about x, +y toward +z", XRotation(90 * kDegree), y, z},
        {"axis y as RotationY", AxisRotation(y, 90 * kDegree), z, x},
        {"axis x as RotationX", AxisRotation(x, 90 * kDegree), z, -y},
        {"axis z, +x toward +y", AxisRotation(z, 90 * kDegree), x, y},
        {"axis length does not matter", AxisRotation(D3DXVECTOR3(0, 5, 0), 90 * kDegree), z, x},
        {"negative angle turns back", AxisRotation(y, -90 * kDegree), z, -x},
        {"diagonal axis cycles x to y", AxisRotation(D3DXVECTOR3(1, 1, 1), 120 * kDegree), x, y},
        {"diagonal axis cycles y to z", AxisRotation(D3DXVECTOR3(2, 2, 2), 120 * kDegree), y, z},
        {"small angle about y", YRotation(10 * kDegree), z,
         D3DXVECTOR3(std::sin(10 * kDegree), 0, std::cos(10 * kDegree))},
        {"diagonal unit direction stays", AxisRotation(D3DXVECTOR3(1, 1, 1), 0.7f), D3DXVECTOR3(third, third, third),
         D3DXVECTOR3(third, third, third)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(TurnDirection(c.rotation, c.input), c.expected);
    }
}

TEST(D3DXMathTest, AxisRotationAboutBaseAxesMatchesDedicatedRotations)
{
    // 2.5 radians is about 143 degrees, where the cosine is negative. Comparing whole matrices
    // also covers the fourth row and column, which the direction cases do not see.
    for (float angle : {0.3f, -1.2f, 2.5f}) {
        SCOPED_TRACE(angle);
        ExpectMatrixNear(AxisRotation(D3DXVECTOR3(1, 0, 0), angle), XRotation(angle));
        ExpectMatrixNear(AxisRotation(D3DXVECTOR3(0, 1, 0), angle), YRotation(angle));
    }
}

TEST(D3DXMathTest, AxisRotationRowsFollowTheAxisFormula)
{
    // Axis (0, 0.6, 0.8), angle 0.5: every entry of the rotation rows, written out.
    const float c = std::cos(0.5f), s = std::sin(0.5f), t = 1 - c;
    // These are (0, 3, 4) divided by its length 5. As x is 0, its products drop out of the formula
    // and the first entry shrinks to c.
    const float y = 0.6f, z = 0.8f;
    const D3DXMATRIX expected(c, s * z, -s * y, 0, -s * z, t * y * y + c, t * y * z, 0, s * y, t * y * z, t * z * z + c,
                              0, 0, 0, 0, 1);
    ExpectMatrixNear(AxisRotation(D3DXVECTOR3(0, 3, 4), 0.5f), expected);
}

TEST(D3DXMathTest, YawPitchRollAppliesRollThenPitchThenYaw)
{
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The right angles separate the orders. In the first case pitch sends +z to -y, and yaw about
    // y leaves it there; yaw first would give +x, which pitch would leave alone.
    const TurnCase cases[] = {
        {"pitch before yaw", YawPitchRoll(90 * kDegree, 90 * kDegree, 0), z, -y},
        {"roll before pitch", YawPitchRoll(0, 90 * kDegree, 90 * kDegree), x, z},
        {"yaw alone", YawPitchRoll(90 * kDegree, 0, 0), z, x},
        {"roll alone turns x toward y", YawPitchRoll(0, 0, 90 * kDegree), x, y},
        {"orbit start-up offset", YawPitchRoll(350 * kDegree, 45 * kDegree, 0), D3DXVECTOR3(0, 0, -40),
         D3DXVECTOR3(4.9115f, 28.2843f, -27.8546f)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For the orbit case, pitch takes (0, 0, -40) to (0, 28.2843, -28.2843), then yaw by 350
        // degrees gives x = -28.2843 * sin 350 = 4.9115. The expected numbers have four decimals,
        // hence the wider tolerance.
        ExpectVectorNear(MovePoint(c.rotation, c.input), c.expected, 1e-4f);
    }
}

TEST(D3DXMathTest, MultiplyAppliesLeftOperandFirst)
{
    const D3DXVECTOR3 origin(0, 0, 0);
    // Move to (1, 0, 0), then turn about y: the point ends on -z.
    ExpectVectorNear(MovePoint(Translation(1, 0, 0) * YRotation(90 * kDegree), origin), D3DXVECTOR3(0, 0, -1));
    // Turn first: the origin stays, then moves.
    ExpectVectorNear(MovePoint(YRotation(90 * kDegree) * Translation(1, 0, 0), origin), D3DXVECTOR3(1, 0, 0));

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(identity * Translation(2, 3, 4), Translation(2, 3, 4));
    ExpectVectorNear(MovePoint(Translation(2, 3, 4), D3DXVECTOR3(1, 1, 1)), D3DXVECTOR3(3, 4, 5));
}

TEST(D3DXMathTest, MultiplyAllowsOutputToBeEitherInput)
{
    // a and b do not commute, so swapped operands fail as well. An implementation that writes its
    // output while still reading the inputs would spoil later entries in the calls below.
    const D3DXMATRIX a = XRotation(0.4f) * Translation(1, 2, 3);
    const D3DXMATRIX b = YRotation(-0.7f) * Translation(-3, 0, 5);
    D3DXMATRIX expected;
    D3DXMatrixMultiply(&expected, &a, &b);

    D3DXMATRIX left = a;
    D3DXMatrixMultiply(&left, &left, &b);
    ExpectMatrixNear(left, expected);

    D3DXMATRIX right = b;
    D3DXMatrixMultiply(&right, &a, &right);
    ExpectMatrixNear(right, expected);

    D3DXMATRIX square = a;
    D3DXMatrixMultiply(&square, &square, &square);
    ExpectMatrixNear(square, a * a);
}

struct LookAtCase {
    const char* name;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 at;
    D3DXVECTOR3 up;
    D3DXVECTOR3 point;
    D3DXVECTOR3 expected; // the point in view space
};

TEST(D3DXMathTest, LookAtPutsTargetOnPositiveZWithUpOnY)
{
    // From eye (5, 0, 0) the forward axis is -x, and up cross forward gives +z as right. The point
    // (0, 0, 1) is therefore 1 to the right and 5 ahead. The downward view uses +z as up, since +y
    // would be parallel to the line of sight and its cross product would be zero.
    const LookAtCase cases[] = {
        {"from -z, target ahead", {0, 0, -10}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 10}},
        {"from -z, +x is right", {0, 0, -10}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 10}},
        {"from -z, +y is up", {0, 0, -10}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2, 10}},
        {"from +x, +z is right", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 5}},
        {"from +x, eye itself is the origin", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 0}},
        {"long up vector is normalised", {0, 0, -10}, {0, 0, 0}, {0, 7, 0}, {1, 1, 0}, {1, 1, 10}},
        {"looking down from above", {0, 10, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 10}},
    };
    for (const LookAtCase& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX view;
        ASSERT_EQ(D3DXMatrixLookAtLH(&view, &c.eye, &c.at, &c.up), &view);
        ExpectVectorNear(MovePoint(view, c.point), c.expected);
        // The fourth column is compared exactly: with 0, 0, 0, 1 there, w stays 1 and the divide
        // in MovePoint changes nothing.
        EXPECT_EQ(view._14, 0.0f);
        EXPECT_EQ(view._24, 0.0f);
        EXPECT_EQ(view._34, 0.0f);
        EXPECT_EQ(view._44, 1.0f);
    }
}

TEST(D3DXMathTest, PerspectiveFovHasTheLeftHandedLayout)
{
    D3DXMATRIX projection;
    ASSERT_EQ(D3DXMatrixPerspectiveFovLH(&projection, 90 * kDegree, 2.0f, 1.0f, 11.0f), &projection);
    // The cotangent of 45 degrees is 1, and dividing by the aspect ratio 2 gives 0.5. The depth
    // scale is 11 / (11 - 1) = 1.1, and the offset is minus that times the near distance 1.
    const D3DXMATRIX expected(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0);
    ExpectMatrixNear(projection, expected);

    D3DXMatrixPerspectiveFovLH(&projection, 60 * kDegree, 640.0f / 480.0f, 1.0f, 100.0f);
    const float yScale = 1.0f / std::tan(30 * kDegree);
    EXPECT_NEAR(projection._22, yScale, kTolerance);
    EXPECT_NEAR(projection._11, yScale * 0.75f, kTolerance);
    EXPECT_NEAR(projection._33, 100.0f / 99.0f, kTolerance);
    EXPECT_NEAR(projection._43, -100.0f / 99.0f, kTolerance);
}

TEST(D3DXMathTest, PerspectiveMapsNearAndFarPlanesToDepthZeroAndOne)
{
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 70 * kDegree, 800.0f / 600.0f, 1.01f, 10000.0f);
    EXPECT_NEAR(MovePoint(projection, D3DXVECTOR3(0, 0, 1.01f)).z, 0.0f, kTolerance);
    EXPECT_NEAR(MovePoint(projection, D3DXVECTOR3(0, 0, 10000.0f)).z, 1.0f, kTolerance);
    // A point on the upper edge of the field of view lands on y = 1 after the divide by w.
    EXPECT_NEAR(MovePoint(projection, D3DXVECTOR3(0, std::tan(35 * kDegree) * 50, 50)).y, 1.0f, kTolerance);
}

TEST(D3DXMathTest, NormalizeGivesUnitLengthAndKeepsZeroVectorZero)
{
    struct Case {
        D3DXVECTOR3 input;
        D3DXVECTOR3 expected;
    };
    // 1e-15 squared is 1e-30, still an ordinary float, so a short vector must not be taken for the
    // zero vector.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{1e-15f, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starting from 9s shows that a zero input writes zeros instead of leaving the output
        // alone.
        D3DXVECTOR3 out(9, 9, 9);
        EXPECT_EQ(D3DXVec3Normalize(&out, &c.input), &out);
        ExpectVectorNear(out, c.expected);
        D3DXVECTOR3 inPlace = c.input;
        D3DXVec3Normalize(&inPlace, &inPlace);
        ExpectVectorNear(inPlace, c.expected);
    }
}

TEST(D3DXMathTest, CrossLengthAndDotFollowTheirFormulas)
{
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    D3DXVECTOR3 out;
    ExpectVectorNear(*D3DXVec3Cross(&out, &x, &y), z);
    ExpectVectorNear(*D3DXVec3Cross(&out, &y, &z), x);
    ExpectVectorNear(*D3DXVec3Cross(&out, &y, &x), -z);
    const D3DXVECTOR3 a(1, 2, 3), b(-4, 5, 0.5f);
    ExpectVectorNear(*D3DXVec3Cross(&out, &a, &b), D3DXVECTOR3(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4));

    // out still holds a cross b = (-14, -12.5, 13) from the call above and is the reference for
    // both in-place forms.
    D3DXVECTOR3 inPlace = a;
    D3DXVec3Cross(&inPlace, &inPlace, &b);
    ExpectVectorNear(inPlace, out);
    inPlace = b;
    D3DXVec3Cross(&inPlace, &a, &inPlace);
    ExpectVectorNear(inPlace, out);

    EXPECT_FLOAT_EQ(D3DXVec3Length(&a), std::sqrt(14.0f));
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&a, &b), -4 + 10 + 1.5f);
}

TEST(D3DXMathTest, TransformNormalIgnoresTranslationAndTransformCoordDividesByW)
{
    const D3DXMATRIX moveAndTurn = YRotation(90 * kDegree) * Translation(10, 20, 30);
    ExpectVectorNear(TurnDirection(moveAndTurn, D3DXVECTOR3(0, 0, 1)), D3DXVECTOR3(1, 0, 0));
    ExpectVectorNear(MovePoint(moveAndTurn, D3DXVECTOR3(0, 0, 1)), D3DXVECTOR3(11, 20, 30));

    // w = 2 for every point: the result is halved.
    D3DXMATRIX halving = Translation(0, 0, 0);
    halving._44 = 2;
    ExpectVectorNear(MovePoint(halving, D3DXVECTOR3(4, -6, 8)), D3DXVECTOR3(2, -3, 4));
}

TEST(D3DXMathTest, NullPointersWriteNothingAndReturnNull)
{
    D3DXMATRIX m;
    D3DXVECTOR3 v(1, 2, 3);
    // m and v get known contents first, since the calls below offer them as outputs and the end of
    // the test checks that neither changed.
    D3DXMatrixIdentity(&m);
    EXPECT_EQ(D3DXMatrixIdentity(nullptr), nullptr);
    EXPECT_EQ(D3DXMatrixMultiply(&m, nullptr, &m), nullptr);
    EXPECT_EQ(D3DXMatrixMultiply(&m, &m, nullptr), nullptr);
    EXPECT_EQ(D3DXMatrixRotationX(nullptr, 1), nullptr);
    EXPECT_EQ(D3DXMatrixRotationY(nullptr, 1), nullptr);
    EXPECT_EQ(D3DXMatrixRotationAxis(&m, nullptr, 1), nullptr);
    EXPECT_EQ(D3DXMatrixRotationYawPitchRoll(nullptr, 1, 2, 3), nullptr);
    EXPECT_EQ(D3DXMatrixTranslation(nullptr, 1, 2, 3), nullptr);
    EXPECT_EQ(D3DXMatrixLookAtLH(&m, &v, nullptr, &v), nullptr);
    EXPECT_EQ(D3DXMatrixPerspectiveFovLH(nullptr, 1, 1, 1, 2), nullptr);
    EXPECT_EQ(D3DXVec3Normalize(&v, nullptr), nullptr);
    EXPECT_EQ(D3DXVec3Cross(&v, nullptr, &v), nullptr);
    EXPECT_EQ(D3DXVec3TransformNormal(&v, &v, nullptr), nullptr);
    EXPECT_EQ(D3DXVec3TransformCoord(nullptr, &v, &m), nullptr);
    EXPECT_EQ(D3DXVec3Length(nullptr), 0.0f);
    EXPECT_EQ(D3DXVec3Dot(&v, nullptr), 0.0f);

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(m, identity);
    EXPECT_EQ(v, D3DXVECTOR3(1, 2, 3));
}

TEST(D3DXMathTest, VectorOperatorsWorkComponentWise)
{
    const D3DXVECTOR3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, D3DXVECTOR3(5, -3, 9));
    EXPECT_EQ(a - b, D3DXVECTOR3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, D3DXVECTOR3(2, 4, 6));
    EXPECT_EQ(2.0f * a, D3DXVECTOR3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, D3DXVECTOR3(2, -2.5f, 3));
    EXPECT_EQ(-a, D3DXVECTOR3(-1, -2, -3));
    EXPECT_NE(a, b);
    D3DXVECTOR3 c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);

    const D3DVECTOR plain{7, 8, 9};
    EXPECT_EQ(D3DXVECTOR3(plain), D3DXVECTOR3(7, 8, 9));
    EXPECT_EQ(D3DXVECTOR2(1, 2) + D3DXVECTOR2(3, 4), D3DXVECTOR2(4, 6));
    EXPECT_EQ(D3DXVECTOR4(1, 2, 3, 4) * 0.5f, D3DXVECTOR4(0.5f, 1, 1.5f, 2));
    EXPECT_NE(D3DXVECTOR4(1, 2, 3, 4), D3DXVECTOR4(1, 2, 3, 5));
}

TEST(D3DXMathTest, MatrixExposesRowsAsNamedEntriesAndArray)
{
    D3DXMATRIX m = Translation(7, 8, 9);
    // Named entries count from 1 and indexes from 0, so _41, m[3][1] and m(3, 2) are neighbours in
    // the translation row.
    EXPECT_EQ(m._41, 7.0f);
    EXPECT_EQ(m.m[3][1], 8.0f);
    EXPECT_EQ(m(3, 2), 9.0f);
    m(0, 1) = 5;
    EXPECT_EQ(m._12, 5.0f);
    EXPECT_EQ((m + m) / 2.0f, m);
    EXPECT_EQ(m - m, m * 0.0f);
}

} // namespace
