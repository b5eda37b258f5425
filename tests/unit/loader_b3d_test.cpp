// The B3D loader on files built in the test: nodes, meshes and surfaces split by
// brush, textures and brushes, bones with weights and keys, nesting by position,
// the run-time errors, and damaged files that must never read out of bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "core/global.h"
#include "fixtures_b3d.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "readers/loader_b3d.h"
#include "vantor.h"
#include "world_fixture.h"

namespace fs = std::filesystem;
using namespace fixtureb3d;

namespace {

class LoaderB3DTest : public WorldTest {
  protected:
    // Calls WorldTest::SetUp first, then makes a directory named after the current test in the
    // system temp folder. It removes that directory before creating it, so files left by an
    // earlier run of the same test are gone. It also empties TTexture::tex_list, so each test
    // starts with no textures listed from an earlier one.
    void SetUp() override {
        WorldTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("vantor_b3d_" + std::string(info->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        TTexture::tex_list.clear();
    }
    // Undoes SetUp in reverse order: the test's directory goes first, then the world.
    void TearDown() override {
        fs::remove_all(dir_);
        WorldTest::TearDown();
    }

    // Writes the bytes under dir_ and returns the full path, which the loader and the error
    // messages use. Binary mode keeps any byte that looks like a newline unchanged, so chunk
    // lengths still match the data.
    std::string Save(const std::string& bytes, const std::string& name = "model.b3d") {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
        return path;
    }

    // Loads as LoadAnimMesh does, textures included though no display is open,
    // keeping what went to standard error.
    std::shared_ptr<TMesh> Load(const std::string& bytes, std::string* errors = nullptr) {
        const std::string path = Save(bytes);
        ::testing::internal::CaptureStderr();
        // If LoadAnimMesh throws, the capture is still open when the exception leaves Load. The
        // caller must then end it with GetCapturedStderr, as FilesCutAtEveryChunkEdgeAreReported
        // does in its catch.
        auto loaded = TMesh::LoadAnimMesh(path);
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (errors) *errors = err;
        // Gives null both when nothing was loaded and when the loaded entity is not a TMesh, so
        // the tests' ASSERT_TRUE checks cover both cases.
        return std::dynamic_pointer_cast<TMesh>(loaded);
    }

    fs::path dir_;
};

// Builds a row of vertices at x = i, with y alternating 0 and 1 and z always 2; Row(3) gives
// (0,0,2), (1,1,2), (2,0,2). Since every z is the same, the strip lies flat in a z plane, and x
// gives each vertex's number in the file.
std::vector<Vertex> Row(int count) {
    std::vector<Vertex> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back({{static_cast<float>(i), static_cast<float>(i % 2), 2.0f}});
    return vertices;
}

TEST_F(LoaderB3DTest, OneNodeWithAMeshWithoutNormals) {
    Placement at;
    at.position = {1, 2, 3};
    // Five vertices, but the triangles name only 1 to 4. The kept vertices are rebased so that
    // file vertex 1 becomes 0, and triangle {2,4,3} becomes {1,3,2}. Vertex 0 of the surface is
    // therefore the file's (1,1,2).
    auto mesh =
        Load(File(Node("thing", at, Mesh(-1, Vrts(0, Row(5)) + Tris(-1, {{1, 2, 3}, {2, 4, 3}})))));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->EntityName(), "thing");
    EXPECT_EQ(mesh->EntityClass(), "Mesh");
    // The argument 1 asks for global coordinates; with no parent these equal the node's position
    // (1,2,3).
    EXPECT_FLOAT_EQ(mesh->EntityX(1), 1);
    EXPECT_FLOAT_EQ(mesh->EntityZ(1), 3);
    EXPECT_EQ(mesh->CountChildren(), 0);
    ASSERT_EQ(mesh->CountSurfaces(), 1);
    auto surf = mesh->GetSurface(1);
    // Vertex 0 is not used: the range 1..4 is kept and the indices rebased.
    EXPECT_EQ(surf->CountVertices(), 4);
    EXPECT_EQ(surf->CountTriangles(), 2);
    EXPECT_EQ(surf->TriangleVertex(0, 0), 0);
    EXPECT_EQ(surf->TriangleVertex(1, 1), 3);
    EXPECT_FLOAT_EQ(surf->VertexX(0), 1);
    EXPECT_FLOAT_EQ(surf->VertexZ(0), 2);
    EXPECT_EQ(surf->vmin, 1);
    EXPECT_EQ(surf->vmax, 4);
    // Computed normals: the strip lies in a plane of constant z.
    EXPECT_NEAR(std::fabs(surf->VertexNZ(1)), 1.0f, 1e-5f);
    EXPECT_TRUE(surf->TrianglesInRange());
    // Only the one node is registered, so the mesh chunk adds no entity of its own.
    EXPECT_EQ(TEntity::entity_list.size(), 1u);
}

TEST_F(LoaderB3DTest, TrianglesSplitIntoSurfacesByBrush) {
    const std::string brushes =
        Brus(0, {{"red", {1, 0, 0, 1, 0}, 1, 0, {}}, {"blue", {0, 0, 1, 1, 0}, 1, 0, {}}});
    // Each case gives the second triangle either the same brush as the first or the other one.
    struct Case {
        const char* name;
        int second_brush;
        std::vector<std::pair<int, int>> ranges; // per surface: vertices, triangles
    };
    // Same brush: one surface spanning vertices 0 to 5, so 6 vertices and 2 triangles. Other
    // brush: two surfaces of 3 vertices and 1 triangle each, both rebased to start at 0.
    const Case cases[] = {
        {"same brush", 0, {{6, 2}}},
        {"other brush", 1, {{3, 1}, {3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the entities of the previous case, so each load is checked on its own.
        FreeWorld();
        auto mesh =
            Load(File(brushes + Node("n", Mesh(-1, Vrts(1, Row(6)) + Tris(0, {{0, 1, 2}}) +
                                                       Tris(c.second_brush, {{3, 4, 5}})))));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->CountSurfaces(), static_cast<int>(c.ranges.size()));
        for (std::size_t s = 0; s < c.ranges.size(); ++s) {
            auto surf = mesh->GetSurface(static_cast<int>(s) + 1);
            EXPECT_EQ(surf->CountVertices(), c.ranges[s].first);
            EXPECT_EQ(surf->CountTriangles(), c.ranges[s].second);
            EXPECT_EQ(surf->TriangleVertex(0, 0), 0);
        }
        auto last = mesh->GetSurface(mesh->CountSurfaces());
        // Either way, the last surface ends with file vertex 5, whose x is 5. Its brush colour
        // shows which brush it took: blue is 1 only for the "blue" brush.
        EXPECT_FLOAT_EQ(last->VertexX(last->CountVertices() - 1), 5);
        EXPECT_FLOAT_EQ(last->brush.blue, c.second_brush == 1 ? 1.0f : 0.0f);
    }
}

TEST_F(LoaderB3DTest, TexturesAndBrushes) {
    auto pixmap = CreatePixmap(4, 4, PixelFormat::RGBA8888);
    // The PNG is written beside model.b3d, under the name the TEXS chunk gives.
    ASSERT_TRUE(SavePixmapPNG(pixmap, (dir_ / "skin.png").string()));
    // The flags 65545 are 0x10009: the low 16 bits are 9, and the 0x10000 bit is the one the check
    // below strips. The last value, 1.5707964, comes back as an angle of exactly 90.
    Texture skin{"skin.png", 65545, 3, 0.25f, 0.5f, 2, 4, 1.5707964f};
    // The colour values are read as red, green, blue, alpha and shine, as the checks on red, alpha
    // and shine show. Texture ids {0, -1} give two slots: the first holds texture 0 and the second
    // stays empty.
    Brush painted{"painted", {0.5f, 0.25f, 1, 0.75f, 0.5f}, 3, 4, {0, -1}};
    // Mesh(0, ...) gives the mesh brush 0, and that brush becomes the mesh's own brush, checked
    // below.
    auto mesh = Load(File(Texs({skin}) + Brus(2, {painted}) +
                          Node("n", Mesh(0, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}})))));
    ASSERT_TRUE(mesh);
    const TBrush& b = mesh->brush;
    EXPECT_EQ(b.name, "painted");
    EXPECT_FLOAT_EQ(b.red, 0.5f);
    EXPECT_FLOAT_EQ(b.alpha, 0.75f);
    EXPECT_FLOAT_EQ(b.shine, 0.5f);
    EXPECT_EQ(b.blend, 3);
    EXPECT_EQ(b.fx, 4);
    EXPECT_EQ(b.no_texs, 2);
    EXPECT_EQ(b.tex[1], nullptr);
    ASSERT_TRUE(b.tex[0]);
    const TTexture& tex = *b.tex[0];
    EXPECT_EQ(tex.coords, 1);
    EXPECT_EQ(tex.flags & 0xFFFF, 9); // 65545 without its coordinate-set bit
    EXPECT_EQ(tex.blend, 3);
    EXPECT_FLOAT_EQ(tex.u_pos, 0.25f);
    EXPECT_FLOAT_EQ(tex.v_scale, 4);
    EXPECT_EQ(tex.angle, 90.0f);
}

TEST_F(LoaderB3DTest, SkinnedMeshBonesWeightsAndKeys) {
    auto mesh = Load(SkinnedStrip());
    ASSERT_TRUE(mesh);
    // The animation's first sequence ends at frame 10, the frame count of the fixture's ANIM
    // chunk.
    EXPECT_EQ(mesh->anim, 1);
    EXPECT_EQ(mesh->anim_seqs_last[0], 10);
    ASSERT_EQ(mesh->bones.size(), 2u);
    // bones keeps file order: the hip comes first and the spine, nested inside it, comes second.
    auto hip = std::dynamic_pointer_cast<TBone>(mesh->bones[0]);
    auto spine = std::dynamic_pointer_cast<TBone>(mesh->bones[1]);
    ASSERT_TRUE(hip && spine);
    EXPECT_EQ(hip->EntityClass(), "Bone");
    EXPECT_EQ(hip->GetParent(), mesh);
    EXPECT_EQ(spine->GetParent(), hip);
    EXPECT_EQ(spine->EntityName(), "spine");
    // n_py is the spine's rest position, 1 up from the hip.
    EXPECT_FLOAT_EQ(spine->n_py, 1);
    // Skeleton-space rest pose: the spine sits 1 up, its inverse brings it back.
    EXPECT_FLOAT_EQ(spine->inv_mat.grid[3][1], -1);
    ASSERT_TRUE(hip->keys);
    // The hip carries a position key (flags 1) at frame 10 that lifts it to y = 2. The spine has a
    // key list but no keys in it.
    EXPECT_EQ(hip->keys->frames, 10);
    ASSERT_TRUE(hip->keys->At(10));
    EXPECT_EQ(hip->keys->At(10)->flags, 1);
    EXPECT_FLOAT_EQ(hip->keys->At(10)->py, 2);
    EXPECT_TRUE(spine->keys->keys.empty());

    ASSERT_EQ(mesh->anim_surf_list.size(), 1u);
    const TSurface& anim = *mesh->anim_surf_list[0];
    EXPECT_EQ(anim.no_verts, 6);
    // Bone numbers in the animated surface count from 1, so 1 is the hip and 2 is the spine.
    // Vertex 0 is held wholly by the hip, and its second slot is 0.
    EXPECT_EQ(anim.vert_bone1_no[0], 1);
    EXPECT_FLOAT_EQ(anim.vert_weight1[0], 1);
    EXPECT_EQ(anim.vert_bone2_no[0], 0);
    // The middle row: equal weights, the later bone goes second.
    EXPECT_EQ(anim.vert_bone1_no[2], 1);
    EXPECT_EQ(anim.vert_bone2_no[2], 2);
    EXPECT_FLOAT_EQ(anim.vert_weight2[2], 0.5f);
    EXPECT_EQ(anim.vert_bone1_no[4], 2);
    // Three entities are registered: the mesh and its two bones.
    EXPECT_EQ(TEntity::entity_list.size(), 3u);
}

// Keys numbered from 1 to the frame count + 1, and ANIM after the bone nodes, as
// exporters write them: every bone, weight and key is kept, and the animation
// grows to its last key.
TEST_F(LoaderB3DTest, ExporterLayoutsLoadWhole) {
    // A layout gives the first key's frame number and whether ANIM comes after the bone nodes.
    // When keys start at 1, the last key falls on frame 11, past the 10 frames ANIM declares.
    struct Case {
        const char* name;
        StripLayout layout;
        int last;
    };
    const Case cases[] = {
        {"keys from 1", {1, false}, 11},
        {"anim after the bones", {0, true}, 10},
        {"both", {1, true}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWorld();
        std::string errors;
        auto mesh = Load(SkinnedStrip("", c.layout), &errors);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(errors.find("damaged"), std::string::npos) << errors;
        // The note that the animation grows is expected only in the cases where a key lies past
        // the declared frames.
        EXPECT_EQ(errors.find("now runs to frame 11") != std::string::npos, c.last == 11);
        EXPECT_EQ(mesh->anim, 1);
        EXPECT_EQ(mesh->anim_seqs_last[0], c.last);
        ASSERT_EQ(mesh->bones.size(), 2u);
        EXPECT_EQ(TEntity::entity_list.size(), 3u);
        ASSERT_EQ(mesh->anim_surf_list.size(), 1u);
        EXPECT_EQ(mesh->anim_surf_list[0]->vert_bone1_no[4], 2);
        SetAnimTime(mesh, static_cast<float>(c.last), 0);
        // Three floats per vertex, so index 4*3+1 = 13 is the y of vertex 4.
        EXPECT_FLOAT_EQ(mesh->anim_surf_list[0]->vert_coords[4 * 3 + 1], 4); // top row up by 2
    }
}

// What a load keeps follows what the file holds: repeated ANIM chunks give one set
// of animation surfaces, and a key at a far frame is one key, not a slot per frame.
TEST_F(LoaderB3DTest, SmallFilesStaySmall) {
    const std::string mesh = Mesh(-1, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}}));
    std::string anims;
    // 200 ANIM chunks of 100000 frames each still give one animated surface list.
    for (int i = 0; i < 200; ++i)
        anims += Anim(100000);
    const int far = 2000000000;
    // One key at frame 2,000,000,000, holding a position of y = 1, on a bone that weights vertex 0
    // fully.
    const std::string bone = Node("b", Bone({{0, 1}}) + Keys(1, {{far, {0, 1, 0}}}));
    auto loaded = Load(File(Node("n", mesh + anims + bone)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->anim_surf_list.size(), 1u);
    auto b = std::dynamic_pointer_cast<TBone>(loaded->bones[0]);
    EXPECT_EQ(b->keys->keys.size(), 1u);
    // The sequence is stretched to end at the key's frame, yet the key list holds only that one
    // key.
    EXPECT_EQ(loaded->anim_seqs_last[0], far);
    SetAnimTime(loaded, 5, 0);
    // At frame 5, before the key, the one key still sets the pose: vertex 0's rest y of 0 becomes
    // 1.
    EXPECT_FLOAT_EQ(loaded->anim_surf_list[0]->vert_coords[1], 1); // the one key holds

    // Triangle lists of a few bytes, each naming vertices far apart in one long
    // list: every surface holds the three vertices it uses, not the span between.
    FreeWorld();
    std::string spans;
    for (int i = 0; i < 600; ++i)
        spans += Tris(i % 2, {{0, 1, 2999}});
    const std::string brushes =
        Brus(0, {{"a", {1, 1, 1, 1, 0}, 1, 0, {}}, {"b", {1, 1, 1, 1, 0}, 1, 0, {}}});
    std::string errors;
    auto spanned = Load(File(brushes + Node("n", Mesh(-1, Vrts(1, Row(3000)) + spans))), &errors);
    ASSERT_TRUE(spanned);
    EXPECT_EQ(errors, "");
    ASSERT_EQ(spanned->CountSurfaces(), 600);
    int vertices = 0;
    for (int s = 1; s <= 600; ++s)
        vertices += static_cast<int>(spanned->GetSurface(s)->vert_coords.capacity() / 3);
    // 600 surfaces times 3 vertices gives 1800 in all, where holding each span from 0 to 2999
    // would have taken 1.8 million.
    EXPECT_EQ(vertices, 1800);
    // The third vertex kept in the last surface is file vertex 2999, so its x is 2999.
    EXPECT_FLOAT_EQ(spanned->GetSurface(600)->VertexX(2), 2999);
}

// Surfaces whose triangles interleave over one vertex list keep the vertices they
// use, in the file's order, and a bone's weights reach them there.
TEST_F(LoaderB3DTest, InterleavedSurfacesKeepTheirOwnVerticesInFileOrder) {
    const std::string brushes =
        Brus(0, {{"even", {1, 1, 1, 1, 0}, 1, 0, {}}, {"odd", {1, 1, 1, 1, 0}, 1, 0, {}}});
    const std::string mesh =
        Mesh(-1, Vrts(1, Row(7)) + Tris(0, {{4, 0, 2}, {0, 6, 2}}) + Tris(1, {{5, 1, 3}}));
    const std::string bone =
        Node("b", Bone({{3, 1}, {4, 1}}) + Keys(1, {{0, {0, 0, 0}}, {10, {0, 2, 0}}}));
    auto loaded = Load(File(brushes + Node("n", mesh + Anim(10) + bone)));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->CountSurfaces(), 2);
    struct Expected {
        std::vector<float> xs;                     // the kept vertices' x: their file numbers
        std::vector<std::array<int, 3>> triangles; // renumbered onto them
        int moved;                                 // the vertex the bone lifts
    };
    // Surface 1 keeps 0, 2, 4, 6 as 0 to 3, so {4,0,2} becomes {2,0,1}, {0,6,2} becomes {0,3,1},
    // and vertex 4 sits at index 2. Surface 2 keeps 1, 3, 5, so {5,1,3} becomes {2,0,1} and vertex
    // 3 sits at index 1.
    const Expected expected[] = {{{0, 2, 4, 6}, {{2, 0, 1}, {0, 3, 1}}, 2},
                                 {{1, 3, 5}, {{2, 0, 1}}, 1}};
    SetAnimTime(loaded, 10);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const Expected& e = expected[s];
        auto surf = loaded->GetSurface(s + 1);
        ASSERT_EQ(surf->CountVertices(), static_cast<int>(e.xs.size()));
        for (int v = 0; v < surf->CountVertices(); ++v)
            EXPECT_FLOAT_EQ(surf->VertexX(v), e.xs[static_cast<std::size_t>(v)]);
        ASSERT_EQ(surf->CountTriangles(), static_cast<int>(e.triangles.size()));
        for (int t = 0; t < surf->CountTriangles(); ++t)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(surf->TriangleVertex(t, c),
                          e.triangles[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)]);
        // Each animated surface matches its surface by position in anim_surf_list. Only the vertex
        // the bone weights moves, by the key's 2 in y.
        const auto& posed = loaded->anim_surf_list[static_cast<std::size_t>(s)]->vert_coords;
        for (int v = 0; v < surf->CountVertices(); ++v)
            EXPECT_FLOAT_EQ(posed[3 * static_cast<std::size_t>(v) + 1],
                            surf->VertexY(v) + (v == e.moved ? 2.0f : 0.0f))
                << "vertex " << v;
    }
}

// A vertex list that leaves out colours takes those read last in the file (its
// normals are worked out); a second coordinate set is kept beside the first.
TEST_F(LoaderB3DTest, VertexValuesAListLeavesOutAreTheOnesReadLast) {
    std::vector<Vertex> given = {{{0, 0, 0}},
                                 {{1, 0, 0}, {0, 0, 1}, {0.5f, 0.25f, 1, 0.75f}, {0.25f, 0.75f}}};
    // Two vertices, with the second giving a normal, a colour and texture coordinates. The
    // triangle {0,1,0} names only these two.
    const std::string first = Node("first", Mesh(-1, Vrts(3, given, 2) + Tris(-1, {{0, 1, 0}})));
    // The second mesh's vertex list has no colours, so every vertex takes the colour read last,
    // from "first"'s vertex 1.
    const std::string second = Node("second", Mesh(-1, Vrts(0, Row(3)) + Tris(-1, {{0, 1, 2}})));
    auto root = Load(File(Node("root", first + second)));
    ASSERT_TRUE(root);
    auto one = std::dynamic_pointer_cast<TMesh>(FindChild(root, "first"));
    auto two = std::dynamic_pointer_cast<TMesh>(FindChild(root, "second"));
    ASSERT_TRUE(one && two);
    auto a = one->GetSurface(1), b = two->GetSurface(1);
    EXPECT_FLOAT_EQ(a->VertexU(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(a->VertexV(1, 1), 0.75f);
    // Vertex 1's normal in the file is (0,0,1).
    EXPECT_FLOAT_EQ(a->VertexNZ(1), 1);
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        // Red is reported on a 0 to 255 scale: 0.5 × 255 = 127.5. Alpha stays at 0.75.
        EXPECT_FLOAT_EQ(b->VertexRed(v), 127.5f);
        EXPECT_FLOAT_EQ(b->VertexAlpha(v), 0.75f);
        EXPECT_FLOAT_EQ(b->VertexU(v, 1), 0);
    }
}

// Before any pose, a bone already stands where the model puts it in the world.
TEST_F(LoaderB3DTest, BonesStartAtTheirPlaceInTheWorld) {
    auto pivot = CreatePivot();
    // The pivot stands at x = 100 and becomes the loaded model's parent.
    PositionEntity(pivot, 100, 0, 0);
    auto mesh = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(Save(SkinnedStrip()), pivot));
    ASSERT_TRUE(mesh);
    auto spine = mesh->FindChild("spine");
    EXPECT_FLOAT_EQ(EntityX(spine, 1), 100);
    // Before any animation runs, the spine is already at the pivot's x and at its rest height of
    // 1.
    EXPECT_FLOAT_EQ(EntityY(spine, 1), 1);
    SetAnimTime(mesh, 0);
    EXPECT_FLOAT_EQ(EntityX(spine, 1), 100);
}

TEST_F(LoaderB3DTest, HeavierWeightsMoveAheadOfLighterOnes) {
    const std::string mesh = Mesh(-1, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}}));
    // Five bones weight vertex 0 with 0.2, 0.5, 0.1, 0.3 and 0.4, numbered 1 to 5 in order.
    const std::string bones = Node("a", Bone({{0, 0.2f}})) + Node("b", Bone({{0, 0.5f}})) +
                              Node("c", Bone({{0, 0.1f}})) + Node("d", Bone({{0, 0.3f}})) +
                              Node("e", Bone({{0, 0.4f}}));
    auto loaded = Load(File(Node("n", mesh + Anim(1) + bones)));
    ASSERT_TRUE(loaded);
    const TSurface& s = *loaded->anim_surf_list[0];
    // Four slots keep the four heaviest, heaviest first: b (2, 0.5), e (5, 0.4), d (4, 0.3), a (1,
    // 0.2).
    EXPECT_EQ(s.vert_bone1_no[0], 2);
    EXPECT_EQ(s.vert_bone2_no[0], 5);
    EXPECT_EQ(s.vert_bone3_no[0], 4);
    EXPECT_EQ(s.vert_bone4_no[0], 1); // bone 3 (0.1) was pushed out
    EXPECT_FLOAT_EQ(s.vert_weight4[0], 0.2f);
}

TEST_F(LoaderB3DTest, KeysAddUpAndANodeWithOnlyKeysFeedsTheLastBone) {
    const std::string mesh = Mesh(-1, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}}));
    const std::string bone =
        Node("bone", Bone({}) + Keys(1, {{2, {1, 2, 3}}}) + Keys(4, {{2, {0, 1, 0, 0}}}));
    const std::string keys_only = Node("keys only", Keys(2, {{5, {4, 4, 4}}}));
    // The keys-only node comes after the bone and carries a scale key (flags 2) at frame 5.
    auto loaded = Load(File(Node("n", mesh + Anim(8) + bone + keys_only)));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->bones.size(), 1u);
    auto b = std::dynamic_pointer_cast<TBone>(loaded->bones[0]);
    const auto* at2 = b->keys->At(2);
    const auto* at5 = b->keys->At(5);
    ASSERT_TRUE(at2 && at5);
    // Keys on one frame merge: flags 1 | 4 = 5. The file's z of 3 comes back as -3.
    EXPECT_EQ(at2->flags, 5);
    EXPECT_FLOAT_EQ(at2->pz, -3);
    EXPECT_FLOAT_EQ(at2->qw, 0);
    EXPECT_FLOAT_EQ(at2->qx, 1);
    EXPECT_EQ(at5->flags, 2);
    EXPECT_FLOAT_EQ(at5->sx, 4);
    // The keys-only node makes no entity; its key joins the bone before it.
    EXPECT_EQ(loaded->FindChild("keys only"), nullptr);
    EXPECT_EQ(TEntity::entity_list.size(), 2u); // registered once
}

TEST_F(LoaderB3DTest, NodesNestByPosition) {
    const std::string leaf = Mesh(-1, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}}));
    // root holds a and b (siblings); a holds a1, which holds a2; c follows root.
    const std::string a = Node("a", leaf + Node("a1", Node("a2", leaf) + Anim(0)));
    const std::string root = Node("root", Node("b0", leaf) + a + Node("b", leaf));
    Placement moved;
    moved.position = {0, 0, 5};
    // The top node is placed at z = 5, and x, which comes before root, is a direct child of it.
    auto loaded = Load(File(Node("top", moved, Node("x", leaf) + root)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->EntityName(), "top");
    auto r = loaded->FindChild("root");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetParent(), loaded);
    EXPECT_EQ(loaded->FindChild("x")->GetParent(), loaded);
    EXPECT_EQ(loaded->FindChild("b0")->GetParent(), r);
    EXPECT_EQ(loaded->FindChild("a")->GetParent(), r);
    EXPECT_EQ(loaded->FindChild("b")->GetParent(), r);
    // a1 also holds an ANIM chunk after a2; the nesting is the same with it there.
    EXPECT_EQ(loaded->FindChild("a1")->GetParent(), loaded->FindChild("a"));
    EXPECT_EQ(loaded->FindChild("a2")->GetParent(), loaded->FindChild("a1"));
    // World matrices carry the parent's placement.
    EXPECT_FLOAT_EQ(loaded->FindChild("a2")->EntityZ(1), 5);
}

// A turned node's Euler angles give the rotation its matrix was built with, so a
// move of the model rebuilds every matrix as it was, shifted.
TEST_F(LoaderB3DTest, TurnedNodesStayPutWhenTheModelMoves) {
    const std::string leaf = Mesh(-1, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}}));
    // With w first, {s,s,0,0} turns 90° about x and {s,0,0,s} turns 90° about z; the middle
    // quaternion is a mixed turn of unit length.
    const float s = std::sqrt(0.5f);
    const std::array<float, 4> turns[] = {{s, s, 0, 0}, {0.8f, 0.2f, -0.4f, 0.4f}, {s, 0, 0, s}};
    for (const auto& turn : turns) {
        // The case is labelled by the quaternion's second value: s, 0.2 or 0.
        SCOPED_TRACE(turn[1]);
        FreeWorld();
        Placement turned;
        turned.position = {0, 1, 0};
        turned.rotation = turn;
        auto box = Load(File(Node("box", leaf + Node("lid", turned, leaf + Node("knob", leaf)))));
        ASSERT_TRUE(box);
        auto knob = box->FindChild("knob");
        // The knob's world matrix, built through the turned lid.
        const TMatrix before = knob->mat;
        MoveEntity(box, 10, 0, 0);
        // After the move, only row 3 column 0 (the x translation) differs, by exactly 10. Any
        // change in the rotation rows would show a turn rebuilt differently from the file's.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(knob->mat.grid[row][col],
                            before.grid[row][col] + (row == 3 && col == 0 ? 10 : 0), 1e-5f)
                    << row << "," << col;
    }
}

// One vertex list longer than 16-bit indices reach, shared by surfaces that each
// fit: each keeps its own range. A surface that spans more is refused.
TEST_F(LoaderB3DTest, LongVertexListsSplitIntoSurfacesThatFit) {
    const int half = 35000;
    // 70000 vertices in one list, more than 16-bit indices reach.
    const std::string vrts = Vrts(0, Row(2 * half));
    // Triangles of one surface over every vertex from first to last.
    auto strip = [](int brush, int first, int last) {
        std::vector<std::array<int, 3>> triangles;
        // Triangles (v, v+1, v+2) from first up to last - 2, so each strip uses every vertex from
        // first to last.
        for (int v = first; v + 2 <= last; ++v)
            triangles.push_back({v, v + 1, v + 2});
        return Tris(brush, triangles);
    };
    // Each brush takes one half of 35000 vertices, within the 65536 limit.
    const std::string two = strip(0, 0, half - 1) + strip(1, half, 2 * half - 1);
    const std::string brushes =
        Brus(0, {{"a", {1, 1, 1, 1, 0}, 1, 0, {}}, {"b", {1, 1, 1, 1, 0}, 1, 0, {}}});
    std::string errors;
    auto mesh = Load(File(brushes + Node("n", Mesh(-1, vrts + two))), &errors);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(errors, "");
    ASSERT_EQ(mesh->CountSurfaces(), 2);
    for (int k = 1; k <= 2; ++k) {
        auto surf = mesh->GetSurface(k);
        EXPECT_EQ(surf->CountVertices(), half);
        // The last triangle ends at the strip's last vertex, rebased to 34999.
        EXPECT_EQ(surf->TriangleVertex(surf->CountTriangles() - 1, 2), half - 1);
        // Only the surface's own vertices are held, with no room to spare.
        EXPECT_EQ(surf->vert_coords.capacity(), surf->vert_coords.size());
        // 3 floats × 35000 vertices = 105000.
        EXPECT_EQ(surf->vert_coords.size(), 3u * half);
    }
    // Surface 2 starts at file vertex 35000.
    EXPECT_FLOAT_EQ(mesh->GetSurface(2)->VertexX(0), half);

    // A surface naming vertices further apart than 16-bit indices reach loads the
    // few it uses; one using more than they reach is refused.
    FreeWorld();
    // Vertices 0, 1 and 69999 are far apart but only three, so they load without a report.
    auto wide = Load(File(Node("n", Mesh(-1, vrts + Tris(-1, {{0, 1, 2 * half - 1}})))), &errors);
    ASSERT_TRUE(wide);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(wide->GetSurface(1)->CountVertices(), 3);
    FreeWorld();
    std::vector<std::array<int, 3>> many;
    // v steps 0, 3, … up to 65535, which gives 21846 triangles over vertices 0 to 65537: 65538
    // vertices, two more than the limit.
    for (int v = 0; v + 2 < 65540; v += 3)
        many.push_back({v, v + 1, v + 2});
    auto crowded = Load(File(Node("n", Mesh(-1, vrts + Tris(-1, many)))), &errors);
    ASSERT_TRUE(crowded);
    // The refused surface is left with no triangles, and the loaded mesh is still returned.
    EXPECT_EQ(crowded->GetSurface(1)->CountTriangles(), 0);
    EXPECT_NE(errors.find("use more than 65536 vertices"), std::string::npos) << errors;
}

TEST_F(LoaderB3DTest, LoadMeshCollapsesTheHierarchyIntoOneMesh) {
    const std::string leaf = Mesh(-1, Vrts(1, Row(3)) + Tris(-1, {{0, 1, 2}}));
    Placement right;
    // The child is shifted 10 along x, so its copy of the leaf runs from x 10 to 12.
    right.position = {10, 0, 0};
    const std::string path = Save(File(Node("root", leaf + Node("child", right, leaf))));
    auto parent = CreatePivot();
    auto mesh = LoadMesh(path, parent);
    ASSERT_TRUE(mesh);
    // Two entities remain, the pivot and the single mesh; the root and child loaded along the way
    // are gone.
    EXPECT_EQ(TEntity::entity_list.size(), 2u); // the loaded hierarchy is freed
    EXPECT_EQ(GetParent(mesh), parent);
    EXPECT_EQ(CountChildren(mesh), 0);
    ASSERT_EQ(CountSurfaces(mesh), 1);
    EXPECT_EQ(CountVertices(GetSurface(mesh, 1)), 6);
    // The width runs from the root's x = 0 to the child's x = 12.
    EXPECT_FLOAT_EQ(MeshWidth(mesh), 12.0f);
}

TEST_F(LoaderB3DTest, TheFirstBytesChooseB3DWhateverTheName) {
    // The B3D bytes are saved under a .3ds name; they still load as B3D, with both bones.
    const std::string path = Save(SkinnedStrip(), "figure.3ds");
    auto loaded = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(path));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bones.size(), 2u);
}

TEST_F(LoaderB3DTest, RunTimeErrorsNameTheFile) {
    struct Case {
        std::string bytes, message;
    };
    const Case cases[] = {
        {"B3DB" + I32(4) + I32(1), "Invalid b3d file"},
        {File("", 100), "Invalid b3d file version"},
    };
    for (const auto& c : cases) {
        const std::string path = Save(c.bytes);
        try {
            LoadAnimMesh(path);
            ADD_FAILURE() << c.message;
        } catch (const VantorError& error) {
            // The message is the problem, ": " and the path; File() gives the path alone.
            EXPECT_EQ(std::string(error.what()), c.message + ": " + path);
            EXPECT_EQ(error.File(), path);
        }
    }
    // Version 99 still loads, so the refusal starts at 100.
    EXPECT_NO_THROW(LoadAnimMesh(Save(File("", 99))));
    const std::string missing = (dir_ / "missing.b3d").string();
    try {
        // Called directly on a path with no file, the B3D reader raises "File not found".
        TModel::LoadAnimB3D(missing, nullptr);
        ADD_FAILURE() << "File not found";
    } catch (const VantorError& error) {
        EXPECT_EQ(std::string(error.what()), "File not found: " + missing);
    }
}

TEST(UncaughtVantorErrorTest, EndsTheProgramWithItsLineAndStatus1) {
    // The threadsafe style runs the death test in a fresh copy of the test program, so the
    // terminate handler set inside it doesn't stay for later tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::set_terminate(TGlobal::EndOnUncaughtError);
            try {
                throw VantorError("Invalid b3d file", "x.b3d");
            } catch (...) {
                // Calling std::terminate inside the catch leaves the VantorError as the current
                // exception, so the handler can read it. The expected stderr is exactly its
                // message line, with exit code 1.
                std::terminate(); // as for an exception nobody catches
            }
        },
        ::testing::ExitedWithCode(1), "^Invalid b3d file: x.b3d\n$");
}

// ---- Damaged files ----

// Every way in which a damaged file is taken must leave a model whose triangles
// name vertices their surfaces have, or raise the loader's error.
void ExpectSound(const std::shared_ptr<TMesh>& mesh) {
    // A null mesh passes, since a damaged file may leave nothing loaded.
    if (!mesh) return;
    for (const auto& surf : *mesh->surf_list)
        EXPECT_TRUE(surf->TrianglesInRange());
}

TEST_F(LoaderB3DTest, FilesCutAtEveryChunkEdgeAreReported) {
    const std::string whole = SkinnedStrip();
    for (const Span& span : Spans(whole)) {
        // Cuts fall at each chunk's tag, after its tag, after its length, and one byte before its
        // end. Cut 0 and cuts at or past the file's size are skipped, because they would give an
        // empty file or the whole one.
        for (std::size_t cut : {span.start, span.start + 4, span.start + 8, span.end - 1}) {
            if (cut == 0 || cut >= whole.size()) continue;
            SCOPED_TRACE(span.tag + " cut at " + std::to_string(cut));
            FreeWorld();
            std::string errors;
            try {
                ExpectSound(Load(whole.substr(0, cut), &errors));
                // Every cut that loads must report the damage against the file's name.
                EXPECT_NE(errors.find("model.b3d: damaged b3d file"), std::string::npos);
            } catch (const VantorError& error) {
                EXPECT_LT(cut, 12u) << error.what(); // only a cut header is no b3d file
                EXPECT_EQ(std::string(error.what()).rfind("Invalid b3d file: ", 0), 0u);
                // Load's stderr capture is still open after the throw; this reads and ends it.
                EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                              "model.b3d: damaged b3d file, cut short inside its header: "
                              "nothing was loaded\n"),
                          std::string::npos);
            }
        }
    }
}

TEST_F(LoaderB3DTest, ChangedLengthFieldsNeverReadOutOfBounds) {
    const std::string whole = SkinnedStrip();
    for (const Span& span : Spans(whole)) {
        // The length field sits 4 bytes after the chunk's tag.
        const int32_t length = ReadI32(whole, span.start + 4);
        // The new lengths include zero, negatives, off-by-one values, the largest int, and single
        // flipped bits. None may make the loader read past the bytes it has.
        for (int32_t changed : {0, -1, -100, length - 1, length + 1, length + 4, 0x7FFFFFFF,
                                length ^ 0x10000, length ^ 0x4}) {
            SCOPED_TRACE(span.tag + " length " + std::to_string(changed));
            FreeWorld();
            std::string bytes = whole;
            bytes.replace(span.start + 4, 4, I32(changed));
            // Only soundness is checked here: these lengths may load, load partly or raise the
            // loader's error.
            ExpectSound(Load(bytes));
        }
    }
}

TEST_F(LoaderB3DTest, OutOfRangeValuesStopTheLoadWithAReport) {
    const std::string tris = Tris(-1, {{0, 1, 2}});
    auto mesh_with = [&](const std::string& vrts, const std::string& t) {
        return Mesh(-1, vrts + t);
    };
    const std::string good_mesh = mesh_with(Vrts(1, Row(3)), tris);
    std::string deep = Node("deepest", good_mesh);
    // "deepest" wrapped in 100 more nodes nests 101 deep.
    for (int i = 0; i < 100; ++i)
        deep = Node("n" + std::to_string(i), deep);
    struct Case {
        const char* name;
        std::string bytes, problem;
    };
    // Each case breaks one rule, and its problem text must appear in the report.
    const Case cases[] = {
        {"triangle vertex", File(Node("n", mesh_with(Vrts(1, Row(3)), Tris(-1, {{0, 1, 3}})))),
         "a triangle names a vertex"},
        {"negative vertex", File(Node("n", mesh_with(Vrts(1, Row(3)), Tris(-1, {{0, -1, 2}})))),
         "a triangle names a vertex"},
        {"bone vertex", File(Node("n", good_mesh + Anim(2) + Node("b", Bone({{3, 1}})))),
         "a bone weights a vertex"},
        {"key frame",
         File(Node("n", good_mesh + Anim(2) + Node("b", Bone({}) + Keys(1, {{-1, {0, 0, 0}}})))),
         "a key names a frame below 0"},
        {"mesh brush", File(Node("n", Mesh(0, Vrts(1, Row(3)) + tris))), "names a brush"},
        {"triangle brush", File(Node("n", Mesh(-1, Vrts(1, Row(3)) + Tris(2, {{0, 1, 2}})))),
         "names a brush"},
        {"brush texture", File(Brus(1, {{"b", {1, 1, 1, 1, 0}, 1, 0, {0}}})), "names a texture"},
        {"nesting", File(deep), "nested deeper than 100"},
        {"brush layers", File(Chunk("BRUS", I32(1000000000) + Str("b") + std::string(28, '\0'))),
         "runs past the end of its chunk"},
        {"coordinate sets",
         File(Node("n", Mesh(-1, Chunk("VRTS", I32(0) + I32(100000) + I32(100000) +
                                                   std::string(12, '\0'))))),
         "more texture coordinates than the format allows"},
        {"millions of empty coordinate sets",
         File(Node("n", Mesh(-1, Chunk("VRTS", I32(0) + I32(0x02000001) + I32(0) +
                                                   std::string(12, '\0'))))),
         "more texture coordinates than the format allows"},
        {"frame count", File(Node("n", good_mesh + Anim(2000000000))), "frame count"},
        {"empty vertex chunk", File(Node("n", Mesh(-1, Chunk("VRTS", "")))), "too short"},
        {"empty node", File(Chunk("NODE", "")), "name runs past"},
        {"past the file", File("NODE" + I32(1000)), "runs past the end of the file"},
        {"past its parent",
         File(Node("n", Mesh(-1, Vrts(1, Row(3)) + "TRIS" + I32(20))) + std::string(40, 'x')),
         "runs past the chunk that holds it"},
        {"triangles first", File(Node("n", Mesh(-1, tris))), "before their mesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWorld();
        std::string errors;
        const auto loaded = Load(c.bytes, &errors);
        ExpectSound(loaded);
        // A fault before the first node leaves nothing, and the line says so.
        const bool any = !TEntity::entity_list.empty();
        EXPECT_EQ(any, loaded != nullptr);
        EXPECT_NE(errors.find(std::string("model.b3d: damaged b3d file, ") +
                              (any ? "loaded what could be read: " : "nothing was loaded: ")),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find(c.problem), std::string::npos) << errors;
    }
}

TEST_F(LoaderB3DTest, AFaultKeepsWhatCameBeforeIt) {
    // The first triangle is sound; the second names vertex 9 of only 6.
    const std::string mesh = Mesh(-1, Vrts(1, Row(6)) + Tris(-1, {{3, 4, 5}, {0, 1, 9}}));
    std::string errors;
    auto loaded = Load(File(Node("n", mesh)), &errors);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->CountSurfaces(), 1);
    // The sound triangle and its three vertices stay loaded, and the report gives where the fault
    // was found.
    EXPECT_EQ(loaded->GetSurface(1)->CountTriangles(), 1);
    EXPECT_EQ(loaded->GetSurface(1)->CountVertices(), 3);
    EXPECT_NE(errors.find("at byte"), std::string::npos);
}

} // namespace
