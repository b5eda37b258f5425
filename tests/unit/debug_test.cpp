// The debug overlay without a display: keypad stepping through descendants and
// surfaces, the debug meshes it keeps in step with the selection, and the
// hardware report written to its log file. Keys are pressed through the
// platform's synthetic key presses; text goes nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/debug.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "temp_path.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

// Key codes for the keypad keys the overlay reads, handed to PressKey by Step.
constexpr int kPlus = 107, kMinus = 109, kStar = 106, kSlash = 111, kZero = 96;

class DebugTest : public WorldTest {
  protected:
    // The TDebug fields are static and outlive each test, so every test starts from the same
    // selection and settings.
    void SetUp() override {
        WorldTest::SetUp();
        // Clears any key press left over from an earlier test, which would otherwise move this
        // test's selection on its first frame.
        FlushKeys();
        // With cno at 0 the overlay starts on the root itself rather than on one of its
        // descendants.
        TDebug::cno = 0;
        TDebug::surf_no = 0;
        TDebug::info = 1;
        TDebug::show_ents = 1;
    }

    // Presses key, then runs the overlay for one frame.
    static EntityPtr Step(const EntityPtr& root, int key) {
        // The key must be pressed before the frame runs, because DebugEntity reads the keys during
        // that same call and moves the selection before returning it.
        PressKey(key);
        return DebugEntity(root);
    }
};

// The order is depth-first: root counts as 0, a as 1, a1 as 2 and b as 3, so plus walks into a's
// subtree before it reaches b.
TEST_F(DebugTest, PlusAndMinusStepThroughDescendantsDepthFirst) {
    // With no root there is nothing to select, and the call returns null.
    EXPECT_EQ(DebugEntity(nullptr), nullptr);
    auto root = CreatePivot();
    auto a = CreatePivot(root);
    auto a1 = CreateCube(a);
    auto b = CreatePivot(root);
    EXPECT_EQ(DebugEntity(root), root);
    EXPECT_EQ(Step(root, kPlus), a);
    EXPECT_EQ(Step(root, kPlus), a1);
    EXPECT_EQ(Step(root, kPlus), b);
    // With three descendants, cno stays clamped at 3 and the selection stays on b.
    EXPECT_EQ(Step(root, kPlus), b) << "stops at the last descendant";
    EXPECT_EQ(TDebug::cno, 3);
    EXPECT_EQ(Step(root, kMinus), a1);
    // From a1 (cno 2) three minus presses give 1, then 0, then stay at 0, so the count never goes
    // below the root.
    for (int k = 0; k < 3; ++k)
        Step(root, kMinus);
    EXPECT_EQ(TDebug::cno, 0);
}

// Surfaces are counted from 1, and surf_no stays between 1 and the mesh's surface count.
TEST_F(DebugTest, SlashAndStarStepThroughTheMeshSurfaces) {
    auto cylinder = CreateCylinder(8, 1); // side and caps
    EXPECT_EQ(DebugEntity(cylinder), cylinder);
    EXPECT_EQ(TDebug::surf_no, 1);
    Step(cylinder, kStar);
    EXPECT_EQ(TDebug::surf_no, 2);
    Step(cylinder, kStar);
    // A second star on the last surface leaves surf_no at 2 instead of wrapping round.
    EXPECT_EQ(TDebug::surf_no, 2);
    // The copy holds three separate vertices for each triangle of the selected surface, so it
    // shares no vertices even where the source does.
    EXPECT_EQ(CountVertices(TDebug::debug_surf), 3 * CountTriangles(GetSurface(cylinder, 2)));
    Step(cylinder, kSlash);
    Step(cylinder, kSlash);
    EXPECT_EQ(TDebug::surf_no, 1);
    // With no surfaces, surf_no drops to 0 and both debug meshes hide rather than keep showing the
    // cylinder.
    DebugEntity(CreatePivot());
    EXPECT_EQ(TDebug::surf_no, 0) << "a pivot has no surfaces";
    EXPECT_TRUE(TDebug::debug_mesh->Hidden());
    EXPECT_TRUE(TDebug::bounding_sphere->Hidden());
}

// The selection's copy is in world space, its triangles with corners in their order.
TEST_F(DebugTest, SurfaceCopyAndSphereFollowTheSelection) {
    auto mesh = CreateMesh();
    auto surf = CreateSurface(mesh);
    AddVertex(surf, 0, 0, 0);
    AddVertex(surf, 1, 0, 0);
    AddVertex(surf, 0, 1, 0);
    AddTriangle(surf, 0, 1, 2);
    // With position (10, 0, 5) and scale 2, the corner (1, 0, 0) lands at (12, 0, 5) and the
    // corner (0, 1, 0) lands at (10, 2, 5).
    PositionEntity(mesh, 10, 0, 5);
    ScaleEntity(mesh, 2, 2, 2);
    DebugEntity(mesh);

    const auto copy = TDebug::debug_surf;
    ASSERT_EQ(CountTriangles(copy), 1);
    EXPECT_FALSE(TDebug::debug_mesh->Hidden());
    // The debug mesh keeps this fixed order value whenever it is shown.
    EXPECT_EQ(TDebug::debug_mesh->order, -99);
    const float expected[3][3] = {{10, 0, 5}, {12, 0, 5}, {10, 2, 5}};
    for (int c = 0; c < 3; ++c) {
        const int v = TriangleVertex(copy, 0, c);
        EXPECT_FLOAT_EQ(VertexX(copy, v), expected[c][0]) << c;
        EXPECT_FLOAT_EQ(VertexY(copy, v), expected[c][1]) << c;
        EXPECT_FLOAT_EQ(VertexZ(copy, v), expected[c][2]) << c;
    }

    // Box centre (0.5, 0.5, 0) in the mesh, radius sqrt(3) * 0.5 times the scale 2.
    const auto sphere = TDebug::bounding_sphere;
    // The centre (0.5, 0.5, 0) times scale 2, plus the position (10, 0, 5), gives (11, 1, 5).
    EXPECT_FLOAT_EQ(EntityX(sphere, 1), 11.0f);
    EXPECT_FLOAT_EQ(EntityY(sphere, 1), 1.0f);
    EXPECT_FLOAT_EQ(EntityZ(sphere, 1), 5.0f);
    // The sphere's scale is the radius itself, so the X scale alone is enough to check it.
    EXPECT_FLOAT_EQ(EntityScaleX(sphere), std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(sphere->brush.alpha, 0.25f);

    // Zero toggles the overlay. The first press hides both debug meshes and empties the copy, and
    // the second press shows the mesh again.
    Step(mesh, kZero);
    EXPECT_TRUE(TDebug::debug_mesh->Hidden());
    EXPECT_TRUE(sphere->Hidden());
    EXPECT_EQ(CountVertices(copy), 0);
    Step(mesh, kZero);
    EXPECT_FALSE(TDebug::debug_mesh->Hidden());
}

// The debug meshes are ordinary entities: once the world is freed they are made anew.
TEST_F(DebugTest, DebugMeshesComeBackAfterTheWorldIsFreed) {
    auto cube = CreateCube();
    DebugEntity(cube);
    const auto old_sphere = TDebug::bounding_sphere;
    // Freeing the world takes the old sphere with it, so the next DebugEntity call has to build a
    // new one.
    FreeWorld();
    cube = CreateCube();
    DebugEntity(cube);
    EXPECT_NE(TDebug::bounding_sphere, old_sphere);
    // The new sphere appears in the entity list exactly once, so rebuilding it does not leave a
    // duplicate entry.
    EXPECT_EQ(std::count(TEntity::entity_list.begin(), TEntity::entity_list.end(),
                         TDebug::bounding_sphere),
              1);
}

// The child is selected and then left again. Its red colour has to survive this, which is checked
// through the green channel staying 0.
TEST_F(DebugTest, SteppingLeavesTheSelectionsColour) {
    auto root = CreatePivot();
    auto child = CreateCube(root);
    EntityColor(child, 255, 0, 0);
    Step(root, kPlus);
    DebugEntity(root);
    Step(root, kMinus);
    EXPECT_FLOAT_EQ(child->brush.green, 0.0f);
}

// The result is a + (b - a) * rate. For example, 0 + 10 * 0.25 = 2.5 and 4 + (-8) * 0.5 = 0, while
// a rate of 0 leaves the start value.
TEST(UtilityTest, UpdateValueMovesByTheRate) {
    EXPECT_FLOAT_EQ(UpdateValue(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(UpdateValue(4, -4, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(UpdateValue(3, 7, 0), 3.0f);
}

// The log goes to the current directory, so the test switches into a temporary directory for the
// call and removes any old log there first.
TEST(HardwareInfoTest, DisplayInfoOneWritesTheLogFileAndPrintsNothing) {
    const auto dir = TempPath("vantor_display_info_test");
    std::filesystem::create_directories(dir);
    const std::string before = CurrentDir();
    ASSERT_TRUE(ChangeDir(dir.string()));
    std::filesystem::remove("VantorLog.txt");
    // Standard output is captured around the call so the test can show that DisplayInfo(1) prints
    // nothing.
    testing::internal::CaptureStdout();
    DisplayInfo(1);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The directory is restored before any ASSERT, so a failed check cannot leave later tests in
    // the temporary directory.
    ChangeDir(before);

    EXPECT_EQ(printed, "");
    std::ifstream log(dir / "VantorLog.txt");
    ASSERT_TRUE(log) << "no log file";
    std::string first, second, vendor;
    std::getline(log, first);
    std::getline(log, second);
    std::getline(log, vendor);
    EXPECT_EQ(first, "Vantor Hardwareinfo:");
    EXPECT_EQ(second, "");
    // rfind with position 0 returns 0 only when the vendor line starts with this exact padded
    // label.
    EXPECT_EQ(vendor.rfind("Vendor:         ", 0), 0u);
    std::string line, last;
    // Only the final line matters here, so each line read replaces the previous one.
    while (std::getline(log, line))
        last = line;
    EXPECT_EQ(last, "- Ready -");
    std::filesystem::remove_all(dir);
}

} // namespace
