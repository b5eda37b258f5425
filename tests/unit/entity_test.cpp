// The entity scene graph: transforms and their world/local rules, reparenting,
// transforming between spaces, tree queries, the entity list, copying and freeing.
// Pivots stand in for every kind of entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/entity.h"
#include "core/pivot.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

using EntityPtr = std::shared_ptr<TEntity>;

// The default per-component tolerance. Cases that pass through several matrices or pull angles
// back out of a matrix use a looser value.
constexpr float tolerance = 1e-4f;

struct Vec3 {
    float x, y, z;
};

// The flag 1 asks for world coordinates, which is what these helpers compare against.
Vec3 WorldPosition(const EntityPtr& e) { return {EntityX(e, 1), EntityY(e, 1), EntityZ(e, 1)}; }

Vec3 WorldAngles(const EntityPtr& e) {
    return {EntityPitch(e, 1), EntityYaw(e, 1), EntityRoll(e, 1)};
}

// TFormPoint, TFormVector and TFormNormal store their result in shared state, so Formed must be
// read right after the call whose result it should return.
Vec3 Formed() { return {TFormedX(), TFormedY(), TFormedZ()}; }

// The direction of e's forward axis (user +z) in the world.
Vec3 WorldForward(const EntityPtr& e) {
    // A null destination means world space, so this maps e's local +z axis into the world,
    // including e's rotation and scale.
    TFormVector(0, 0, 1, e, nullptr);
    return Formed();
}

void ExpectNear(Vec3 actual, Vec3 expected, float tol = tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class EntityTest : public WorldTest {
  protected:
    // The entity list has to be empty again before the next test, and NewPivotDefaults relies on
    // this when it expects a count of 1.
    void TearDown() override {
        // A test's hooks may point at lists that are gone by now.
        TEntity::collision_hooks = {};
        TEntity::pick_hooks = {};
        // Freeing runs the hooks' remove callbacks, so FreeWorld only comes after the hooks have
        // been reset above.
        FreeWorld();
    }
};

// A parent posed by position, angles and scale, for cases under a turned parent.
struct Pose {
    Vec3 position, angles;
    float scale;
};

// Each setter works in the parent's space, so the pose is local to the parent when one is given.
EntityPtr PosedPivot(const Pose& pose, const EntityPtr& parent = nullptr) {
    EntityPtr e = CreatePivot(parent);
    PositionEntity(e, pose.position.x, pose.position.y, pose.position.z);
    RotateEntity(e, pose.angles.x, pose.angles.y, pose.angles.z);
    ScaleEntity(e, pose.scale, pose.scale, pose.scale);
    return e;
}

// The poses cover the identity, a pure yaw, a pure pitch, a combined turn with scale 2 and a turn
// with scale 0.5.
const Pose parent_poses[] = {
    {{0, 0, 0}, {0, 0, 0}, 1},     {{1, 0, 0}, {0, 90, 0}, 1},         {{3, -2, 5}, {30, 0, 0}, 1},
    {{-4, 1, 2}, {20, 30, 40}, 2}, {{0, 7, 0}, {-60, 135, -10}, 0.5f},
};

// The defaults include a box from -1 with width 2 (so -1 to 1 on x), a radius of 1 and an identity
// matrix.
TEST_F(EntityTest, NewPivotDefaults) {
    EntityPtr e = CreatePivot();
    EXPECT_EQ(EntityClass(e), "Pivot");
    EXPECT_EQ(GetParent(e), nullptr);
    EXPECT_EQ(e->anim_dir, 1);
    EXPECT_EQ(e->radius_x, 1.0f);
    EXPECT_EQ(e->box_x, -1.0f);
    EXPECT_EQ(e->box_w, 2.0f);
    EXPECT_EQ(e->anim_seqs_first.size(), 1u);
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(GetMatElement(e, i, j), i == j ? 1.0f : 0.0f);
    }
    EXPECT_EQ(TEntity::entity_list.size(), 1u);
}

// Internally z is stored negated, in pz and in the matrix's translation row, while EntityZ hands
// back the user's value in both local and world space.
TEST_F(EntityTest, PositionIsStoredWithZNegated) {
    EntityPtr e = CreatePivot();
    PositionEntity(e, 1, 2, 3);
    EXPECT_EQ(EntityZ(e, 0), 3.0f);
    EXPECT_EQ(e->pz, -3.0f);
    EXPECT_EQ(EntityZ(e, 1), 3.0f);
    EXPECT_EQ(GetMatElement(e, 3, 2), -3.0f);
}

// A yaw of 90 turns forward (+z) to -x. A pitch of 30 tilts it down to (0, -sin 30, cos 30). A
// roll of 90 carries +x to +y.
TEST_F(EntityTest, RotationConventions) {
    struct Case {
        Vec3 angles, forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {-1, 0, 0}},
        {{30, 0, 0}, {0, -0.5f, 0.8660254f}},
        {{0, -90, 0}, {1, 0, 0}},
        {{-45, 180, 0}, {0, 0.7071068f, -0.7071068f}},
    };
    for (const auto& c : cases) {
        EntityPtr e = CreatePivot();
        RotateEntity(e, c.angles.x, c.angles.y, c.angles.z);
        ExpectNear(WorldForward(e), c.forward);
    }
    EntityPtr rolled = CreatePivot();
    RotateEntity(rolled, 0, 0, 90);
    TFormVector(1, 0, 0, rolled, nullptr);
    ExpectNear(Formed(), {0, 1, 0});
}

// One unit of forward movement at pitch 30 ends at (0, -0.5, 0.866), the same point as the forward
// axis itself.
TEST_F(EntityTest, MoveEntityFollowsTheEntityOwnRotation) {
    EntityPtr e = CreatePivot();
    RotateEntity(e, 30, 0, 0);
    EXPECT_NEAR(EntityPitch(e, 1), 30, tolerance);
    MoveEntity(e, 0, 0, 1);
    ExpectNear(WorldPosition(e), {0, -0.5f, 0.8660254f});

    // The move ignores the entity's scale.
    EntityPtr scaled = CreatePivot();
    ScaleEntity(scaled, 5, 5, 5);
    RotateEntity(scaled, 0, 90, 0);
    MoveEntity(scaled, 0, 0, 2);
    // A yaw of 90 points forward along -x. The move of 2 is not multiplied by the scale of 5, so
    // the end point is -2 rather than -10.
    ExpectNear(WorldPosition(scaled), {-2, 0, 0});
}

// The cases include pitch 89, close to straight up, and yaws of 170 and 180, where extracting
// angles is least stable.
TEST_F(EntityTest, EulerAnglesRoundTripThroughTheWorldMatrix) {
    const Vec3 cases[] = {{0, 0, 0},       {30, 0, 0},       {0, 45, 0},
                          {0, 0, -60},     {20, 30, 40},     {-70, 170, 5},
                          {89, -120, 100}, {-45, -45, -170}, {10, 180, 0}};
    for (const auto& c : cases) {
        EntityPtr e = CreatePivot();
        RotateEntity(e, c.x, c.y, c.z);
        // World angles are rebuilt from the matrix and need a looser tolerance. Local angles come
        // back as they were set.
        ExpectNear(WorldAngles(e), c, 2e-3f);
        ExpectNear({EntityPitch(e, 0), EntityYaw(e, 0), EntityRoll(e, 0)}, c);
    }
}

TEST_F(EntityTest, ChildWorldPositionUnderATurnedParent) {
    struct Case {
        Pose parent;
        Vec3 local, world;
    };
    // For example, the second case has a parent at (1, 2, 3) with yaw 90 and scale 2. The local
    // point (0, 0, 1) turns to (-1, 0, 0), is scaled to (-2, 0, 0) and then added to the parent's
    // place, giving (-1, 2, 3).
    const Case cases[] = {
        {{{0, 0, 0}, {0, 90, 0}, 1}, {0, 0, 10}, {-10, 0, 0}},
        {{{1, 2, 3}, {0, 90, 0}, 2}, {0, 0, 1}, {-1, 2, 3}},
        {{{0, 0, 0}, {30, 0, 0}, 1}, {0, 0, 2}, {0, -1, 1.7320508f}},
        {{{5, 0, 0}, {0, 0, 90}, 1}, {1, 0, 0}, {5, 1, 0}},
        {{{0, 0, 0}, {0, 0, 0}, 3}, {1, 2, 3}, {3, 6, 9}},
    };
    for (const auto& c : cases) {
        EntityPtr parent = PosedPivot(c.parent);
        EntityPtr child = CreatePivot(parent);
        PositionEntity(child, c.local.x, c.local.y, c.local.z);
        ExpectNear(WorldPosition(child), c.world);
    }
}

TEST_F(EntityTest, MovingAnAncestorRefreshesTheWholeSubtree) {
    EntityPtr root = CreatePivot();
    EntityPtr child = CreatePivot(root);
    EntityPtr grandchild = CreatePivot(child);
    PositionEntity(child, 0, 0, 10);
    PositionEntity(grandchild, 0, 1, 0);
    // The yaw of 90 carries the child's local (0, 0, 10) to world (-10, 0, 0), and the
    // grandchild's local y adds 1.
    TurnEntity(root, 0, 90, 0);
    // The translation is in world axes and is not turned by the root's yaw, so it adds 5 to z and
    // gives (-10, 1, 5).
    TranslateEntity(root, 0, 0, 5);
    ExpectNear(WorldPosition(grandchild), {-10, 1, 5});
}

// A pivot that counts how often its world matrix is rebuilt.
class CountingPivot : public TPivot {
  public:
    int rebuilds = 0;
    int UpdateMat(int load_identity) override {
        ++rebuilds;
        return TPivot::UpdateMat(load_identity);
    }
    static std::shared_ptr<CountingPivot> Create(const EntityPtr& parent) {
        auto pivot = std::make_shared<CountingPivot>();
        // Register files the pivot under the class name "Pivot" and the given parent, so it takes
        // part in the tree and in world updates like a pivot made by CreatePivot.
        pivot->Register("Pivot", parent);
        return pivot;
    }
};

// Only what moved rebuilds its world matrix: the entity itself and everything
// under it, whatever the command; its parent, its siblings' trees and entities
// that stand still are left alone, and so is everything in a frame without moves.
TEST_F(EntityTest, OnlyMovedEntitiesAndTheirSubtreesRebuildWorldMatrices) {
    struct Tree {
        EntityPtr root, middle, leaf, other; // root > middle > leaf; other a root
    };
    struct Case {
        const char* what;
        void (*act)(const Tree& t);
        // Each flag gives the expected result of whether that entity's rebuild count became
        // nonzero.
        bool root, middle, leaf, other, still; // which rebuild
    };
    const Case cases[] = {
        {"turn the root", [](const Tree& t) { TurnEntity(t.root, 0, 5, 0); }, true, true, true,
         false, false},
        {"move the middle", [](const Tree& t) { MoveEntity(t.middle, 0, 0, 1); }, false, true, true,
         false, false},
        {"scale the root", [](const Tree& t) { ScaleEntity(t.root, 2, 2, 2); }, true, true, true,
         false, false},
        {"scale the middle in world space",
         [](const Tree& t) { ScaleEntity(t.middle, 2, 2, 2, 1); }, false, true, true, false, false},
        {"place the middle in world space",
         [](const Tree& t) { PositionEntity(t.middle, 1, 2, 3, 1); }, false, true, true, false,
         false},
        {"turn the leaf", [](const Tree& t) { TurnEntity(t.leaf, 5, 0, 0); }, false, false, true,
         false, false},
        {"give the middle another parent, keeping its place",
         [](const Tree& t) { EntityParent(t.middle, t.other, 1); }, false, true, true, false,
         false},
        {"give the middle another parent, carried by it",
         [](const Tree& t) { EntityParent(t.middle, t.other, 0); }, false, true, true, false,
         false},
        {"take the middle's parent away", [](const Tree& t) { EntityParent(t.middle, nullptr, 1); },
         false, true, true, false, false},
        {"a frame without moves", [](const Tree&) { UpdateWorld(); }, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh tree, so one case's moves cannot affect another case's counts.
        const auto root = CountingPivot::Create(nullptr);
        const auto middle = CountingPivot::Create(root);
        const auto leaf = CountingPivot::Create(middle);
        const auto other = CountingPivot::Create(nullptr);
        const auto still = CountingPivot::Create(nullptr);
        PositionEntity(root, 1, 0, 0);
        PositionEntity(middle, 0, 1, 0);
        PositionEntity(other, 0, 0, 5);
        // The counters are reset after the setup positioning, so only the rebuilds caused by the
        // action under test are counted.
        for (const auto& e : {root, middle, leaf, other, still})
            e->rebuilds = 0;
        c.act({root, middle, leaf, other});
        EXPECT_EQ(root->rebuilds > 0, c.root);
        EXPECT_EQ(middle->rebuilds > 0, c.middle);
        EXPECT_EQ(leaf->rebuilds > 0, c.leaf);
        EXPECT_EQ(other->rebuilds > 0, c.other);
        EXPECT_EQ(still->rebuilds > 0, c.still);
        // The world is emptied inside the loop, because the next case builds a new tree from
        // nothing.
        FreeWorld();
    }
}

// A new child starts with no local offset, so it takes its parent's world place and yaw.
TEST_F(EntityTest, EntityCreatedUnderAParentStartsAtTheParentPlace) {
    EntityPtr parent = PosedPivot({{1, 2, 3}, {0, 90, 0}, 1});
    EntityPtr child = CreatePivot(parent);
    ExpectNear(WorldPosition(child), {1, 2, 3});
    EXPECT_NEAR(EntityYaw(child, 1), 90, tolerance);
    EXPECT_EQ(GetParent(child), parent);
    // Children are numbered from 1, so index 1 is the first child.
    EXPECT_EQ(GetChild(parent, 1), child);
}

TEST_F(EntityTest, PositionEntityWorldOrLocalUnderAParent) {
    EntityPtr parent = CreatePivot();
    PositionEntity(parent, 1, 0, 0);
    EntityPtr child = CreatePivot(parent);
    // In world space, x = 5 under a parent at x = 1 leaves a local x of 4.
    PositionEntity(child, 5, 0, 0, 1);
    EXPECT_NEAR(EntityX(child, 1), 5, tolerance);
    EXPECT_NEAR(EntityX(child, 0), 4, tolerance);
    // In local space, the same 5 is added to the parent's 1, giving world x = 6.
    PositionEntity(child, 5, 0, 0, 0);
    EXPECT_NEAR(EntityX(child, 1), 6, tolerance);
}

// The child sits under two turned parents, so error builds up across both matrices, and positions
// are checked to 1e-3.
TEST_F(EntityTest, WorldSettersUnderTurnedParentsReachTheirWorldTarget) {
    for (const auto& pose : parent_poses) {
        EntityPtr grandparent = PosedPivot({{2, 0, -1}, {0, 20, 0}, 1});
        EntityPtr parent = PosedPivot(pose, grandparent);
        EntityPtr child = CreatePivot(parent);

        PositionEntity(child, 3, 4, 5, 1);
        ExpectNear(WorldPosition(child), {3, 4, 5}, 1e-3f);

        TranslateEntity(child, 0, 0, 0, 1); // a zero world move stays put
        ExpectNear(WorldPosition(child), {3, 4, 5}, 1e-3f);

        // The world scale comes out as exactly 3, even under parents scaled by 2 or 0.5.
        ScaleEntity(child, 3, 3, 3, 1);
        EXPECT_NEAR(EntityScaleX(child, 1), 3, tolerance);
        EXPECT_NEAR(EntityScaleZ(child, 1), 3, tolerance);
    }
}

TEST_F(EntityTest, WorldTranslateAndRotateUnderAYawedParent) {
    EntityPtr parent = PosedPivot({{0, 0, 0}, {0, 90, 0}, 1});
    EntityPtr child = CreatePivot(parent);
    // This translation is in world axes, so world +x is reached in spite of the parent's yaw.
    TranslateEntity(child, 2, 0, 0, 1);
    ExpectNear(WorldPosition(child), {2, 0, 0});
    TranslateEntity(child, 2, 0, 0, 0); // along the parent's x, which faces world +z
    ExpectNear(WorldPosition(child), {2, 0, 2});

    // The world yaw is 30. Under the parent's yaw of 90, the child's local yaw is therefore 30 -
    // 90 = -60.
    RotateEntity(child, 0, 30, 0, 1);
    EXPECT_NEAR(EntityYaw(child, 1), 30, tolerance);
    EXPECT_NEAR(EntityYaw(child, 0), -60, tolerance);
}

// Both the world and the local form of TurnEntity add to the stored local angles. Three turns of
// 10 give a local yaw of 30, whatever the parent's yaw of 45.
TEST_F(EntityTest, TurnEntityAddsToTheLocalAngles) {
    for (int glob : {0, 1}) {
        EntityPtr parent = PosedPivot({{0, 0, 0}, {0, 45, 0}, 1});
        EntityPtr e = CreatePivot(parent);
        for (int i = 0; i < 3; i++)
            TurnEntity(e, 0, 10, 0, glob);
        EXPECT_NEAR(EntityYaw(e, 0), 30, tolerance) << glob;
        TurnEntity(e, 15, 0, 5, glob);
        EXPECT_NEAR(EntityPitch(e, 0), 15, tolerance) << glob;
        EXPECT_NEAR(EntityRoll(e, 0), 5, tolerance) << glob;
    }
}

TEST_F(EntityTest, PointEntityTurnsTheForwardAxisAtTheTarget) {
    const Vec3 targets[] = {{10, 0, 0}, {0, -10, 10}, {-3, 4, -5}, {0, 0, -2}, {1, 8, 1}};
    for (const auto& pose : parent_poses) {
        for (const auto& t : targets) {
            EntityPtr parent = PosedPivot(pose);
            EntityPtr e = CreatePivot(parent);
            // The entity is placed at world (1, 1, 1) and the target at (1, 1, 1) + t, so t is the
            // direction it must face.
            PositionEntity(e, 1, 1, 1, 1);
            EntityPtr target = CreatePivot();
            PositionEntity(target, 1 + t.x, 1 + t.y, 1 + t.z);
            PointEntity(e, target);
            const float len = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
            // World angles under a parent are angle differences: exact when the
            // parent turns about y alone.
            if (pose.angles.x == 0 && pose.angles.z == 0) {
                // TFormVector into the world includes the parent's scale, so the unit direction is
                // expected multiplied by pose.scale.
                ExpectNear(WorldForward(e),
                           {t.x / len * pose.scale, t.y / len * pose.scale, t.z / len * pose.scale},
                           1e-3f);
            }
        }
    }
}

TEST_F(EntityTest, VectorAnglesFaceAnEntityAlongTheVector) {
    const Vec3 directions[] = {{1, 2, 3}, {-4, 0, 1}, {0, -1, -1}, {2, 5, -0.5f}};
    for (const auto& d : directions) {
        EntityPtr e = CreatePivot();
        // VectorPitch and VectorYaw give the angles that turn the forward axis along d. With roll
        // 0, the forward axis becomes d normalised.
        RotateEntity(e, VectorPitch(d.x, d.y, d.z), VectorYaw(d.x, d.y, d.z), 0);
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        ExpectNear(WorldForward(e), {d.x / len, d.y / len, d.z / len});
    }
}

class EntityParentTest : public EntityTest {
  protected:
    // e sits at (1, 2, 3) with yaw 10, its child is at local (0, 0, 4), and p sits at (10, 0, 0)
    // with yaw 90 and scale 2.
    void SetUp() override {
        EntityTest::SetUp();
        e = PosedPivot({{1, 2, 3}, {0, 10, 0}, 1});
        child = CreatePivot(e);
        PositionEntity(child, 0, 0, 4);
        p = PosedPivot({{10, 0, 0}, {0, 90, 0}, 2});
    }
    // e's child keeps its place relative to e whatever happens to e.
    void ExpectChildFollows() {
        // e's local point (0, 0, 4) is mapped to the world, which is where the child has to be.
        TFormPoint(0, 0, 4, e, nullptr);
        ExpectNear(WorldPosition(child), Formed(), 1e-3f);
    }
    EntityPtr e, child, p;
};

TEST_F(EntityParentTest, GlobalKeepsTheWorldPlace) {
    // The global mode keeps e's world pose, including a world scale of 1 under p's scale of 2.
    EntityParent(e, p, 1);
    EXPECT_EQ(GetParent(e), p);
    ExpectNear(WorldPosition(e), {1, 2, 3}, 1e-3f);
    EXPECT_NEAR(EntityYaw(e, 1), 10, 1e-3f);
    EXPECT_NEAR(EntityScaleX(e, 1), 1, tolerance);
    ExpectChildFollows();
}

TEST_F(EntityParentTest, LocalMovesWithTheNewParent) {
    // In local mode, e's old world values become its local values under p, so its new world place
    // is where p takes the point (1, 2, 3).
    TFormPoint(1, 2, 3, p, nullptr); // where e's world values land as local ones under p
    const Vec3 expected = Formed();
    EntityParent(e, p, 0);
    ExpectNear(WorldPosition(e), expected, 1e-3f);
    // The yaws add: 10 + 90 = 100.
    EXPECT_NEAR(EntityYaw(e, 1), 100, 1e-3f);
    ExpectChildFollows();
}

TEST_F(EntityParentTest, NoneKeepsTheWorldPlace) {
    EntityParent(e, p, 1);
    // Moving p carries e along with it, so the recorded position is one e only has while it is
    // parented.
    MoveEntity(p, 0, 0, 3);
    const Vec3 before = WorldPosition(e);
    // Even with the local flag, dropping the parent keeps e's world place.
    EntityParent(e, nullptr, 0);
    EXPECT_EQ(GetParent(e), nullptr);
    EXPECT_EQ(CountChildren(p), 0);
    ExpectNear(WorldPosition(e), before, 1e-3f);
    ExpectChildFollows();
}

TEST_F(EntityParentTest, AParentLoopIsRefused) {
    const Vec3 before = WorldPosition(e);
    // Both parenting e to its own child and parenting e to itself are refused, so e keeps no
    // parent and stays where it was.
    EntityParent(e, child, 1);
    EntityParent(e, e, 0);
    EXPECT_EQ(GetParent(e), nullptr);
    EXPECT_EQ(GetParent(child), e);
    ExpectNear(WorldPosition(e), before);
    TurnEntity(e, 0, 5, 0); // would recurse forever in a loop
}

// The non-uniform scale (2, 0.5, 3) under a turned parent checks that the inverse mapping is a
// full inverse and not just a transpose.
TEST_F(EntityTest, TFormPointRoundTripsThroughAnEntitySpace) {
    EntityPtr parent = PosedPivot({{4, -1, 2}, {15, -40, 25}, 1});
    EntityPtr e = CreatePivot(parent);
    PositionEntity(e, 1, 2, 3);
    RotateEntity(e, -20, 70, 10);
    ScaleEntity(e, 2, 0.5f, 3);

    // The local origin maps to the entity's world position.
    TFormPoint(0, 0, 0, e, nullptr);
    ExpectNear(Formed(), WorldPosition(e));

    const Vec3 points[] = {{0, 0, 0}, {5, -6, 7}, {-1, 0.25f, 100}};
    for (const auto& p : points) {
        TFormPoint(p.x, p.y, p.z, nullptr, e);
        const Vec3 local = Formed();
        TFormPoint(local.x, local.y, local.z, e, nullptr);
        ExpectNear(Formed(), p, 1e-3f);
    }
}

TEST_F(EntityTest, TFormVectorIgnoresPositionAndTFormNormalHasUnitLength) {
    EntityPtr e = PosedPivot({{50, 60, 70}, {0, 90, 0}, 2});
    // The position (50, 60, 70) is ignored. Yaw 90 turns +z to -x, and scale 2 doubles it.
    TFormVector(0, 0, 1, e, nullptr);
    ExpectNear(Formed(), {-2, 0, 0});
    TFormVector(-2, 0, 0, nullptr, e);
    ExpectNear(Formed(), {0, 0, 1});
    // TFormNormal normalises its result, so it gives -x at unit length despite the scale of 2.
    TFormNormal(0, 0, 1, e, nullptr);
    ExpectNear(Formed(), {-1, 0, 0});
}

TEST_F(EntityTest, DistancesAndDeltas) {
    EntityPtr b = CreatePivot();
    PositionEntity(b, 10, 0, 0);
    // Deltas and distances depend only on the two positions, so a's own rotation changes none of
    // them.
    for (float yaw : {0.0f, 45.0f, 180.0f, -90.0f}) {
        EntityPtr a = CreatePivot();
        RotateEntity(a, 30, yaw, 0);
        EXPECT_NEAR(DeltaYaw(a, b), -90, tolerance) << yaw;
        EXPECT_NEAR(EntityDistance(a, b), 10, tolerance);
        EXPECT_NEAR(a->EntityDistanceSquared0(b), 100, tolerance);
    }
    EntityPtr above = CreatePivot();
    // The point (0, 1, 1) is straight ahead and up 45 degrees. Up is a negative pitch, matching
    // pitch 30 tilting the forward axis down.
    PositionEntity(above, 0, 1, 1);
    EntityPtr origin = CreatePivot();
    EXPECT_NEAR(DeltaPitch(origin, above), -45, tolerance);
    EXPECT_NEAR(DeltaYaw(origin, above), 0, tolerance);
}

TEST_F(EntityTest, ChildrenCountedFromOneAndFoundDepthFirst) {
    EntityPtr root = CreatePivot();
    EntityPtr first = CreatePivot(root), second = CreatePivot(root);
    EntityPtr grandchild = CreatePivot(first);
    EntityPtr great = CreatePivot(grandchild);
    NameEntity(grandchild, "target");
    NameEntity(second, "target");
    NameEntity(great, "deep");

    EXPECT_EQ(CountChildren(root), 2);
    // Index 0 and indexes past the child count give null.
    EXPECT_EQ(GetChild(root, 0), nullptr);
    EXPECT_EQ(GetChild(root, 1), first);
    EXPECT_EQ(GetChild(root, 2), second);
    EXPECT_EQ(GetChild(root, 3), nullptr);

    EXPECT_EQ(FindChild(root, "target"), grandchild); // first's subtree before second
    EXPECT_EQ(FindChild(root, "deep"), great);
    // Names are matched case-sensitively.
    EXPECT_EQ(FindChild(root, "Target"), nullptr);
    EXPECT_EQ(FindChild(grandchild, "target"), nullptr); // an entity is not its own child

    // The second argument is a starting value added to the count, so 4 descendants starting from
    // 10 give 14.
    EXPECT_EQ(TEntity::CountAllChildren(*root, 0), 4);
    EXPECT_EQ(TEntity::CountAllChildren(*root, 10), 14);
    // Descendants are numbered from 1 in depth-first order. When the number passes the end, the
    // result is null and the counter is left at the total of 4.
    const EntityPtr numbered[] = {first, grandchild, great, second};
    for (int n = 1; n <= 4; n++) {
        int counter = 0;
        EXPECT_EQ(root->GetChildFromAll(n, counter, nullptr), numbered[n - 1]) << n;
    }
    int counter = 0;
    EXPECT_EQ(root->GetChildFromAll(5, counter, nullptr), nullptr);
    EXPECT_EQ(counter, 4);
}

TEST_F(EntityTest, HidingAnAncestorHidesTheSubtree) {
    EntityPtr root = CreatePivot();
    EntityPtr child = CreatePivot(root);
    HideEntity(root);
    // Hidden() reports a hidden ancestor, while the child's own hide flag stays 0. That is why
    // showing the root brings the child back.
    EXPECT_EQ(child->Hidden(), 1);
    EXPECT_EQ(child->hide, 0);
    ShowEntity(root);
    EXPECT_EQ(child->Hidden(), 0);
}

TEST_F(EntityTest, CullRadiusAndBoundingSphere) {
    EntityPtr e = PosedPivot({{1, 2, 3}, {0, 0, 0}, 1});
    // The radius is stored negated, as -4, while BoundingSphereNew hands back the positive 4
    // around the world position.
    MeshCullRadius(e, 4);
    EXPECT_EQ(e->cull_radius, -4.0f);
    float x = 0, y = 0, z = 0, radius = 0;
    e->BoundingSphereNew(x, y, z, radius);
    ExpectNear({x, y, z}, {1, 2, 3});
    EXPECT_EQ(radius, 4.0f);
}

TEST_F(EntityTest, EntityListKeepsPositiveFirstThenZeroThenNegative) {
    // Higher positive orders come first and equal positives put the newest first, giving 4 (3), 6
    // (2) and 1 (2). Zeros follow in arrival order (0, 3, 7), then negatives in arrival order (2,
    // 5, 8), so -5 is not sorted ahead of the -1s.
    const int orders[] = {0, 2, -1, 0, 3, -1, 2, 0, -5};
    std::list<std::shared_ptr<TPivot>> list; // a list of a subclass works the same way
    std::vector<std::shared_ptr<TPivot>> made;
    for (int order : orders) {
        // These pivots are added straight to a local list, not registered, so they stay out of
        // TEntity::entity_list.
        auto e = std::make_shared<TPivot>();
        e->order = order;
        e->EntityListAdd(list);
        made.push_back(e);
    }
    // Equal positive orders put the newest first; zeros and negatives keep arrival order.
    const int expected[] = {4, 6, 1, 0, 3, 7, 2, 5, 8};
    std::vector<int> actual;
    for (const auto& e : list) {
        actual.push_back(static_cast<int>(std::find(made.begin(), made.end(), e) - made.begin()));
    }
    EXPECT_EQ(actual, std::vector<int>(std::begin(expected), std::end(expected)));
}

TEST_F(EntityTest, FreeEntityFreesTheSubtreeAndLeavesTheListConsistent) {
    EntityPtr keep = CreatePivot();
    EntityPtr root = CreatePivot(keep);
    EntityPtr a = CreatePivot(root), b = CreatePivot(root);
    EntityPtr a1 = CreatePivot(a), a2 = CreatePivot(a);
    EntityPtr sibling = CreatePivot(keep);
    // The tree is keep > root > {a > {a1, a2}, b} plus sibling under keep, which makes 7 entities.
    ASSERT_EQ(TEntity::entity_list.size(), 7u);

    // Freeing the root removes it and its 4 descendants, leaving keep and sibling.
    FreeEntity(root);
    EXPECT_EQ(TEntity::entity_list.size(), 2u);
    for (const auto& gone : {root, a, b, a1, a2}) {
        EXPECT_EQ(std::count(TEntity::entity_list.begin(), TEntity::entity_list.end(), gone), 0);
        // Freed entities are cut loose from the tree, with no parent and no children.
        EXPECT_EQ(CountChildren(gone), 0);
        EXPECT_EQ(GetParent(gone), nullptr);
    }
    EXPECT_EQ(CountChildren(keep), 1);
    EXPECT_EQ(GetChild(keep, 1), sibling);

    // Walking a snapshot of the list frees the rest even though each free also
    // removes entities further down the snapshot.
    const TEntity::EntityList all = TEntity::entity_list;
    for (const auto& e : all)
        FreeEntity(e);
    EXPECT_TRUE(TEntity::entity_list.empty());
}

TEST_F(EntityTest, FreeEntityKeepsItselfAliveWhileLeavingItsLists) {
    std::weak_ptr<TEntity> watch;
    {
        EntityPtr root = CreatePivot();
        EntityPtr child = CreatePivot(root);
        CreatePivot(child);
        // Once the block ends, only the entity list and the parent's child list hold the child.
        watch = child;
    }
    // Only the lists hold the child now; freeing the root must not pull it away
    // mid-walk, and afterwards nothing holds it.
    const EntityPtr root = TEntity::entity_list.front();
    FreeEntity(root);
    // Expiry shows that nothing is left holding the child after the free.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(TEntity::entity_list.empty());
}

TEST_F(EntityTest, CopyEntityCopiesTheSubtreeShownAndInPlace) {
    EntityPtr parent = PosedPivot({{0, 5, 0}, {0, 30, 0}, 1});
    EntityPtr source = PosedPivot({{1, 2, 3}, {10, 20, 30}, 2}, parent);
    NameEntity(source, "source");
    EntityPtr kid1 = CreatePivot(source), kid2 = CreatePivot(source);
    NameEntity(kid1, "one");
    NameEntity(kid2, "two");
    PositionEntity(kid2, 0, 0, 4);
    // The source is hidden before copying, to show that the copy does not take over this flag.
    HideEntity(source);

    EntityPtr copy = CopyEntity(source, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(EntityClass(copy), "Pivot");
    EXPECT_EQ(EntityName(copy), "source");
    EXPECT_EQ(copy->Hidden(), 0);
    EXPECT_EQ(GetParent(copy), parent);
    ExpectNear(WorldPosition(copy), WorldPosition(source));
    ExpectNear(WorldAngles(copy), WorldAngles(source), 1e-3f);
    ASSERT_EQ(CountChildren(copy), 2);
    EXPECT_EQ(EntityName(GetChild(copy, 1)), "one");
    EXPECT_EQ(EntityName(GetChild(copy, 2)), "two");
    ExpectNear(WorldPosition(GetChild(copy, 2)), WorldPosition(kid2));
    // The parent, the source and its two children make 4, and the copy with its two children adds
    // 3, giving 7.
    EXPECT_EQ(TEntity::entity_list.size(), 7u);

    EntityPtr root_copy = CopyEntity(source);
    EXPECT_EQ(GetParent(root_copy), nullptr);
    // With no parent, the source's local position (1, 2, 3) becomes the copy's world position.
    ExpectNear(WorldPosition(root_copy), {1, 2, 3});
}

TEST_F(EntityTest, CopiesAndFreesKeepCollisionAndPickListsInStep) {
    std::vector<TEntity*> collision_list, pick_list;
    // The add hook appends a pointer and the remove hook erases it. Both capture the vector by
    // reference, which is why TearDown resets them.
    auto hooks_for = [](std::vector<TEntity*>& list) {
        return TEntity::ListHooks{
            [&list](const EntityPtr& e) { list.push_back(e.get()); },
            [&list](TEntity& e) { std::erase(list, &e); },
        };
    };
    TEntity::collision_hooks = hooks_for(collision_list);
    TEntity::pick_hooks = hooks_for(pick_list);

    EntityPtr source = CreatePivot();
    source->collision_type = 2; // as the collision code sets it, with the source listed
    collision_list.push_back(source.get());
    // The plain child has no collision type and no pick mode, so copying it must not add anything
    // to either list.
    EntityPtr plain = CreatePivot(source); // a child of neither list

    EntityPtr copy = CopyEntity(source);
    EXPECT_EQ(copy->collision_type, 2);
    // The copy's collision type 2 is carried over and reaches the add hook, while the child's copy
    // reaches no hook.
    EXPECT_EQ(collision_list, (std::vector<TEntity*>{source.get(), copy.get()}));
    EXPECT_TRUE(pick_list.empty());

    copy->pick_mode = 1;
    pick_list.push_back(copy.get());
    // Freeing the copy takes it out of both the collision list and the pick list through the
    // remove hooks.
    FreeEntity(copy);
    EXPECT_EQ(collision_list, std::vector<TEntity*>{source.get()});
    EXPECT_TRUE(pick_list.empty());
}

TEST_F(EntityTest, CommandsLeaveAMissingEntityAlone) {
    const EntityPtr none;
    EntityPtr e = CreatePivot();
    // A null entity makes commands return 0, null or an empty name, without touching other
    // entities.
    EXPECT_EQ(PositionEntity(none, 1, 2, 3), 0);
    EXPECT_EQ(MoveEntity(none, 1, 2, 3), 0);
    EXPECT_EQ(TurnEntity(none, 1, 2, 3), 0);
    EXPECT_EQ(PointEntity(e, none), 0);
    EXPECT_EQ(PointEntity(none, e), 0);
    EXPECT_EQ(EntityParent(none, e), 0);
    EXPECT_EQ(GetParent(none), nullptr);
    EXPECT_EQ(GetChild(none, 1), nullptr);
    EXPECT_EQ(FindChild(none, "x"), nullptr);
    EXPECT_EQ(CopyEntity(none), nullptr);
    EXPECT_EQ(FreeEntity(none), 0);
    EXPECT_EQ(EntityName(none), "");
    EXPECT_EQ(EntityX(none, 1), 0.0f);
    EXPECT_EQ(EntityDistance(e, none), 0.0f);
    EXPECT_EQ(DeltaYaw(none, e), 0.0f);
    // Matrix indexes outside 0 to 3 return 0 rather than reading outside the matrix.
    EXPECT_EQ(GetMatElement(e, 4, 0), 0.0f);
    EXPECT_EQ(GetMatElement(e, 0, -1), 0.0f);
    EXPECT_EQ(AlignToVector(e, 1, 0, 0), 0);
    // With null source and destination spaces, the point passes through unchanged.
    TFormPoint(1, 2, 3, none, none);
    ExpectNear(Formed(), {1, 2, 3});
    ExpectNear(WorldPosition(e), {0, 0, 0});
}

} // namespace
