// Brushes: stored values, frame clamping, copying and comparison. Textures here
// are made without GL; only their fields matter to a brush.
#include <gtest/gtest.h>

#include "geometry/brush.h"
#include "geometry/texture.h"
#include "vantor.h"

namespace {

std::shared_ptr<TTexture> TextureWithFrames(int frames) {
    auto tex = std::make_shared<TTexture>();
    tex->no_frames = frames;
    tex->frame_textures.assign(frames, 0);
    return tex;
}

// CreateBrush stores each 0..255 component divided by 255, so 128 becomes 128/255, about 0.502. A
// new brush has alpha 1, no layers in use, and every texture slot empty.
TEST(Brush, CreateBrushStoresColourOver255AndDefaults) {
    auto b = CreateBrush(255, 128, 0);
    EXPECT_FLOAT_EQ(b->red, 1.0f);
    EXPECT_FLOAT_EQ(b->green, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(b->blue, 0.0f);
    EXPECT_EQ(b->alpha, 1.0f);
    EXPECT_EQ(b->shine, 0.0f);
    EXPECT_EQ(b->blend, 0);
    EXPECT_EQ(b->fx, 0);
    EXPECT_EQ(b->no_texs, 0);
    EXPECT_EQ(b->tex_frame, 0);
    for (const auto& layer : b->tex)
        EXPECT_EQ(layer, nullptr);
}

TEST(Brush, SettersStoreTheirValues) {
    auto b = CreateBrush();
    // BrushColor divides by 255 without clamping, so 51, 102 and 510 become 0.2, 0.4 and 2.0. Each
    // setter returns 0.
    EXPECT_EQ(BrushColor(b, 51, 102, 510), 0);
    EXPECT_EQ(BrushAlpha(b, 0.25f), 0);
    EXPECT_EQ(BrushShininess(b, 0.75f), 0);
    EXPECT_EQ(BrushBlend(b, 3), 0);
    // The fx flags are stored exactly as passed, so 1 | 16 reads back as 17.
    EXPECT_EQ(BrushFX(b, 1 | 16), 0);
    EXPECT_FLOAT_EQ(b->red, 0.2f);
    EXPECT_FLOAT_EQ(b->green, 0.4f);
    EXPECT_FLOAT_EQ(b->blue, 2.0f); // not clamped
    EXPECT_EQ(b->alpha, 0.25f);
    EXPECT_EQ(b->shine, 0.75f);
    EXPECT_EQ(b->blend, 3);
    EXPECT_EQ(b->fx, 17);
}

// In each case the frame is clamped to 0..frames-1 and no_texs rises to index+1. For example, {3,
// 5, 2} clamps frame 5 to 2 and gives 3 layers. With no frames the upper bound of -1 gives way to
// the lower bound of 0. Layer 7 is the highest index taken, since index 8 is ignored further down.
TEST(Brush, BrushTextureClampsTheFrameAndRaisesLayerCount) {
    struct Case {
        int frames, frame, index;
        int want_frame, want_no_texs;
    };
    const Case cases[] = {
        {3, 5, 2, 2, 3},  // too high: last frame
        {3, -4, 0, 0, 1}, // negative: frame 0
        {3, 1, 7, 1, 8},  // last layer
        {0, 2, 0, 0, 1},  // no frames: frame 0 rather than -1
    };
    for (const Case& c : cases) {
        auto b = CreateBrush();
        auto t = TextureWithFrames(c.frames);
        BrushTexture(b, t, c.frame, c.index);
        EXPECT_EQ(b->tex_frame, c.want_frame) << c.frames << " " << c.frame;
        EXPECT_EQ(b->no_texs, c.want_no_texs) << c.index;
        EXPECT_EQ(GetBrushTexture(b, c.index), t);
    }
}

// The second call, at layer 0, leaves no_texs at 3 from the first call. tex_frame is one value for
// the whole brush, so the later clamp of -4 to 0 replaces the earlier 2.
TEST(Brush, LayerCountNeverShrinksAndOneFrameServesAllLayers) {
    auto b = CreateBrush();
    auto t = TextureWithFrames(3);
    BrushTexture(b, t, 5, 2);
    BrushTexture(b, t, -4, 0);
    EXPECT_EQ(b->no_texs, 3);
    EXPECT_EQ(b->tex_frame, 0);
}

// Indices 8 and -1 fall outside 0..7. Nothing is stored, the count stays 0, and GetBrushTexture
// returns null for both.
TEST(Brush, LayerIndexOutsideRangeIsIgnored) {
    auto b = CreateBrush();
    auto t = TextureWithFrames(1);
    BrushTexture(b, t, 0, 8);
    BrushTexture(b, t, 0, -1);
    EXPECT_EQ(b->no_texs, 0);
    EXPECT_EQ(GetBrushTexture(b, 8), nullptr);
    EXPECT_EQ(GetBrushTexture(b, -1), nullptr);
}

// A null brush is accepted by the setters and by FreeBrush, which return 0, and by
// GetBrushTexture, which returns null.
TEST(Brush, NoneIsAcceptedEverywhere) {
    const std::shared_ptr<TBrush> none;
    EXPECT_EQ(BrushColor(none, 1, 2, 3), 0);
    EXPECT_EQ(BrushTexture(none, TextureWithFrames(1), 0, 0), 0);
    EXPECT_EQ(FreeBrush(none), 0);
    EXPECT_EQ(GetBrushTexture(none, 0), nullptr);

    // A null texture still raises the layer count to index+1 = 2 and leaves slot 1 empty.
    auto b = CreateBrush();
    BrushTexture(b, nullptr, 3, 1);
    EXPECT_EQ(b->no_texs, 2);
    EXPECT_EQ(b->tex[1], nullptr);
}

// A missing file still yields a brush with one empty layer slot. Red reads 1.0 here, not the 1/255
// that CreateBrush would give for an argument of 1.
TEST(Brush, LoadBrushOfMissingFileKeepsOneEmptyLayer) {
    auto b = LoadBrush("no/such/dir/missing_brush_texture.png", 1, 2, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->no_texs, 1);
    EXPECT_EQ(b->tex[0], nullptr);
    EXPECT_EQ(b->red, 1.0f);
}

// Copy holds its own colour, name, frame and layer count, so the later BrushColor on b does not
// reach it. Its texture slots point at the same objects, so the change to t->blend shows through
// the copy.
TEST(Brush, CopyIsAValueWithSharedTextures) {
    auto b = CreateBrush(255, 0, 0);
    auto t = TextureWithFrames(4);
    BrushTexture(b, t, 3, 1);
    b->name = "steel";

    auto copy = b->Copy();
    BrushColor(b, 0, 255, 0);
    t->blend = 3;

    EXPECT_FLOAT_EQ(copy->red, 1.0f);
    EXPECT_FLOAT_EQ(copy->green, 0.0f);
    EXPECT_EQ(copy->name, "steel");
    EXPECT_EQ(copy->tex_frame, 3);
    EXPECT_EQ(copy->no_texs, 2);
    EXPECT_EQ(copy->tex[1], t); // the same texture object
    EXPECT_EQ(copy->tex[1]->blend, 3);
}

// PaintFrom takes the name, colour, alpha, fx and layers from the source but keeps the target's
// own tex_frame of 1 rather than 3. Changing the source's colour afterwards leaves the target
// alone.
TEST(Brush, PaintingCopiesEverythingButTheFrame) {
    auto source = CreateBrush(0, 255, 0);
    auto t = TextureWithFrames(4);
    BrushTexture(source, t, 3, 0);
    source->name = "glass";
    BrushAlpha(source, 0.5f);
    BrushFX(source, 32);

    TBrush target;
    target.tex_frame = 1;
    target.PaintFrom(*source);
    BrushColor(source, 0, 0, 0);

    EXPECT_EQ(target.tex_frame, 1);
    EXPECT_EQ(target.name, "glass");
    EXPECT_FLOAT_EQ(target.green, 1.0f);
    EXPECT_EQ(target.alpha, 0.5f);
    EXPECT_EQ(target.fx, 32);
    EXPECT_EQ(target.no_texs, 1);
    EXPECT_EQ(target.tex[0], t);
}

// CompareBrushes returns 1 for equal and 0 for different. Name and tex_frame are ignored. A
// distinct texture object with the same settings counts as a difference, and so do a changed
// shininess and an extra layer (4 layers against 1).
TEST(Brush, CompareIgnoresNameAndFrameButNotTextureObjects) {
    auto t = TextureWithFrames(2);
    auto a = CreateBrush(10, 20, 30);
    BrushTexture(a, t, 0, 0);
    auto b = a->Copy();
    b->name = "other";
    b->tex_frame = 1;
    EXPECT_EQ(TBrush::CompareBrushes(a, b), 1);

    auto twin = TextureWithFrames(2); // same settings, another object
    BrushTexture(b, twin, 0, 0);
    EXPECT_EQ(TBrush::CompareBrushes(a, b), 0);

    auto c = a->Copy();
    BrushShininess(c, 0.1f);
    EXPECT_EQ(TBrush::CompareBrushes(a, c), 0);

    auto d = a->Copy();
    BrushTexture(d, t, 0, 3); // an extra layer
    EXPECT_EQ(TBrush::CompareBrushes(a, d), 0);
}

// Two nulls compare equal, and a null against a brush differs in either order.
TEST(Brush, CompareWithNone) {
    EXPECT_EQ(TBrush::CompareBrushes(nullptr, nullptr), 1);
    EXPECT_EQ(TBrush::CompareBrushes(CreateBrush(), nullptr), 0);
    EXPECT_EQ(TBrush::CompareBrushes(nullptr, CreateBrush()), 0);
}

// Cases show a brush is transparent when alpha is below 1, blend is 2 or 3, fx has bit 32, or
// layer 0's texture has TEX_ALPHA. Blend 1 or 4 is not transparent. fx 31 sets every lower bit but
// not 32, so it stays opaque.
TEST(Brush, Transparency) {
    auto alpha_texture = TextureWithFrames(1);
    alpha_texture->flags = TEX_ALPHA;
    struct Case {
        float alpha;
        int blend, fx;
        bool alpha_layer0;
        bool want;
    };
    const Case cases[] = {
        {1.0f, 1, 0, false, false},  {0.99f, 1, 0, false, true}, {1.0f, 2, 0, false, true},
        {1.0f, 3, 0, false, true},   {1.0f, 4, 0, false, false}, {1.0f, 0, 32, false, true},
        {1.0f, 0, 31, false, false}, {1.0f, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        TBrush b;
        b.alpha = c.alpha;
        b.blend = c.blend;
        b.fx = c.fx;
        if (c.alpha_layer0) b.tex[0] = alpha_texture;
        EXPECT_EQ(b.IsTransparent(), c.want) << c.alpha << " " << c.blend << " " << c.fx;
    }
}

} // namespace
