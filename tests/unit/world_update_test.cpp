// UpdateWorld's animation step in each play mode and through a transition, and
// ClearWorld freeing entities (animated hierarchies included) and textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures_b3d.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "temp_path.h"
#include "vantor.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

class WorldUpdateTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        const fs::path path = TempPath("vantor_world_update.b3d");
        const std::string bytes = fixtureb3d::SkinnedStrip();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
        mesh_ = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(path.string()));
        fs::remove(path);
        ASSERT_TRUE(mesh_);
    }

    // The hip's rise, read from the bottom-left vertex: 0.2 per frame.
    float Rise() const { return mesh_->anim_surf_list[0]->vert_coords[1]; }

    std::shared_ptr<TMesh> mesh_;
};

TEST_F(WorldUpdateTest, PlayModesStepTheTime) {
    struct Case {
        const char* name;
        int mode;
        std::vector<float> times; // after each update
        int dir_after, mode_after;
    };
    const Case cases[] = {
        {"loop", 1, {3, 6, 9, 2, 5}, 1, 1},
        // Past the end it turns and steps back on the same update.
        {"ping-pong", 2, {4, 8, 4, 0, 0, 4}, 1, 2},
        {"once", 3, {4, 8, 10, 10}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mesh_->anim_dir = 1;
        Animate(mesh_, c.mode, c.mode == 1 ? 1.5f : 2.0f);
        for (float expected : c.times) {
            UpdateWorld(2);
            EXPECT_FLOAT_EQ(mesh_->anim_time, expected);
        }
        EXPECT_EQ(mesh_->anim_dir, c.dir_after);
        EXPECT_EQ(mesh_->anim_mode, c.mode_after);
    }
}

TEST_F(WorldUpdateTest, PingPongTurnsAtTheStartToo) {
    Animate(mesh_, 2, 4);
    const float expected[] = {4, 8, 4, 0, 0, 4, 8, 4};
    const int dirs[] = {1, 1, -1, -1, 1, 1, 1, -1};
    for (int i = 0; i < 8; ++i) {
        UpdateWorld(1);
        EXPECT_FLOAT_EQ(mesh_->anim_time, expected[i]) << "update " << i;
        EXPECT_EQ(mesh_->anim_dir, dirs[i]) << "update " << i;
    }
}

TEST_F(WorldUpdateTest, PlayingOnceStopsOnTheLastFrame) {
    Animate(mesh_, 3, 4);
    for (int i = 0; i < 3; ++i)
        UpdateWorld(1);
    EXPECT_FLOAT_EQ(mesh_->anim_time, 10);
    EXPECT_EQ(mesh_->anim_mode, 0);
    EXPECT_EQ(Animating(mesh_), 0);
    UpdateWorld(1); // poses the last frame, then stops updating
    EXPECT_NEAR(Rise(), 2, 1e-5f);
    EXPECT_EQ(mesh_->anim_update, 0);
}

TEST_F(WorldUpdateTest, AOneFrameTransitionStartsTheSequenceAtItsFirstFrame) {
    const int seq = ExtractAnimSeq(mesh_, 5, 10);
    Animate(mesh_, 1, 1, seq, 1);
    UpdateWorld(1);
    EXPECT_NEAR(Rise(), 2, 1e-5f); // frame 5 holds the sequence's one key, at 10
    EXPECT_FLOAT_EQ(mesh_->anim_time, 6);
    EXPECT_FLOAT_EQ(AnimTime(mesh_), 1);
}

TEST_F(WorldUpdateTest, ATransitionBlendsIntoTheNewSequence) {
    SetAnimTime(mesh_, 0);
    const int seq = ExtractAnimSeq(mesh_, 5, 10);
    Animate(mesh_, 1, 1, seq, 4);
    EXPECT_EQ(Animating(mesh_), 1);
    // Towards the sequence's first position key (frame 10, rise 2) in thirds.
    const float rises[] = {2.0f / 3, 4.0f / 3, 2};
    for (float rise : rises) {
        UpdateWorld(1);
        EXPECT_NEAR(Rise(), rise, 1e-5f);
    }
    EXPECT_FLOAT_EQ(mesh_->anim_time, 5);
    EXPECT_EQ(mesh_->anim_trans, 1);
    UpdateWorld(1);
    EXPECT_EQ(mesh_->anim_trans, 0);
    EXPECT_FLOAT_EQ(mesh_->anim_time, 6);
    EXPECT_FLOAT_EQ(AnimTime(mesh_), 1);
}

TEST_F(WorldUpdateTest, StoppedAndStillEntitiesAreLeftAlone) {
    Animate(mesh_, 0, 1);
    UpdateWorld(1);
    EXPECT_EQ(mesh_->anim_update, 0);
    mesh_->anim_render = 0;
    UpdateWorld(1);
    EXPECT_EQ(mesh_->anim_render, 0);
}

TEST_F(WorldUpdateTest, ClearWorldFreesEntitiesAndTexturesAsAsked) {
    auto pixmap = CreatePixmap(4, 4, PixelFormat::RGBA8888);
    const std::string image = TempPath("vantor_clear_world.png").string();
    ASSERT_TRUE(SavePixmapPNG(pixmap, image));
    TTexture::tex_list.clear();
    auto tex = TTexture::LoadTexture(image, 1); // no display here: the class loads anyway
    fs::remove(image);
    ASSERT_TRUE(tex);
    auto copy = CopyEntity(mesh_, CreatePivot());
    CreateCube(copy);
    const auto entities = TEntity::entity_list.size();
    ASSERT_EQ(entities, 8u); // mesh and 2 bones, a pivot with their copies, a cube

    // Left alone, the pivot goes before the copy's bones, which come first of
    // the copy: ClearWorld meets a bone whose mesh is still in the world.
    EntityParent(copy, nullptr);
    ClearWorld(0, 1, 0);
    EXPECT_EQ(TEntity::entity_list.size(), entities);
    EXPECT_EQ(TTexture::tex_list.size(), 1u);
    ClearWorld(1, 0, 0);
    EXPECT_TRUE(TEntity::entity_list.empty());
    EXPECT_EQ(TTexture::tex_list.size(), 1u);
    ClearWorld(0, 0, 1);
    EXPECT_TRUE(TTexture::tex_list.empty());
}

} // namespace
