// Vantor's collisions and picks against Irrlicht 1.8's on the same triangles: a
// sphere falling onto a floor, sliding along a wall, stopped in a corner, walking
// up a shallow ramp and held back by a steep one, and rays into a terrain of
// 20,000 triangles. Both follow the same sliding-sphere model; they differ in the
// gap they leave to a surface (0.001 against Irrlicht's 0.0005), so resting places
// agree to 0.01, and in how a crease between two planes is met (see the ramps).
// Irrlicht's rays also meet back faces; the terrain is only seen from above. An
// ellipsoid meets a cube given as a box or a sphere where both meet its triangles,
// and motion along a thin wall meets its end.
#include <gtest/gtest.h>

#include <random>

#include "collision/collision_pair.h"
#include "irrlicht_peer.h"
#include "scenes.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

using scenes::Point;

constexpr int mover_type = 1, world_type = 2;
constexpr float agreement = 0.01f;

class IrrlichtCrossCheck : public WorldTest {
  protected:
    void TearDown() override {
        ClearCollisions();
        WorldTest::TearDown();
    }

    // Builds soup in both engines; Vantor's mover is a sphere of radius 1 sliding.
    void Build(const scenes::Soup& soup) {
        EntityType(scenes::MeshOf(soup), world_type);
        Collisions(mover_type, world_type, COLLIDE_POLYGONS, RESPONSE_SLIDE);
        peer = std::make_unique<IrrlichtPeer>(soup, true);
        ball = CreatePivot();
    }

    // Each frame moves by step and falls by fall in one sweep, in both engines (as
    // UpdateCollisions sweeps a frame's whole movement; Irrlicht's own gravity
    // would be a second sweep, which rests elsewhere at a ramp's foot); returns
    // Vantor's end and leaves Irrlicht's in peer_end.
    Point Walk(Point start, Point step, Point fall, int frames, Point& peer_end) {
        PositionEntity(ball, start[0], start[1], start[2]);
        EntityType(ball, mover_type);
        peer_end = start;
        const Point move{step[0] + fall[0], step[1] + fall[1], step[2] + fall[2]};
        for (int f = 0; f < frames; ++f) {
            TranslateEntity(ball, move[0], move[1], move[2]);
            TCollisionPair::UpdateCollisions();
            peer_end = peer->Move(peer_end, {1, 1, 1}, move);
        }
        return {EntityX(ball, 1), EntityY(ball, 1), EntityZ(ball, 1)};
    }

    static void ExpectAgree(const Point& ours, const Point& theirs, float tolerance = agreement) {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(ours[k], theirs[k], tolerance) << "axis " << k;
    }

    std::unique_ptr<IrrlichtPeer> peer;
    EntityPtr ball;
};

TEST_F(IrrlichtCrossCheck, FallOntoAFloor) {
    scenes::Soup soup;
    scenes::AddFloor(soup, 50);
    Build(soup);
    Point theirs;
    const Point ours = Walk({0, 5, 0}, {0, -10, 0}, {}, 1, theirs);
    ExpectAgree(ours, theirs);
    EXPECT_NEAR(ours[1], 1.0f, agreement);
}

TEST_F(IrrlichtCrossCheck, SlideAlongAWallAndStopInACorner) {
    scenes::Soup soup;
    scenes::AddWallX(soup, 0, -50, 50, true);
    scenes::AddWallZFacingBack(soup, 20, -50, 50);
    Build(soup);
    Point theirs;
    ExpectAgree(Walk({3, 0, 0}, {-4, 0, 10}, {}, 1, theirs), theirs); // along the wall
    Point ours = Walk({3, 0, 10}, {-4, 0, 20}, {}, 1, theirs);        // into the corner
    ExpectAgree(ours, theirs);
    EXPECT_NEAR(ours[0], 1.0f, agreement);
    EXPECT_NEAR(ours[2], 19.0f, agreement);
}

TEST_F(IrrlichtCrossCheck, ShallowRampIsClimbedAndSteepOneHoldsBack) {
    // Held back at the foot of the steep ramp, the sphere presses into the crease
    // between floor and ramp. Vantor slides along the line where the two planes
    // meet and stops there (y 1.001); Irrlicht answers one plane at a time and
    // rests where its last slide left it, a few hundredths up the ramp. So the
    // two agree to 0.05 there, and to 0.01 on the shallow ramp.
    struct Case {
        float degrees;
        bool climbs;
        float tolerance;
    };
    for (const Case& c : {Case{20, true, agreement}, Case{60, false, 0.05f}}) {
        SCOPED_TRACE(c.degrees);
        FreeWorld();
        scenes::Soup soup;
        scenes::AddQuad(soup, {-50, 0, -20}, {-50, 0, 20}, {5, 0, 20}, {5, 0, -20});
        scenes::AddRamp(soup, 5, c.degrees);
        Build(soup);
        Point theirs;
        const Point ours = Walk({0, 1.01f, 0}, {0.1f, 0, 0}, {0, -0.1f, 0}, 150, theirs);
        ExpectAgree(ours, theirs, c.tolerance);
        EXPECT_EQ(ours[1] > 2.0f, c.climbs);
    }
}

TEST_F(IrrlichtCrossCheck, RaysIntoATerrainMeetItAtTheSamePoints) {
    const scenes::Soup soup = scenes::Terrain(100); // 20,000 triangles
    MeshPtr terrain = scenes::MeshOf(soup);
    EntityPickMode(terrain, PICK_POLYGONS);
    IrrlichtPeer irrlicht(soup, true);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const Point from{across(random), 20, across(random)};
        const Point to{across(random), -20, across(random)};
        Point theirs;
        const bool irrlicht_hit = irrlicht.Pick(from, to, theirs);
        const bool our_hit = LinePick(from[0], from[1], from[2], to[0] - from[0], to[1] - from[1],
                                      to[2] - from[2]) != nullptr;
        ASSERT_EQ(our_hit, irrlicht_hit) << i;
        if (!our_hit) continue;
        ++hits;
        ExpectAgree({PickedX(), PickedY(), PickedZ()}, theirs);
    }
    EXPECT_GT(hits, 150);
}

TEST_F(IrrlichtCrossCheck, RayThroughASharedEdgeMeetsTheTerrain) {
    // This ray crosses the terrain exactly on the diagonal two triangles share;
    // rounding once let it slip between both, where Irrlicht met one of them.
    MeshPtr terrain = scenes::MeshOf(scenes::Terrain(158));
    EntityPickMode(terrain, PICK_POLYGONS);
    ASSERT_EQ(LinePick(52.4732666f, 20, -45.5173645f, -90.9993973f, -40, 26.9197578f), terrain);
    ExpectAgree({PickedX(), PickedY(), PickedZ()}, {9.26473f, 1.00711f, -32.7353f});
}

// An upright ellipsoid lands on and walks into a cube. Irrlicht meets the cube's
// triangles; Vantor meets the same cube as polygons, as a box and as a sphere of
// radius 1 (which has the cube's top and sides where these two moves meet them).
TEST_F(IrrlichtCrossCheck, EllipsoidsMeetACubeAsItsTrianglesDo) {
    scenes::Soup cube; // +-1, facing out
    scenes::AddQuad(cube, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1});
    scenes::AddQuad(cube, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1});
    scenes::AddQuad(cube, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1});
    scenes::AddQuad(cube, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1});
    scenes::AddQuad(cube, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1});
    scenes::AddQuad(cube, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1});
    IrrlichtPeer irrlicht(cube, false);
    for (int method : {COLLIDE_POLYGONS, COLLIDE_BOX, COLLIDE_SPHERE}) {
        for (float ry : {2.0f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << method << " " << ry);
            FreeWorld();
            EntityPtr target = method == COLLIDE_POLYGONS ? EntityPtr(scenes::MeshOf(cube))
                                                          : EntityPtr(CreatePivot());
            EntityType(target, world_type);
            Collisions(mover_type, world_type, method, RESPONSE_SLIDE);
            EntityPtr mover = CreatePivot();
            EntityRadius(mover, 1, ry);
            struct Move {
                Point from, by;
            };
            for (const Move& m : {Move{{0, 6, 0}, {0, -10, 0}}, Move{{-6, 0, 0}, {10, 0, 0}}}) {
                PositionEntity(mover, m.from[0], m.from[1], m.from[2]);
                EntityType(mover, mover_type);
                TranslateEntity(mover, m.by[0], m.by[1], m.by[2]);
                TCollisionPair::UpdateCollisions();
                const Point theirs = irrlicht.Move(m.from, {1, ry, 1}, m.by);
                ExpectAgree({EntityX(mover, 1), EntityY(mover, 1), EntityZ(mover, 1)}, theirs);
            }
        }
    }
}

// A sphere moving exactly along a thin wall's plane, straight at its end edge,
// stops at the edge in both engines.
TEST_F(IrrlichtCrossCheck, MotionAlongAThinWallMeetsItsEnd) {
    scenes::Soup soup;
    scenes::AddQuad(soup, {0, -5, 0}, {0, 5, 0}, {10, 5, 0}, {10, -5, 0});
    scenes::AddQuad(soup, {0, -5, 0}, {10, -5, 0}, {10, 5, 0}, {0, 5, 0});
    Build(soup);
    Point theirs;
    const Point ours = Walk({-5, 0, 0}, {10, 0, 0}, {}, 1, theirs);
    ExpectAgree(ours, theirs);
    EXPECT_NEAR(ours[0], -1.0f, agreement);
}

} // namespace
