// Drawing into a texture: the world and the 2D layer land in the texture, placed
// in its own picture, through a framebuffer object or, without one, through the
// back buffer and a copy; both ways give the texture the same texels.
#include <gtest/gtest.h>

#include "core/render_target.h"
#include "render_scene.h"
#include "render/gl_objects.h"

namespace {

const Rgb kRed = {255, 0, 0};
constexpr int kSide = 128;

// Reads level `level` of a 2D texture: RGBA texels, bottom row first.
std::vector<uint8_t> Texels(const std::shared_ptr<TTexture>& tex, int level = 0) {
    const int side = kSide >> level;
    std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 4);
    glBindTexture(GL_TEXTURE_2D, render::TextureName(tex->frame_textures[0]));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// The texel at (x, y) of a side x side picture, y counted from the top.
Rgba TexelAt(const std::vector<uint8_t>& texels, int side, int x, int y) {
    const uint8_t* p = &texels[(static_cast<size_t>(side - 1 - y) * side + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Takes the framebuffer path or the copy path while it lives.
class DrawingPath {
  public:
    explicit DrawingPath(bool framebuffer) : saved(TRenderTarget::framebuffers_enabled) {
        TRenderTarget::framebuffers_enabled = saved && framebuffer;
    }
    ~DrawingPath() {
        SetRenderTarget(nullptr);
        TRenderTarget::framebuffers_enabled = saved;
    }
    DrawingPath(const DrawingPath&) = delete;
    DrawingPath& operator=(const DrawingPath&) = delete;

  private:
    bool saved;
};

std::string PathName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Framebuffer" : "Copy";
}

class RenderTargetTest : public RenderScene, public ::testing::WithParamInterface<bool> {
  protected:
    // A half-transparent red square in the middle of the camera's view, drawn into tex.
    void DrawInto(const std::shared_ptr<TTexture>& tex) {
        EntityAlpha(Square(4, kRed, 0.5f), 0.5f);
        ASSERT_EQ(SetRenderTarget(tex), 1);
        CameraViewport(cam, 0, 0, kSide, kSide);
        RenderWorld();
        SetRenderTarget(nullptr);
        CameraViewport(cam, 0, 0, 800, 600);
    }

    // What a full-bright square showing tex, blended by the texture's alpha over
    // black, puts in the middle of the display: the texel's colour where its alpha
    // reads 1.
    Rgb SeenThroughAlpha(const std::shared_ptr<TTexture>& tex) {
        auto shown = Square(1, {255, 255, 255});
        EntityTexture(shown, tex);
        EntityFX(shown, FX_FULLBRIGHT | FX_FORCE_TRANSPARENT);
        EntityBlend(shown, BLEND_ALPHA);
        CameraClsColor(cam, 0, 0, 0);
        RenderWorld();
        HideEntity(shown);
        return ReadPixel(400, 300);
    }

    DrawingPath path{GetParam()};
};

TEST_P(RenderTargetTest, WorldLandsInTheTexturesOwnPicture) {
    auto tex = CreateTexture(kSide, kSide, TEX_COLOR, 1);
    textures.push_back(tex);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawInto(tex);

    const auto texels = Texels(tex);
    const Rgba centre = TexelAt(texels, kSide, kSide / 2, kSide / 2);
    EXPECT_TRUE(Near({centre[0], centre[1], centre[2]}, {133, 10, 15}));
    for (const Rgba& corner : {TexelAt(texels, kSide, 0, 0), TexelAt(texels, kSide, 127, 127)})
        EXPECT_EQ((Rgb{corner[0], corner[1], corner[2]}), kClear);
    if (GetParam()) {
        EXPECT_TRUE(Near(ReadPixel(64, 64), {0, 0, 255})); // the display untouched
    }
    // The half-transparent square left alpha below 1 in the picture drawn; the
    // texture still shows alpha 1 there, as a copy from the display would.
    EXPECT_TRUE(Near(SeenThroughAlpha(tex), {133, 10, 15}));
}

TEST_P(RenderTargetTest, SmallerLevelsFollowTheNewPicture) {
    auto tex = CreateTexture(kSide, kSide, TEX_COLOR | TEX_MIPMAPPED, 1);
    textures.push_back(tex);
    ASSERT_GT(CountMipmaps(tex), 0);
    DrawInto(tex);
    const Rgba centre = TexelAt(Texels(tex, 1), kSide / 2, kSide / 4, kSide / 4);
    EXPECT_TRUE(Near({centre[0], centre[1], centre[2]}, {133, 10, 15}));
}

INSTANTIATE_TEST_SUITE_P(FramebufferAndCopy, RenderTargetTest, ::testing::Bool(), PathName);

class LayerTargetTest : public ::testing::TestWithParam<bool> {};

// The 2D layer's pixel (0, 0) is the texture's top-left corner.
TEST_P(LayerTargetTest, LayerPixelsMapOntoTheTexture) {
    DrawingPath path(GetParam());
    auto tex = CreateTexture(kSide, kSide, TEX_COLOR, 1);
    ASSERT_EQ(SetRenderTarget(tex), 1);
    BeginLumo2D();
    SetBlend(SOLIDBLEND);
    SetRotation(0);
    SetScale(1, 1);
    SetColor(0, 0, 0);
    DrawRect(0, 0, kSide, kSide);
    SetColor(0, 255, 0);
    DrawRect(0, 0, 8, 8);
    EndLumo2D();
    SetRenderTarget(nullptr);

    const auto texels = Texels(tex);
    EXPECT_EQ(TexelAt(texels, kSide, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(TexelAt(texels, kSide, 7, 7), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(TexelAt(texels, kSide, 8, 8), (Rgba{0, 0, 0, 255}));
    FreeTexture(tex);
}

INSTANTIATE_TEST_SUITE_P(FramebufferAndCopy, LayerTargetTest, ::testing::Bool(), PathName);

using RenderTargetChoiceTest = RenderScene;

// A frame the texture lacks leaves drawing on the display, and viewports with it.
TEST_F(RenderTargetChoiceTest, MissingFrameKeepsTheDisplay) {
    auto tex = CreateTexture(kSide, kSide, TEX_COLOR, 1);
    textures.push_back(tex);
    EXPECT_EQ(SetRenderTarget(tex, 1), 0);
    EXPECT_EQ(TRenderTarget::Height(), 600);
    CameraViewport(cam, 0, 0, kSide, kSide);
    EXPECT_EQ(cam->vy, 600 - kSide);
    EXPECT_EQ(SetRenderTarget(nullptr), 1);
    CameraViewport(cam, 0, 0, 800, 600);
}

} // namespace
