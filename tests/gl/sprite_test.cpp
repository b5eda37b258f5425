// Sprites: how they are made, loaded and copied, and how they are drawn, read
// back from the window: facing the camera from any side, rolled, and placed by
// their handle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/pixmap.h"
#include "render_scene.h"

namespace {

// The colour RedSprite paints, against which the readback pixels are compared.
const Rgb kRed = {255, 0, 0};

// Builds on RenderScene, whose Keep, cam, Centre, ScreenOf and kClear the tests below use.
class SpriteTest : public RenderScene {
  protected:
    // Makes a sprite at (0, 0, z), hands it to Keep and paints it red.
    std::shared_ptr<TSprite> RedSprite(float z) {
        auto sprite = Keep(CreateSprite());
        PositionEntity(sprite, 0, 0, z);
        EntityColor(sprite, 255, 0, 0);
        return sprite;
    }
};

// A new sprite has one surface holding a quad of 4 vertices and 2 triangles, view mode 1 and brush
// fx 1. A copy must carry every sprite setting and the same surface list.
TEST_F(SpriteTest, CreateSpriteMakesAFullBrightSquare) {
    auto sprite = Keep(CreateSprite());
    EXPECT_EQ(EntityClass(sprite), "Sprite");
    ASSERT_EQ(CountSurfaces(sprite), 1);
    EXPECT_EQ(CountVertices(GetSurface(sprite, 1)), 4);
    EXPECT_EQ(CountTriangles(GetSurface(sprite, 1)), 2);
    EXPECT_EQ(sprite->view_mode, 1);
    EXPECT_EQ(sprite->brush.fx, 1);

    RotateSprite(sprite, 30);
    ScaleSprite(sprite, 2, 3);
    HandleSprite(sprite, 0.5f, -1);
    SpriteViewMode(sprite, 2);
    auto copy = std::dynamic_pointer_cast<TSprite>(Keep(CopyEntity(sprite)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->surf_list, sprite->surf_list);
    EXPECT_EQ(copy->angle, 30);
    EXPECT_EQ(copy->scale_x, 2);
    EXPECT_EQ(copy->scale_y, 3);
    EXPECT_EQ(copy->handle_x, 0.5f);
    EXPECT_EQ(copy->handle_y, -1);
    EXPECT_EQ(copy->view_mode, 2);
}

TEST_F(SpriteTest, LoadSpriteIsAdditiveUnlessAlphaOrMasked) {
    const auto file = std::filesystem::temp_directory_path() / "vantor_sprite_test.png";
    ASSERT_TRUE(SavePixmapPNG(CreatePixmap(4, 4, PixelFormat::RGBA8888), file.string()));
    // Each pair is load flags and the blend they must give. Flag 1 gives blend 3, while flags 2
    // and 4 give blend 0. The sprite's brush and its surface's brush must agree.
    for (auto [flags, blend] : {std::array{1, 3}, {2, 0}, {4, 0}}) {
        auto sprite = Keep(LoadSprite(file.string(), flags));
        ASSERT_TRUE(sprite->brush.tex[0]) << "flags " << flags;
        // The loaded texture is handed to the fixture's texture list.
        textures.push_back(sprite->brush.tex[0]);
        EXPECT_EQ(sprite->brush.blend, blend) << "flags " << flags;
        EXPECT_EQ(GetSurface(sprite, 1)->brush.blend, blend) << "flags " << flags;
    }
    std::filesystem::remove(file);
}

// From (-5, 0, 5) the camera looks at the sprite side-on along +x. A mode 1 sprite turns to face
// it and still fills the centre. A mode 2 sprite is seen edge-on and leaves the centre clear.
TEST_F(SpriteTest, CameraFacingSpriteIsSeenFromTheSideAsWell) {
    struct Case {
        int view_mode;
        bool seen_from_the_side;
    };
    for (const auto& c : {Case{1, true}, Case{2, false}}) {
        auto sprite = RedSprite(5);
        SpriteViewMode(sprite, c.view_mode);
        PositionEntity(cam, 0, 0, 0);
        RotateEntity(cam, 0, 0, 0);
        RenderWorld();
        EXPECT_TRUE(Near(Centre(), kRed)) << "mode " << c.view_mode << " from the front";
        PositionEntity(cam, -5, 0, 5);
        PointEntity(cam, sprite);
        RenderWorld();
        EXPECT_EQ(Near(Centre(), kRed), c.seen_from_the_side) << "mode " << c.view_mode;
        FreeEntity(sprite);
    }
}

TEST_F(SpriteTest, RollAppliesOnlyToCameraFacingModes) {
    // (0.9, 0.9) lies inside the upright square but outside one rolled by 45 degrees.
    struct Case {
        int view_mode;
        float angle;
        bool covers_corner;
    };
    // Of these cases, mode 2 alone keeps the corner covered at 45 degrees; modes 1, 3 and 4 all
    // roll away from it.
    const Case cases[] = {
        {1, 0, true}, {1, 45, false}, {2, 45, true}, {3, 45, false}, {4, 45, false}};
    // Computed once, because nothing below moves the camera between cases.
    const auto corner = ScreenOf(0.9f, 0.9f, 5);
    for (const auto& c : cases) {
        auto sprite = RedSprite(5);
        SpriteViewMode(sprite, c.view_mode);
        RotateSprite(sprite, c.angle);
        RenderWorld();
        EXPECT_TRUE(Near(Centre(), kRed)) << "mode " << c.view_mode;
        EXPECT_EQ(Near(ReadPixel(corner[0], corner[1]), kRed), c.covers_corner)
            << "mode " << c.view_mode << " angle " << c.angle;
        FreeEntity(sprite);
    }
}

// The handle corner sits at the origin, so the square spans -2..0 on both axes: (-0.5, -0.5) is
// red and (0.5, 0.5) is clear. With the handle back at the centre and a scale of (2, 0.5), the
// square spans x -2..2 and y -0.5..0.5. That makes (1.5, 0) red and (0, 0.75) clear.
TEST_F(SpriteTest, HandleAndScalePlaceTheSquare) {
    auto sprite = RedSprite(5);
    HandleSprite(sprite, 1, 1); // corner (1, 1) at the entity's position
    RenderWorld();
    const auto lower_left = ScreenOf(-0.5f, -0.5f, 5), upper_right = ScreenOf(0.5f, 0.5f, 5);
    EXPECT_TRUE(Near(ReadPixel(lower_left[0], lower_left[1]), kRed));
    EXPECT_TRUE(Near(ReadPixel(upper_right[0], upper_right[1]), kClear));

    HandleSprite(sprite, 0, 0);
    ScaleSprite(sprite, 2, 0.5f);
    RenderWorld();
    const auto wide = ScreenOf(1.5f, 0, 5), tall = ScreenOf(0, 0.75f, 5);
    EXPECT_TRUE(Near(ReadPixel(wide[0], wide[1]), kRed));
    EXPECT_TRUE(Near(ReadPixel(tall[0], tall[1]), kClear));
}

} // namespace
