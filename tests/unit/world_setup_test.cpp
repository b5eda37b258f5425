// World-wide switches that need no display: anti-aliasing tables and ambient light.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/global.h"
#include "core/hardware_info.h"
#include "geometry/texture_filter.h"
#include "vantor.h"

namespace {

// A supported count turns aa on, sets ACSIZE to its number of passes (1 sample still gets the
// 2-pass table), and loads jitter offsets into j. Only the first and last offsets are checked.
TEST(AntiAliasTest, ValidCountsLoadTheirTable) {
    struct Case {
        int samples, passes;
        float first_x, first_y, last_x, last_y;
    };
    const Case cases[] = {
        {1, 2, 0.25f, 0.75f, 0.75f, 0.25f},
        {2, 2, 0.25f, 0.75f, 0.75f, 0.25f},
        {3, 3, 0.5033923f, 0.8317967f, 0.2261829f, 0.4131553f},
        {4, 4, 0.375f, 0.25f, 0.625f, 0.75f},
        {5, 5, 0.5f, 0.5f, 0.1f, 0.7f},
        {6, 6, 0.4646465f, 0.4646465f, 0.2020202f, 0.2020202f},
        {8, 8, 0.5625f, 0.4375f, 0.1875f, 0.3125f},
        {9, 9, 0.5f, 0.5f, 0.8333333f, 0.05555556f},
        {12, 12, 0.4166667f, 0.625f, 0.5833333f, 0.875f},
        {16, 16, 0.375f, 0.4375f, 0.625f, 0.8125f},
    };
    for (const Case& c : cases) {
        AntiAlias(c.samples);
        EXPECT_EQ(TGlobal::aa, 1) << c.samples;
        EXPECT_EQ(TGlobal::ACSIZE, c.passes) << c.samples;
        EXPECT_FLOAT_EQ(TGlobal::j[0][0], c.first_x) << c.samples;
        EXPECT_FLOAT_EQ(TGlobal::j[0][1], c.first_y) << c.samples;
        EXPECT_FLOAT_EQ(TGlobal::j[c.passes - 1][0], c.last_x) << c.samples;
        EXPECT_FLOAT_EQ(TGlobal::j[c.passes - 1][1], c.last_y) << c.samples;
    }
    // Turns anti-aliasing off again so later tests don't run with it on.
    AntiAlias(0);
}

// A count of 0 clears only the aa flag; ACSIZE and j keep the table that 4 loaded.
TEST(AntiAliasTest, ZeroTurnsOffButKeepsTheTable) {
    AntiAlias(4);
    AntiAlias(0);
    EXPECT_EQ(TGlobal::aa, 0);
    EXPECT_EQ(TGlobal::ACSIZE, 4);
    EXPECT_FLOAT_EQ(TGlobal::j[3][0], 0.625f);
}

// AntiAlias(4) runs before each count, so clearing ACSIZE from 4 to 0 can be seen.
TEST(AntiAliasTest, InvalidCountsTurnOffAndClearThePassCount) {
    for (int samples : {7, 10, 17, -1}) {
        AntiAlias(4);
        AntiAlias(samples);
        EXPECT_EQ(TGlobal::aa, 0) << samples;
        EXPECT_EQ(TGlobal::ACSIZE, 0) << samples;
    }
}

// Modes 0 and 1 ask for the given depth, or 16 when it is 0. Modes 2, 3 and -1 ask for 0.
TEST(Graphics3DTest, DepthRuleByMode) {
    struct Case {
        int depth, mode, requested;
    };
    const Case cases[] = {{0, 1, 16}, {0, 0, 16}, {32, 1, 32}, {24, 0, 24},
                          {32, 2, 0}, {16, 3, 0}, {32, -1, 0}};
    for (Case c : cases)
        EXPECT_EQ(TGlobal::RequestedDepth(c.depth, c.mode), c.requested)
            << c.depth << " " << c.mode;
}

// With no display the engine has no OpenGL context and no extension entry points;
// a program that goes on drawing must not crash. (SDL's dummy video driver has no
// OpenGL, so the display cannot open.)
TEST(Graphics3DTest, WithoutADisplayDrawingAndTextDoNothing) {
    // POSIX setenv overwrites any value already set. The variable is unset right after Graphics3D,
    // so only that call sees the dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Graphics3D(320, 200, 0, 2, 60);
    unsetenv("SDL_VIDEODRIVER");
    // Stops the test here if a display did open, since the calls below rely on there being none.
    ASSERT_FALSE(GraphicsOpen());
    auto cam = CreateCamera();
    auto cube = CreateCube();
    PositionEntity(cube, 0, 0, 5);
    RenderWorld();
    Text(0, 0, "no display");
    BeginLumo2D();
    EndLumo2D();
    FreeEntity(cube);
    FreeEntity(cam);
    ClearTextureFilters();
}

// Each channel is divided by 255 with no clamping: 510 gives 2 and -255 gives -1.
TEST(AmbientLightTest, StoresChannelsOverTwoFiftyFiveUnclamped) {
    AmbientLight(255, 0, 127.5f);
    EXPECT_FLOAT_EQ(TGlobal::ambient_red, 1.0f);
    EXPECT_FLOAT_EQ(TGlobal::ambient_green, 0.0f);
    EXPECT_FLOAT_EQ(TGlobal::ambient_blue, 0.5f);
    AmbientLight(510, -255, 0);
    EXPECT_FLOAT_EQ(TGlobal::ambient_red, 2.0f);
    EXPECT_FLOAT_EQ(TGlobal::ambient_green, -1.0f);
    // Leaves ambient light at 0.5 on every channel after the test.
    AmbientLight(127.5f, 127.5f, 127.5f);
}

// Each call sets every flag from that string alone. The second string lacks the buffer-object
// extension, so VBOSupport falls back to 0. ShaderSupport needs both the vertex and the fragment
// shader extension.
TEST(HardwareInfoTest, ShaderSupportNeedsBothShaderKinds) {
    THardwareInfo::ReadExtensionSupport(
        "GL_ARB_vertex_buffer_object GL_ARB_shader_objects GL_ARB_vertex_shader ");
    EXPECT_EQ(THardwareInfo::VBOSupport, 1);
    EXPECT_EQ(THardwareInfo::VSSupport, 1);
    EXPECT_EQ(THardwareInfo::FSSupport, 0);
    EXPECT_EQ(THardwareInfo::ShaderSupport, 0);
    THardwareInfo::ReadExtensionSupport(
        "GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader ");
    EXPECT_EQ(THardwareInfo::ShaderSupport, 1);
    EXPECT_EQ(THardwareInfo::VBOSupport, 0);
}

// The globals are set directly, with no display. Only names followed by a space are printed, so
// the last name, which has no trailing space, is left out.
TEST(HardwareInfoTest, ReportListsEachExtensionFollowedByASpace) {
    THardwareInfo::Vendor = "V";
    THardwareInfo::Extensions = "GL_A GL_B GL_LAST";
    THardwareInfo::MaxLights = 8;
    testing::internal::CaptureStdout();
    DisplayInfo(0);
    std::string out = testing::internal::GetCapturedStdout();
    // Searches for substrings, so other lines of the report don't affect the test.
    EXPECT_NE(out.find("Vantor Hardwareinfo:\n\nVendor:         V\n"), std::string::npos);
    EXPECT_NE(out.find("Max Lights:        8\n"), std::string::npos);
    EXPECT_NE(out.find("OpenGL Extensions:\nGL_A\nGL_B\n\n- Ready -\n"), std::string::npos);
    EXPECT_EQ(out.find("GL_LAST"), std::string::npos);
}

} // namespace
