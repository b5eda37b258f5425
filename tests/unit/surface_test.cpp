// Surfaces: array growth, the stored-z and reversed-corner layout, change bits,
// copying, triangle removal and the handling of indices that do not exist.
// No GL context: nothing here draws or touches buffer objects.
#include <gtest/gtest.h>

#include <string>

#include "geometry/brush.h"
#include "geometry/surface.h"
#include "vantor.h"

namespace {

using SurfacePtr = std::shared_ptr<TSurface>;

// Three vertices and one triangle (0, 1, 2) on the points (0, 0, 0), (0, 1, 0), (1, 1, 0).
SurfacePtr Triangle() {
    auto surf = std::make_shared<TSurface>();
    AddVertex(surf, 0, 0, 0);
    AddVertex(surf, 0, 1, 0);
    AddVertex(surf, 1, 1, 0);
    // With three vertices and one triangle, the vertex capacity is 4 and the triangle capacity is
    // 2, as the capacity test below traces.
    AddTriangle(surf, 0, 1, 2);
    return surf;
}

// An empty surface starts at capacity 1. After each add the capacity is the smallest power of two
// strictly above the count: 1 gives 2, 2 and 3 give 4, 4 to 7 give 8, and 8 gives 16.
TEST(Surface, CapacityIsTheSmallestPowerOfTwoAboveTheCount) {
    auto surf = std::make_shared<TSurface>();
    EXPECT_EQ(surf->vert_array_size, 1);
    EXPECT_TRUE(surf->vert_coords.empty());
    const int expected_capacity[] = {2, 4, 4, 8, 8, 8, 8, 16};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(AddVertex(surf, 0, 0, 0), n - 1);
        EXPECT_EQ(surf->vert_array_size, expected_capacity[n - 1]) << n << " vertices";
        // Every per-vertex array is sized by capacity, not by count: 3 floats for coordinates, 2
        // for each texture set, 3 for normals and 4 for colours. The size of these vectors is
        // therefore not the vertex count; CountVertices is.
        const auto capacity = static_cast<std::size_t>(surf->vert_array_size);
        EXPECT_EQ(surf->vert_coords.size(), 3 * capacity);
        EXPECT_EQ(surf->vert_tex_coords0.size(), 2 * capacity);
        EXPECT_EQ(surf->vert_tex_coords1.size(), 2 * capacity);
        EXPECT_EQ(surf->vert_norm.size(), 3 * capacity);
        EXPECT_EQ(surf->vert_col.size(), 4 * capacity);
        // AddVertex returns the new zero-based index (n - 1), while AddTriangle returns the
        // triangle count after adding (n).
        EXPECT_EQ(AddTriangle(surf, 0, 0, 0), n);
        EXPECT_EQ(surf->tri_array_size, expected_capacity[n - 1]);
        // tris holds three indices for every triangle slot up to the capacity, including unused
        // slots.
        EXPECT_EQ(surf->tris.size(), 3 * static_cast<std::size_t>(surf->tri_array_size));
    }
    EXPECT_EQ(CountVertices(surf), 8);
    EXPECT_EQ(CountTriangles(surf), 8);
}

// Making room first must end where adding one by one ends: the loaders reserve,
// and the capacity shows (the 3DS loader prints the index array's length).
TEST(Surface, ReservingFirstReachesTheSameCapacity) {
    // With already = 3, reserving must grow a surface that is not empty. The added counts sit on
    // both sides of powers of two (7, 8, 9), where a rounding slip in reserve would show.
    for (const int already : {0, 3}) {
        for (const int added : {1, 2, 3, 4, 7, 8, 9, 100}) {
            auto one_by_one = std::make_shared<TSurface>();
            auto reserved = std::make_shared<TSurface>();
            for (int i = 0; i < already; ++i) {
                for (const auto& surf : {one_by_one, reserved}) {
                    AddVertex(surf, 0, 0, 0);
                    AddTriangle(surf, 0, 0, 0);
                }
            }
            // Each Reserve call is given the number about to be added, not a total; the capacity
            // afterwards must match the one growth by single adds reaches.
            reserved->ReserveVertices(added);
            reserved->ReserveTriangles(added);
            for (int i = 0; i < added; ++i) {
                for (const auto& surf : {one_by_one, reserved}) {
                    AddVertex(surf, 1, 2, 3);
                    AddTriangle(surf, 0, 0, 0);
                }
            }
            SCOPED_TRACE(std::to_string(already) + " then " + std::to_string(added));
            EXPECT_EQ(reserved->vert_array_size, one_by_one->vert_array_size);
            EXPECT_EQ(reserved->tri_array_size, one_by_one->tri_array_size);
            // Whole vectors are compared, spare slots past the count included, so reserving must
            // fill those slots exactly as step-by-step growth does.
            EXPECT_EQ(reserved->vert_coords, one_by_one->vert_coords);
            EXPECT_EQ(reserved->vert_col, one_by_one->vert_col);
            EXPECT_EQ(reserved->vert_norm.size(), one_by_one->vert_norm.size());
            EXPECT_EQ(reserved->vert_tex_coords1.size(), one_by_one->vert_tex_coords1.size());
            EXPECT_EQ(reserved->tris, one_by_one->tris);
        }
    }
}

TEST(Surface, AddVertexStoresNegatedZWhiteAndNoChangeBit) {
    auto surf = std::make_shared<TSurface>();
    // reset_vbo is a mask of buffers to refresh. The tests below show coordinates 1, texture
    // coordinates 2, normals 4, colours 8, and 1|2|16 set by AddTriangle, with -1 after
    // ClearSurface or Copy. It is zeroed so that only the call under test sets bits.
    surf->reset_vbo = 0;
    // The arguments are x, y, z, u, v and w. The w of 9 reads back as 0 below, and set 1 and the
    // normal stay 0.
    const int v = AddVertex(surf, 1, 2, 3, 0.5f, 0.25f, 9);
    EXPECT_EQ(surf->reset_vbo, 0);
    // Raw storage keeps z negated (-3) while VertexZ negates it back to 3, so code that reads
    // vert_coords directly must flip z itself.
    EXPECT_EQ(surf->vert_coords[2], -3.0f);
    EXPECT_EQ(VertexX(surf, v), 1.0f);
    EXPECT_EQ(VertexY(surf, v), 2.0f);
    EXPECT_EQ(VertexZ(surf, v), 3.0f);
    EXPECT_EQ(VertexU(surf, v), 0.5f);
    EXPECT_EQ(VertexV(surf, v), 0.25f);
    EXPECT_EQ(VertexW(surf, v), 0.0f);
    EXPECT_EQ(VertexU(surf, v, 1), 0.0f);
    EXPECT_EQ(VertexV(surf, v, 1), 0.0f);
    // The default colour is white, with red, green and blue on a 0..255 scale and alpha on a 0..1
    // scale.
    EXPECT_EQ(VertexRed(surf, v), 255.0f);
    EXPECT_EQ(VertexGreen(surf, v), 255.0f);
    EXPECT_EQ(VertexBlue(surf, v), 255.0f);
    EXPECT_EQ(VertexAlpha(surf, v), 1.0f);
    EXPECT_EQ(VertexNX(surf, v), 0.0f);
    EXPECT_EQ(VertexNZ(surf, v), 0.0f);
}

TEST(Surface, TrianglesAreStoredReversedAndReadInGivenOrder) {
    auto surf = std::make_shared<TSurface>();
    surf->reset_vbo = 0;
    for (int i = 0; i < 3; ++i)
        AddVertex(surf, 0, 0, 0);
    EXPECT_EQ(AddTriangle(surf, 0, 1, 2), 1);
    // tris stores the corners reversed (2, 1, 0), and TriangleVertex maps each corner back, so
    // callers see the order they gave.
    EXPECT_EQ(surf->tris[0], 2);
    EXPECT_EQ(surf->tris[1], 1);
    EXPECT_EQ(surf->tris[2], 0);
    EXPECT_EQ(TriangleVertex(surf, 0, 0), 0);
    EXPECT_EQ(TriangleVertex(surf, 0, 1), 1);
    EXPECT_EQ(TriangleVertex(surf, 0, 2), 2);
    EXPECT_EQ(surf->reset_vbo, 1 | 2 | 16);
}

TEST(Surface, SettersStoreInternalValuesAndMarkTheirBuffers) {
    auto surf = std::make_shared<TSurface>();
    const int v = AddVertex(surf, 0, 0, 0);

    surf->reset_vbo = 0;
    // VertexCoords stores z negated too (6 becomes -6); the same holds for the normal's z below.
    VertexCoords(surf, v, 4, 5, 6);
    EXPECT_EQ(surf->reset_vbo, 1);
    EXPECT_EQ(surf->vert_coords[2], -6.0f);
    EXPECT_EQ(VertexZ(surf, v), 6.0f);

    surf->reset_vbo = 0;
    VertexNormal(surf, v, 0, 0.6f, 0.8f);
    EXPECT_EQ(surf->reset_vbo, 4);
    EXPECT_EQ(surf->vert_norm[2], -0.8f);
    EXPECT_EQ(VertexNY(surf, v), 0.6f);
    EXPECT_EQ(VertexNZ(surf, v), 0.8f);

    surf->reset_vbo = 0;
    VertexColor(surf, v, 255, 128, 0, 0.5f);
    EXPECT_EQ(surf->reset_vbo, 8);
    EXPECT_FLOAT_EQ(VertexRed(surf, v), 255.0f);
    EXPECT_FLOAT_EQ(VertexGreen(surf, v), 128.0f);
    EXPECT_FLOAT_EQ(VertexBlue(surf, v), 0.0f);
    EXPECT_EQ(VertexAlpha(surf, v), 0.5f);

    surf->reset_vbo = 0;
    // The arguments are u, v, w and the set. Set 1 writes only the second texture set, so set 0
    // stays 0.
    VertexTexCoords(surf, v, 0.1f, 0.2f, 7, 1);
    EXPECT_EQ(surf->reset_vbo, 2);
    EXPECT_EQ(VertexU(surf, v, 1), 0.1f);
    EXPECT_EQ(VertexV(surf, v, 1), 0.2f);
    EXPECT_EQ(VertexU(surf, v, 0), 0.0f);

    // A set other than 0 and 1 changes nothing but still marks the texture buffers.
    surf->reset_vbo = 0;
    VertexTexCoords(surf, v, 0.7f, 0.8f, 0, 2);
    EXPECT_EQ(surf->reset_vbo, 2);
    EXPECT_EQ(VertexU(surf, v, 2), 0.0f);
    EXPECT_EQ(VertexU(surf, v, 0), 0.0f);
    EXPECT_EQ(VertexU(surf, v, 1), 0.1f);
}

// Traced with the given order (0,0,0), (0,1,0), (1,1,0): the edges are (0,1,0) and (1,1,0), and
// their cross product is (0, 0, -1). Every z is 0, so the negated storage does not change the
// result.
TEST(Surface, FaceNormalFollowsTheGivenCornerOrder) {
    auto surf = Triangle();
    EXPECT_FLOAT_EQ(surf->TriangleNX(0), 0.0f);
    EXPECT_FLOAT_EQ(surf->TriangleNY(0), 0.0f);
    EXPECT_FLOAT_EQ(surf->TriangleNZ(0), -1.0f);
}

TEST(Surface, ClearSurfaceEmptiesWhatItIsAskedTo) {
    auto verts_only = Triangle();
    verts_only->reset_vbo = 0;
    // The flags are vertices, then triangles. Clearing resets the array to capacity 1 and empties
    // it. reset_vbo becomes -1 whatever the flags, even when nothing is cleared.
    ClearSurface(verts_only, 1, 0);
    EXPECT_EQ(CountVertices(verts_only), 0);
    EXPECT_TRUE(verts_only->vert_coords.empty());
    EXPECT_TRUE(verts_only->vert_col.empty());
    EXPECT_EQ(verts_only->vert_array_size, 1);
    EXPECT_EQ(CountTriangles(verts_only), 1);
    EXPECT_EQ(TriangleVertex(verts_only, 0, 2), 2);
    EXPECT_EQ(verts_only->reset_vbo, -1);
    // The kept triangle names vertices that are gone until they are added again.
    EXPECT_FALSE(verts_only->TrianglesInRange());
    for (int i = 0; i < 3; ++i)
        AddVertex(verts_only, 0, 0, 0);
    // With three vertices back, index 2 exists again, so the kept triangle is drawable.
    EXPECT_TRUE(verts_only->TrianglesInRange());

    auto tris_only = Triangle();
    tris_only->reset_vbo = 0;
    ClearSurface(tris_only, 0, 1);
    EXPECT_EQ(CountTriangles(tris_only), 0);
    EXPECT_TRUE(tris_only->tris.empty());
    EXPECT_EQ(tris_only->tri_array_size, 1);
    EXPECT_EQ(CountVertices(tris_only), 3);
    EXPECT_EQ(tris_only->reset_vbo, -1);

    auto neither = Triangle();
    neither->reset_vbo = 0;
    ClearSurface(neither, 0, 0);
    EXPECT_EQ(CountVertices(neither), 3);
    EXPECT_EQ(CountTriangles(neither), 1);
    EXPECT_EQ(neither->reset_vbo, -1);
}

TEST(Surface, TrianglesAddedBeforeTheirVerticesAreNotDrawable) {
    auto surf = std::make_shared<TSurface>();
    // An empty surface counts as in range. A triangle naming vertex 2 stays out of range until
    // there is a third vertex, so two vertices are not enough.
    EXPECT_TRUE(surf->TrianglesInRange());
    AddTriangle(surf, 0, 1, 2);
    EXPECT_FALSE(surf->TrianglesInRange());
    AddVertex(surf, 0, 0, 0);
    AddVertex(surf, 0, 0, 0);
    EXPECT_FALSE(surf->TrianglesInRange());
    AddVertex(surf, 0, 0, 0);
    EXPECT_TRUE(surf->TrianglesInRange());
}

// Vertex and triangle indices that do not exist read as 0 and ignore writes.
TEST(Surface, MissingIndicesReadZeroAndIgnoreWrites) {
    auto surf = Triangle(); // capacity 4: vertex 3 is a spare slot, 4 is past the arrays
    VertexColor(surf, 0, 10, 20, 30, 0.5f);
    const auto coords = surf->vert_coords;
    const auto colours = surf->vert_col;
    const auto normals = surf->vert_norm;
    const auto tex0 = surf->vert_tex_coords0;

    // -1 lies below the arrays and 4 just past capacity 4. 1 << 30 is large enough that
    // multiplying it by 4 no longer fits in a 32-bit int.
    for (int vid : {-1, 4, 1000, 1 << 30}) {
        SCOPED_TRACE(vid);
        VertexCoords(surf, vid, 9, 9, 9);
        VertexNormal(surf, vid, 9, 9, 9);
        VertexColor(surf, vid, 9, 9, 9, 9);
        VertexTexCoords(surf, vid, 9, 9, 0, 0);
        VertexTexCoords(surf, vid, 9, 9, 0, 1);
        const float reads[] = {
            VertexX(surf, vid),     VertexY(surf, vid),     VertexZ(surf, vid),
            VertexRed(surf, vid),   VertexGreen(surf, vid), VertexBlue(surf, vid),
            VertexAlpha(surf, vid), VertexNX(surf, vid),    VertexNY(surf, vid),
            VertexNZ(surf, vid),    VertexU(surf, vid),     VertexV(surf, vid, 1)};
        for (float r : reads)
            EXPECT_EQ(r, 0.0f);
    }
    // Comparing with the copies taken before the loop shows that no write landed anywhere, spare
    // slot 3 included.
    EXPECT_EQ(surf->vert_coords, coords);
    EXPECT_EQ(surf->vert_col, colours);
    EXPECT_EQ(surf->vert_norm, normals);
    EXPECT_EQ(surf->vert_tex_coords0, tex0);

    struct Corner {
        int tri, corner;
    };
    // Triangle 1 lies within capacity 2 but past the count of 1, so it counts as missing; corners
    // -1 and 3 are outside 0..2.
    for (const Corner c :
         {Corner{-1, 0}, Corner{1, 0}, Corner{500, 1}, Corner{0, -1}, Corner{0, 3}}) {
        EXPECT_EQ(TriangleVertex(surf, c.tri, c.corner), 0) << c.tri << ", " << c.corner;
        // A missing triangle's normal reads 0, while triangle 0 keeps its -1 whatever corner is
        // passed to TriangleVertex.
        EXPECT_EQ(surf->TriangleNZ(c.tri), c.tri == 0 ? -1.0f : 0.0f);
    }
}

TEST(Surface, IndicesKeepOnlyTheirLow16Bits) {
    auto surf = std::make_shared<TSurface>();
    // Traced: 65541 keeps 5, -1 becomes 65535, and 70000 becomes 4464.
    AddTriangle(surf, 65536 + 5, -1, 70000);
    EXPECT_EQ(TriangleVertex(surf, 0, 0), 5);
    EXPECT_EQ(TriangleVertex(surf, 0, 1), 65535);
    EXPECT_EQ(TriangleVertex(surf, 0, 2), 70000 - 65536);
}

TEST(Surface, CopyIsDeepWithItsOwnBuffers) {
    auto surf = Triangle();
    surf->vmin = 3, surf->vmax = 7;
    surf->reset_vbo = 0;
    surf->alpha_enable = 1;
    surf->brush.red = 0.5f;
    surf->brush.tex_frame = 2;

    auto copy = surf->Copy();
    EXPECT_EQ(CountVertices(copy), 3);
    EXPECT_EQ(CountTriangles(copy), 1);
    EXPECT_EQ(copy->vert_coords, surf->vert_coords);
    EXPECT_EQ(copy->tris, surf->tris);
    EXPECT_EQ(copy->vert_array_size, 4);
    EXPECT_EQ(copy->vmin, 3);
    EXPECT_EQ(copy->vmax, 7);
    EXPECT_EQ(copy->brush.red, 0.5f);
    EXPECT_EQ(copy->brush.tex_frame, 2);
    // Copy carries geometry, vmin/vmax and the brush, but not alpha_enable or buffer handles.
    // reset_vbo is -1, so the copy fills its own buffers from scratch.
    EXPECT_EQ(copy->reset_vbo, -1);
    EXPECT_EQ(copy->alpha_enable, 0);
    EXPECT_EQ(copy->buffers, 0u);
    EXPECT_TRUE(copy->TrianglesInRange());

    // Each change to the copy below is checked against the original, which shows the arrays and
    // the brush are separate.
    VertexCoords(copy, 0, 5, 5, 5);
    AddTriangle(copy, 2, 1, 0);
    copy->brush.red = 1.0f;
    EXPECT_EQ(VertexX(surf, 0), 0.0f);
    EXPECT_EQ(CountTriangles(surf), 1);
    EXPECT_EQ(surf->brush.red, 0.5f);
}

TEST(Surface, RemoveTriKeepsTheOthersInOrder) {
    auto surf = Triangle();
    AddVertex(surf, 2, 2, 0);
    AddTriangle(surf, 1, 2, 3);
    AddTriangle(surf, 3, 2, 0);
    // Before removal the triangles are (0,1,2), (1,2,3) and (3,2,0). Removing 1 moves (3,2,0) down
    // to index 1, keeping its order, and the vertices are not touched.
    TSurface::RemoveTri(surf, 1);
    ASSERT_EQ(CountTriangles(surf), 2);
    EXPECT_EQ(TriangleVertex(surf, 0, 0), 0);
    EXPECT_EQ(TriangleVertex(surf, 1, 0), 3);
    EXPECT_EQ(TriangleVertex(surf, 1, 2), 0);
    EXPECT_EQ(CountVertices(surf), 4);

    TSurface::RemoveTri(surf, 9); // no such triangle: all stay
    EXPECT_EQ(CountTriangles(surf), 2);
}

TEST(Surface, PaintingCopiesAllButTheFrameAndGetSurfaceBrushCopiesAll) {
    auto surf = std::make_shared<TSurface>();
    surf->brush.tex_frame = 1;
    // Red given as 255 on a 0..255 scale reads back on the surface as 1.0.
    auto brush = CreateBrush(255, 0, 0);
    brush->name = "red";
    brush->blend = 3;
    brush->tex_frame = 4;
    // The brush is copied into surf->brush by value. tex_frame is the one field left out: the
    // surface keeps 1, not the brush's 4.
    PaintSurface(surf, brush);
    BrushColor(brush, 0, 255, 0); // later changes do not reach the surface
    EXPECT_EQ(surf->brush.red, 1.0f);
    EXPECT_EQ(surf->brush.green, 0.0f);
    EXPECT_EQ(surf->brush.name, "red");
    EXPECT_EQ(surf->brush.blend, 3);
    EXPECT_EQ(surf->brush.tex_frame, 1);

    // GetSurfaceBrush returns a separate brush holding every field, tex_frame included, so editing
    // it leaves the surface alone.
    auto got = GetSurfaceBrush(surf);
    EXPECT_EQ(got->tex_frame, 1);
    EXPECT_EQ(TBrush::CompareBrushes(*got, surf->brush), 1);
    got->red = 0.0f;
    EXPECT_EQ(surf->brush.red, 1.0f);
}

TEST(Surface, CompareOrdersOpaqueBeforeTransparent) {
    auto opaque = std::make_shared<TSurface>();
    auto transparent = std::make_shared<TSurface>();
    transparent->alpha_enable = 1;
    // Compare gives 1 when this surface is transparent and the other opaque, -1 the other way
    // round, and 0 for equal alpha_enable or a null other; sorting ascending puts opaque surfaces
    // first.
    EXPECT_EQ(transparent->Compare(opaque), 1);
    EXPECT_EQ(opaque->Compare(transparent), -1);
    EXPECT_EQ(opaque->Compare(std::make_shared<TSurface>()), 0);
    EXPECT_EQ(opaque->Compare(nullptr), 0);
}

TEST(Surface, CommandsLeaveAMissingSurfaceAlone) {
    const SurfacePtr none;
    // Each command given a null surface, or PaintSurface given a null brush, returns 0 or nullptr
    // and changes nothing.
    EXPECT_EQ(AddVertex(none, 1, 2, 3), 0);
    EXPECT_EQ(AddTriangle(none, 0, 1, 2), 0);
    EXPECT_EQ(CountVertices(none), 0);
    EXPECT_EQ(ClearSurface(none), 0);
    EXPECT_EQ(PaintSurface(none, CreateBrush()), 0);
    EXPECT_EQ(PaintSurface(std::make_shared<TSurface>(), nullptr), 0);
    EXPECT_EQ(GetSurfaceBrush(none), nullptr);
    EXPECT_EQ(VertexCoords(none, 0, 1, 1, 1), 0);
    EXPECT_EQ(VertexZ(none, 0), 0.0f);
    EXPECT_EQ(TriangleVertex(none, 0, 0), 0);
}

} // namespace
