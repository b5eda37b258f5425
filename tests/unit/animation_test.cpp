// Bone animation on the skinned strip of fixtures_b3d.h: keys interpolated and
// wrapped, rest poses, sequences, the vertex skinning, and copying and freeing
// animated hierarchies.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "animation/animation.h"
#include "animation/animation_keys.h"
#include "animation/bone.h"
#include "fixtures_b3d.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "temp_path.h"
#include "vantor.h"
#include "world_fixture.h"

namespace fs = std::filesystem;
using namespace fixtureb3d;

namespace {

class AnimationTest : public WorldTest {
  protected:
    std::shared_ptr<TMesh> LoadBytes(const std::string& bytes) {
        const fs::path path = TempPath("vantor_animation_test.b3d");
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
        auto mesh = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(path.string()));
        fs::remove(path);
        return mesh;
    }
};

// The posed (public) position of a vertex of the first animation surface.
std::array<float, 3> Posed(const TMesh& mesh, int v) {
    const auto& c = mesh.anim_surf_list[0]->vert_coords;
    const auto i = static_cast<std::size_t>(v) * 3;
    return {c[i], c[i + 1], -c[i + 2]};
}

void ExpectAt(const TMesh& mesh, int v, std::array<float, 3> expected) {
    const auto p = Posed(mesh, v);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(p[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)], 1e-5f)
            << "vertex " << v << " axis " << k;
}

TEST_F(AnimationTest, PositionKeysInterpolateAndEveryRowFollows) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    struct Case {
        float frame, rise;
    };
    // Keys at 0 (y 0) and 10 (y 2); outside the sequence the frame is clamped.
    const Case cases[] = {{0, 0}, {2.5f, 0.5f}, {10, 2}, {12, 2}, {-3, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        TAnimation::AnimateMesh(mesh, c.frame, 0, 10);
        EXPECT_EQ(mesh->anim_render, 1);
        ExpectAt(*mesh, 0, {-0.5f, c.rise, 0});
        ExpectAt(*mesh, 3, {0.5f, 1 + c.rise, 0}); // half hip, half spine
        ExpectAt(*mesh, 5, {0.5f, 2 + c.rise, 0}); // the spine rides on the hip
    }
    auto hip = std::dynamic_pointer_cast<TBone>(mesh->bones[0]);
    EXPECT_FLOAT_EQ(hip->ky, 0);
    EXPECT_FLOAT_EQ(hip->EntityY(1), 0);
}

// Entities hung from a bone, or from a bone below it, ride along with the pose.
TEST_F(AnimationTest, EntitiesOnBonesFollowThePose) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    struct Hung {
        const char* bone;
        float rest_y; // the bone's height at rest, plus the entity's 0.5
    };
    const Hung hung[] = {{"hip", 0.5f}, {"spine", 1.5f}};
    std::vector<EntityPtr> pivots;
    for (const Hung& h : hung) {
        pivots.push_back(CreatePivot(FindChild(mesh, h.bone)));
        PositionEntity(pivots.back(), 0, 0.5f, 0);
    }
    auto below = CreatePivot(pivots[1]); // one level further down
    for (float frame : {10.0f, 2.5f}) {
        SCOPED_TRACE(frame);
        SetAnimTime(mesh, frame);
        const float rise = frame / 5; // the hip's keys: y 0 at frame 0, 2 at frame 10
        for (std::size_t k = 0; k < pivots.size(); ++k)
            EXPECT_NEAR(EntityY(pivots[k], 1), hung[k].rest_y + rise, 1e-5f) << hung[k].bone;
        EXPECT_NEAR(EntityY(below, 1), 1.5f + rise, 1e-5f);
    }
}

// Before the first key or after the last, a frame holds the nearest key: the
// search that wraps round the sequence must not carry the line past the keys.
TEST_F(AnimationTest, FramesOutsideTheKeysHoldTheNearestKey) {
    struct Case {
        int first_key;
        float frame;
        int last;
        float rise;
    };
    const Case cases[] = {{1, 0, 11, 0}, {0, 11, 12, 2}, {0, 11.5f, 12, 2}, {1, 0.5f, 11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        FreeWorld();
        auto mesh = LoadBytes(SkinnedStrip("", {c.first_key, false}));
        ASSERT_TRUE(mesh);
        TAnimation::AnimateMesh(mesh, c.frame, 0, c.last);
        ExpectAt(*mesh, 0, {-0.5f, c.rise, 0});
    }
}

TEST_F(AnimationTest, ASingleKeyIsFoundFromEitherSide) {
    const std::string mesh =
        Mesh(-1, Vrts(1, {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}) + Tris(-1, {{0, 1, 2}}));
    const std::string bone = Node("b", Bone({{0, 1}, {1, 1}, {2, 1}}) + Keys(1, {{5, {0, 3, 0}}}));
    auto loaded = LoadBytes(File(Node("n", mesh + Anim(10) + bone)));
    ASSERT_TRUE(loaded);
    for (float frame : {2.0f, 5.0f, 8.5f}) {
        TAnimation::AnimateMesh(loaded, frame, 0, 10);
        ExpectAt(*loaded, 1, {1, 3, 0});
    }
}

// A rest rotation with no rotation keys poses every vertex where the file put it.
TEST_F(AnimationTest, BonesWithoutRotationKeysKeepTheirRestRotation) {
    const std::string mesh =
        Mesh(-1, Vrts(1, {{{0, 0, 0}}, {{1, 0, 2}}, {{0, 1, 3}}}) + Tris(-1, {{0, 1, 2}}));
    Placement turned;
    turned.position = {1, 2, 3};
    turned.rotation = {0.8660254f, 0.1f, 0.4f, 0.2828427f}; // an arbitrary unit quaternion
    const std::string bone =
        Node("b", turned, Bone({{0, 1}, {1, 1}, {2, 1}}) + Keys(1, {{0, {1, 2, 3}}}));
    auto loaded = LoadBytes(File(Node("n", mesh + Anim(4) + bone)));
    ASSERT_TRUE(loaded);
    TAnimation::AnimateMesh(loaded, 2, 0, 4);
    ExpectAt(*loaded, 1, {1, 0, 2});
    ExpectAt(*loaded, 2, {0, 1, 3});
}

TEST_F(AnimationTest, RotationKeysTurnTheVerticesAboutTheirBone) {
    std::vector<Vertex> vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
    const std::string mesh = Mesh(-1, Vrts(1, vertices) + Tris(-1, {{0, 1, 2}}));
    const float s = std::sqrt(0.5f);
    const std::string bone = Node("b", Bone({{0, 1}, {1, 1}, {2, 1}}) +
                                           Keys(4, {{0, {1, 0, 0, 0}}, {10, {s, 0, 0, s}}}));
    auto loaded = LoadBytes(File(Node("n", mesh + Anim(10) + bone)));
    ASSERT_TRUE(loaded);
    TAnimation::AnimateMesh(loaded, 10, 0, 10);
    ExpectAt(*loaded, 1, {0, -1, 0}); // a quarter turn about z
    TAnimation::AnimateMesh(loaded, 5, 0, 10);
    const auto half = Posed(*loaded, 1);
    EXPECT_NEAR(half[0], s, 1e-5f);
    EXPECT_NEAR(half[1], -s, 1e-5f);
}

TEST_F(AnimationTest, SetAnimTimeWrapsRoundTheSequence) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    SetAnimTime(mesh, 12, 0);
    EXPECT_FLOAT_EQ(mesh->anim_time, 2);
    EXPECT_EQ(Animating(mesh), 0);
    EXPECT_FLOAT_EQ(AnimTime(mesh), 2);
    ExpectAt(*mesh, 0, {-0.5f, 0.4f, 0});
    SetAnimTime(mesh, -13, 0);
    EXPECT_FLOAT_EQ(mesh->anim_time, 7);
    SetAnimTime(mesh, 20, 0); // a whole number of lengths past: the last frame
    EXPECT_FLOAT_EQ(mesh->anim_time, 10);
    SetAnimTime(mesh, 1e9f, 0); // wrapped at once, not by a billion steps
    EXPECT_GE(mesh->anim_time, 0);
    EXPECT_LE(mesh->anim_time, 10);
}

TEST_F(AnimationTest, SequencesCountFromTheStartOfTheirBase) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(ExtractAnimSeq(mesh, 20, 30), 1);
    EXPECT_EQ(ExtractAnimSeq(mesh, 5, 9, 1), 2);
    EXPECT_EQ(mesh->anim_seqs_first[2], 25);
    EXPECT_EQ(mesh->anim_seqs_last[2], 29);
    EXPECT_EQ(ExtractAnimSeq(mesh, 1, 2, 7), 0); // no sequence 7: nothing changes
    EXPECT_EQ(mesh->no_seqs, 2);
    Animate(mesh, 1, 1, 2);
    EXPECT_EQ(AnimSeq(mesh), 2);
    EXPECT_EQ(AnimLength(mesh), 4);
    EXPECT_FLOAT_EQ(mesh->anim_time, 25);
    EXPECT_EQ(Animating(mesh), 1);
    Animate(mesh, 1, 1, 9); // no sequence 9
    EXPECT_EQ(AnimSeq(mesh), 2);
    Animate(mesh, 1, 1, 0, 4);
    EXPECT_FLOAT_EQ(mesh->anim_time, 0);
    EXPECT_EQ(AnimTime(mesh), 0);
}

// A program writes a sequence of its own: a new range after the file's frames,
// keyed from poses it sets, then played by SetAnimTime and Animate.
TEST_F(AnimationTest, ProgramWrittenKeysPlay) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    auto hip = mesh->bones[0];
    const int seq = AddAnimSeq(mesh, 10);
    EXPECT_EQ(seq, 1);
    EXPECT_EQ(AnimSeqFirst(mesh, seq), 11);
    EXPECT_EQ(mesh->anim_seqs_last[1], 21);
    EXPECT_EQ(mesh->anim_seqs_last[0], 21); // the whole animation covers it

    PositionEntity(hip, 1, 0, 0);
    EXPECT_EQ(SetAnimKey(hip, 11), 1);
    PositionEntity(hip, 3, 0, 0);
    EXPECT_EQ(SetAnimKey(hip, 21, 1, 0, 0), 1);
    SetAnimTime(mesh, 5, seq);
    ExpectAt(*mesh, 0, {1.5f, 0, 0});
    ExpectAt(*mesh, 5, {2.5f, 2, 0}); // the spine rides on the hip
    SetAnimTime(mesh, 5, 0);          // the file's keys play as before
    ExpectAt(*mesh, 0, {-0.5f, 1, 0});

    Animate(mesh, 1, 2.5f, seq);
    UpdateWorld(); // poses at the first frame, then moves on
    ExpectAt(*mesh, 0, {0.5f, 0, 0});
    UpdateWorld();
    ExpectAt(*mesh, 0, {1, 0, 0});

    // A mesh given keys every bone at once; a key again at a frame replaces it.
    PositionEntity(hip, 7, 0, 0);
    EXPECT_EQ(SetAnimKey(mesh, 21), 1);
    auto spine = std::dynamic_pointer_cast<TBone>(mesh->bones[1]);
    ASSERT_TRUE(spine->keys->At(21));
    EXPECT_FLOAT_EQ(spine->keys->At(21)->py, 1);
    const auto* key = std::dynamic_pointer_cast<TBone>(hip)->keys->At(21);
    EXPECT_EQ(key->flags, 7);
    EXPECT_FLOAT_EQ(key->px, 7);
}

// A key holds the bone's turn as it stood: played back, the bone's matrix is the
// one the turn gave it, whichever way round it turned.
TEST_F(AnimationTest, KeyedRotationsPlayBackAsTurned) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    auto spine = mesh->bones[1];
    const int seq = AddAnimSeq(mesh, 0);
    // Half turns and turns of 120 degrees about each axis lead the quaternion to be
    // taken from each of the matrix's diagonal elements.
    const std::array<float, 3> turns[] = {{0, 0, 0},       {0, 180, 0},    {120, 0, 0},
                                          {0, 120, 0},     {0, 0, -120},   {30, 50, 70},
                                          {170, -100, 45}, {10, 179, -179}};
    for (const auto& t : turns) {
        SCOPED_TRACE(testing::Message() << t[0] << " " << t[1] << " " << t[2]);
        RotateEntity(spine, t[0], t[1], t[2]);
        const TMatrix turned = spine->mat;
        EXPECT_EQ(SetAnimKey(spine, 11, 0, 1, 0), 1);
        SetAnimTime(mesh, 0, seq);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(spine->mat.grid[i][j], turned.grid[i][j], 1e-4f) << i << j;
    }
}

// Refused calls change nothing and say so by their result.
TEST_F(AnimationTest, KeysAndSequencesNeedAnAnimatedMesh) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    auto hip = mesh->bones[0];
    EntityPtr none;
    const EntityPtr others[] = {none, CreatePivot(), CreateCube()};
    for (const auto& ent : others) {
        EXPECT_EQ(AddAnimSeq(ent, 5), -1);
        EXPECT_EQ(AnimSeqFirst(ent, 0), -1);
        EXPECT_EQ(SetAnimKey(ent, 1), 0);
    }
    EXPECT_EQ(AddAnimSeq(mesh, -1), -1);
    EXPECT_EQ(AddAnimSeq(mesh, INT_MAX), -1);
    EXPECT_EQ(AnimSeqFirst(mesh, 1), -1) << "no sequence 1";
    EXPECT_EQ(AnimSeqFirst(mesh, -1), -1);
    EXPECT_EQ(SetAnimKey(hip, -1), 0);
    EXPECT_EQ(SetAnimKey(hip, 3, 0, 0, 0), 0);
    FreeEntity(mesh->bones[1]);
    EXPECT_EQ(SetAnimKey(mesh->bones[1], 3), 0); // freed: no keys to write
    EXPECT_EQ(mesh->no_seqs, 0);
    EXPECT_EQ(mesh->anim_seqs_last[0], 10);
    EXPECT_FALSE(std::dynamic_pointer_cast<TBone>(hip)->keys->At(3));
}

// A second file with the strip's skeleton: the hip slides 4 along x over 8 frames.
std::string SlideFile(const std::string& bone_name) {
    const std::string spine = Node("spine", Bone({}));
    return File(Node(
        "figure",
        Anim(8) + Node(bone_name, Bone({}) + Keys(1, {{0, {0, 0, 0}}, {8, {4, 0, 0}}}) + spine)));
}

TEST_F(AnimationTest, LoadAnimSeqAppendsAnotherFilesKeys) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    const fs::path path = TempPath("vantor_anim_seq_test.b3d");
    auto write = [&](const std::string& bytes) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    };
    write(SlideFile("hip"));
    EXPECT_EQ(LoadAnimSeq(mesh, path.string()), 1);
    EXPECT_EQ(AnimSeqFirst(mesh, 1), 11);
    EXPECT_EQ(mesh->anim_seqs_last[1], 19);
    EXPECT_EQ(TEntity::entity_list.size(), 3u); // the file's own entities are gone
    SetAnimTime(mesh, 4, 1);
    ExpectAt(*mesh, 0, {1.5f, 0, 0});
    SetAnimTime(mesh, 2.5f, 0);
    ExpectAt(*mesh, 0, {-0.5f, 0.5f, 0});

    struct Failure {
        std::string bytes, why;
    };
    const Failure failures[] = {
        {SlideFile("tail"), "no bone matches"}, {"BB3", "not a b3d file"}, {"", "missing file"}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.why);
        if (f.bytes.empty()) {
            fs::remove(path);
        } else {
            write(f.bytes);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadAnimSeq(mesh, path.string()), -1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(path.string() + ": ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(mesh->no_seqs, 1);
    EXPECT_EQ(TEntity::entity_list.size(), 3u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadAnimSeq(CreatePivot(), path.string()), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path.string()), std::string::npos);
}

// Sequences reaching far past the keys, or to the ends of the int range, pose at
// once and measure their length without wrapping round.
TEST_F(AnimationTest, SequencesOfAnyRangePose) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    struct Case {
        int first, last, length;
        float rise; // at time 5; a range without keys takes the rest pose
    };
    const Case cases[] = {{0, 100000000, 100000000, 1},
                          {0, INT_MAX, INT_MAX, 1},
                          {INT_MIN, INT_MAX, INT_MAX, 0},
                          {INT_MAX, INT_MAX, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const int seq = ExtractAnimSeq(mesh, c.first, c.last);
        SetAnimTime(mesh, 5, seq);
        EXPECT_EQ(AnimLength(mesh), c.length);
        ExpectAt(*mesh, 0, {-0.5f, c.rise, 0});
        Animate(mesh, 1, 1e6f, seq);
        UpdateWorld();
        UpdateWorld();
    }
    EXPECT_EQ(mesh->anim_seqs_last[ExtractAnimSeq(mesh, 1, INT_MAX, 1)], INT_MAX);
}

TEST_F(AnimationTest, NonAnimatedMeshesAreNeverPosed) {
    auto cube = CreateCube();
    TAnimation::AnimateMesh(cube, 3, 0, 10);
    TAnimation::AnimateMesh2(cube, 0.5f, 0, 10);
    EXPECT_EQ(cube->anim_render, 0);
    auto pivot = CreatePivot();
    SetAnimTime(pivot, 1, 0);
    EXPECT_EQ(pivot->anim_render, 0);
}

TEST_F(AnimationTest, CopiesDeformTheirOwnVertices) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    auto copy = std::dynamic_pointer_cast<TMesh>(CopyEntity(mesh));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->bones.size(), 2u);
    EXPECT_NE(copy->bones[0], mesh->bones[0]);
    EXPECT_EQ(copy->bones[1]->GetParent(), copy->bones[0]);
    auto copied_hip = std::dynamic_pointer_cast<TBone>(copy->bones[0]);
    auto hip = std::dynamic_pointer_cast<TBone>(mesh->bones[0]);
    EXPECT_NE(copied_hip->keys, hip->keys);
    EXPECT_FLOAT_EQ(copied_hip->keys->At(10)->py, 2);
    EXPECT_EQ(TEntity::entity_list.size(), 6u);

    TAnimation::AnimateMesh(copy, 10, 0, 10);
    TAnimation::AnimateMesh(mesh, 0, 0, 10);
    ExpectAt(*copy, 0, {-0.5f, 2, 0});
    ExpectAt(*mesh, 0, {-0.5f, 0, 0});
}

// FreeEntity on a bone drops its keys and nothing else: the skeleton stays whole,
// its children keep moving about it. Freeing the model takes every bone with it.
TEST_F(AnimationTest, FreeingABoneKeepsTheSkinWhole) {
    auto mesh = LoadBytes(SkinnedStrip());
    ASSERT_TRUE(mesh);
    auto hip = std::dynamic_pointer_cast<TBone>(mesh->bones[0]);
    auto spine = std::dynamic_pointer_cast<TBone>(mesh->bones[1]);
    FreeEntity(spine);
    EXPECT_EQ(spine->keys, nullptr);
    EXPECT_EQ(TEntity::entity_list.size(), 3u);
    EXPECT_EQ(spine->GetParent(), hip);
    TAnimation::AnimateMesh(mesh, 5, 0, 10);
    ExpectAt(*mesh, 0, {-0.5f, 1, 0});
    ExpectAt(*mesh, 5, {0.5f, 3, 0}); // the spine still rides on the hip
    FreeEntity(hip);
    EXPECT_EQ(hip->CountChildren(), 1);
    TAnimation::AnimateMesh(mesh, 5, 0, 10);
    ExpectAt(*mesh, 5, {0.5f, 2, 0}); // all at rest
    FreeEntity(mesh);
    EXPECT_TRUE(TEntity::entity_list.empty());
}

// Two skinned meshes under one node, each with its own bone: the second mesh's
// weights name its bone by the file's count (2), so its copy must keep that number.
TEST_F(AnimationTest, CopiesOfTwoSkinnedMeshesPoseLikeTheOriginal) {
    const std::string tri =
        Vrts(1, {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}) + Tris(-1, {{0, 1, 2}});
    auto part = [&](const std::string& name, float rise) {
        return Node(name,
                    Mesh(-1, tri) + Anim(10) +
                        Node(name + "_bone", Bone({{0, 1}, {1, 1}, {2, 1}}) +
                                                 Keys(1, {{0, {0, 0, 0}}, {10, {0, rise, 0}}})));
    };
    auto root = LoadBytes(File(Node("root", part("m1", 1) + part("m2", 5))));
    ASSERT_TRUE(root);
    auto copy = CopyEntity(root);
    for (const auto& model : {std::static_pointer_cast<TEntity>(root), copy}) {
        auto m2 = std::dynamic_pointer_cast<TMesh>(model->FindChild("m2"));
        ASSERT_TRUE(m2);
        TAnimation::AnimateMesh(m2, 10, 0, 10);
        ExpectAt(*m2, 1, {1, 5, 0});
    }
    auto copied_m2 = std::dynamic_pointer_cast<TMesh>(copy->FindChild("m2"));
    EXPECT_EQ(copied_m2->bones[1], copy->FindChild("m2_bone"));
}

// The generated figure (the media folder): two brushes' surfaces, nine bones, and
// every frame of its animation posing every vertex near the figure's own box.
TEST_F(AnimationTest, GeneratedFigurePosesWithinItsReach) {
    auto figure = std::dynamic_pointer_cast<TMesh>( // with its textures, though no display is open
        TMesh::LoadAnimMesh((fs::path(VANTOR_MEDIA_DIR) / "figure.b3d").string()));
    ASSERT_TRUE(figure);
    ASSERT_EQ(figure->CountSurfaces(), 2);
    EXPECT_EQ(figure->CountVertices(), 192); // as assimp counts them
    EXPECT_EQ(figure->CountTriangles(), 96);
    EXPECT_EQ(figure->bones.size(), 9u);
    EXPECT_EQ(figure->anim_seqs_last[0], 92);
    EXPECT_TRUE(figure->GetSurface(1)->brush.tex[0]);
    for (int frame = 0; frame <= 92; ++frame) {
        SetAnimTime(figure, static_cast<float>(frame));
        for (const auto& anim : figure->anim_surf_list) {
            for (int v = 0; v < anim->no_verts; ++v) {
                const float* p = &anim->vert_coords[static_cast<std::size_t>(v) * 3];
                ASSERT_LT(std::fabs(p[0]), 1.5f) << "frame " << frame;
                ASSERT_LT(std::fabs(p[2]), 1.5f) << "frame " << frame;
                ASSERT_GT(p[1], -0.5f) << "frame " << frame;
                ASSERT_LT(p[1], 2.6f) << "frame " << frame;
            }
        }
    }
}

} // namespace
