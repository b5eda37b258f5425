// Drawing depth first: a back end that lays down the opaque meshes' depth before
// shading them must shade each covered pixel about once, and give the picture the
// fixed-function back end draws in a single walk, ties between equally near
// surfaces, alpha-tested and blended surfaces included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/global.h"
#include "gl_helpers.h"
#include "vantor.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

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
    ASSERT_EQ(Graphics3D(kWidth, kHeight, 0, 2, 60), 0);
    TGlobal::vbo_enabled = vbo_enabled;
}

std::vector<std::uint8_t> ReadFrame() {
    Flush2D();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// A quad of side 2 facing -z, centred on its origin.
MeshPtr Quad() {
    auto quad = CreateMesh();
    auto surf = CreateSurface(quad);
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i)
        AddVertex(surf, corners[i][0], corners[i][1], 0, i == 1 || i == 2 ? 1.0f : 0.0f,
                  i >= 2 ? 1.0f : 0.0f);
    UpdateNormals(quad);
    AddTriangle(surf, 0, 1, 2);
    AddTriangle(surf, 0, 2, 3);
    return quad;
}

// A floor that sorts before the cubes standing on it (its middle is nearer the
// camera), a lit scene, and optionally: two equally near quads of different
// colours, a masked quad with holes and a half-transparent cube in front.
struct Scene {
    std::vector<EntityPtr> entities;
    TexturePtr holes;

    explicit Scene(bool with_extras) {
        auto cam = CreateCamera();
        PositionEntity(cam, 0, 5, -8);
        RotateEntity(cam, 25, 0, 0);
        auto light = CreateLight();
        RotateEntity(light, 40, 30, 0);
        entities = {cam, light};
        auto floor = Quad();
        ScaleEntity(floor, 12, 12, 1);
        RotateEntity(floor, 90, 0, 0);
        PositionEntity(floor, 0, 0, -4);
        EntityColor(floor, 90, 160, 90);
        entities.push_back(floor);
        for (int i = 0; i < 6; ++i) {
            auto cube = CreateCube();
            PositionEntity(cube, -5.0f + 2.0f * static_cast<float>(i), 1, 3.0f + (i % 3));
            EntityColor(cube, 200, 40 * i, 120);
            entities.push_back(cube);
        }
        if (!with_extras) return;
        for (int colour : {0, 1}) { // the same place: the one drawn last wins
            auto tie = Quad();
            PositionEntity(tie, -2, 2.5f, 1);
            EntityColor(tie, colour ? 250 : 30, 30, colour ? 30 : 250);
            entities.push_back(tie);
        }
        auto pixels = CreatePixmap(8, 8, PixelFormat::RGBA8888); // clear where x + y is even
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x + y) % 2) {
                    uint8_t* p = pixels->PixelPtr(x, y);
                    p[0] = 250, p[1] = 250, p[2] = 0, p[3] = 255;
                }
        holes = CreateTextureFromPixmap(pixels, TEX_COLOR | TEX_ALPHA | TEX_MASKED);
        auto masked = Quad();
        PositionEntity(masked, 2, 1.5f, 1);
        EntityTexture(masked, holes);
        auto glass = CreateCube();
        PositionEntity(glass, 0, 1, 0);
        EntityAlpha(glass, 0.5f);
        EntityColor(glass, 40, 40, 250);
        entities.insert(entities.end(), {masked, glass});
    }
    ~Scene() {
        for (auto& e : entities)
            FreeEntity(e);
        if (holes) FreeTexture(holes);
    }
};

std::vector<std::uint8_t> SceneFrame() {
    Scene scene(true);
    RenderWorld();
    return ReadFrame();
}

TEST(DepthFirst, GivesTheFixedFunctionPicture) {
    const int own = RendererOf(OpenDisplayContext());
    if (own == RENDERER_FIXED) GTEST_SKIP() << "draws every pass in one walk";
    OpenDisplay(RENDERER_FIXED);
    const std::vector<std::uint8_t> fixed = SceneFrame();
    OpenDisplay(own);
    const std::vector<std::uint8_t> shaders = SceneFrame();
    int apart = 0;
    for (std::size_t i = 0; i < fixed.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(fixed[i + c] - shaders[i + c]) > 2) {
                ++apart;
                break;
            }
    // Only edge pixels that the two pipelines round differently may differ.
    EXPECT_LT(apart, kWidth * kHeight / 1000) << apart << " pixels more than 2 levels apart";
    const auto pixel = [&](const std::vector<std::uint8_t>& f, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return Rgb{f[i], f[i + 1], f[i + 2]};
    };
    for (int i = 0; i < 5; ++i) { // across the equally near quads
        const int x = 250 + 10 * i, y = 220;
        EXPECT_TRUE(Near(pixel(fixed, x, y), pixel(shaders, x, y), 2)) << x << "," << y;
    }
}

// Fragments shaded for the opaque scene (those through the depth test, counted per
// draw) against the pixels it covers, which the clear colour no longer shows: the
// floor drawn before the cubes on it must not be shaded under them.
TEST(DepthFirst, ShadesEachCoveredPixelOnce) {
    if (OpenDisplayContext() == DisplayContext::FixedFunction)
        GTEST_SKIP() << "draws every pass in one walk";
    Scene scene(false);
    CountEachDraw(true);
    RenderWorld();
    std::uint64_t shaded = 0, depth_only = 0;
    for (const auto& draw : TakeDrawCounts())
        (draw.what.starts_with("depth only") ? depth_only : shaded) += draw.passed;
    CountEachDraw(false);
    if (shaded == 0) GTEST_SKIP() << "the driver counts no fragments";
    const std::vector<std::uint8_t> frame = ReadFrame();
    std::uint64_t covered = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4)
        covered += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
    EXPECT_GE(shaded, covered);
    EXPECT_LE(static_cast<double>(shaded), 1.01 * static_cast<double>(covered))
        << shaded << " fragments shaded for " << covered << " pixels";
}

} // namespace
