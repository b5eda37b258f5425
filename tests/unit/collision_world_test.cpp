// World collisions through the commands: rules, types and their lists, the sweep
// of each mover at an update, its responses and the impacts it records.
#include <gtest/gtest.h>

#include <cmath>

#include "collision/collision_pair.h"
#include "collision/pick.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

constexpr int mover_type = 1, floor_type = 2, other_type = 3;

class CollisionWorldTest : public WorldTest {
  protected:
    void TearDown() override {
        ClearCollisions();
        WorldTest::TearDown();
    }
};

// A square mesh 100 wide at height y, facing up; one surface of two triangles.
MeshPtr Floor(float y = 0.0f) {
    MeshPtr mesh = CreateMesh();
    SurfacePtr surf = CreateSurface(mesh);
    AddVertex(surf, -50, y, -50);
    AddVertex(surf, -50, y, 50);
    AddVertex(surf, 50, y, 50);
    AddVertex(surf, 50, y, -50);
    AddTriangle(surf, 0, 1, 2);
    AddTriangle(surf, 0, 2, 3);
    return mesh;
}

EntityPtr Mover(float x, float y, float z) {
    EntityPtr mover = CreatePivot();
    PositionEntity(mover, x, y, z);
    EntityType(mover, mover_type);
    return mover;
}

void Update() { TCollisionPair::UpdateCollisions(); }

TEST_F(CollisionWorldTest, SphereFallsOntoAFloorAndRestsThere) {
    for (int response : {RESPONSE_STOP, RESPONSE_SLIDE, RESPONSE_SLIDE_XZ}) {
        SCOPED_TRACE(response);
        FreeWorld();
        MeshPtr floor = Floor();
        EntityType(floor, floor_type);
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, response);
        EntityPtr ball = Mover(4, 5, 3);
        PositionEntity(ball, 4, -5, 3);
        Update();
        EXPECT_NEAR(EntityY(ball, 1), 1.001f, 1e-4f);
        EXPECT_FLOAT_EQ(EntityX(ball, 1), 4);
        ASSERT_EQ(CountCollisions(ball), 1);
        EXPECT_NEAR(CollisionX(ball, 1), 4, 1e-4f);
        EXPECT_NEAR(CollisionY(ball, 1), 0, 1e-4f);
        EXPECT_NEAR(CollisionZ(ball, 1), 3, 1e-4f);
        EXPECT_NEAR(CollisionNY(ball, 1), 1, 1e-6f);
        EXPECT_FLOAT_EQ(CollisionTime(ball, 1), 0.4f);
        EXPECT_EQ(CollisionEntity(ball, 1), floor);
        EXPECT_EQ(CollisionSurface(ball, 1), GetSurface(floor, 1));
        EXPECT_EQ(CollisionTriangle(ball, 1), 1); // (4, 3) lies in the second triangle

        // Pressing down again keeps it where it rests.
        TranslateEntity(ball, 0, -0.5f, 0);
        Update();
        EXPECT_NEAR(EntityY(ball, 1), 1.001f, 1e-4f);
    }
}

TEST_F(CollisionWorldTest, SlidesAlongAWallAndStopsInACorner) {
    MeshPtr floor = Floor();
    RotateMesh(floor, 0, 0, -90); // now faces +x at x = 0
    EntityType(floor, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr ball = Mover(3, 0, 0);
    PositionEntity(ball, -1, 0, 10);
    Update();
    EXPECT_NEAR(EntityX(ball, 1), 1.001f, 1e-4f);
    EXPECT_NEAR(EntityZ(ball, 1), 10, 1e-3f); // the motion along the wall is kept

    MeshPtr back = Floor();
    RotateMesh(back, -90, 0, 0); // faces -z
    PositionEntity(back, 0, 0, 20);
    EntityType(back, floor_type);
    ASSERT_NEAR(EntityZ(back, 1), 20, 1e-6f);
    PositionEntity(ball, -1, 0, 30);
    Update();
    EXPECT_EQ(CountCollisions(ball), 2);
    EXPECT_NEAR(EntityX(ball, 1), 1.001f, 1e-3f);
    EXPECT_NEAR(EntityZ(ball, 1), 18.999f, 1e-3f);
}

TEST_F(CollisionWorldTest, SlideXZKeepsTheHeightOnASlope) {
    // Falling straight onto a 45 degree slope: a slide would carry the mover down
    // the slope, a slide measured in x and z only leaves it where it landed.
    float ends[2][2];
    for (int response : {RESPONSE_SLIDE, RESPONSE_SLIDE_XZ}) {
        FreeWorld();
        MeshPtr slope = Floor();
        RotateMesh(slope, 0, 0, 45);
        EntityType(slope, floor_type);
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, response);
        EntityPtr ball = Mover(0, 5, 0);
        PositionEntity(ball, 0, -5, 0);
        Update();
        ends[response - RESPONSE_SLIDE][0] = EntityX(ball, 1);
        ends[response - RESPONSE_SLIDE][1] = EntityY(ball, 1);
    }
    EXPECT_NEAR(ends[1][0], 0, 1e-4f);
    EXPECT_NEAR(ends[1][1], 1.001f * std::sqrt(2.0f), 1e-3f);
    EXPECT_LT(ends[0][1], ends[1][1] - 0.5f);
}

TEST_F(CollisionWorldTest, SphereAndBoxDestinationsAndTheirMisses) {
    EntityPtr target = CreatePivot();
    EntityType(target, floor_type);
    EntityRadius(target, 2);
    EntityBox(target, -1, -1, -1, 2, 2, 2);
    EntityPtr ball = Mover(0, 0, -10);
    EntityRadius(ball, 0.5f);
    struct Case {
        int method;
        float stop_z; // where a mover sent through the target stops; 5 when it passes
    };
    for (const Case& c : {Case{COLLIDE_SPHERE, -2.501f}, Case{COLLIDE_BOX, -1.501f},
                          Case{COLLIDE_POLYGONS, 5.0f}, Case{9, 5.0f}}) {
        SCOPED_TRACE(c.method);
        Collisions(mover_type, floor_type, c.method, RESPONSE_STOP);
        PositionEntity(ball, 0, 0, -10);
        ResetEntity(ball);
        PositionEntity(ball, 0, 0, 5);
        Update();
        EXPECT_NEAR(EntityZ(ball, 1), c.stop_z, 1e-4f);
        EXPECT_EQ(CollisionSurface(ball, 1), nullptr);
    }
}

TEST_F(CollisionWorldTest, ImpactsAreReplacedEachUpdateAndKeptBetween) {
    MeshPtr floor = Floor();
    EntityType(floor, floor_type);
    EntityPickMode(floor, PICK_POLYGONS);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr ball = Mover(0, 5, 0);
    PositionEntity(ball, 0, -5, 0);
    Update();
    ASSERT_EQ(CountCollisions(ball), 1);
    ASSERT_EQ(LinePick(10, 10, 10, 0, -20, 0), floor); // overwrites the kernel's results
    EXPECT_NEAR(CollisionX(ball, 1), 0, 1e-5f);
    EXPECT_EQ(CollisionEntity(ball, 1), floor);

    Update(); // not moved: nothing tested, nothing recorded
    EXPECT_EQ(CountCollisions(ball), 0);
    EXPECT_EQ(CollisionEntity(ball, 1), nullptr);
}

TEST_F(CollisionWorldTest, ImpactGettersOutOfRangeReadZeroOrNone) {
    MeshPtr floor = Floor();
    EntityType(floor, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr ball = Mover(0, 5, 0);
    PositionEntity(ball, 0, -5, 0);
    Update();
    ASSERT_EQ(CountCollisions(ball), 1);
    for (int index : {-1, 0, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CollisionX(ball, index), 0);
        EXPECT_EQ(CollisionNY(ball, index), 0);
        EXPECT_EQ(CollisionTime(ball, index), 0);
        EXPECT_EQ(CollisionEntity(ball, index), nullptr);
        EXPECT_EQ(CollisionSurface(ball, index), nullptr);
        EXPECT_EQ(CollisionTriangle(ball, index), 0);
    }
    EXPECT_EQ(CountCollisions(nullptr), 0);
    EXPECT_EQ(CollisionY(nullptr, 1), 0);
}

TEST_F(CollisionWorldTest, HiddenOrMissingDestinationsAreNotHit) {
    MeshPtr floor = Floor();
    EntityType(floor, floor_type);
    EntityPtr pivot = CreatePivot(); // polygons of something that is not a mesh
    EntityType(pivot, other_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    Collisions(mover_type, other_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    Collisions(mover_type, 50, COLLIDE_SPHERE, RESPONSE_SLIDE); // a type nobody has
    HideEntity(floor);
    EntityPtr ball = Mover(0, 5, 0);
    PositionEntity(ball, 0, -5, 0);
    Update();
    EXPECT_FLOAT_EQ(EntityY(ball, 1), -5);
    EXPECT_EQ(CountCollisions(ball), 0);
}

TEST_F(CollisionWorldTest, HiddenMoverIsSweptFromWhereItStoodBeforeHiding) {
    MeshPtr floor = Floor();
    EntityType(floor, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_STOP);
    EntityPtr ball = Mover(0, 5, 0);
    HideEntity(ball);
    PositionEntity(ball, 0, -5, 0);
    Update();
    EXPECT_FLOAT_EQ(EntityY(ball, 1), -5);
    ShowEntity(ball);
    Update();
    EXPECT_NEAR(EntityY(ball, 1), 1.001f, 1e-4f);
}

TEST_F(CollisionWorldTest, OnlyTheMoverIsCorrectedAndRecordsTheImpact) {
    EntityPtr still = CreatePivot();
    EntityType(still, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_SPHERE, RESPONSE_STOP);
    Collisions(floor_type, mover_type, COLLIDE_SPHERE, RESPONSE_STOP);
    EntityPtr ball = Mover(0, 0, -10);
    PositionEntity(ball, 0, 0, 0);
    Update();
    EXPECT_NEAR(EntityZ(ball, 1), -2.001f, 1e-4f);
    EXPECT_EQ(CountCollisions(ball), 1);
    EXPECT_EQ(CountCollisions(still), 0);
    EXPECT_FLOAT_EQ(EntityZ(still, 1), 0);
    // Each finds the other: one ran into it, the other was run into.
    EXPECT_EQ(EntityCollided(ball, floor_type), still);
    EXPECT_EQ(EntityCollided(still, mover_type), ball);
    EXPECT_EQ(EntityCollided(ball, other_type), nullptr);
    EXPECT_EQ(EntityCollided(ball, 1000), nullptr);
}

TEST_F(CollisionWorldTest, ResetEntityStartsTheNextSweepWhereItStands) {
    MeshPtr floor = Floor();
    EntityType(floor, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_STOP);
    EntityPtr ball = Mover(0, 5, 0);
    PositionEntity(ball, 0, -5, 0);
    ResetEntity(ball);
    Update();
    EXPECT_FLOAT_EQ(EntityY(ball, 1), -5);
}

TEST_F(CollisionWorldTest, TypesMoveBetweenListsAndBadTypesAreRefused) {
    EntityPtr target = CreatePivot();
    EntityType(target, floor_type);
    EntityType(target, other_type); // straight to another type
    Collisions(mover_type, floor_type, COLLIDE_SPHERE, RESPONSE_STOP);
    EntityPtr ball = Mover(0, 0, -10);
    PositionEntity(ball, 0, 0, 10);
    Update();
    EXPECT_FLOAT_EQ(EntityZ(ball, 1), 10); // no longer a floor_type entity

    Collisions(mover_type, other_type, COLLIDE_SPHERE, RESPONSE_STOP);
    PositionEntity(ball, 0, 0, -10);
    Update();
    EXPECT_NEAR(EntityZ(ball, 1), 2.001f, 1e-4f);

    for (int bad : {-1, 100, 1 << 30}) {
        EntityType(target, bad);
        EXPECT_EQ(GetEntityType(target), other_type);
        Collisions(mover_type, bad, COLLIDE_SPHERE, RESPONSE_STOP);
        Collisions(bad, mover_type, COLLIDE_SPHERE, RESPONSE_STOP);
    }
    EXPECT_EQ(TCollisionPair::list.size(), 2u);

    EntityType(target, 0);
    PositionEntity(ball, 0, 0, -10);
    Update();
    EXPECT_FLOAT_EQ(EntityZ(ball, 1), -10);
}

TEST_F(CollisionWorldTest, RulesAreReplacedInPlaceAndNeverTestAnEntityAgainstItself) {
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    Collisions(mover_type, mover_type, COLLIDE_SPHERE, RESPONSE_STOP);
    Collisions(mover_type, floor_type, COLLIDE_SPHERE, RESPONSE_STOP);
    ASSERT_EQ(TCollisionPair::list.size(), 2u);
    EXPECT_EQ(TCollisionPair::list[0].col_method, COLLIDE_SPHERE);
    EXPECT_EQ(TCollisionPair::list[0].response, RESPONSE_STOP);

    EntityPtr ball = Mover(0, 0, 0);
    PositionEntity(ball, 0, 0, 5);
    Update();
    EXPECT_FLOAT_EQ(EntityZ(ball, 1), 5);

    ClearCollisions();
    EXPECT_TRUE(TCollisionPair::list.empty());
}

TEST_F(CollisionWorldTest, CopiesJoinTheirTypeAndFreedEntitiesLeaveIt) {
    EntityPtr target = CreatePivot();
    EntityType(target, floor_type);
    EntityPtr copy = CopyEntity(target);
    PositionEntity(copy, 0, 0, 20);
    Collisions(mover_type, floor_type, COLLIDE_SPHERE, RESPONSE_STOP);
    FreeEntity(target);
    EntityPtr ball = Mover(0, 0, -10);
    PositionEntity(ball, 0, 0, 30);
    Update();
    EXPECT_NEAR(EntityZ(ball, 1), 17.999f, 1e-4f);
    EXPECT_EQ(GetEntityType(copy), floor_type);
    EXPECT_EQ(TCollisionPair::ent_lists[floor_type].size(), 1u);
}

} // namespace
