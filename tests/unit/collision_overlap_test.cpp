// World collisions where things already overlap: movers met by the shapes they
// are, pressed against walls by others, squeezed by lifts, copied onto their
// source or placed inside one another; destinations at places that are not
// finite, bad radii, methods and responses; and handles of freed entities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "collision/collision_pair.h"
#include "collision/pick.h"
#include "floor_fixture.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

constexpr int mover_type = 1, level_type = 2, crate_type = 3;
constexpr float gravity = 0.1f;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

class CollisionOverlapTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        SetRules();
    }
    // An empty world with the rules again (clearing the world clears them).
    static void NewWorld() {
        FreeWorld();
        SetRules();
    }
    static void SetRules() {
        Collisions(mover_type, level_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
        Collisions(mover_type, crate_type, COLLIDE_BOX, RESPONSE_SLIDE);
        Collisions(mover_type, mover_type, COLLIDE_SPHERE, RESPONSE_SLIDE);
    }
    void TearDown() override {
        ClearCollisions();
        WorldTest::TearDown();
    }
};

// The floor at y 0 (a square 100 wide), turned by roll (-90: facing +x) and
// moved by (x, 0, 0).
MeshPtr Ground(float roll = 0, float x = 0) {
    MeshPtr mesh = Floor();
    RotateMesh(mesh, 0, 0, roll);
    PositionEntity(mesh, x, 0, 0);
    EntityType(mesh, level_type);
    return mesh;
}

EntityPtr Mover(float x, float y, float z, float rx, float ry = 0) {
    EntityPtr mover = CreatePivot();
    PositionEntity(mover, x, y, z);
    EntityRadius(mover, rx, ry);
    EntityType(mover, mover_type);
    return mover;
}

void Fall(const std::vector<EntityPtr>& movers) {
    for (const EntityPtr& m : movers)
        TranslateEntity(m, 0, -gravity, 0);
    UpdateWorld();
}

// A ball dropped onto a tall mover rests on its head; the tall one keeps
// standing on the floor, whichever of them is swept first.
TEST_F(CollisionOverlapTest, ABallDroppedOnATallMoverRestsOnItsHead) {
    for (bool tall_first : {true, false}) {
        SCOPED_TRACE(tall_first);
        NewWorld();
        Ground();
        EntityPtr tall = tall_first ? Mover(0, 0.901f, 0, 0.3f, 0.9f) : nullptr;
        EntityPtr ball = Mover(0.05f, 3, 0, 0.5f);
        if (!tall) tall = Mover(0, 0.901f, 0, 0.3f, 0.9f);
        for (int update = 0; update < 30; ++update) {
            Fall({tall, ball});
            ASSERT_GT(EntityY(tall, 1), 0.899f) << update;
            // Met as an ellipsoid: the ball's centre stays outside the one of
            // radii 0.3 + 0.5 across and 0.9 + 0.5 up round the tall one's.
            const float dx = (EntityX(ball, 1) - EntityX(tall, 1)) / 0.8f;
            const float dy = (EntityY(ball, 1) - EntityY(tall, 1)) / 1.4f;
            ASSERT_GT(dx * dx + dy * dy, 0.995f) << update;
        }
        // It landed on the head (and rolls off its round top).
        EXPECT_GT(CountCollisions(ball), 0);
    }
}

// Two movers of different shapes meet side by side at the sum of their radii
// across, and one on top of the other at the sum of their radii up.
TEST_F(CollisionOverlapTest, MoversMeetAsTheEllipsoidsTheyAre) {
    struct Case {
        float dx, dy; // the first mover's way towards the second
        float rx, ry, gap;
    };
    for (const Case& c : {Case{1, 0, 0.3f, 0.9f, 0.8f}, Case{0, -1, 0.3f, 0.9f, 1.4f},
                          Case{0, -1, 0.6f, 0.3f, 0.8f}, Case{1, 0, 0.6f, 0.3f, 1.1f}}) {
        SCOPED_TRACE(testing::Message() << c.rx << " " << c.ry << " " << c.dy);
        NewWorld();
        EntityPtr still = Mover(0, 0, 0, c.rx, c.ry);
        EntityPtr moving = Mover(-5 * c.dx, -5 * c.dy, 0, 0.5f);
        PositionEntity(moving, 5 * c.dx, 5 * c.dy, 0);
        UpdateWorld();
        EXPECT_NEAR(EntityDistance(moving, still), c.gap + 0.001f, 2e-3f);
        EXPECT_EQ(CountCollisions(moving), 1);
    }
}

// A mover touching a wall, with another overlapping it from behind, walks
// into the wall: it stays on its side and meets the wall every time.
TEST_F(CollisionOverlapTest, AMoverPressedFromBehindStaysOnItsSideOfTheWall) {
    MeshPtr wall = Ground(-90); // faces +x at x 0
    EntityPtr front = Mover(0.501f, 0, 0, 0.5f);
    Mover(1.301f, 0, 0, 0.5f); // overlaps it by 0.2, standing
    for (int update = 0; update < 10; ++update) {
        TranslateEntity(front, -0.1f, 0, 0);
        UpdateWorld();
        ASSERT_GE(EntityX(front, 1), 0.4995f) << update;
        ASSERT_GE(CountCollisions(front), 1) << update;
        EXPECT_EQ(EntityCollided(front, level_type), wall) << update;
    }
}

// A crowd in a line walks into a wall: every member ends on the right side.
TEST_F(CollisionOverlapTest, ACrowdPressingOnAWallStaysOnItsSide) {
    Ground(-90);
    // Packed closer than their radii, the ones behind walking faster.
    std::vector<EntityPtr> line;
    for (int m = 0; m < 12; ++m)
        line.push_back(Mover(0.6f + 0.55f * m, 0, 0.05f * (m % 3), m % 2 ? 0.5f : 0.3f, 0.7f));
    for (int update = 0; update < 40; ++update) {
        for (std::size_t m = 0; m < line.size(); ++m)
            TranslateEntity(line[m], -0.1f - 0.02f * static_cast<float>(m), 0, 0);
        UpdateWorld();
        for (std::size_t m = 0; m < line.size(); ++m)
            ASSERT_GE(EntityX(line[m], 1), (m % 2 ? 0.5f : 0.3f) - 1e-3f) << update << " " << m;
    }
}

// A lift comes down on a mover standing on the floor with no room for it: the
// mover is held where it stands (or moved aside), never pushed through the floor.
TEST_F(CollisionOverlapTest, ALiftWithNoRoomHoldsTheMoverAboveTheFloor) {
    for (float lift_x : {0.0f, 1.9f}) { // over its centre; over its edge, room beside
        SCOPED_TRACE(lift_x);
        NewWorld();
        Ground();
        MeshPtr lift = CreateCube();
        ScaleEntity(lift, 1.5f, 0.25f, 1.5f);
        PositionEntity(lift, lift_x, 3.25f, 0);
        EntityType(lift, level_type);
        EntityPtr mover = Mover(0, 0.501f, 0, 0.5f);
        for (int update = 0; update < 40; ++update) {
            const float bottom = std::max(0.95f, 3 - 0.1f * update); // squeezes by 0.05
            PositionEntity(lift, lift_x, bottom + 0.25f, 0);
            Fall({mover});
            ASSERT_GE(EntityY(mover, 1), 0.4995f) << update;
        }
        EXPECT_NEAR(EntityZ(mover, 1), 0, 1e-3f);
    }
}

// A copy made on top of its source, and a mover placed inside another, next to
// a wall: they separate, neither is pushed into the floor or the wall.
TEST_F(CollisionOverlapTest, CopiesAndPlacedMoversSeparateWithinTheLevel) {
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy);
        NewWorld();
        Ground();
        Ground(-90, -1); // a wall facing +x at x -1
        EntityPtr source = Mover(-0.499f, 0.501f, 0, 0.5f);
        EntityPtr other = copy ? CopyEntity(source) : Mover(0, 0.501f, 0, 0.5f);
        if (!copy) {
            PositionEntity(other, -0.4f, 0.501f, 0.1f);
            ResetEntity(other);
        }
        for (int update = 0; update < 20; ++update) {
            Fall({source, other});
            for (const EntityPtr& m : {source, other}) {
                ASSERT_GE(EntityY(m, 1), 0.4995f) << update;
                ASSERT_GE(EntityX(m, 1), -0.5005f) << update;
            }
        }
        EXPECT_GE(EntityDistance(source, other), 0.999f);
    }
}

// A crate moved to a place that is not finite meets nothing, says so once, and
// spoils nobody: the movers stay on the floor, and stay after it comes back.
TEST_F(CollisionOverlapTest, ADestinationThatIsNotFiniteMeetsNothing) {
    Ground();
    EntityPtr crate = CreatePivot();
    EntityBox(crate, -1, 0, -1, 2, 1, 2);
    PositionEntity(crate, 5, 0, 5);
    EntityType(crate, crate_type);
    std::vector<EntityPtr> movers;
    for (int m = 0; m < 4; ++m)
        movers.push_back(Mover(static_cast<float>(m), 0.501f, 0, 0.5f));
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        testing::internal::CaptureStderr();
        for (int update = 0; update < 5; ++update) {
            PositionEntity(crate, update % 2 ? bad : 5, update % 2 ? 0 : bad, 5);
            Fall(movers);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("not finite"), std::string::npos) << said;
        EXPECT_EQ(said.find("not finite"), said.rfind("not finite")) << said; // once
        PositionEntity(crate, 5, 0, 5);
        Fall(movers);
        for (const EntityPtr& m : movers) {
            EXPECT_NEAR(EntityY(m, 1), 0.501f, 1e-3f);
        }
    }
}

TEST_F(CollisionOverlapTest, BadRadiiMethodsAndResponsesAreNamed) {
    EntityPtr mover = Mover(0, 0, 0, 0.5f, 0.7f);
    for (float bad : {nan, inf, -inf}) {
        testing::internal::CaptureStderr();
        EntityRadius(mover, bad, 1);
        EntityRadius(mover, 1, bad);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("EntityRadius"), std::string::npos);
    }
    // Refused: the radii stay as they were, so the mover still meets a ball.
    EntityPtr ball = Mover(3, 0, 0, 0.5f);
    PositionEntity(mover, 5, 0, 0);
    UpdateWorld();
    EXPECT_NEAR(EntityX(mover, 1), 1.999f, 1e-3f);
    (void)ball;

    testing::internal::CaptureStderr();
    Collisions(mover_type, level_type, 7, RESPONSE_SLIDE);
    Collisions(mover_type, crate_type, COLLIDE_BOX, 12);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("method 7"), std::string::npos) << said;
    EXPECT_NE(said.find("response 12"), std::string::npos) << said;
}

// A freed entity's handle, freed by FreeEntity or by ClearWorld, takes no type
// and no pick mode: nothing meets it and no pick finds it. Nor does an entity
// freed by ClearWorld keep its impacts.
TEST_F(CollisionOverlapTest, FreedHandlesStayGone) {
    for (bool by_clear_world : {false, true}) {
        SCOPED_TRACE(by_clear_world);
        NewWorld();
        MeshPtr ground = Ground();
        EntityPtr ball = Mover(0, 5, 0, 0.5f);
        TranslateEntity(ball, 0, -10, 0);
        UpdateWorld();
        ASSERT_EQ(CountCollisions(ball), 1);
        if (by_clear_world) {
            ClearWorld(1, 0, 0);
            SetRules();
            EXPECT_EQ(CountCollisions(ball), 0);
            EXPECT_EQ(CollisionEntity(ball, 1), nullptr);
        } else {
            FreeEntity(ground);
        }
        EntityType(ground, level_type);
        EntityPickMode(ground, PICK_POLYGONS);
        EntityType(ball, mover_type);
        EXPECT_EQ(TCollisionPair::ent_lists[level_type].size(), 0u);
        EXPECT_EQ(TPick::ent_list.size(), 0u);
        EXPECT_EQ(LinePick(0, 5, 0, 0, -10, 0), nullptr);

        EntityPtr faller = Mover(5, 5, 0, 0.5f);
        TranslateEntity(faller, 0, -10, 0);
        UpdateWorld();
        EXPECT_FLOAT_EQ(EntityY(faller, 1), -5); // no invisible floor
    }
}

} // namespace
