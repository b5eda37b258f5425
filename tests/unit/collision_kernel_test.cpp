// The collision kernel on its own: the swept-sphere tests against spheres,
// triangles (faces, edges, corners) and boxes, the box tree against a brute-force
// sweep, and the responses with their give-up rules. No entities, no display.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "collision/collision.h"
#include "collision/collision_info.h"
#include "collision/mesh_collider.h"

namespace {

using namespace collision;

using Triangle = std::array<Vector, 3>;

void ExpectNear(const Vector& actual, const Vector& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Corners a, b, c, d in order around a quad whose front face is (b - a) x (c - a).
void AddQuad(std::vector<Triangle>& tris, Vector a, Vector b, Vector c, Vector d) {
    tris.push_back({a, b, c});
    tris.push_back({a, c, d});
}

MeshCollider TreeOf(const std::vector<Triangle>& tris) {
    MeshInfo info;
    std::vector<int> indices;
    std::vector<float> coords;
    for (const Triangle& tri : tris) {
        for (const Vector& p : tri) {
            indices.push_back(static_cast<int>(coords.size() / 3));
            coords.insert(coords.end(), {p.x, p.y, p.z});
        }
    }
    info.AddSurface(indices, coords, 1);
    return MeshCollider(std::move(info.vertices), std::move(info.triangles));
}

// A floor 200 wide at height y, facing up (or down when flipped).
std::vector<Triangle> Floor(float y = 0.0f, bool flipped = false) {
    std::vector<Triangle> tris;
    const Vector a{-100, y, -100}, b{-100, y, 100}, c{100, y, 100}, d{100, y, -100};
    if (flipped) {
        AddQuad(tris, a, d, c, b);
    } else {
        AddQuad(tris, a, b, c, d);
    }
    return tris;
}

// Walls through the y axis: one facing +x over z 0..20, one facing +z over x 0..20.
std::vector<Triangle> Corner() {
    std::vector<Triangle> tris;
    AddQuad(tris, {0, -10, 0}, {0, 10, 0}, {0, 10, 20}, {0, -10, 20});
    AddQuad(tris, {0, -10, 0}, {20, -10, 0}, {20, 10, 0}, {0, 10, 0});
    return tris;
}

// Sweeps a mover of radii from start to target against tree until the kernel
// stops, as a world update does; returns the place it is put (start when the
// kernel does not move it) and the number of contacts.
Vector Sweep(const MeshCollider& tree, Vector start, Vector target, Vector radii, int response,
             int& contacts) {
    CollisionInfo state(target, start, radii);
    contacts = 0;
    for (;;) {
        Collision record;
        if (!state.Detect(record, Transform{}, &tree, METHOD_POLYGONS)) break;
        ++contacts;
        if (!state.Respond(record, response)) break;
    }
    return state.Final() ? CollisionInfo::col_pos : start;
}

TEST(CollisionKernel, SphereLandsOnAFloorAndStaysClearOfIt) {
    const MeshCollider floor = TreeOf(Floor());
    for (int response : {RESPONSE_STOP, RESPONSE_SLIDE, RESPONSE_SLIDE_XZ}) {
        SCOPED_TRACE(response);
        CollisionInfo state({0, -5, 0}, {0, 5, 0}, {1, 1, 1});
        Collision record;
        ASSERT_TRUE(state.Detect(record, Transform{}, &floor, METHOD_POLYGONS));
        EXPECT_FLOAT_EQ(CollisionInfo::col_time, 0.4f);
        ExpectNear(CollisionInfo::col_normal, {0, 1, 0});
        EXPECT_EQ(CollisionInfo::col_surface, 1);
        EXPECT_FALSE(state.Respond(record, response));
        ExpectNear(CollisionInfo::col_coords, {0, 0, 0});
        ASSERT_TRUE(state.Final());
        ExpectNear(CollisionInfo::col_pos, {0, 1.001f, 0});
    }
    int contacts;
    // Resting on the floor and pressing into it: stays put.
    ExpectNear(Sweep(floor, {0, 1.001f, 0}, {0, 0.9f, 0}, {1, 1, 1}, RESPONSE_SLIDE, contacts),
               {0, 1.001f, 0});
}

TEST(CollisionKernel, BackFacesAndMissesAreNotHit) {
    const MeshCollider back = TreeOf(Floor(0, true));
    CollisionInfo state({0, -5, 0}, {0, 5, 0}, {1, 1, 1});
    Collision record;
    EXPECT_FALSE(state.Detect(record, Transform{}, &back, METHOD_POLYGONS));
    EXPECT_FALSE(state.Detect(record, Transform{}, nullptr, METHOD_POLYGONS)); // no tree
    EXPECT_FALSE(state.Detect(record, Transform{}, &back, 7));                 // no such method
    EXPECT_FLOAT_EQ(record.time, 1.0f);

    // A triangle of no area, even with a radius, leaves the record alone.
    EXPECT_FALSE(
        record.TriangleCollide({{0.5f, 5, 0}, {0, -10, 0}}, 1.0f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
    EXPECT_FLOAT_EQ(record.time, 1.0f);
}

TEST(CollisionKernel, EdgeContactHasANormalAcrossTheEdge) {
    // Moving almost parallel to the triangle, past its edge along z at x = 0.
    Collision record;
    const Line line{{-5, 0.6f, 5}, {10, -0.1f, 0}};
    ASSERT_TRUE(record.TriangleCollide(line, 1.0f, {0, 0, 0}, {0, 0, 10}, {10, 0, 0}));
    EXPECT_GT(record.time, 0.0f);
    EXPECT_LT(record.time, 1.0f);
    EXPECT_NEAR(record.normal.z, 0.0f, 1e-6f);
    EXPECT_LT(record.normal.x, 0.0f);
    EXPECT_NEAR(record.normal.Length(), 1.0f, 1e-5f);
    // The same line as a ray (radius 0) does not reach the triangle.
    Collision ray;
    EXPECT_FALSE(ray.TriangleCollide(line, 0.0f, {0, 0, 0}, {0, 0, 10}, {10, 0, 0}));
}

TEST(CollisionKernel, CornerOfATriangleIsASphere) {
    // At the corner (0, 0, 0), from outside every edge's span, sinking slightly (a
    // line parallel to the face meets nothing of the triangle).
    Collision record;
    const Line line{{-5, 0.5f, -5}, {10, -0.1f, 10}};
    ASSERT_TRUE(record.TriangleCollide(line, 1.0f, {0, 0, 0}, {0, 0, 10}, {10, 0, 0}));
    const Vector centre = line.At(record.time);
    EXPECT_NEAR(centre.Length(), 1.0f, 1e-4f);
    ExpectNear(record.normal, centre.Normalized());
}

TEST(CollisionKernel, SphereAndBoxDestinations) {
    const Line line{{0, 0, -10}, {0, 0, 20}};
    Collision sphere;
    ASSERT_TRUE(sphere.SphereCollide(line, 0.0f, {0, 0, 0}, 1.0f));
    EXPECT_FLOAT_EQ(sphere.time, 0.45f);
    ExpectNear(sphere.normal, {0, 0, -1});

    Collision degenerate; // a line that does not move
    EXPECT_FALSE(degenerate.SphereCollide({{0, 0, -10}, {}}, 1.0f, {0, 0, 0}, 1.0f));

    const Box box{{-1, -1, -1}, {1, 1, 1}};
    Collision hit;
    ASSERT_TRUE(hit.BoxCollide(line, 0.0f, box));
    EXPECT_FLOAT_EQ(hit.time, 0.45f);
    ExpectNear(hit.normal, {0, 0, -1});

    // A face plane met later than the best contact so far: no hit at all.
    Collision nearer;
    nearer.time = 0.3f;
    EXPECT_FALSE(nearer.BoxCollide(line, 0.0f, box));
    EXPECT_FLOAT_EQ(nearer.time, 0.3f);
}

TEST(CollisionKernel, BoxIsMetInItsUnscaledTurnedFrame) {
    // Turned 90 degrees about y and scaled by 3: the box keeps its own size, and
    // the normal comes back in world axes.
    const Transform placed{{{0, 0, -3}, {0, 3, 0}, {3, 0, 0}}, {0, 0, 5}};
    CollisionInfo state({}, {}, {});
    state.SetDestination(1.0f, 1.0f, {{-1, -1, -2}, {1, 1, 2}}); // 4 long on its own z
    Collision record;
    ASSERT_TRUE(state.Pick({{-10, 0, 5}, {20, 0, 0}}, 0.0f, record, placed, nullptr, METHOD_BOX));
    ExpectNear(CollisionInfo::col_coords, {-2, 0, 5});
    ExpectNear(CollisionInfo::col_normal, {-1, 0, 0});
}

TEST(CollisionKernel, TreeFindsWhatABruteForceSweepFinds) {
    // A bumpy grid of 2,048 triangles, swept by random lines and radii.
    std::vector<Triangle> tris;
    auto height = [](int x, int z) { return static_cast<float>((x * 7 + z * 13) % 5) * 0.3f; };
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z)
            AddQuad(
                tris, {float(x), height(x, z), float(z)}, {float(x), height(x, z + 1), z + 1.0f},
                {x + 1.0f, height(x + 1, z + 1), z + 1.0f}, {x + 1.0f, height(x + 1, z), float(z)});
    const MeshCollider tree = TreeOf(tris);
    const Transform placed{{{2, 0, 0}, {0, 1, 0}, {0, 0, 0.5f}}, {-10, 1, 3}};

    std::mt19937 random(12);
    std::uniform_real_distribution<float> coord(-15.0f, 60.0f), radius(0.0f, 2.0f);
    for (int i = 0; i < 300; ++i) {
        const Vector from{coord(random), 8.0f, coord(random) * 0.5f};
        const Vector to{coord(random), -4.0f, coord(random) * 0.5f};
        const Line line{from, to - from};
        const float r = radius(random);
        Collision by_tree, by_hand;
        const bool tree_hit = tree.Collide(line, r, placed, by_tree);
        bool hand_hit = false;
        for (const Triangle& t : tris)
            hand_hit =
                by_hand.TriangleCollide(line, r, placed * t[0], placed * t[1], placed * t[2]) ||
                hand_hit;
        ASSERT_EQ(tree_hit, hand_hit) << i;
        EXPECT_FLOAT_EQ(by_tree.time, by_hand.time) << i;
    }
}

TEST(CollisionKernel, SurfacesJoinWithWideVertexNumbersAndBadTrianglesAreLeftOut) {
    MeshInfo info;
    const std::vector<float> many(3 * 40000, 0.0f);
    info.AddSurface(std::vector<int>{0, 1, 2}, many, 1);
    // Vertex 39999 of the second surface is vertex 79999 of the mesh; triangle 0
    // names a vertex the surface does not have and is left out.
    info.AddSurface(std::vector<int>{0, 1, 40000, 39997, 39998, 39999}, many, 2);
    ASSERT_EQ(info.triangles.size(), 2u);
    EXPECT_EQ(info.triangles[1].surface, 2);
    EXPECT_EQ(info.triangles[1].index, 1);
    EXPECT_EQ(info.triangles[1].verts[2], 79999);
}

TEST(CollisionKernel, WallSlideKeepsTheMotionAlongIt) {
    std::vector<Triangle> wall;
    AddQuad(wall, {0, -10, -20}, {0, 10, -20}, {0, 10, 20}, {0, -10, 20}); // faces +x
    int contacts;
    const Vector end =
        Sweep(TreeOf(wall), {3, 0, 0}, {-1, 0, 10}, {1, 1, 1}, RESPONSE_SLIDE, contacts);
    EXPECT_EQ(contacts, 1);
    ExpectNear(end, {1.001f, 0, 10});
}

TEST(CollisionKernel, InsideCornerStopsTheMover) {
    int contacts;
    const Vector end =
        Sweep(TreeOf(Corner()), {5, 0, 3}, {-5, 0, -3}, {1, 1, 1}, RESPONSE_SLIDE, contacts);
    EXPECT_EQ(contacts, 2);
    ExpectNear(end, {1.001f, 0, 1.001f});
}

TEST(CollisionKernel, ValleySlideFollowsTheCrease) {
    // Two slopes meeting along the z axis; a mover dropped on one slides into the
    // valley and then along it.
    std::vector<Triangle> valley;
    AddQuad(valley, {0, 0, -50}, {0, 0, 50}, {20, 20, 50}, {20, 20, -50});   // faces (-1, 1, 0)
    AddQuad(valley, {0, 0, -50}, {-20, 20, -50}, {-20, 20, 50}, {0, 0, 50}); // faces (1, 1, 0)
    int contacts;
    const Vector end = Sweep(TreeOf(valley), {-3, 6, 0}, {2, -4, 6}, {1, 1, 1}, 4, contacts);
    EXPECT_GE(contacts, 2);
    EXPECT_NEAR(end.x, 0.0f, 1e-3f);
    EXPECT_NEAR(end.y, 1.001f * std::sqrt(2.0f), 1e-3f);
    EXPECT_GT(end.z, 0.0f);
}

TEST(CollisionKernel, SquashedEllipsoidReportsWorldHeights) {
    // Radii (1, 2, 1) over a floor at y = 2: squash factor 0.5.
    CollisionInfo state({0, -10, 0}, {0, 10, 0}, {1, 2, 1});
    EXPECT_FLOAT_EQ(state.squash_factor, 0.5f);
    const MeshCollider floor = TreeOf(Floor(2.0f));
    Collision record;
    ASSERT_TRUE(state.Detect(record, Transform{}, &floor, METHOD_POLYGONS));
    EXPECT_FLOAT_EQ(CollisionInfo::col_time, 0.3f);
    state.Respond(record, RESPONSE_SLIDE);
    ExpectNear(CollisionInfo::col_coords, {0, 2, 0});
    ASSERT_TRUE(state.Final());
    ExpectNear(CollisionInfo::col_pos, {0, 4.001f, 0}); // the clearance in world units
}

TEST(CollisionKernel, SqueezedBetweenFacingWallsGoesBackToTheStart) {
    CollisionInfo state({10, 0, 10}, {0, 0, 0}, {1, 1, 1});
    Collision ahead; // a wall facing -x, met a tenth of the way
    ahead.time = 0.1f;
    ahead.normal = {-1, 0, 0};
    ASSERT_TRUE(state.Respond(ahead, RESPONSE_SLIDE));
    Collision behind; // then one facing +x on the slide along the first
    behind.time = 0.5f;
    behind.normal = {1, 0, 0};
    EXPECT_FALSE(state.Respond(behind, RESPONSE_SLIDE));
    ASSERT_TRUE(state.Final());
    ExpectNear(CollisionInfo::col_pos, {0, 0, 0});
}

TEST(CollisionKernel, TenContactsKeepTheWayMadeSoFar) {
    // A post ahead of the mover and just beside its path at every pass: each one
    // turns it a little, until the tenth contact ends the sweep where the ninth
    // left it (not back at the start).
    CollisionInfo state({0, 0, 30}, {0, 0, 0}, {1, 1, 1});
    state.SetDestination(0.1f, 0.1f, {});
    int contacts = 0;
    Vector before_last;
    for (bool goes_on = true; goes_on; ++contacts) {
        const Vector ahead = state.path.d.Normalized();
        const Vector post = state.position + ahead * 2.0f + Vector{ahead.z, 0, -ahead.x} * 1.09f;
        Collision record;
        ASSERT_TRUE(state.Detect(record, Transform{{}, post}, nullptr, METHOD_SPHERE));
        before_last = state.position;
        goes_on = state.Respond(record, RESPONSE_SLIDE);
    }
    EXPECT_EQ(contacts, max_contacts);
    ASSERT_TRUE(state.Final());
    ExpectNear(CollisionInfo::col_pos, before_last);
    EXPECT_GT(CollisionInfo::col_pos.z, 5.0f);
}

TEST(CollisionKernel, ASphereHitAfterATreeHitHasNoSurface) {
    const MeshCollider floor = TreeOf(Floor());
    CollisionInfo state({}, {}, {});
    state.SetDestination(1.0f, 1.0f, {});
    Collision record;
    const Line down{{0, 10, 0}, {0, -20, 0}};
    ASSERT_TRUE(state.Pick(down, 0.0f, record, Transform{}, &floor, METHOD_POLYGONS));
    EXPECT_EQ(CollisionInfo::col_surface, 1);
    ASSERT_TRUE(state.Pick(down, 0.0f, record, Transform{{}, {0, 3, 0}}, nullptr, METHOD_SPHERE));
    EXPECT_EQ(CollisionInfo::col_surface, 0);
    EXPECT_EQ(CollisionInfo::col_index, 0);
}

// Sweeps that graze a box's edges and corners: a box that moved the record's
// contact always says so, so that the caller answers the contact it left there.
TEST(CollisionKernel, ABoxThatChangedTheRecordReportsTheHit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> near_edge(-1.2f, 1.2f), up(1.0f, 3.0f),
        radius(0.1f, 1.0f), spread(-0.5f, 0.5f);
    const Box box{{-1, -1, -1}, {1, 1, 1}};
    int hits = 0;
    for (int i = 0; i < 200000; ++i) {
        const float r = radius(random);
        const Vector start{near_edge(random), 1 + r + up(random), near_edge(random)};
        const Vector end{start.x + spread(random), -1, start.z + spread(random)};
        Collision record;
        const bool hit = record.BoxCollide({start, end - start}, r, box);
        ASSERT_EQ(hit, record.time < 1.0f) << i;
        hits += hit ? 1 : 0;
    }
    EXPECT_GT(hits, 100000);
}

// A sphere moving exactly along a wall's plane still meets the wall's end edge
// and its corners, on either side of a double-sided wall.
TEST(CollisionKernel, MotionAlongAPlaneMeetsItsEdges) {
    std::vector<Triangle> wall; // z = 0, x 0..10, y -5..5, facing -z and +z
    AddQuad(wall, {0, -5, 0}, {0, 5, 0}, {10, 5, 0}, {10, -5, 0});
    AddQuad(wall, {0, -5, 0}, {10, -5, 0}, {10, 5, 0}, {0, 5, 0});
    const MeshCollider tree = TreeOf(wall);
    struct Case {
        Vector from, to;
        float time;
        Vector normal;
    };
    for (const Case& c :
         {Case{{-5, 0, 0}, {5, 0, 0}, 0.4f, {-1, 0, 0}},
          Case{{-5, 0, 0.5f}, {5, 0, 0.5f}, (5 - 0.8660254f) / 10, {-0.8660254f, 0, 0.5f}},
          Case{{-5, 0, -0.5f}, {5, 0, -0.5f}, (5 - 0.8660254f) / 10, {-0.8660254f, 0, -0.5f}},
          Case{{5, 10, 0}, {5, -10, 0}, 0.2f, {0, 1, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.z);
        CollisionInfo state({}, {}, {});
        Collision record;
        ASSERT_TRUE(
            state.Pick({c.from, c.to - c.from}, 1.0f, record, Transform{}, &tree, METHOD_POLYGONS));
        EXPECT_NEAR(record.time, c.time, 1e-4f);
        ExpectNear(record.normal, c.normal);
    }
}

// A ray is met a little outside a triangle only within the rounding of the
// triangle's own coordinates, however far from the origin it lies.
TEST(CollisionKernel, EdgeToleranceFollowsTheCoordinatesPrecision) {
    struct Case {
        float at, beyond;
        bool hit;
    };
    for (const Case& c :
         {Case{0, 0.001f, false}, Case{1e4f, 0.01f, false}, Case{1e4f, -0.01f, true},
          Case{1e5f, 0.1f, false}, Case{1e6f, 0.5f, false}, Case{1e6f, -0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.at << " " << c.beyond);
        // Legs of 10 along x and z from (at, 0, at); the open edge is x + z = 2 at + 10.
        const MeshCollider tree = TreeOf(
            {{Vector{c.at, 0, c.at}, Vector{c.at, 0, c.at + 10}, Vector{c.at + 10, 0, c.at}}});
        const float off = c.beyond / std::sqrt(2.0f);
        const Vector point{c.at + 5 + off, 0, c.at + 5 + off};
        CollisionInfo state({}, {}, {});
        Collision record;
        EXPECT_EQ(state.Pick({point + Vector{0, 10, 0}, {0, -20, 0}}, 0.0f, record, Transform{},
                             &tree, METHOD_POLYGONS),
                  c.hit);
    }
}

} // namespace
