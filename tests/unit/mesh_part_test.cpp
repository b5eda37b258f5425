// Geometry the model readers gather becoming surfaces: a part too big for 16-bit
// indices is cut into surfaces that keep every triangle and its corners' places,
// with animation surfaces alongside when it is skinned.
#include <gtest/gtest.h>

#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "readers/mesh_part.h"
#include "world_fixture.h"

namespace {

class MeshPartTest : public WorldTest {};

TEST_F(MeshPartTest, APartPast65536VerticesIsCutIntoWholeTriangles) {
    constexpr int triangles = 30000; // 90,000 vertices, none shared
    TMeshPart part;
    for (int v = 0; v < 3 * triangles; ++v) {
        part.coords.insert(part.coords.end(),
                           {static_cast<float>(v), 0, static_cast<float>(v % 3)});
        part.bones.push_back({1, 0, 0, 0});
        part.weights.push_back({1, 0, 0, 0});
    }
    for (std::uint32_t v = 0; v < 3 * triangles; ++v)
        part.triangles.push_back(v);
    auto mesh = std::make_shared<TMesh>();
    part.AddTo(*mesh, TBrush());

    ASSERT_EQ(mesh->CountSurfaces(), 2);
    EXPECT_EQ(mesh->CountTriangles(), triangles);
    ASSERT_EQ(mesh->anim_surf_list.size(), 2u);
    auto second = mesh->GetSurface(2);
    EXPECT_LE(mesh->GetSurface(1)->no_verts, 65536);
    EXPECT_EQ(mesh->anim_surf_list[1]->no_verts, second->no_verts);
    EXPECT_TRUE(second->TrianglesInRange());
    // The second surface starts with the first triangle that did not fit, its
    // corners in their order and places (stored z is the internal one).
    const int first = mesh->GetSurface(1)->no_tris;
    for (int corner = 0; corner < 3; ++corner) {
        const int v = second->TriangleVertex(0, 2 - corner); // stored reversed
        EXPECT_FLOAT_EQ(second->vert_coords[static_cast<std::size_t>(3 * v)],
                        static_cast<float>(3 * first + corner));
        EXPECT_FLOAT_EQ(second->vert_coords[static_cast<std::size_t>(3 * v + 2)],
                        static_cast<float>(corner));
    }
}

TEST_F(MeshPartTest, BadTrianglesAreDroppedAndMissingNormalsComputed) {
    TMeshPart part;
    part.coords = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    part.triangles = {0, 1, 2, 0, 1, 7, 2, 1};
    EXPECT_FALSE(part.DropBadTriangles());
    EXPECT_EQ(part.triangles.size(), 3u);
    auto mesh = std::make_shared<TMesh>();
    part.AddTo(*mesh, TBrush());
    auto surf = mesh->GetSurface(1);
    EXPECT_FLOAT_EQ(surf->vert_norm[2], 1.0f);   // counter-clockwise about +z internally
    EXPECT_FLOAT_EQ(surf->VertexRed(0), 255.0f); // no colours: white
}

} // namespace
