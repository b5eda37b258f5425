// The OpenGL state the engine sets up, and the 2D bracket that swaps it with the
// 2D layer's state, read back from a real context.
#include <gtest/gtest.h>

#include <vector>

#include "core/global.h"
#include "geometry/texture_filter.h"
#include "gl_helpers.h"
#include "vantor.h"
#include "render/gl_objects.h"

namespace {

// Checks every capability and setting the engine keeps on for 3D drawing, the three client arrays
// included; the closing glGetError also catches an error left pending by any earlier GL call in
// the calling test.
void ExpectEngine3DState() {
    for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_FOG, GL_CULL_FACE, GL_SCISSOR_TEST,
                       GL_NORMALIZE, GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY})
        EXPECT_TRUE(IsEnabled(cap)) << std::hex << cap;
    EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
    EXPECT_EQ(GetInt(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SEPARATE_SPECULAR_COLOR);
    EXPECT_EQ(GetInt(GL_LIGHT_MODEL_LOCAL_VIEWER), 1);
    EXPECT_EQ(GetInt(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST(GraphicsSetupTest, EngineStateIsLiveAfterOpening) {
    ExpectEngine3DState();
    // Texturing is expected off between draws, and the size is the 800 x 600 picture the tests
    // open.
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(TGlobal::width, 800);
    EXPECT_EQ(TGlobal::height, 600);
}

// Textures and buffers made before a second Graphics3D still draw after it, the
// engine's state is live again, and the start-up texture filter is not doubled.
TEST(GraphicsSetupTest, AWorldSurvivesASecondGraphics3D) {
    auto cam = CreateCamera();
    auto cube = CreateCube();
    PositionEntity(cube, 0, 0, 4);
    EntityFX(cube, FX_FULLBRIGHT);
    auto tex = CreateTexture(4, 4, TEX_COLOR);
    std::vector<unsigned char> green;
    // Sixteen texels of four bytes each (R, G, B, A) fill the 4 x 4 texture with opaque green, 64
    // bytes.
    for (int texel = 0; texel < 16; ++texel)
        green.insert(green.end(), {0, 255, 0, 255});
    glBindTexture(GL_TEXTURE_2D, render::TextureName(tex->frame_textures[0]));
    // A row length of 0 makes GL read rows packed at width 4, whatever an earlier call left set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, green.data());
    EntityTexture(cube, tex);
    RenderWorld();
    ASSERT_TRUE(Near(ReadPixel(400, 300), {0, 255, 0}));
    // Taken before the reopen, so the reopen can be shown to leave the filter list at the same
    // size.
    const auto filters = TTextureFilter::filter_list.size();
    const int vbo_enabled = TGlobal::vbo_enabled; // the client-array run keeps its setting

    Graphics3D(800, 600, 0, 2, 60);
    // The saved flag is written back right after the reopen, so the rest of the test and later
    // tests draw the way this run started.
    TGlobal::vbo_enabled = vbo_enabled;
    ExpectEngine3DState();
    EXPECT_EQ(TTextureFilter::filter_list.size(), filters);
    // The texture's GL name must still be a live texture object, so the reopen did not delete it.
    EXPECT_TRUE(glIsTexture(render::TextureName(tex->frame_textures[0])));
    RenderWorld();
    EXPECT_TRUE(Near(ReadPixel(400, 300), {0, 255, 0}));
    FreeEntity(cube);
    FreeEntity(cam);
    FreeTexture(tex);
}

TEST(Bracket2DTest, BeginGivesThe2DStateAndEndRestoresThe3DState) {
    BeginLumo2D();
    EXPECT_FALSE(IsEnabled(GL_LIGHTING));
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(IsEnabled(GL_FOG));
    EndLumo2D();
    ExpectEngine3DState();
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
}

TEST(Bracket2DTest, DrawingLandsAtTheTopLeftUntouchedByFogAndDepth) {
    // The scissor test is off around the clear because the scissor box limits glClear, and back on
    // because ExpectEngine3DState expects it enabled.
    glClearColor(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Green fog would tint the red rectangle if the bracket left fog on.
    glFogfv(GL_FOG_COLOR, std::array<float, 4>{0, 1, 0, 1}.data());
    BeginLumo2D();
    SetBlend(SOLIDBLEND);
    SetColor(255, 0, 0);
    SetRotation(0);
    SetScale(1, 1);
    DrawRect(0, 0, 4, 4);
    EndLumo2D();
    // A 4 x 4 rectangle at the origin covers pixels 0 to 3 on each axis, so (3, 3) is red and (4,
    // 4) keeps the black clear.
    EXPECT_TRUE(Near(ReadPixel(0, 0), {255, 0, 0}));
    EXPECT_TRUE(Near(ReadPixel(3, 3), {255, 0, 0}));
    EXPECT_TRUE(Near(ReadPixel(4, 4), {0, 0, 0}));
}

TEST(Bracket2DTest, DrawStateSurvivesTheBracket) {
    BeginLumo2D();
    SetBlend(LIGHTBLEND);
    SetColor(10, 20, 30);
    EndLumo2D();
    // Turning blending off between brackets shows the next BeginLumo2D sets it again from the kept
    // LIGHTBLEND.
    glDisable(GL_BLEND);
    BeginLumo2D();
    EXPECT_EQ(GetBlend(), LIGHTBLEND);
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE);
    // Solid blending is set back so later tests start unblended.
    SetBlend(SOLIDBLEND);
    EndLumo2D();
}

TEST(Bracket2DTest, TextOutsideTheBracketLeavesLightingOnAndTexturingOff) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Unlike DrawText, Text outside the bracket still draws, and must leave the state 3D drawing
    // expects.
    Text(10, 10, "FPS");
    EXPECT_TRUE(IsEnabled(GL_LIGHTING));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    int lit = 0;
    // Counts pixels with a red channel above 128 in a 30 x 20 box at the text's position; more
    // than 10 shows the text was drawn.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x)
            lit += ReadPixel(x, y)[0] > 128 ? 1 : 0;
    EXPECT_GT(lit, 10);
}

} // namespace
