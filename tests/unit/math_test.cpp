// Matrices, quaternions and vectors: the rotation conventions every entity
// transform builds on, quaternion conversion and interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix.h"
#include "core/quaternion.h"
#include "core/vector.h"
#include "vantor.h"

namespace {

// Shared by the matrix and vector checks; the quaternion checks that go through float trigonometry
// use looser bounds of their own.
constexpr float tolerance = 1e-5f;

struct Vec3 {
    float x, y, z;
};

// Turns a user-space direction by the rotation part of m: into internal space
// (z negated), through the rows of m, and back.
Vec3 TurnUserDirection(const TMatrix& m, Vec3 v) {
    // Multiplies the direction as a row vector on the left of the upper 3 x 3 block, so row 3 (the
    // translation) never takes part.
    const float in[3] = {v.x, v.y, -v.z};
    float out[3] = {};
    for (int j = 0; j < 3; j++) {
        for (int k = 0; k < 3; k++)
            out[j] += in[k] * m.grid[k][j];
    }
    return {out[0], out[1], -out[2]};
}

// Needed because a default TMatrix is all zero, as the next test shows, not the identity.
TMatrix Identity() {
    TMatrix m;
    m.LoadIdentity();
    return m;
}

// Checks all 16 entries, row 3 and column 3 included; the indices in the message name the entry
// that differs.
void ExpectMatricesNear(const TMatrix& a, const TMatrix& b) {
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(a.grid[i][j], b.grid[i][j], tolerance) << i << "," << j;
    }
}

struct Quat {
    float w, x, y, z;
};

// Hamilton product with w first, so Mul(a, b) turns a vector by b first and then by a.
Quat Mul(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// A turn of deg degrees about the unit axis (ax, ay, az).
Quat AxisAngle(float deg, float ax, float ay, float az) {
    // Degrees to radians, halved because a unit quaternion holds the cosine and sine of half the
    // turn: 90 degrees about z gives w = z = 0.7071.
    const double half = deg * 0.017453292519943295 / 2;
    const auto s = static_cast<float>(std::sin(half));
    return {static_cast<float>(std::cos(half)), ax * s, ay * s, az * s};
}

} // namespace

TEST(MatrixTest, NewMatrixIsAllZero) {
    TMatrix m;
    for (auto& row : m.grid) {
        for (float v : row)
            EXPECT_EQ(v, 0.0f);
    }
}

// rx, ry and rz go to Rotate as they are; in and out are user-space directions.
struct TurnCase {
    float rx, ry, rz;
    Vec3 in, out;
};

TEST(MatrixTest, RotateFollowsTheAxisConventions) {
    const TurnCase cases[] = {
        {0, 90, 0, {0, 0, 1}, {-1, 0, 0}},              // positive yaw turns forward to the left
        {-30, 0, 0, {0, 0, 1}, {0, -0.5f, 0.8660254f}}, // a user pitch of 30 looks down
        {0, 0, 90, {1, 0, 0}, {0, 1, 0}},               // positive roll turns +x towards +y
        {0, 90, 0, {1, 0, 0}, {0, 0, 1}},
        // Roll first, then pitch, then yaw: +x rolled up to +y, then pitched
        // (about x, no effect on y's image when pitch is 0) and yawed.
        {0, 90, 90, {1, 0, 0}, {0, 1, 0}},
        {-90, 90, 0, {0, 0, 1}, {0, -1, 0}},
    };
    // Each case starts from a fresh identity so that earlier turns do not build up.
    for (const auto& c : cases) {
        TMatrix m = Identity();
        m.Rotate(c.rx, c.ry, c.rz);
        const Vec3 v = TurnUserDirection(m, c.in);
        EXPECT_NEAR(v.x, c.out.x, tolerance) << c.rx << " " << c.ry << " " << c.rz;
        EXPECT_NEAR(v.y, c.out.y, tolerance) << c.rx << " " << c.ry << " " << c.rz;
        EXPECT_NEAR(v.z, c.out.z, tolerance) << c.rx << " " << c.ry << " " << c.rz;
    }
}

// Yaw 90 turns user +x to user +z, which is internal -z, so a step of 1 along the matrix's own x
// ends at (0, 0, -1) in row 3.
TEST(MatrixTest, TranslateMovesAlongTheMatrixOwnAxes) {
    TMatrix m = Identity();
    m.RotateYaw(90);
    m.Translate(1, 0, 0);
    EXPECT_NEAR(m.grid[3][0], 0, tolerance);
    EXPECT_NEAR(m.grid[3][1], 0, tolerance);
    EXPECT_NEAR(m.grid[3][2], -1, tolerance);
    EXPECT_EQ(m.grid[3][3], 1.0f);
}

// Multiplying by a translation in front gives the same (0, 0, -1) as Translate above; the 5
// planted in column 3 must survive.
TEST(MatrixTest, MultiplyPutsTheOtherMatrixInFrontAndKeepsColumnThree) {
    TMatrix m = Identity();
    m.RotateYaw(90);
    m.grid[0][3] = 5; // column 3 is not touched
    TMatrix shift = Identity();
    shift.Translate(1, 0, 0);
    m.Multiply(shift);
    EXPECT_NEAR(m.grid[3][0], 0, tolerance);
    EXPECT_NEAR(m.grid[3][2], -1, tolerance);
    EXPECT_EQ(m.grid[0][3], 5.0f);
}

// A translation followed by a rotation on all three axes makes row 3 and the 3 x 3 block both have
// to cancel.
TEST(MatrixTest, InverseUndoesRotationAndTranslation) {
    TMatrix m = Identity();
    m.Translate(3, -2, 7);
    m.Rotate(20, -35, 50);
    TMatrix product = m.Inverse();
    product.Multiply(m); // m x m^-1
    ExpectMatricesNear(product, Identity());
}

// The 2 on the diagonal comes back unchanged rather than as 0.5, because transposing leaves a
// diagonal alone.
TEST(MatrixTest, InverseOfAScaledMatrixOnlyTransposes) {
    TMatrix m = Identity();
    m.Scale(2, 1, 1);
    EXPECT_EQ(m.Inverse().grid[0][0], 2.0f);
}

TEST(QuaternionTest, QuatToMatWritesRotationAndSnapsNoise) {
    TMatrix m;
    m.grid[3][0] = 7; // row 3 and column 3 other than [3][3] are not written
    // The unit quaternion (1, 0, 0, 0) must give the identity rotation, while the 7 planted in row
    // 3 stays.
    TQuaternion::QuatToMat(1, 0, 0, 0, m);
    TMatrix expected = Identity();
    expected.grid[3][0] = 7;
    ExpectMatricesNear(m, expected);

    // Entries of about 1e-7 become exact zeros; the ones stay within rounding.
    TMatrix half_turn;
    // 0.7071068 squared is a shade over 0.5, so terms such as 1 - 2x² land just below zero before
    // snapping.
    TQuaternion::QuatToMat(0.7071068f, 0.7071068f, 0, 0, half_turn);
    for (float zero :
         {half_turn.grid[1][0], half_turn.grid[1][1], half_turn.grid[2][0], half_turn.grid[2][2]}) {
        EXPECT_EQ(zero, 0.0f);
    }
    EXPECT_FLOAT_EQ(half_turn.grid[1][2], -1.0f);
    EXPECT_FLOAT_EQ(half_turn.grid[2][1], 1.0f);
    EXPECT_EQ(half_turn.grid[3][3], 1.0f);
}

struct EulerCase {
    float pitch, yaw, roll;
};

// QuatToMat of qz(-roll) qx(pitch) qy(-yaw) is the matrix Rotate(-pitch, yaw, roll)
// builds, and QuatToEuler reads the same three angles back.
TEST(QuaternionTest, EulerRoundTripThroughMatrixAndQuaternion) {
    // Every pitch stays inside -90 to 90 and every yaw and roll inside -180 to 180, so QuatToEuler
    // has one answer to return; 89 and -170 probe the edges.
    const EulerCase cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},      {0, 0, -60},
                               {20, 30, 40}, {-70, 170, 5}, {89, -120, 100}, {-45, -45, -170}};
    for (const auto& c : cases) {
        // The signs of roll and yaw are flipped and pitch is kept, matching Rotate(-pitch, yaw,
        // roll) below; the order of the products fixes the order of the turns.
        const Quat q = Mul(Mul(AxisAngle(-c.roll, 0, 0, 1), AxisAngle(c.pitch, 1, 0, 0)),
                           AxisAngle(-c.yaw, 0, 1, 0));
        TMatrix from_quat;
        TQuaternion::QuatToMat(q.w, q.x, q.y, q.z, from_quat);
        TMatrix from_angles = Identity();
        from_angles.Rotate(-c.pitch, c.yaw, c.roll);
        // Only the rotation block is compared, since the two matrices are built from different
        // starting states.
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 3; j++) {
                EXPECT_NEAR(from_quat.grid[i][j], from_angles.grid[i][j], 1e-4f);
            }
        }
        float pitch = 0, yaw = 0, roll = 0;
        TQuaternion::QuatToEuler(q.w, q.x, q.y, q.z, pitch, yaw, roll);
        EXPECT_NEAR(pitch, c.pitch, 1e-3f) << c.pitch << " " << c.yaw << " " << c.roll;
        EXPECT_NEAR(yaw, c.yaw, 1e-3f) << c.pitch << " " << c.yaw << " " << c.roll;
        EXPECT_NEAR(roll, c.roll, 1e-3f) << c.pitch << " " << c.yaw << " " << c.roll;
    }
}

// The ends differ by 0.0005 in two components yet count as equal: Slerp returns 1 and copies the
// first, where the other cases return 0.
TEST(QuaternionTest, SlerpOfEqualQuaternionsCopiesTheFirst) {
    float c[4] = {};
    EXPECT_EQ(TQuaternion::Slerp(0.5f, 0.5f, 0.5f, 0.5f, 0.5005f, 0.5f, 0.4995f, 0.5f, c[0], c[1],
                                 c[2], c[3], 0.7f),
              1);
    for (float v : c)
        EXPECT_EQ(v, 0.5f);
}

TEST(QuaternionTest, SlerpOfOppositeQuaternionsTakesTheShorterArc) {
    const Quat q = AxisAngle(40, 0, 1, 0);
    float c[4] = {};
    // -q is the same rotation as q, so after the second end is flipped both ends are q and any t
    // gives q back.
    EXPECT_EQ(TQuaternion::Slerp(q.w, q.x, q.y, q.z, -q.w, -q.x, -q.y, -q.z, c[0], c[1], c[2], c[3],
                                 0.3f),
              0);
    const float expected[4] = {q.w, q.x, q.y, q.z};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(c[k], expected[k], 1e-6f);
}

TEST(QuaternionTest, SlerpFollowsTheArcAndFlipsAnOppositeEnd) {
    const Quat a = AxisAngle(0, 0, 0, 1), b = AxisAngle(90, 0, 0, 1);
    const Quat half = AxisAngle(45, 0, 0, 1); // a plain lerp would give (0.854, 0, 0, 0.354)
    const float expected[4] = {half.w, half.x, half.y, half.z};
    // With sign -1 the second end is the negated quaternion; flipping it back must give the same
    // 45-degree turn, w = 0.924 and z = 0.383.
    for (float sign : {1.0f, -1.0f}) {
        float c[4] = {};
        EXPECT_EQ(TQuaternion::Slerp(a.w, a.x, a.y, a.z, sign * b.w, sign * b.x, sign * b.y,
                                     sign * b.z, c[0], c[1], c[2], c[3], 0.5f),
                  0);
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(c[k], expected[k], 1e-5f) << sign << " " << k;
    }
}

TEST(QuaternionTest, SlerpOfNearlyParallelQuaternionsIsLinear) {
    // At t = 0.25 the expected result is the plain blend 0.75a + 0.25b, not normalised: c0 = 0.75
    // + 0.25 × 0.999992.
    const float b1 = 0.004f, b0 = std::sqrt(1 - b1 * b1); // cosom 0.999992: past the arc's limit
    float c[4] = {};
    EXPECT_EQ(TQuaternion::Slerp(1, 0, 0, 0, b0, b1, 0, 0, c[0], c[1], c[2], c[3], 0.25f), 0);
    EXPECT_FLOAT_EQ(c[0], 0.75f + 0.25f * b0);
    EXPECT_FLOAT_EQ(c[1], 0.25f * b1);
    EXPECT_TRUE(std::isfinite(c[0]) && std::isfinite(c[1]));
}

struct AngleCase {
    float x, y, z, yaw, pitch;
};

// Yaw 90 for -x matches positive yaw turning forward to the left; straight up gives pitch -90, and
// (0, -1, 1) looks down at 45.
TEST(VectorTest, VectorYawAndPitchFaceAlongADirection) {
    const AngleCase cases[] = {
        {-1, 0, 0, 90, 0}, {1, 0, 0, -90, 0}, {0, 0, 1, 0, 0},
        {0, 1, 0, 0, -90}, {0, -1, 0, 0, 90}, {0, -1, 1, 0, 45},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(VectorYaw(c.x, c.y, c.z), c.yaw, 1e-4f) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(VectorPitch(c.x, c.y, c.z), c.pitch, 1e-4f) << c.x << " " << c.y << " " << c.z;
    }
    EXPECT_EQ(VectorPitch(0, 0, 1), 0.0f);                   // snapped, not merely close
    EXPECT_NEAR(std::fabs(VectorYaw(0, 0, -1)), 180, 1e-4f); // backwards: either side of 180
}

TEST(VectorTest, ArithmeticAndOrdering) {
    const TVector x = TVector::Create(1, 0, 0), y = TVector::Create(0, 1, 0);
    const TVector z = x.Cross(y);
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 1.0f);

    // A 3-4-5 triangle, so the length is exact, and SetLength(10) scales both parts by 2 to (6, 0,
    // 8).
    TVector v = TVector::Create(3, 0, 4);
    EXPECT_EQ(v.Length(), 5.0f);
    v.SetLength(10);
    EXPECT_NEAR(v.x, 6, tolerance);
    EXPECT_NEAR(v.z, 8, tolerance);

    // Compare decides on x first, then y, then z: (1, 5, 5) is below (2, 0, 0) despite larger y
    // and z, and the third pair is settled only by z, 3 against 2.
    struct {
        TVector a, b;
        int result;
    } const orders[] = {
        {TVector::Create(1, 5, 5), TVector::Create(2, 0, 0), -1},
        {TVector::Create(1, 2, 0), TVector::Create(1, 1, 9), 1},
        {TVector::Create(1, 1, 3), TVector::Create(1, 1, 2), 1},
        {TVector::Create(1, 1, 2), TVector::Create(1, 1, 2), 0},
    };
    for (const auto& o : orders)
        EXPECT_EQ(o.a.Compare(o.b), o.result);
}
