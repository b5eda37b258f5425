// The shader back ends round normals as the fixed-function pipeline does. A flat
// floor's normal looks a nearest-filtered cube map up exactly on the corner of four
// texels, at the centre of a face, so the last bit of rounding picks the texel:
// the floor's colour must be the fixed-function one at every camera angle.
// The test opens a display per back end, and the tests after it run on a display
// of the run's own back end again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global.h"
#include "gl_helpers.h"
#include "vantor.h"

namespace {

constexpr int kCell = 8, kFaceSize = 64;
constexpr int kAngles = 96;

int RendererOf(DisplayContext context) {
    switch (context) {
    case DisplayContext::Core33:
        return RENDERER_SHADERS;
    case DisplayContext::ES30:
        return RENDERER_GLES;
    case DisplayContext::FixedFunction:
        break;
    }
    return RENDERER_FIXED;
}

void OpenDisplay(int renderer) {
    const int vbo_enabled = TGlobal::vbo_enabled;
    EndGraphics();
    SetRenderer(renderer);
    ASSERT_EQ(Graphics3D(800, 600, 0, 2, 60), 0);
    TGlobal::vbo_enabled = vbo_enabled;
}

// A cube map whose every face holds cells of four colours, 8 texels wide, so the
// four texels around a face's centre differ. The faces are copied from the back
// buffer's corners, painted by the 2D layer.
TexturePtr CheckeredCubeMap() {
    static const int kColours[4][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
    BeginLumo2D();
    SetBlend(SOLIDBLEND);
    for (int top : {0, 600 - kFaceSize})
        for (int y = 0; y < kFaceSize; y += kCell)
            for (int x = 0; x < kFaceSize; x += kCell) {
                const int* c = kColours[(x / kCell % 2) + 2 * (y / kCell % 2)];
                SetColor(c[0], c[1], c[2]);
                DrawRect(static_cast<float>(x), static_cast<float>(top + y), kCell, kCell);
            }
    EndLumo2D();
    auto cube = CreateTexture(kFaceSize, kFaceSize, TEX_COLOR | TEX_CUBE_MAP);
    SetCubeMode(cube, CUBEMODE_NORMAL);
    TextureBlend(cube, TEXBLEND_MODULATE);
    for (int face = CUBE_LEFT; face <= CUBE_DOWN; ++face) {
        SetCubeFace(cube, face);
        BackBufferToTex(cube, 0, 0);
    }
    return cube;
}

// The colour at the middle of a small view of a scaled, full-bright floor facing
// up, from cameras turned a little further at each step.
std::vector<Rgb> FloorColours() {
    auto cube = CheckeredCubeMap();
    auto floor = CreateMesh();
    auto surf = CreateSurface(floor);
    const float corners[4][2] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    for (int i = 0; i < 4; ++i) {
        AddVertex(surf, corners[i][0], 0, corners[i][1]);
        VertexNormal(surf, i, 0, 1, 0);
    }
    AddTriangle(surf, 0, 1, 2);
    AddTriangle(surf, 0, 2, 3);
    ScaleEntity(floor, 0.35f, 0.35f, 0.35f);
    EntityFX(floor, FX_FULLBRIGHT | FX_FLAT_SHADED);
    EntityTexture(floor, cube);
    auto cam = CreateCamera();
    CameraViewport(cam, 0, 0, 16, 16);
    std::vector<Rgb> colours;
    for (int i = 0; i < kAngles; ++i) {
        const float step = static_cast<float>(i);
        PositionEntity(cam, 0.5f + 0.01f * step, 4.3f, -2.9f);
        RotateEntity(cam, 30 + (i % 17) * 0.73f, -60 + step * 0.37f, (i % 5) * 3.1f);
        RenderWorld();
        colours.push_back(ReadPixel(8, 8));
    }
    FreeEntity(cam);
    FreeEntity(floor);
    FreeTexture(cube);
    return colours;
}

TEST(RendererMatch, FlatNormalsPickTheFixedFunctionTexelOfANearestCubeMap) {
    const int own = RendererOf(OpenDisplayContext());
    const int other = own == RENDERER_FIXED ? RENDERER_SHADERS : own;
    OpenDisplay(RENDERER_FIXED);
    const std::vector<Rgb> fixed = FloorColours();
    OpenDisplay(other);
    const std::vector<Rgb> shaders = FloorColours();
    OpenDisplay(own);
    for (int i = 0; i < kAngles; ++i)
        EXPECT_TRUE(Near(fixed[i], shaders[i], 2))
            << "angle " << i << ": fixed " << fixed[i][0] << "," << fixed[i][1] << ","
            << fixed[i][2] << " against " << shaders[i][0] << "," << shaders[i][1] << ","
            << shaders[i][2];
}

} // namespace
