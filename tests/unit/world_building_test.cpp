// Commands for building a scene by hand: turning an entity's axis along a vector,
// the endless ground plane, and light baked into vertex colours.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "vantor.h"
#include "world_fixture.h"

namespace {

using WorldBuildingTest = WorldTest;

// The entity's axis (0 x, 1 y, 2 z) in world space.
std::array<float, 3> Axis(const EntityPtr& ent, int axis) {
    TFormVector(axis == 0, axis == 1, axis == 2, ent, nullptr);
    return {TFormedX(), TFormedY(), TFormedZ()};
}

void ExpectAlong(const std::array<float, 3>& got, float x, float y, float z, const char* what) {
    EXPECT_NEAR(got[0], x, 1e-3f) << what;
    EXPECT_NEAR(got[1], y, 1e-3f) << what;
    EXPECT_NEAR(got[2], z, 1e-3f) << what;
}

TEST_F(WorldBuildingTest, AlignToVectorPointsTheChosenAxisAlongTheVector) {
    struct Case {
        const char* what;
        int axis;
        float x, y, z; // the vector, any length
    };
    for (Case c : {Case{"z to the right", 3, 5, 0, 0}, Case{"z straight up", 3, 0, 2, 0},
                   Case{"z backwards", 3, 0, 0, -1}, Case{"y to a slope", 2, 1, 1, 0},
                   Case{"x down and forward", 1, 0, -3, 4}}) {
        auto ent = CreatePivot();
        RotateEntity(ent, 10, 20, 30); // from some turned start
        AlignToVector(ent, c.x, c.y, c.z, c.axis);
        const float length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        ExpectAlong(Axis(ent, c.axis - 1), c.x / length, c.y / length, c.z / length, c.what);
    }
}

TEST_F(WorldBuildingTest, AlignToVectorAtAHalfRateTurnsHalfWayAndKeepsTheOtherAxesSquare) {
    auto ent = CreatePivot();
    AlignToVector(ent, 1, 0, 0, 3, 0.5f); // from +z a quarter turn to +x, half of it
    const float half = std::sqrt(0.5f);
    ExpectAlong(Axis(ent, 2), half, 0, half, "z half way");
    ExpectAlong(Axis(ent, 1), 0, 1, 0, "y untouched by a turn about y");
    // Nothing to do for a zero vector or a bad axis.
    AlignToVector(ent, 0, 0, 0, 3);
    AlignToVector(ent, 0, 1, 0, 4);
    ExpectAlong(Axis(ent, 2), half, 0, half, "unchanged");
}

// A ball dropped on the plane far from the origin rests on it: the plane reaches there.
TEST_F(WorldBuildingTest, APlaneIsGroundEverywhereForCollisions) {
    auto plane = CreatePlane(4);
    ASSERT_TRUE(plane);
    EXPECT_EQ(CountTriangles(GetSurface(plane, 1)), 32);
    EntityType(plane, 2);
    Collisions(1, 2, COLLIDE_POLYGONS, RESPONSE_STOP);
    for (float x : {0.0f, 3000.0f, -45000.0f}) {
        auto ball = CreatePivot();
        EntityType(ball, 1);
        EntityRadius(ball, 0.5f);
        PositionEntity(ball, x, 3, 7);
        ResetEntity(ball);
        PositionEntity(ball, x, -3, 7);
        UpdateWorld();
        EXPECT_NEAR(EntityY(ball), 0.5f, 1e-2f) << x;
        EXPECT_EQ(CountCollisions(ball), 1) << x;
    }
    ClearCollisions();
}

TEST_F(WorldBuildingTest, LightMeshAddsLightFacingItAndFadingWithRange) {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh);
    // Three vertices facing up at 0, 5 and 20 units from below the light.
    for (float x : {0.0f, 5.0f, 20.0f}) {
        VertexNormal(surf, AddVertex(surf, x, 0, 0), 0, 1, 0);
    }
    const int facing_away = AddVertex(surf, 0, 0, 1);
    VertexNormal(surf, facing_away, 0, -1, 0);
    LightMesh(mesh, -255, -255, -255); // black first
    EXPECT_EQ(VertexRed(surf, 0), 0);
    LightMesh(mesh, 200, 100, 0, 20, 0, 10, 0);
    EXPECT_NEAR(VertexRed(surf, 0), 200 * (1 - 10 / 20.0f), 0.5f); // straight below
    EXPECT_NEAR(VertexGreen(surf, 0), 100 * (1 - 10 / 20.0f), 0.5f);
    const float d = std::sqrt(125.0f);
    EXPECT_NEAR(VertexRed(surf, 1), 200 * (10 / d) * (1 - d / 20), 0.5f); // aslant
    EXPECT_EQ(VertexRed(surf, 2), 0) << "out of range";
    EXPECT_EQ(VertexRed(surf, facing_away), 0) << "facing away";
    LightMesh(mesh, 255, 255, 255);
    EXPECT_EQ(VertexRed(surf, 0), 255) << "clamped";
}

} // namespace
