// Hardware information read from the real display, and the debug overlay drawn:
// its red surface copy over the selection and its text page.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "core/debug.h"
#include "core/hardware_info.h"
#include "render_scene.h"

namespace {

TEST(HardwareInfoGLTest, GetInfoReadsTheDriver) {
    THardwareInfo::GetInfo();
    EXPECT_FALSE(THardwareInfo::Vendor.empty());
    EXPECT_FALSE(THardwareInfo::Renderer.empty());
    EXPECT_FALSE(THardwareInfo::OGLVersion.empty());
    EXPECT_NE(THardwareInfo::Extensions.find("GL_ARB_multitexture"), std::string::npos);
    EXPECT_EQ(THardwareInfo::MultiTexSupport, 1);
    EXPECT_EQ(THardwareInfo::VBOSupport, 1);
    EXPECT_EQ(THardwareInfo::MaxTextures, GetInt(GL_MAX_TEXTURE_UNITS));
    EXPECT_GE(THardwareInfo::MaxTextures, 2);
    EXPECT_EQ(THardwareInfo::MaxTexSize, GetInt(GL_MAX_TEXTURE_SIZE));
    EXPECT_GE(THardwareInfo::MaxTexSize, 256);
    EXPECT_GE(THardwareInfo::MaxLights, 8);
}

class DebugDrawTest : public RenderScene {
  protected:
    void TearDown() override {
        for (const auto& debug : {TDebug::bounding_sphere, TDebug::debug_mesh})
            if (debug) FreeEntity(debug);
        RenderScene::TearDown();
    }
};

// Pixels in a window rectangle brighter than grey on every channel: white text.
int WhitePixels(int x0, int y0, int x1, int y1) {
    int white = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = ReadPixel(x, y);
            white += p[0] > 160 && p[1] > 160 && p[2] > 160 ? 1 : 0;
        }
    return white;
}

TEST_F(DebugDrawTest, OverlayDrawsTheSurfaceCopyAndItsPage) {
    TDebug::show_ents = 1;
    auto cube = Square(5, {0, 255, 0});
    RenderWorld();
    ASSERT_EQ(Centre()[0], 0);
    DebugEntity(cube, cam); // makes the debug meshes, drawn from the next frame on
    RenderWorld();
    EXPECT_GT(Centre()[0], 40) << "the red copy over the square";
    EXPECT_EQ(WhitePixels(0, 0, 200, 20), 0);
    DebugEntity(cube, cam);
    EXPECT_GT(WhitePixels(0, 0, 200, 20), 20) << "the title line";
    EXPECT_GT(WhitePixels(0, 40, 200, 60), 20) << "the page heading";
}

// The position page of an entity whose values are zero by a hair or by sign
// (-0.00001, -0) reads exactly as one at zero: no "-0" or "-1e-05" readout.
TEST_F(DebugDrawTest, PositionPageWritesTinyAndNegativeZerosAsZero) {
    // The page's six global lines, as pixels.
    auto page_of = [&](float x, float y, float z) {
        auto pivot = Keep(CreatePivot());
        PositionEntity(pivot, x, y, z);
        RotateEntity(pivot, -0.0f, -0.0f, -0.0f);
        RenderWorld();
        EntityInfo1(pivot);
        std::vector<unsigned char> pixels(200 * 120 * 4); // RGBA: OpenGL ES reads no RGB rows
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 600 - 220, 200, 120, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        FreeEntity(pivot);
        return pixels;
    };
    const auto zero = page_of(0, 0, 0);
    EXPECT_EQ(page_of(-0.00001f, -0.0f, 0.00001f), zero);
    EXPECT_NE(page_of(-0.5f, 0, 0), page_of(0.5f, 0, 0)) << "a real sign shows";
}

} // namespace
