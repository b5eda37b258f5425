// World collisions through the commands: rules, types and their lists, the sweep
// of each mover at an update, its responses and the impacts it records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "collision/collision_pair.h"
#include "collision/pick.h"
#include "floor_fixture.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

// Type numbers that the rules pair up. Type 0 takes an entity out of every type list, as the end
// of TypesMoveBetweenListsAndBadTypesAreRefused shows, while -1, 100 and 1 << 30 are refused.
constexpr int mover_type = 1, floor_type = 2, other_type = 3;

// TearDown drops every rule before the world fixture tears down. The rules live in the static
// TCollisionPair::list and would otherwise carry over into the next test.
class CollisionWorldTest : public WorldTest {
  protected:
    void TearDown() override {
        ClearCollisions();
        WorldTest::TearDown();
    }
};

// Keeps the default radius, which these tests take as 1. A mover resting on a floor at y 0
// therefore stands at 1.001: its radius plus the 0.001 clearance the sweep keeps.
EntityPtr Mover(float x, float y, float z) {
    EntityPtr mover = CreatePivot();
    PositionEntity(mover, x, y, z);
    EntityType(mover, mover_type);
    return mover;
}

// Runs the collision pass alone, straight through TCollisionPair::UpdateCollisions, so the results
// here come from the sweep only.
void Update() { TCollisionPair::UpdateCollisions(); }

// A straight fall has no motion along the floor to slide, so all three responses must stop the
// ball at the same place.
TEST_F(CollisionWorldTest, SphereFallsOntoAFloorAndRestsThere) {
    for (int response : {RESPONSE_STOP, RESPONSE_SLIDE, RESPONSE_SLIDE_XZ}) {
        SCOPED_TRACE(response);
        // Each response gets an empty world and then sets its own rule for the new floor.
        FreeWorld();
        MeshPtr floor = Floor();
        EntityType(floor, floor_type);
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, response);
        EntityPtr ball = Mover(4, 5, 3);
        // Moved without ResetEntity, so the update sweeps it from (4, 5, 3) down to (4, -5, 3),
        // through the floor.
        PositionEntity(ball, 4, -5, 3);
        Update();
        EXPECT_NEAR(EntityY(ball, 1), 1.001f, 1e-4f);
        EXPECT_FLOAT_EQ(EntityX(ball, 1), 4);
        ASSERT_EQ(CountCollisions(ball), 1);
        EXPECT_NEAR(CollisionX(ball, 1), 4, 1e-4f);
        EXPECT_NEAR(CollisionY(ball, 1), 0, 1e-4f);
        EXPECT_NEAR(CollisionZ(ball, 1), 3, 1e-4f);
        EXPECT_NEAR(CollisionNY(ball, 1), 1, 1e-6f);
        // The centre meets the floor at y 1, after 4 of the 10 units of travel: time 4 / 10 = 0.4.
        EXPECT_FLOAT_EQ(CollisionTime(ball, 1), 0.4f);
        EXPECT_EQ(CollisionEntity(ball, 1), floor);
        EXPECT_EQ(CollisionSurface(ball, 1), GetSurface(floor, 1));
        EXPECT_EQ(CollisionTriangle(ball, 1), 1); // (4, 3) lies in the second triangle

        // Pressing down again keeps it where it rests.
        TranslateEntity(ball, 0, -0.5f, 0);
        // The sweep now starts at the resting place, so the whole 0.5 drop is taken back and the
        // ball stays at 1.001.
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
    // Swept from x 3 to x -1, the ball meets the wall when its centre is at x 1 (radius 1) and
    // keeps the 0.001 clearance. The 10 units along z are slid out in full.
    PositionEntity(ball, -1, 0, 10);
    Update();
    EXPECT_NEAR(EntityX(ball, 1), 1.001f, 1e-4f);
    EXPECT_NEAR(EntityZ(ball, 1), 10, 1e-3f); // the motion along the wall is kept

    MeshPtr back = Floor();
    RotateMesh(back, -90, 0, 0); // faces -z
    PositionEntity(back, 0, 0, 20);
    EntityType(back, floor_type);
    // Confirms the back wall stands at z 20 before the ball is sent at it.
    ASSERT_NEAR(EntityZ(back, 1), 20, 1e-6f);
    PositionEntity(ball, -1, 0, 30);
    Update();
    // One impact with each wall in a single update: the slide along the first wall carries the
    // ball into the second, which stops it at 20 - 1 - 0.001 = 18.999.
    EXPECT_EQ(CountCollisions(ball), 2);
    EXPECT_NEAR(EntityX(ball, 1), 1.001f, 1e-3f);
    EXPECT_NEAR(EntityZ(ball, 1), 18.999f, 1e-3f);
}

TEST_F(CollisionWorldTest, SlideXZKeepsTheHeightOnASlope) {
    // Falling straight onto a 45 degree slope: a slide would carry the mover down
    // the slope, a slide measured in x and z only leaves it where it landed.
    float ends[2][2];
    // The results are indexed by response - RESPONSE_SLIDE, which needs RESPONSE_SLIDE_XZ to be
    // RESPONSE_SLIDE + 1.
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
    // On a 45 degree slope through the origin, the centre sits 1.001 from the surface along its
    // normal. Straight up from x 0 that is 1.001 / cos 45 = 1.001 * sqrt(2), about 1.416.
    EXPECT_NEAR(ends[1][1], 1.001f * std::sqrt(2.0f), 1e-3f);
    // The plain slide must end more than half a unit lower, having been carried down the slope.
    EXPECT_LT(ends[0][1], ends[1][1] - 0.5f);
}

// The target pivot has sphere radius 2 and a box from -1 to 1 on each axis, since the last three
// EntityBox values are sizes. The ball of radius 0.5 is sent from z -10 to 5.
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
    // The sphere stops the ball at -(2 + 0.5) - 0.001 = -2.501, and the box at -(1 + 0.5) - 0.001
    // = -1.501. A pivot has no polygons, and method 9 is none of the three, so both of those let
    // it reach 5.
    for (const Case& c : {Case{COLLIDE_SPHERE, -2.501f}, Case{COLLIDE_BOX, -1.501f},
                          Case{COLLIDE_POLYGONS, 5.0f}, Case{9, 5.0f}}) {
        SCOPED_TRACE(c.method);
        Collisions(mover_type, floor_type, c.method, RESPONSE_STOP);
        PositionEntity(ball, 0, 0, -10);
        // ResetEntity makes the sweep start at z -10 rather than where the previous case left the
        // ball.
        ResetEntity(ball);
        PositionEntity(ball, 0, 0, 5);
        Update();
        EXPECT_NEAR(EntityZ(ball, 1), c.stop_z, 1e-4f);
        // No case reports a surface: sphere and box impacts carry none, and the misses record no
        // impact at all.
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
    // A pick made between updates must leave the recorded impacts as they were.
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
    // Impacts are numbered from 1, so 0, -1 and one past CountCollisions all read zero or null
    // instead of failing.
    for (int index : {-1, 0, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CollisionX(ball, index), 0);
        EXPECT_EQ(CollisionNY(ball, index), 0);
        EXPECT_EQ(CollisionTime(ball, index), 0);
        EXPECT_EQ(CollisionEntity(ball, index), nullptr);
        EXPECT_EQ(CollisionSurface(ball, index), nullptr);
        EXPECT_EQ(CollisionTriangle(ball, index), 0);
    }
    // A null entity reads as no impacts and zero coordinates.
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
    // None of the three rules can stop the ball: the floor is hidden, the pivot has no polygons,
    // and nothing has type 50. So it falls straight to y -5.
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
    // While hidden, its move is not swept, so it ends at -5 with no impact.
    EXPECT_FLOAT_EQ(EntityY(ball, 1), -5);
    ShowEntity(ball);
    Update();
    // Shown again, the next update sweeps it from y 5, where it stood when it was hidden, down to
    // -5, so it lands on the floor.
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
    // Both have radius 1, so the ball stops at 0 - 2 - 0.001 = -2.001. The still pivot was not
    // moved, so its own rule sweeps nothing and it records no impact.
    EXPECT_NEAR(EntityZ(ball, 1), -2.001f, 1e-4f);
    EXPECT_EQ(CountCollisions(ball), 1);
    EXPECT_EQ(CountCollisions(still), 0);
    EXPECT_FLOAT_EQ(EntityZ(still, 1), 0);
    // Each finds the other: one ran into it, the other was run into.
    EXPECT_EQ(EntityCollided(ball, floor_type), still);
    // The entity that was run into still finds the ball through EntityCollided.
    EXPECT_EQ(EntityCollided(still, mover_type), ball);
    EXPECT_EQ(EntityCollided(ball, other_type), nullptr);
    // An unknown type, even one beyond the range types may take, gives null.
    EXPECT_EQ(EntityCollided(ball, 1000), nullptr);
}

TEST_F(CollisionWorldTest, ResetEntityStartsTheNextSweepWhereItStands) {
    MeshPtr floor = Floor();
    EntityType(floor, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_STOP);
    EntityPtr ball = Mover(0, 5, 0);
    PositionEntity(ball, 0, -5, 0);
    // ResetEntity after the move makes the sweep start and end at y -5, so the floor is never
    // crossed.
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
    // The floor_type rule no longer finds the target, so the ball passes from -10 to 10.
    EXPECT_FLOAT_EQ(EntityZ(ball, 1), 10); // no longer a floor_type entity

    Collisions(mover_type, other_type, COLLIDE_SPHERE, RESPONSE_STOP);
    PositionEntity(ball, 0, 0, -10);
    Update();
    // Going from z 10 back to -10, the ball meets the other_type target at 0 + 1 + 1 + 0.001 =
    // 2.001.
    EXPECT_NEAR(EntityZ(ball, 1), 2.001f, 1e-4f);

    // Out-of-range types are refused by both commands: the target keeps other_type, and no rule is
    // added.
    for (int bad : {-1, 100, 1 << 30}) {
        EntityType(target, bad);
        EXPECT_EQ(GetEntityType(target), other_type);
        Collisions(mover_type, bad, COLLIDE_SPHERE, RESPONSE_STOP);
        Collisions(bad, mover_type, COLLIDE_SPHERE, RESPONSE_STOP);
    }
    EXPECT_EQ(TCollisionPair::list.size(), 2u);

    // Type 0 leaves every list, so the ball now passes through to -10.
    EntityType(target, 0);
    PositionEntity(ball, 0, 0, -10);
    Update();
    EXPECT_FLOAT_EQ(EntityZ(ball, 1), -10);
}

TEST_F(CollisionWorldTest, RulesAreReplacedInPlaceAndNeverTestAnEntityAgainstItself) {
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    Collisions(mover_type, mover_type, COLLIDE_SPHERE, RESPONSE_STOP);
    // Same pair as the first call, so it replaces that rule at index 0 instead of adding a third.
    Collisions(mover_type, floor_type, COLLIDE_SPHERE, RESPONSE_STOP);
    ASSERT_EQ(TCollisionPair::list.size(), 2u);
    EXPECT_EQ(TCollisionPair::list[0].col_method, COLLIDE_SPHERE);
    EXPECT_EQ(TCollisionPair::list[0].response, RESPONSE_STOP);

    EntityPtr ball = Mover(0, 0, 0);
    PositionEntity(ball, 0, 0, 5);
    Update();
    // The mover-to-mover rule could only match the ball itself, and a sweep skips its own entity,
    // so the ball goes all the way to 5.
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
    // The copy at z 20 remains in floor_type's list after its source is freed. The ball sent from
    // -10 to 30 stops before the copy, at 20 - 2 - 0.001 = 17.999, not at 0 where the freed one
    // stood.
    EXPECT_NEAR(EntityZ(ball, 1), 17.999f, 1e-4f);
    EXPECT_EQ(GetEntityType(copy), floor_type);
    EXPECT_EQ(TCollisionPair::ent_lists[floor_type].size(), 1u);
}

// A lift or a moving platform (a floor mesh, or a pivot with the same top as a
// box) carries a player that stands on it with gravity pulling every frame,
// whether the player is free or the platform's child.
TEST_F(CollisionWorldTest, PlatformsCarryWhoStandsOnThem) {
    struct Case {
        const char* what;
        float dx, dy; // the platform's move per frame
        int method;
        bool parented;
    };
    for (const Case& c : {Case{"slow lift", 0, 0.0005f, COLLIDE_POLYGONS, false},
                          Case{"lift", 0, 0.01f, COLLIDE_POLYGONS, false},
                          Case{"fast lift", 0, 0.8f, COLLIDE_POLYGONS, false},
                          Case{"lift, child", 0, 0.01f, COLLIDE_POLYGONS, true},
                          Case{"box lift", 0, 0.3f, COLLIDE_BOX, false},
                          Case{"platform", 0.1f, 0, COLLIDE_POLYGONS, false},
                          Case{"platform, child", 0.1f, 0, COLLIDE_POLYGONS, true},
                          Case{"box platform", 0.1f, 0.02f, COLLIDE_BOX, false}}) {
        SCOPED_TRACE(c.what);
        FreeWorld();
        EntityPtr platform =
            c.method == COLLIDE_BOX ? EntityPtr(CreatePivot()) : EntityPtr(Floor(0));
        EntityBox(platform, -50, -1, -50, 100, 1, 100); // top at y = 0
        EntityType(platform, floor_type);
        Collisions(mover_type, floor_type, c.method, RESPONSE_SLIDE);
        EntityPtr player = Mover(3, 1.001f, 2);
        // Radii 0.5 across and 1 up, so it rests 1.001 above the top, which is where it starts.
        EntityRadius(player, 0.5f, 1);
        if (c.parented) EntityParent(player, platform);
        TranslateEntity(player, 0, -0.05f, 0); // lands
        // This first update settles the player onto the top before the platform starts moving.
        Update();
        for (int frame = 0; frame < 100; ++frame) {
            // The platform moves first, then gravity pulls: each update must carry the player by
            // the platform's step and also hold it up against the 0.05 pull.
            TranslateEntity(platform, c.dx, c.dy, 0);
            TranslateEntity(player, 0, -0.05f, 0);
            Update();
        }
        // After 100 frames the player must still be 1.001 above the top and 3 along x from the
        // platform. It has therefore moved with the platform; nothing changes its z.
        EXPECT_NEAR(EntityY(player, 1) - EntityY(platform, 1), 1.001f, 2e-3f);
        EXPECT_NEAR(EntityX(player, 1) - EntityX(platform, 1), 3, 2e-3f);
        EXPECT_NEAR(EntityZ(player, 1), 2, 2e-3f);
    }
}

TEST_F(CollisionWorldTest, AWallMovingIntoAWalkerPushesItBack) {
    MeshPtr wall = Floor(0);
    RotateMesh(wall, 0, 0, -90); // faces +x at x = 0
    EntityType(wall, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr walker = Mover(1.001f, 0, 0);
    for (int frame = 0; frame < 20; ++frame) {
        TranslateEntity(wall, 0.3f, 0, 0);
        TranslateEntity(walker, -0.1f, 0, 0.1f); // into the wall and along it
        Update();
    }
    // The walker ends 1.001 in front of the wall, wherever the wall has got to, and keeps its 20 ×
    // 0.1 = 2 along z.
    EXPECT_NEAR(EntityX(walker, 1) - EntityX(wall, 1), 1.001f, 1e-3f);
    EXPECT_NEAR(EntityZ(walker, 1), 2, 1e-3f);
}

// Two movers under a mutual sphere rule stop at contact, whichever of them is
// swept first, however fast they meet.
TEST_F(CollisionWorldTest, MoversThatMeetStopAtContact) {
    struct Case {
        float gap, speed;
        int frames;
        bool left_first;
    };
    for (const Case& c : {Case{10, 1, 20, true}, Case{10, 1, 20, false}, Case{6, 6, 3, true},
                          Case{6, 6, 3, false}, Case{3, 0.7f, 10, true}}) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.speed << " " << c.left_first);
        FreeWorld();
        Collisions(mover_type, mover_type, COLLIDE_SPHERE, RESPONSE_SLIDE);
        // The null start and the later Mover call set the creation order: with left_first false,
        // right is made first.
        EntityPtr left = c.left_first ? Mover(0, 0, 0) : nullptr;
        EntityPtr right = Mover(c.gap, 0, 0);
        if (!left) left = Mover(0, 0, 0);
        for (int frame = 0; frame < c.frames; ++frame) {
            TranslateEntity(left, c.speed, 0, 0);
            TranslateEntity(right, -c.speed, 0, 0);
            Update();
            // Checked every frame: the movers never cross and never overlap. With radius 1 each,
            // their centres must stay at least 2 apart, even when 6 apart at speed 6 would pass
            // each other within one frame.
            ASSERT_LT(EntityX(left, 1), EntityX(right, 1)) << frame;
            ASSERT_GE(EntityDistance(left, right), 2.0f) << frame;
        }
        // They settle at 2 plus the 0.001 clearance.
        EXPECT_NEAR(EntityDistance(left, right), 2.001f, 2e-3f);
    }
}

// An ellipsoid rests on and stops beside a sphere or a box where it does on the
// same shape in polygons: the top one radius_y above it, the side radius_x off.
TEST_F(CollisionWorldTest, EllipsoidsMeetSpheresAndBoxesWhereTheirShapeIs) {
    struct Case {
        int method;
        float rx, ry;
    };
    for (const Case& c : {Case{COLLIDE_SPHERE, 1, 2}, Case{COLLIDE_SPHERE, 1, 0.5f},
                          Case{COLLIDE_BOX, 1, 2}, Case{COLLIDE_BOX, 1, 0.5f},
                          Case{COLLIDE_POLYGONS, 1, 2}, Case{COLLIDE_POLYGONS, 1, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.ry);
        FreeWorld();
        EntityPtr target =
            c.method == COLLIDE_POLYGONS ? EntityPtr(CreateCube()) : EntityPtr(CreatePivot());
        EntityRadius(target, 1); // the sphere of radius 1 and the box +-1
        EntityType(target, floor_type);
        Collisions(mover_type, floor_type, c.method, RESPONSE_STOP);
        EntityPtr mover = Mover(0, 10, 0);
        EntityRadius(mover, c.rx, c.ry);
        PositionEntity(mover, 0, -10, 0);
        Update();
        // With ry 2 it rests at 1 + 2 + 0.001 = 3.001; with ry 0.5, at 1.501.
        EXPECT_NEAR(EntityY(mover, 1), 1 + c.ry + 0.001f, 1e-3f);
        ASSERT_EQ(CountCollisions(mover), 1);
        EXPECT_NEAR(CollisionY(mover, 1), 1, 1e-3f);
        EXPECT_NEAR(CollisionNY(mover, 1), 1, 1e-5f);

        PositionEntity(mover, -10, 0, 0);
        ResetEntity(mover);
        PositionEntity(mover, 10, 0, 0);
        Update();
        // Stops at -1 - rx - 0.001 = -2.001, with rx 1 in every case.
        EXPECT_NEAR(EntityX(mover, 1), -1 - c.rx - 0.001f, 1e-3f);
        EXPECT_NEAR(CollisionX(mover, 1), -1, 1e-3f);
    }
}

// A copy placed anywhere before its first update starts there: it is not swept
// from where its source stood, nor from the origin.
TEST_F(CollisionWorldTest, CopiesStartWhereTheyArePlaced) {
    MeshPtr wall = Floor(0);
    RotateMesh(wall, 0, 0, -90);
    PositionEntity(wall, -3, 0, 0); // faces +x at x = -3
    EntityType(wall, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr source = Mover(10, 0, 0);
    EntityPtr copy = CopyEntity(source);
    PositionEntity(copy, -10, 0, 5); // behind the wall
    Update();
    // On the first update the copy stays at -10 with no impact, even though a line from its source
    // at x 10 would cross the wall at -3.
    EXPECT_FLOAT_EQ(EntityX(copy, 1), -10);
    EXPECT_EQ(CountCollisions(copy), 0);
    PositionEntity(copy, -10, 0, -5); // then swept as usual
    PositionEntity(source, -10, 0, 0);
    Update();
    EXPECT_FLOAT_EQ(EntityZ(copy, 1), -5);
    // The source is swept from x 10 to -10 and stops at -3 + 1 + 0.001 = -1.999.
    EXPECT_NEAR(EntityX(source, 1), -1.999f, 1e-4f);
}

// Walking across a slope with response 3 under gravity keeps to the line walked;
// walking down it and standing on it work as before.
TEST_F(CollisionWorldTest, WalkersDoNotDriftDownSlopes) {
    struct Case {
        float degrees, step_x, step_z;
        float end_x, end_z;
    };
    for (const Case& c : {Case{30, 0, 0.1f, 0, 10}, Case{45, 0, 0.1f, 0, 10},
                          Case{30, -0.1f, 0, -10, 0}, Case{30, 0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " " << c.step_x << " " << c.step_z);
        FreeWorld();
        MeshPtr slope = Floor();
        RotateMesh(slope, 0, 0, c.degrees); // rises towards +x
        EntityType(slope, floor_type);
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE_XZ);
        // The slope angle is converted to radians. above is the vertical height that gives a
        // clearance of 1.001 along the normal, e.g. 1.001 / cos 30, about 1.156.
        const float rise = std::tan(c.degrees * 3.14159265f / 180.0f);
        const float above = 1.001f / std::cos(c.degrees * 3.14159265f / 180.0f);
        EntityPtr walker = Mover(0, above, 0);
        for (int frame = 0; frame < 100; ++frame) {
            // Each frame takes a 0.1 step plus a 0.1 pull down, so 100 frames give 10 units along
            // the step.
            TranslateEntity(walker, c.step_x, -0.1f, c.step_z);
            Update();
        }
        EXPECT_NEAR(EntityX(walker, 1), c.end_x, 0.02f);
        EXPECT_NEAR(EntityZ(walker, 1), c.end_z, 0.02f);
        // Wherever x ends, the height must be the slope's height there plus the same clearance, so
        // the walker is still on the slope.
        EXPECT_NEAR(EntityY(walker, 1), EntityX(walker, 1) * rise + above, 0.01f);
    }
}

// Zero, negative or very unequal radii give finite places and keep the mover
// on the floor, with the clearance measured in world units.
TEST_F(CollisionWorldTest, DegenerateRadiiStayFiniteAndOnTheFloor) {
    struct Case {
        float rx, ry, rest_y;
    };
    for (const Case& c : {Case{0, 1, 1.001f}, Case{1e-6f, 1, 1.001f}, Case{0.01f, 1, 1.001f},
                          Case{1, -1, 0.011f}, Case{-1, -1, 0.001f}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rx << " " << c.ry);
        FreeWorld();
        MeshPtr floor = Floor();
        EntityType(floor, floor_type);
        EntityPtr ball = CreatePivot();
        // A sphere of radius 1 standing on the floor at x 4, with its top at y 2.
        PositionEntity(ball, 4, 1, 0);
        EntityRadius(ball, 1);
        EntityType(ball, other_type);
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
        Collisions(mover_type, other_type, COLLIDE_SPHERE, RESPONSE_SLIDE);
        EntityPtr mover = Mover(0, 5, 0);
        EntityRadius(mover, c.rx, c.ry);
        for (int frame = 0; frame < 20; ++frame) {
            // Falling one unit a frame from y 5, it has reached the floor by frame 9. The ten
            // steps of 0.5 that follow carry it to x 5, past the ball's centre.
            TranslateEntity(mover, frame < 10 ? 0 : 0.5f, -1, 0); // falls, then walks into the ball
            Update();
            ASSERT_TRUE(std::isfinite(EntityX(mover, 1)) && std::isfinite(EntityY(mover, 1)));
            if (frame == 9) {
                EXPECT_NEAR(EntityY(mover, 1), c.rest_y, 2e-3f);
            }
            if (frame >= 10) { // over the ball at most: nothing throws it away
                // The bound is at most half a unit above resting on the ball's top at y 2.
                EXPECT_LE(EntityY(mover, 1), 2 + c.rest_y + 0.5f);
            }
        }
    }
}

TEST_F(CollisionWorldTest, AFloorFlattenedByItsScaleStillHoldsAMover) {
    MeshPtr floor = Floor(0);
    PositionEntity(floor, 0, 2, 0);
    ScaleEntity(floor, 1, 0, 1);
    EntityType(floor, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    EntityPtr ball = Mover(3, 10, 0);
    PositionEntity(ball, 3, -5, 0);
    Update();
    // Scale y 0 leaves the flat floor at y 2, so the ball lands 1 + 0.001 above it.
    EXPECT_NEAR(EntityY(ball, 1), 3.001f, 1e-4f);
}

TEST_F(CollisionWorldTest, ContactNormalsAreTheSurfacesOwn) {
    struct Case {
        float degrees, rx, ry;
    };
    // The radii differ between cases to show that the normal does not depend on the ellipsoid's
    // shape.
    for (const Case& c : {Case{60, 0.5f, 1.8f}, Case{45, 0.5f, 1}, Case{30, 1, 0.5f}}) {
        SCOPED_TRACE(c.degrees);
        FreeWorld();
        MeshPtr slope = Floor();
        RotateMesh(slope, 0, 0, c.degrees);
        EntityType(slope, floor_type);
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_STOP);
        EntityPtr mover = Mover(0, 10, 0);
        EntityRadius(mover, c.rx, c.ry);
        PositionEntity(mover, 0, -10, 0);
        Update();
        ASSERT_EQ(CountCollisions(mover), 1);
        const float radians = c.degrees * 3.14159265f / 180.0f;
        // A floor rolled by d degrees has the normal (-sin d, cos d, 0); at 30 degrees that is
        // about (-0.5, 0.866).
        EXPECT_NEAR(CollisionNY(mover, 1), std::cos(radians), 1e-4f);
        EXPECT_NEAR(CollisionNX(mover, 1), -std::sin(radians), 1e-4f);
    }
}

// A fast mover along a finely cut round wall meets many segments in one update;
// it runs on round the room instead of being put back where it started.
TEST_F(CollisionWorldTest, FastMoverRunsAlongARoundWall) {
    constexpr int segments = 128;
    constexpr float room = 10, speed = 4;
    MeshPtr walls = Floor(0);
    // The wall triangles are added to the floor's own surface, so the car also stands on that
    // floor.
    SurfacePtr surf = GetSurface(walls, 1);
    for (int s = 0; s < segments; ++s) {
        // Each segment spans 1/128 of a full turn. Its two triangles make a quad from y -5 to 5 at
        // radius 10.
        const float a0 = 6.2831853f * s / segments, a1 = 6.2831853f * (s + 1) / segments;
        const int v = AddVertex(surf, room * std::cos(a0), -5, room * std::sin(a0));
        AddVertex(surf, room * std::cos(a0), 5, room * std::sin(a0));
        AddVertex(surf, room * std::cos(a1), 5, room * std::sin(a1));
        AddVertex(surf, room * std::cos(a1), -5, room * std::sin(a1));
        AddTriangle(surf, v, v + 2, v + 1); // facing the room's centre
        AddTriangle(surf, v, v + 3, v + 2);
    }
    EntityType(walls, floor_type);
    Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
    // Starts 8.8 from the centre, resting on the floor.
    EntityPtr car = Mover(room - 1.2f, 1.001f, 0);
    float run = 0;
    for (int frame = 0; frame < 50; ++frame) {
        const float x = EntityX(car, 1), z = EntityZ(car, 1);
        // A quarter turn on from the car's angle gives the tangent of the circle through it. The
        // 0.02 × position term pushes outward, e.g. 0.18 at radius 9, so the car keeps pressing on
        // the wall.
        const float along = std::atan2(z, x) + 1.5707963f;
        TranslateEntity(car, speed * std::cos(along) + 0.02f * x, -0.1f,
                        speed * std::sin(along) + 0.02f * z);
        Update();
        run += std::hypot(EntityX(car, 1) - x, EntityZ(car, 1) - z);
        // Every frame the car stays inside radius 10 - 1 - 0.001, its radius and clearance away
        // from the wall.
        ASSERT_LT(std::hypot(EntityX(car, 1), EntityZ(car, 1)), room - 0.999f);
    }
    // It must cover more than half of 4 × 50 = 200 units, i.e. over 100.
    EXPECT_GT(run, 0.5f * speed * 50);
}

// The grid that finds a sweep's candidates changes nothing: a crowd walking
// among crates (polygons), posts (spheres) and blocks (boxes) and into each other
// ends exactly where it ends when every destination is tested.
TEST_F(CollisionWorldTest, BroadPhaseChangesNoResult) {
    using Ends = std::vector<std::array<float, 4>>;
    // Sets TCollisionPair::grid_min_destinations, then builds and runs the same world. The seed is
    // fixed at 11 and both runs draw the same numbers in the same order, so any difference in the
    // results comes from the setting alone.
    const auto run = [](std::size_t grid_from) {
        FreeWorld();
        TCollisionPair::grid_min_destinations = grid_from;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-12, 12), step(-0.4f, 0.4f), size(0.3f, 2);
        for (int d = 0; d < 30; ++d) {
            MeshPtr crate = CreateCube();
            ScaleMesh(crate, size(random), size(random), size(random));
            PositionEntity(crate, across(random), 0, across(random));
            TurnEntity(crate, 0, across(random) * 10, 0);
            EntityType(crate, floor_type);
            EntityPtr post = CreatePivot();
            PositionEntity(post, across(random), 0, across(random));
            EntityRadius(post, size(random));
            EntityBox(post, -1, -1, -1, size(random), size(random), size(random));
            EntityType(post, other_type);
        }
        Collisions(mover_type, floor_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
        Collisions(mover_type, other_type, COLLIDE_SPHERE, RESPONSE_SLIDE_XZ);
        Collisions(mover_type, mover_type, COLLIDE_SPHERE, RESPONSE_SLIDE);
        Collisions(other_type, floor_type, COLLIDE_BOX, RESPONSE_STOP);
        std::vector<EntityPtr> movers;
        for (int m = 0; m < 40; ++m) {
            movers.push_back(Mover(across(random), step(random), across(random)));
            EntityRadius(movers.back(), 0.4f, 0.7f);
        }
        Ends ends;
        for (int frame = 0; frame < 20; ++frame) {
            for (const EntityPtr& m : movers)
                TranslateEntity(m, step(random) * 3, step(random), step(random) * 3);
            Update();
            for (const EntityPtr& m : movers)
                ends.push_back({EntityX(m, 1), EntityY(m, 1), EntityZ(m, 1),
                                static_cast<float>(CountCollisions(m))});
        }
        return ends;
    };
    const std::size_t usual = TCollisionPair::grid_min_destinations;
    // run(1) uses the grid for any sweep, and the largest std::size_t never reaches the threshold.
    const Ends with_grid = run(1), without = run(static_cast<std::size_t>(-1));
    // Nothing is kept alive by the grids once an update is over.
    TCollisionPair::grid_min_destinations = 1;
    // A weak_ptr does not own the mover, so it expires only once nothing, grids included, still
    // holds it.
    std::weak_ptr<TEntity> freed = Mover(0, 0, 0);
    Update();
    FreeEntity(freed.lock());
    EXPECT_TRUE(freed.expired());
    // Restored before the ASSERTs below, because a failing ASSERT returns early and would leave
    // the static setting changed for later tests.
    TCollisionPair::grid_min_destinations = usual;
    int contacts = 0;
    ASSERT_EQ(with_grid.size(), without.size());
    for (std::size_t i = 0; i < with_grid.size(); ++i) {
        // Each entry holds x, y, z and the impact count of one mover at one frame, 40 movers over
        // 20 frames giving 800 entries. They are compared exactly, not within a tolerance.
        ASSERT_EQ(with_grid[i], without[i]) << i;
        contacts += static_cast<int>(with_grid[i][3]);
    }
    EXPECT_GT(contacts, 200); // the crowd does meet things
}

} // namespace
