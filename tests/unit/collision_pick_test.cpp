// Picking through the commands: lines, spheres and boxes against the pickable
// entities, the kept results, line of sight, and the collision trees of meshes
// rebuilt after shape edits, large meshes included.
#include <gtest/gtest.h>

#include "collision/pick.h"
#include "floor_fixture.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

class PickTest : public WorldTest {
  protected:
    void TearDown() override {
        TPick::ClearPicks();
        WorldTest::TearDown();
    }
};

// The floor at y = 0, pickable by its polygons.
MeshPtr PickableFloor() {
    MeshPtr mesh = Floor();
    EntityPickMode(mesh, PICK_POLYGONS);
    return mesh;
}

EntityPtr Ball(float x, float y, float z) {
    EntityPtr ball = CreatePivot();
    PositionEntity(ball, x, y, z);
    EntityPickMode(ball, PICK_SPHERE);
    return ball;
}

TEST_F(PickTest, LineOntoAFloorFromAboveHitsAndFromBelowPasses) {
    MeshPtr floor = PickableFloor();
    ASSERT_EQ(LinePick(-20, 10, 5, 0, -20, 0), floor);
    EXPECT_FLOAT_EQ(PickedX(), -20);
    EXPECT_FLOAT_EQ(PickedY(), 0);
    EXPECT_FLOAT_EQ(PickedZ(), 5);
    EXPECT_FLOAT_EQ(PickedNY(), 1);
    EXPECT_FLOAT_EQ(PickedTime(), 0.5f);
    EXPECT_EQ(PickedEntity(), floor);
    EXPECT_EQ(PickedSurface(), GetSurface(floor, 1));
    EXPECT_EQ(PickedTriangle(), 0);

    ASSERT_EQ(LinePick(0, 10, 0, 0, -20, 0, 1), floor); // a sphere of radius 1
    EXPECT_FLOAT_EQ(PickedTime(), 0.45f);
    EXPECT_NEAR(PickedY(), 0, 1e-6f);

    ASSERT_EQ(LinePick(20, 10, -5, 0, -20, 0), floor);
    EXPECT_EQ(PickedTriangle(), 1);

    EXPECT_EQ(LinePick(0, -10, 0, 0, 20, 0), nullptr);
    EXPECT_FLOAT_EQ(PickedTime(), 1);
    EXPECT_FLOAT_EQ(PickedX(), 20); // the last successful pick's
}

TEST_F(PickTest, SphereAndBoxModes) {
    EntityPtr ball = Ball(0, 0, 0);
    ASSERT_EQ(LinePick(0, 0, -10, 0, 0, 20), ball);
    EXPECT_FLOAT_EQ(PickedZ(), -1);
    EXPECT_FLOAT_EQ(PickedNZ(), -1);
    EXPECT_FLOAT_EQ(PickedTime(), 0.45f);
    EXPECT_EQ(PickedSurface(), nullptr);

    EntityPickMode(ball, PICK_BOX);
    EntityBox(ball, -1, -1, -3, 2, 2, 6);
    ASSERT_EQ(LinePick(0, 0, -10, 0, 0, 20), ball);
    EXPECT_FLOAT_EQ(PickedZ(), -3);

    EntityPickMode(ball, PICK_POLYGONS); // not a mesh: never hit
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), nullptr);
    EntityPickMode(ball, 5);
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), nullptr);
}

TEST_F(PickTest, NearestEntityWinsWhateverTheOrderAndHiddenOnesAreSkipped) {
    EntityPtr far_ball = Ball(0, 0, 5);
    EntityPtr near_ball = Ball(0, 0, -5);
    EntityPtr farther = Ball(0, 0, 8);
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), near_ball);
    EXPECT_EQ(LinePick(0, 0, 10, 0, 0, -20), farther);
    HideEntity(near_ball);
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), far_ball);
    EntityPickMode(far_ball, 0);
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), farther);
    EXPECT_EQ(TPick::ent_list.size(), 2u);
    EntityPtr never = CreatePivot();
    EntityPickMode(never, 0);
    EXPECT_EQ(TPick::ent_list.size(), 2u);
}

TEST_F(PickTest, ASphereInFrontOfAMeshHasNoSurface) {
    MeshPtr floor = PickableFloor(); // tested first, hit farther
    MeshPtr sphere = CreateSphere();
    PositionEntity(sphere, 0, 5, 0);
    EntityPickMode(sphere, PICK_SPHERE);
    ASSERT_EQ(LinePick(0, 10, 0, 0, -20, 0), sphere);
    EXPECT_EQ(PickedSurface(), nullptr);
    EXPECT_EQ(PickedTriangle(), 0);
}

TEST_F(PickTest, EntityVisibleLeavesThePickResultsAlone) {
    EntityPtr a = CreatePivot();
    EntityPtr b = CreatePivot();
    PositionEntity(a, 0, 0, -10);
    PositionEntity(b, 0, 0, 10);
    MeshPtr floor = PickableFloor();
    ASSERT_EQ(LinePick(3, 10, 4, 0, -20, 0), floor);

    EXPECT_EQ(EntityVisible(a, b), 1);
    EntityPtr wall = Ball(0, 0, 0);
    EXPECT_EQ(EntityVisible(a, b), 0);
    EntityPickMode(b, PICK_SPHERE);
    EXPECT_EQ(EntityVisible(a, b), 0); // the wall is nearer than b
    EntityPickMode(wall, 0);
    EXPECT_EQ(EntityVisible(a, b), 1); // b itself is hit

    EXPECT_EQ(PickedEntity(), floor);
    EXPECT_FLOAT_EQ(PickedX(), 3);
    EXPECT_FLOAT_EQ(PickedZ(), 4);
    EXPECT_FLOAT_EQ(PickedTime(), 0.5f);
    EXPECT_EQ(PickedSurface(), GetSurface(floor, 1));
}

TEST_F(PickTest, EntityPickLooksAlongTheEntitysOwnAxis) {
    EntityPtr ball = Ball(10, 0, 0);
    EntityPtr eye = CreatePivot();
    EXPECT_EQ(EntityPick(eye, 20), nullptr);
    TurnEntity(eye, 0, -90, 0); // positive yaw turns left, so this faces +x
    ASSERT_EQ(EntityPick(eye, 20), ball);
    EXPECT_NEAR(PickedX(), 9, 1e-4f);
    EXPECT_EQ(EntityPick(eye, 5), nullptr); // out of range
}

TEST_F(PickTest, TreeFollowsShapeEditsButNotEntityMoves) {
    MeshPtr cube = CreateCube();
    EntityPickMode(cube, PICK_POLYGONS);
    ASSERT_EQ(LinePick(0, 0, -10, 0, 0, 20), cube); // the tree is built here
    EXPECT_FLOAT_EQ(PickedZ(), -1);
    ScaleMesh(cube, 2, 2, 2);
    ASSERT_EQ(LinePick(0, 0, -10, 0, 0, 20), cube);
    EXPECT_FLOAT_EQ(PickedZ(), -2);
    PositionEntity(cube, 0, 0, 3);
    ASSERT_EQ(LinePick(0, 0, -10, 0, 0, 20), cube);
    EXPECT_FLOAT_EQ(PickedZ(), 1);
    EntityPtr copy = CopyEntity(cube); // shares the tree
    PositionEntity(copy, 0, 0, 0);
    HideEntity(cube);
    ASSERT_EQ(LinePick(0, 0, -10, 0, 0, 20), copy);
    EXPECT_FLOAT_EQ(PickedZ(), -2);
    FreeEntity(copy);
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), nullptr);
}

TEST_F(PickTest, TreeFollowsVertexAndTriangleEdits) {
    MeshPtr floor = PickableFloor();
    SurfacePtr surf = GetSurface(floor, 1);
    ASSERT_EQ(LinePick(-20, 10, 5, 0, -20, 0), floor); // the tree is built here
    VertexCoords(surf, 1, -50, 4, 50);                 // lifts a corner of triangle 0
    ASSERT_EQ(LinePick(-20, 10, 5, 0, -20, 0), floor);
    EXPECT_GT(PickedY(), 0.5f);

    const int v = AddVertex(surf, 100, 0, 100);
    AddVertex(surf, 100, 0, 200);
    AddVertex(surf, 200, 0, 200);
    AddTriangle(surf, v, v + 1, v + 2);
    ASSERT_EQ(LinePick(120, 10, 180, 0, -20, 0), floor);
    EXPECT_EQ(PickedTriangle(), 2);

    ClearSurface(surf, 0, 1);
    EXPECT_EQ(LinePick(120, 10, 180, 0, -20, 0), nullptr);
}

TEST_F(PickTest, MeshWithMoreVerticesThanSixteenBitsCanNumber) {
    // Two surfaces of 30,000 vertices: the second's are numbered past 32,767 in
    // the mesh, and its last triangle uses its last vertices.
    MeshPtr mesh = CreateMesh();
    for (int s = 0; s < 2; ++s) {
        SurfacePtr surf = CreateSurface(mesh);
        for (int v = 0; v < 30000; ++v)
            AddVertex(surf, static_cast<float>(v % 100), static_cast<float>(s), 0);
        AddVertex(surf, -5, s - 1.0f, -5);
        AddVertex(surf, -5, s - 1.0f, 5);
        AddVertex(surf, 5, s - 1.0f, -5);
        AddTriangle(surf, 0, 1, 2); // degenerate, along a line
        AddTriangle(surf, 30000, 30001, 30002);
    }
    EntityPickMode(mesh, PICK_POLYGONS);
    ASSERT_EQ(LinePick(-4, 10, -3, 0, -20, 0), mesh);
    EXPECT_EQ(PickedSurface(), GetSurface(mesh, 2));
    EXPECT_EQ(PickedTriangle(), 1);
    EXPECT_FLOAT_EQ(PickedY(), 0);
}

TEST_F(PickTest, CameraThatNeverRenderedPicksNothing) {
    Ball(0, 0, 5);
    CameraPtr cam = CreateCamera();
    EXPECT_EQ(CameraPick(cam, 10, 10), nullptr);
    EXPECT_FLOAT_EQ(PickedTime(), 1);
    EXPECT_EQ(CameraPick(nullptr, 10, 10), nullptr);
}

// A sprite is picked by the square it draws: scaled, moved by its handle and
// rolled, not by the plain square of its entity.
TEST_F(PickTest, SpritesArePickedByTheSquareTheyDraw) {
    struct Case {
        float scale, handle_x, roll;
        float x, y;
        bool hit;
    };
    for (const Case& c : {Case{4, 0, 0, 2.5f, 0, true}, Case{4, 0, 0, 4.5f, 0, false},
                          Case{1, 1, 0, -1.5f, 0, true}, Case{1, 1, 0, 0.5f, 0, false},
                          Case{1, 0, 45, 1.3f, 0, true}, Case{1, 0, 45, 0.9f, 0.9f, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.scale << " " << c.handle_x << " " << c.roll << " " << c.x << " " << c.y);
        FreeWorld();
        SpritePtr sprite = CreateSprite();
        PositionEntity(sprite, 0, 0, 10);
        ScaleSprite(sprite, c.scale, c.scale);
        HandleSprite(sprite, c.handle_x, 0);
        RotateSprite(sprite, c.roll);
        EntityPickMode(sprite, PICK_POLYGONS);
        EXPECT_EQ(LinePick(c.x, c.y, 0, 0, 0, 20) == sprite, c.hit);
    }
}

TEST_F(PickTest, EntityVisibleSeesTheTargetsBodyAndThroughNonObscurers) {
    EntityPtr eye = CreatePivot();
    PositionEntity(eye, 0, 0, -10);
    EntityPtr target = CreatePivot();
    PositionEntity(target, 0, 0, 10);
    MeshPtr body = CreateCube(target); // the target's own pickable body
    EntityPickMode(body, PICK_POLYGONS);
    EXPECT_EQ(EntityVisible(eye, target), 1);

    EntityPtr glass = Ball(0, 0, 0);
    EntityPickMode(glass, PICK_SPHERE, 0);
    EXPECT_EQ(EntityVisible(eye, target), 1);
    EXPECT_EQ(LinePick(0, 0, -10, 0, 0, 20), glass); // still picked
    EntityPickMode(glass, PICK_SPHERE);              // an obscurer, as by default
    EXPECT_EQ(EntityVisible(eye, target), 0);
}

// A mesh flattened by its scale keeps the triangles that still have an area; a
// negative box size measures the same box from its other corner.
TEST_F(PickTest, FlattenedMeshesAndInsideOutBoxesArePicked) {
    MeshPtr floor = PickableFloor();
    PositionEntity(floor, 0, 2, 0);
    ScaleEntity(floor, 1, 0, 1);
    ASSERT_EQ(LinePick(3, 10, 4, 0, -20, 0), floor);
    EXPECT_FLOAT_EQ(PickedY(), 2);
    EXPECT_FLOAT_EQ(PickedNY(), 1);

    EntityPtr box = CreatePivot();
    PositionEntity(box, 0, 0, 20);
    EntityBox(box, 1, 1, 1, -2, -2, -2);
    EntityPickMode(box, PICK_BOX);
    ASSERT_EQ(LinePick(0, 0, 10, 0, 0, 20), box);
    EXPECT_NEAR(PickedZ(), 19, 1e-5f);
    EXPECT_FLOAT_EQ(PickedNZ(), -1);
}

} // namespace

TEST_F(PickTest, MeshesIntersectWhereTheirTrianglesCross) {
    MeshPtr a = CreateCube();
    MeshPtr b = CreateCube();
    struct Case {
        float bx, scale;
        int expected;
    };
    struct Place {
        float x, y, z;
    };
    // Overlapping, apart, nested, poking through a face, then touching face to
    // face, along an edge, at a corner, and on the same place (same faces).
    for (const Case& c : {Case{1.5f, 1, 1}, Case{3, 1, 0}, Case{0, 0.5f, 0}, Case{1, 0.25f, 1}}) {
        SCOPED_TRACE(c.bx);
        PositionEntity(b, c.bx, 0.3f, 0.2f);
        ScaleEntity(b, c.scale, c.scale, c.scale);
        EXPECT_EQ(MeshesIntersect(a, b), c.expected);
        EXPECT_EQ(MeshesIntersect(b, a), c.expected);
    }
    ScaleEntity(b, 1, 1, 1);
    for (const Place& p : {Place{2, 0, 0}, Place{2, 2, 0}, Place{2, 2, 2}, Place{2, 0.5f, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        PositionEntity(b, p.x, p.y, p.z);
        EXPECT_EQ(MeshesIntersect(a, b), 0);
        EXPECT_EQ(MeshesIntersect(b, a), 0);
    }
    EXPECT_EQ(MeshesIntersect(a, a), 0);
    EXPECT_EQ(MeshesIntersect(a, nullptr), 0);
}
