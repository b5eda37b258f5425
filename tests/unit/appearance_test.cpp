// Entity appearance and ordering: what reaches the entity's brush, what reaches
// a mesh's surface brushes, how painting copies, and where ordered entities sit
// in the entity and camera lists. Textures are made without GL.
#include <gtest/gtest.h>

#include <vector>

#include "core/camera.h"
#include "core/entity.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

using EntityPtr = std::shared_ptr<TEntity>;

// Builds a texture without GL: no_frames is the range that EntityTexture clamps frames into, and
// frame_textures gets one zero handle per frame so the two sizes agree. With frames of 0 the
// vector is empty.
std::shared_ptr<TTexture> TextureWithFrames(int frames) {
    auto tex = std::make_shared<TTexture>();
    tex->no_frames = frames;
    tex->frame_textures.assign(frames, 0);
    return tex;
}

class AppearanceTest : public WorldTest {
  protected:
    // Copies entity_list into a vector, so EXPECT_EQ can compare the whole order in one check and
    // print both sides when they differ.
    static std::vector<EntityPtr> EntityListNow() {
        return {TEntity::entity_list.begin(), TEntity::entity_list.end()};
    }

    // A mesh with two surfaces whose brushes differ from the entity's.
    static std::shared_ptr<TMesh> MeshWithTwoSurfaces() {
        // The surface brushes use blends 1 and 2, and the second also has fx 4. None of these
        // match a default entity brush, so later checks can tell which fields an entity call
        // passes down to the surfaces.
        auto mesh = CreateMesh();
        auto first = CreateBrush(255, 0, 0);
        BrushBlend(first, 1);
        auto second = CreateBrush(0, 0, 255);
        BrushBlend(second, 2);
        BrushFX(second, 4);
        CreateSurface(mesh, first);
        CreateSurface(mesh, second);
        return mesh;
    }
};

// Colour channels are divided by 255 and are not clamped. So 127.5 gives 0.5, 510 gives 2 and -255
// gives -1. Alpha, shininess, fx and blend are stored exactly as passed, even out of range.
TEST_F(AppearanceTest, SettersWriteTheEntityBrushUnclamped) {
    EntityPtr e = CreatePivot();
    EXPECT_EQ(EntityColor(e, 255, 127.5f, 0), 0);
    EXPECT_FLOAT_EQ(e->brush.red, 1.0f);
    EXPECT_FLOAT_EQ(e->brush.green, 0.5f);
    EXPECT_FLOAT_EQ(e->brush.blue, 0.0f);

    EntityColor(e, 510, -255, 0);
    EXPECT_FLOAT_EQ(e->brush.red, 2.0f);
    EXPECT_FLOAT_EQ(e->brush.green, -1.0f);
    EXPECT_EQ(EntityAlpha(e, 1.5f), 0);
    EXPECT_EQ(e->brush.alpha, 1.5f);
    EXPECT_EQ(EntityShininess(e, 0.25f), 0);
    EXPECT_EQ(e->brush.shine, 0.25f);
    EXPECT_EQ(EntityFX(e, 41), 0);
    EXPECT_EQ(e->brush.fx, 41);
    EXPECT_EQ(EntityBlend(e, 3), 0);
    EXPECT_EQ(e->brush.blend, 3);

    // Auto fade sets the flag to 1 and stores both distances as floats.
    EXPECT_EQ(EntityAutoFade(e, 10, 50), 0);
    EXPECT_EQ(e->auto_fade, 1);
    EXPECT_EQ(e->fade_near, 10.0f);
    EXPECT_EQ(e->fade_far, 50.0f);
}

TEST_F(AppearanceTest, EntityTextureClampsTheFrameAndOnlyRaisesTheLayerCount) {
    auto e = CreatePivot();
    auto three = TextureWithFrames(3), other = TextureWithFrames(1);

    // Frame 5 on a three-frame texture clamps to the last frame, 2. Layer 1 raises no_texs to 2,
    // which is the layer index plus one.
    EXPECT_EQ(EntityTexture(e, three, 5, 1), 0);
    EXPECT_EQ(e->brush.tex[1], three);
    EXPECT_EQ(e->brush.tex_frame, 2);
    EXPECT_EQ(e->brush.no_texs, 2);

    // One frame serves every layer, and a lower layer leaves the count alone.
    EntityTexture(e, other, 0, 0);
    EXPECT_EQ(e->brush.tex[0], other);
    EXPECT_EQ(e->brush.tex[1], three);
    EXPECT_EQ(e->brush.tex_frame, 0);
    EXPECT_EQ(e->brush.no_texs, 2);

    struct Case {
        int frame, frames, stored;
    };
    // Frames are clamped into 0 to frames-1. With 3 frames, -4 becomes 0, 1 stays 1 and 3 becomes
    // 2. With 1 frame, 7 becomes 0.
    for (const Case c : {Case{-4, 3, 0}, Case{1, 3, 1}, Case{3, 3, 2}, Case{7, 1, 0}}) {
        EntityTexture(e, TextureWithFrames(c.frames), c.frame, 0);
        EXPECT_EQ(e->brush.tex_frame, c.stored) << c.frame << " of " << c.frames;
    }
    // A texture without frames leaves no frame to clamp to: frame 0, never -1.
    EntityTexture(e, TextureWithFrames(0), 3, 0);
    EXPECT_EQ(e->brush.tex_frame, 0);
}

TEST_F(AppearanceTest, EntityTextureReleasesTheReplacedTextureAndIgnoresBadLayers) {
    auto e = CreatePivot();
    auto first = TextureWithFrames(1);
    // The weak_ptr watches the texture without owning it. After first.reset() only layer 3 of the
    // brush holds it, so it expires exactly when the replacement drops that reference.
    std::weak_ptr<TTexture> watch = first;
    EntityTexture(e, first, 0, 3);
    first.reset();
    ASSERT_FALSE(watch.expired());
    EntityTexture(e, TextureWithFrames(1), 0, 3);
    EXPECT_TRUE(watch.expired());

    // Layers -1, 8 and 100 are out of range: the call still returns 0 and changes nothing.
    // CompareBrushes does not look at tex_frame (the paint test gets 1 for brushes with frames 3
    // and 0), so the frame is checked separately.
    const TBrush before = e->brush;
    for (int index : {-1, 8, 100})
        EXPECT_EQ(EntityTexture(e, TextureWithFrames(4), 2, index), 0);
    EXPECT_EQ(TBrush::CompareBrushes(e->brush, before), 1);
    EXPECT_EQ(e->brush.tex_frame, before.tex_frame);
}

TEST_F(AppearanceTest, PaintEntityCopiesValuesSharesTexturesAndKeepsTheFrame) {
    auto e = CreatePivot();
    // Frame 3 of a four-frame texture is stored as 3. This lets the check below show that painting
    // keeps it.
    EntityTexture(e, TextureWithFrames(4), 3, 0);

    auto tex = TextureWithFrames(2);
    auto b = CreateBrush(51, 102, 153);
    b->name = "hull";
    BrushAlpha(b, 0.5f);
    BrushShininess(b, 0.75f);
    BrushBlend(b, 2);
    BrushFX(b, 16);
    BrushTexture(b, tex, 1, 2);
    // The brush's frame is forced to 0, so an entity frame still at 3 after painting proves the
    // frame was not copied.
    b->tex_frame = 0;

    // Painting copies the name, the values and no_texs (3, since layer 2 was used). The layer
    // pointers are copied, so the entity shares tex rather than getting a new texture.
    EXPECT_EQ(PaintEntity(e, b), 0);
    EXPECT_EQ(e->brush.name, "hull");
    EXPECT_EQ(e->brush.tex[2], tex); // the same texture, not a copy
    EXPECT_EQ(e->brush.tex[0], nullptr);
    EXPECT_EQ(e->brush.no_texs, 3);
    EXPECT_EQ(TBrush::CompareBrushes(e->brush, *b), 1);
    EXPECT_EQ(e->brush.tex_frame, 3);

    // The brush is not kept: later changes to it stay with it.
    BrushColor(b, 0, 0, 0);
    BrushTexture(b, TextureWithFrames(1), 0, 2);
    // The red of 0.2 is the 51 / 255 copied at paint time; the later BrushColor on b does not
    // reach the entity.
    EXPECT_FLOAT_EQ(e->brush.red, 0.2f);
    EXPECT_EQ(e->brush.tex[2], tex);
}

TEST_F(AppearanceTest, GetEntityBrushIsAnIndependentCopyOfTheEntityBrush) {
    auto tex = TextureWithFrames(3);
    auto pivot = CreatePivot();
    EntityColor(pivot, 0, 255, 0);
    EntityTexture(pivot, tex, 2, 1);

    // GetEntityBrush returns a new brush. It matches the entity's brush, including frame 2, and
    // recolouring it leaves the pivot's red at 0.
    auto copy = GetEntityBrush(pivot);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TBrush::CompareBrushes(*copy, pivot->brush), 1);
    EXPECT_EQ(copy->tex_frame, 2); // unlike painting, the frame comes along
    EXPECT_EQ(copy->tex[1], tex);
    BrushColor(copy, 255, 0, 0);
    EXPECT_FLOAT_EQ(pivot->brush.red, 0.0f);

    // A mesh's is its own brush, not one of its surfaces'.
    auto mesh = MeshWithTwoSurfaces();
    auto mesh_brush = GetEntityBrush(mesh);
    // The mesh's own brush is still the default, equal to TBrush() with blend 0, even though its
    // surfaces carry blends 1 and 2.
    EXPECT_EQ(TBrush::CompareBrushes(*mesh_brush, TBrush()), 1);
    EXPECT_EQ(mesh_brush->blend, 0);
}

TEST_F(AppearanceTest, OnlyEntityBlendReachesTheSurfaceBrushes) {
    auto mesh = MeshWithTwoSurfaces();
    auto first = GetSurface(mesh, 1), second = GetSurface(mesh, 2);
    // Copies of both surface brushes are kept so that every field can be compared after the entity
    // calls.
    const TBrush first_before = first->brush, second_before = second->brush;

    EntityColor(mesh, 0, 255, 0);
    EntityAlpha(mesh, 0.5f);
    EntityShininess(mesh, 1);
    EntityFX(mesh, 32);
    EntityTexture(mesh, TextureWithFrames(1), 0, 0);
    PaintEntity(mesh, CreateBrush(10, 20, 30));
    // Colour, alpha, shininess, fx, texture and painting all changed only the mesh's own brush, so
    // both surface brushes still equal their snapshots.
    EXPECT_EQ(TBrush::CompareBrushes(first->brush, first_before), 1);
    EXPECT_EQ(TBrush::CompareBrushes(second->brush, second_before), 1);

    // Blend is written to the mesh brush and to every surface brush, and no other surface field is
    // touched.
    EntityBlend(mesh, 3);
    EXPECT_EQ(mesh->brush.blend, 3);
    EXPECT_EQ(first->brush.blend, 3);
    EXPECT_EQ(second->brush.blend, 3);
    EXPECT_EQ(second->brush.fx, 4); // nothing else of the surface changes
    EXPECT_FLOAT_EQ(second->brush.blue, 1.0f);
}

TEST_F(AppearanceTest, EntityBlendThroughAnEntityReferenceReachesSharedSurfaces) {
    auto mesh = MeshWithTwoSurfaces();
    // The copy has its own brush but shares the mesh's surfaces. So blend set through the copy
    // changes the surfaces of the source too, while the source's own brush keeps blend 0.
    EntityPtr copy = CopyEntity(mesh);
    EntityBlend(copy, 2); // dispatched to the mesh through the entity reference
    EXPECT_EQ(copy->brush.blend, 2);
    EXPECT_EQ(mesh->brush.blend, 0);                // the source keeps its own brush...
    EXPECT_EQ(GetSurface(mesh, 1)->brush.blend, 2); // ...but shares the surfaces

    // A mesh with no surfaces still takes the blend on its own brush and returns 0.
    auto empty = CreateMesh();
    EXPECT_EQ(EntityBlend(empty, 1), 0);
    EXPECT_EQ(empty->brush.blend, 1);
}

TEST_F(AppearanceTest, EntityOrderLeavesEntityListAloneButPlacesLaterEntities) {
    EntityPtr a = CreatePivot(), b = CreatePivot(), c = CreatePivot();
    // Setting order on entities already in entity_list stores the value but does not move them.
    EntityOrder(c, -1);
    EntityOrder(a, 5);
    EXPECT_EQ(c->order, -1);
    EXPECT_EQ(a->order, 5);
    EXPECT_EQ(EntityListNow(), (std::vector<EntityPtr>{a, b, c}));

    // New entities of order 0 go after the last non-negative one, in creation order.
    EntityPtr d = CreatePivot(), e = CreatePivot();
    // With a at 5, b at 0 and c at -1, the new order-0 entities d and e go after b and before c,
    // in the order they were created.
    EXPECT_EQ(EntityListNow(), (std::vector<EntityPtr>{a, b, d, e, c}));

    // A copy joins while its order is still 0, then takes the source's order.
    EntityPtr copy = CopyEntity(a);
    // The copy ends with order 5 but sits where an order-0 entity goes, before c, because it was
    // placed in the list before it took a's order.
    EXPECT_EQ(copy->order, 5);
    EXPECT_EQ(EntityListNow(), (std::vector<EntityPtr>{a, b, d, e, copy, c}));
}

TEST_F(AppearanceTest, EntityOrderOnACameraResortsTheCameraList) {
    EntityPtr a = CreateCamera(), b = CreateCamera(), c = CreateCamera();
    auto cameras = [] {
        return std::vector<EntityPtr>{TCamera::cam_list.begin(), TCamera::cam_list.end()};
    };
    // The camera list is kept sorted with higher order first. c at 1 leads and a at -1 trails.
    // When c returns to 0 it goes after b, which already had 0. The entity list stays in creation
    // order throughout.
    EXPECT_EQ(EntityOrder(c, 1), 0);
    EXPECT_EQ(cameras(), (std::vector<EntityPtr>{c, a, b}));
    EntityOrder(a, -1);
    EXPECT_EQ(cameras(), (std::vector<EntityPtr>{c, b, a}));
    EntityOrder(c, 0);
    EXPECT_EQ(cameras(), (std::vector<EntityPtr>{b, c, a}));
    EXPECT_EQ(EntityListNow(), (std::vector<EntityPtr>{a, b, c}));
}

TEST_F(AppearanceTest, MissingEntityOrBrushIsLeftAlone) {
    // With an empty pointer every setter returns 0 and GetEntityBrush gives nullptr.
    const EntityPtr none;
    auto tex = TextureWithFrames(1);
    auto brush = CreateBrush();
    EXPECT_EQ(EntityColor(none, 1, 2, 3), 0);
    EXPECT_EQ(EntityAlpha(none, 0), 0);
    EXPECT_EQ(EntityShininess(none, 1), 0);
    EXPECT_EQ(EntityTexture(none, tex), 0);
    EXPECT_EQ(EntityBlend(none, 3), 0);
    EXPECT_EQ(EntityFX(none, 1), 0);
    EXPECT_EQ(EntityAutoFade(none, 1, 2), 0);
    EXPECT_EQ(PaintEntity(none, brush), 0);
    EXPECT_EQ(EntityOrder(none, 1), 0);
    EXPECT_EQ(GetEntityBrush(none), nullptr);

    auto e = CreatePivot();
    EntityColor(e, 0, 0, 0);
    // A null brush is ignored: the call returns 0 and the colour set just before stays at 0.
    EXPECT_EQ(PaintEntity(e, nullptr), 0);
    EXPECT_FLOAT_EQ(e->brush.red, 0.0f);
}

} // namespace
