// The parts of world rendering that need no display: the drawing order of a
// camera's render list, distance fading, and which meshes and surfaces are drawn
// with the transparent ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/global.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

// Inherits WorldTest, so every test here starts and ends with no entities in the world.
class WorldRenderTest : public WorldTest {};

// One mesh of a render-list case: order and alpha_order go onto the mesh, depth is passed to
// RenderListAdd. A nonzero alpha_order marks the mesh transparent and sorts it; depth sorts the
// opaque order-0 meshes.
struct ListedMesh {
    std::string name;
    int order;
    float alpha_order; // 0 for opaque meshes, the squared camera distance otherwise
    float depth = 0;   // the squared camera distance of every mesh
};

struct OrderCase {
    const char* what;
    std::vector<ListedMesh> added; // in the order RenderCamera adds them
    std::vector<std::string> drawn;
};

// Taken together the cases give the rule: positive orders first, highest first; then opaque
// order-0 meshes, nearest depth first; then transparent ones, largest alpha_order first; then
// negative orders, -1 before -2. Ties put the later added first for positive and opaque meshes,
// and the earlier added first for transparent and negative ones.
TEST_F(WorldRenderTest, RenderListGivesTheDrawingOrder) {
    const OrderCase cases[] = {
        {"opaque order-0 meshes: the later added first", {{"a", 0, 0}, {"b", 0, 0}}, {"b", "a"}},
        {"opaque order-0 meshes: the nearest first",
         {{"far", 0, 0, 9}, {"near", 0, 0, 1}, {"mid", 0, 0, 4}},
         {"near", "mid", "far"}},
        {"positive orders before order 0, highest first",
         {{"zero", 0, 0}, {"three", 3, 0}, {"five", 5, 0}},
         {"five", "three", "zero"}},
        {"equal positive orders: the later added first", {{"a", 2, 0}, {"b", 2, 0}}, {"b", "a"}},
        {"negative orders after everything, -1 before -2",
         {{"m2", -2, 0}, {"m1", -1, 0}, {"zero", 0, 0}, {"far", 0, 100}},
         {"zero", "far", "m1", "m2"}},
        {"equal negative orders: the earlier added first",
         {{"a", -1, 0}, {"b", -1, 0}},
         {"a", "b"}},
        {"transparent after opaque, farthest first",
         {{"near", 0, 25}, {"opaque", 0, 0}, {"far", 0, 100}},
         {"opaque", "far", "near"}},
        {"equal distances: the earlier added first", {{"a", 0, 9}, {"b", 0, 9}}, {"a", "b"}},
        // A transparent background mesh nearer than a transparent order-0 mesh is
        // still a background: positive orders always come first.
        {"transparent backgrounds stay in front of the list",
         {{"bg", 5, 4}, {"far", 0, 100}},
         {"bg", "far"}},
        {"everything at once",
         {{"o1", 0, 0},
          {"n1", -1, 0},
          {"t25", 0, 25},
          {"p3", 3, 0},
          {"t100", 0, 100},
          {"o2", 0, 0},
          {"n2", -2, 0},
          {"p5", 5, 0}},
         {"p5", "p3", "o2", "o1", "t100", "t25", "n1", "n2"}},
    };
    // Each case builds its own list, so no entries carry over from the case before.
    for (const auto& c : cases) {
        TGlobal::RenderList list;
        for (const auto& m : c.added) {
            auto mesh = TMesh::CreateMesh();
            mesh->name = m.name;
            mesh->order = m.order;
            mesh->alpha_order = m.alpha_order;
            TGlobal::RenderListAdd(mesh, list, m.depth);
        }
        // After sorting, the list's first entry is the first mesh drawn.
        TGlobal::SortRenderList(list);
        std::vector<std::string> drawn;
        for (const auto& entry : list)
            drawn.push_back(entry.mesh->name);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        // Frees this case's meshes so the world is empty again for the next case.
        FreeWorld();
    }
}

// fade_alpha is 0 up to the near distance, (distance - near) / (far - near) between the two, and 1
// from far on. For example, near 10 and far 20 at distance 15 give 5 / 10 = 0.5.
TEST_F(WorldRenderTest, AutoFadeRisesLinearlyBetweenNearAndFar) {
    struct Case {
        float fade_near, fade_far, distance, fade_alpha;
    };
    const Case cases[] = {
        {10, 20, 5, 0},
        {10, 20, 10, 0},
        {10, 20, 15, 0.5f},
        {10, 20, 20, 1},
        {10, 20, 25, 1},
        // A reversed range switches at the near distance, with no division.
        {20, 10, 20, 0},
        {20, 10, 21, 1},
        {10, 10, 10, 0},
        {10, 10, 10.5f, 1},
    };
    // One camera and one mesh serve every case; only the mesh's z position changes, and each
    // case's distance is that z value.
    auto cam = TCamera::CreateCamera(nullptr);
    auto mesh = TMesh::CreateMesh();
    for (const auto& c : cases) {
        // Both the fade range and the position are set again before each AutoFade, so no earlier
        // case affects the result.
        mesh->EntityAutoFade(c.fade_near, c.fade_far);
        mesh->PositionEntity(0, 0, c.distance, 1);
        TGlobal::AutoFade(cam, mesh);
        EXPECT_FLOAT_EQ(mesh->fade_alpha, c.fade_alpha)
            << "near " << c.fade_near << " far " << c.fade_far << " at " << c.distance;
    }
}

// Alpha() returns 1 when the entity's brush alpha is below 1, its fade_alpha is above 0, or any
// surface's alpha is below 1. Surfaces from the first transparent one onward get alpha_enable, and
// a transparent entity marks all of them.
TEST_F(WorldRenderTest, AlphaMarksEverySurfaceFromTheFirstTransparentOne) {
    struct Case {
        const char* what;
        float entity_alpha, fade_alpha;
        std::vector<float> surface_alphas;
        int transparent;
        std::vector<int> marked;
    };
    const Case cases[] = {
        {"all opaque", 1, 0, {1, 1}, 0, {0, 0}},
        {"opaque then transparent", 1, 0, {1, 0.5f}, 1, {0, 1}},
        {"transparent then opaque", 1, 0, {0.5f, 1}, 1, {1, 1}},
        {"transparent entity", 0.5f, 0, {1, 1}, 1, {1, 1}},
        {"faded entity", 1, 0.25f, {1, 1}, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        auto mesh = TMesh::CreateMesh();
        mesh->brush.alpha = c.entity_alpha;
        mesh->fade_alpha = c.fade_alpha;
        for (float a : c.surface_alphas)
            mesh->CreateSurface()->brush.alpha = a;
        EXPECT_EQ(mesh->Alpha(), c.transparent) << c.what;
        std::vector<int> marked;
        for (const auto& surf : *mesh->surf_list)
            marked.push_back(surf->alpha_enable);
        EXPECT_EQ(marked, c.marked) << c.what;
        // Frees the mesh so the next case starts with no entities.
        mesh->FreeEntity();
    }
}

} // namespace
